// The native method behind the Java side's messages and their way to the main thread.
#include "engine/platform/java/JavaMessages.h"

#include "engine/core/Engine.h"
#include "engine/platform/Log.h"
#include "engine/platform/java/JavaObject.h"

#include <algorithm>
#include <utility>

namespace engine::java {
namespace {

// Carries messages from Java threads to the engine. The native entry converts the three strings
// and pushes them to one inbox, which posts them to the attached engine or holds them until one
// attaches. A single mutex guards the engine pointer, the waiting list and the drop count, so
// pushing, attaching and detaching cannot interleave. Registration binds the entry to a Java
// class, and a receiver object ties attachment to its own lifetime.
void JNICALL SendMessageNative(JNIEnv* env, jclass, jstring object, jstring method, jstring message) {
    // No C++ exception may cross into the Java frame that called us.
    try {
        JavaMessageInbox::Instance().Push({FromJava(env, object), FromJava(env, method), FromJava(env, message)});
    } catch (...) {
    }
}

}  // namespace

JavaMessageInbox& JavaMessageInbox::Instance() {
    static JavaMessageInbox inbox;
    return inbox;
}

void JavaMessageInbox::Push(JavaMessage message) {
    std::lock_guard lock(mutex_);
    if (engine_ != nullptr) {
        // Posting happens under the lock, so Detach waits for a post in progress and the pointer
        // cannot go stale halfway.
        engine_->PostMessage(std::move(message.object), std::move(message.method), std::move(message.argument));
        return;
    }
    // A full list drops the new message and keeps the older ones.
    if (waiting_.size() >= kWaitingCapacity) {
        ++dropped_;
        return;
    }
    waiting_.push_back(std::move(message));
}

void JavaMessageInbox::Attach(Engine& engine) {
    size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        engine_ = &engine;
        // The lock is still held here, so a message pushed meanwhile lines up behind the waiting
        // ones.
        for (auto& m : waiting_) engine.PostMessage(std::move(m.object), std::move(m.method), std::move(m.argument));
        waiting_.clear();
        dropped = std::exchange(dropped_, 0);
    }
    if (dropped > 0) Log::WarningF("java: {} messages from the Java side were dropped before the engine started", dropped);
}

void JavaMessageInbox::Detach(Engine& engine) {
    std::lock_guard lock(mutex_);
    // If another engine has attached since, a late detach of the old one leaves it in place.
    if (engine_ == &engine) engine_ = nullptr;
}

size_t JavaMessageInbox::Waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool RegisterMessageNative(std::string_view className, std::string_view method) {
    JNIEnv* env = Env();
    if (env == nullptr) {
        Log::Error("java: no virtual machine; host messages cannot be received");
        return false;
    }
    std::string cls(className);
    // FindClass expects slashes, so "a.b.Host" becomes "a/b/Host".
    std::replace(cls.begin(), cls.end(), '.', '/');
    LocalRef<jclass> found(env, env->FindClass(cls.c_str()));
    if (!found) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        Log::ErrorF("java: class {} not found; host messages cannot be received", cls);
        return false;
    }
    const std::string name(method);
    JNINativeMethod native{const_cast<char*>(name.c_str()),
                           const_cast<char*>(Signature<void(std::string, std::string, std::string)>()),
                           reinterpret_cast<void*>(&SendMessageNative)};
    if (env->RegisterNatives(found.get(), &native, 1) != JNI_OK) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        Log::ErrorF("java: {} declares no static native {}(String, String, String)", cls, name);
        return false;
    }
    return true;
}

JavaMessageReceiver::JavaMessageReceiver(Engine& engine) : engine_(engine) { JavaMessageInbox::Instance().Attach(engine); }

JavaMessageReceiver::~JavaMessageReceiver() { JavaMessageInbox::Instance().Detach(engine_); }

}  // namespace engine::java
