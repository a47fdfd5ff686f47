// Owning JNI references: a local reference is released when its scope ends, so loops of host calls
// cannot run out of local slots; a global one lives as long as its owner.
#pragma once

#include "engine/platform/java/JavaVm.h"

#include <jni.h>

#include <utility>

namespace engine::java {

template <class T = jobject>
class LocalRef {
public:
    LocalRef() = default;
    LocalRef(JNIEnv* env, T ref) : env_(env), ref_(ref) {}
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    LocalRef(LocalRef&& o) noexcept : env_(o.env_), ref_(std::exchange(o.ref_, nullptr)) {}
    LocalRef& operator=(LocalRef&& o) noexcept {
        if (this != &o) {
            Reset();
            env_ = o.env_;
            ref_ = std::exchange(o.ref_, nullptr);
        }
        return *this;
    }
    ~LocalRef() { Reset(); }

    T get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void Reset() {
        if (ref_ != nullptr && env_ != nullptr) env_->DeleteLocalRef(ref_);
        ref_ = nullptr;
    }

private:
    JNIEnv* env_ = nullptr;
    T ref_ = nullptr;
};

class GlobalRef {
public:
    GlobalRef() = default;
    // Takes a new global reference to `ref` (which stays the caller's).
    GlobalRef(JNIEnv* env, jobject ref) : ref_(ref != nullptr ? env->NewGlobalRef(ref) : nullptr) {}
    GlobalRef(const GlobalRef&) = delete;
    GlobalRef& operator=(const GlobalRef&) = delete;
    GlobalRef(GlobalRef&& o) noexcept : ref_(std::exchange(o.ref_, nullptr)) {}
    GlobalRef& operator=(GlobalRef&& o) noexcept {
        if (this != &o) {
            Reset();
            ref_ = std::exchange(o.ref_, nullptr);
        }
        return *this;
    }
    ~GlobalRef() { Reset(); }

    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    // Without a machine (already destroyed) the reference went with it.
    void Reset() {
        if (ref_ != nullptr)
            if (JNIEnv* env = Env()) env->DeleteGlobalRef(ref_);
        ref_ = nullptr;
    }

private:
    jobject ref_ = nullptr;
};

}  // namespace engine::java
