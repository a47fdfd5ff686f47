// A Java object reached from C++: named instance methods called with text and int arguments, their
// descriptors derived from the C++ function type; Java exceptions end as one log line, not a crash.
#pragma once

#include "engine/platform/java/JavaRefs.h"
#include "engine/platform/java/JniSignature.h"

#include <jni.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine::java {

// Java strings are UTF-16; these convert exactly, characters outside the BMP included (JNI's
// "modified UTF-8" would not). Invalid UTF-8 becomes U+FFFD.
LocalRef<jstring> ToJava(JNIEnv* env, std::string_view utf8);
std::string FromJava(JNIEnv* env, jstring text);

// When a Java exception is pending: clears it, writes "java: <context> threw <exception>" as one line
// and answers true.
bool ClearException(JNIEnv* env, std::string_view context);

namespace detail {

template <class P>
struct Arg;

template <>
struct Arg<int> {
    jvalue value{};
    Arg(JNIEnv*, int v) { value.i = v; }
};
template <>
struct Arg<bool> {
    jvalue value{};
    Arg(JNIEnv*, bool v) { value.z = v ? JNI_TRUE : JNI_FALSE; }
};
template <>
struct Arg<std::string> {
    LocalRef<jstring> text;
    jvalue value{};
    Arg(JNIEnv* env, std::string_view v) : text(ToJava(env, v)) { value.l = text.get(); }
};

}  // namespace detail

// Used from one thread at a time (the game's main thread): its method cache is not locked.
class JavaObject {
public:
    JavaObject() = default;
    // Holds `object` (a new global reference) and its class.
    JavaObject(JNIEnv* env, jobject object);

    // The object in a static field of a class ("com/example/Player" or with dots), the field's type
    // given as a JNI descriptor ("Landroid/app/Activity;"). Empty, with one log line, when the class,
    // the field or its value is missing.
    static JavaObject FromStaticField(std::string_view className, std::string_view field, std::string_view fieldType);

    explicit operator bool() const { return static_cast<bool>(object_); }
    jobject get() const { return object_.get(); }
    const std::string& className() const { return className_; }

    // Calls the instance method `name` whose Java signature matches F, for example
    // Call<void(std::string, int)>("show", "x", 3). Without an object or machine, with a missing method
    // (reported once) or after a Java exception (cleared and logged), a value result is empty or 0.
    template <class F, class... A>
    auto Call(std::string_view name, A&&... args);
    // Whether the last Call did not run the method to its end (no object, missing method, exception).
    bool LastCallFailed() const { return lastCallFailed_; }

private:
    template <class R, class... P, class... A>
    R Invoke(std::type_identity<R(P...)>, std::string_view name, A&&... args);
    jmethodID Method(JNIEnv* env, std::string_view name, const char* signature);

    GlobalRef object_;
    GlobalRef class_;
    std::string className_;
    std::map<std::string, jmethodID, std::less<>> methods_;
    std::set<std::string, std::less<>> missing_;
    bool lastCallFailed_ = false;
};

template <class F, class... A>
auto JavaObject::Call(std::string_view name, A&&... args) {
    return Invoke(std::type_identity<F>{}, name, std::forward<A>(args)...);
}

template <class R, class... P, class... A>
R JavaObject::Invoke(std::type_identity<R(P...)>, std::string_view name, A&&... args) {
    static_assert(sizeof...(P) == sizeof...(A), "argument count differs from the Java signature");
    lastCallFailed_ = true;
    JNIEnv* env = Env();
    if (env == nullptr || !object_) return R();
    jmethodID id = Method(env, name, Signature<R(P...)>());
    if (id == nullptr) return R();

    // Braced initialisation converts the arguments left to right; the holders keep the Java strings
    // alive for the call and release them after it.
    std::tuple<detail::Arg<P>...> holders{detail::Arg<P>(env, std::forward<A>(args))...};
    if (ClearException(env, name)) return R();
    jvalue values[sizeof...(P) + 1]{};
    std::apply(
        [&values](auto&... h) {
            size_t i = 0;
            ((values[i++] = h.value), ...);
        },
        holders);

    jobject self = object_.get();
    if constexpr (std::is_void_v<R>) {
        env->CallVoidMethodA(self, id, values);
        lastCallFailed_ = ClearException(env, name);
    } else if constexpr (std::is_same_v<R, int>) {
        const jint v = env->CallIntMethodA(self, id, values);
        lastCallFailed_ = ClearException(env, name);
        return lastCallFailed_ ? 0 : static_cast<int>(v);
    } else if constexpr (std::is_same_v<R, bool>) {
        const jboolean v = env->CallBooleanMethodA(self, id, values);
        lastCallFailed_ = ClearException(env, name);
        return lastCallFailed_ ? false : v == JNI_TRUE;
    } else {
        static_assert(std::is_same_v<R, std::string>, "results are void, int, bool or text");
        LocalRef<jobject> v(env, env->CallObjectMethodA(self, id, values));
        lastCallFailed_ = ClearException(env, name);
        if (lastCallFailed_) return std::string();
        return FromJava(env, static_cast<jstring>(v.get()));
    }
}

}  // namespace engine::java
