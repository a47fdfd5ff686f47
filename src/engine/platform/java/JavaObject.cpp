// Text conversion, exception clean-up, method look-up and static fields for calls into Java.
#include "engine/platform/java/JavaObject.h"

#include "engine/core/Utf.h"
#include "engine/platform/Log.h"

#include <algorithm>
#include <vector>

namespace engine::java {
namespace {

// Wraps Java objects for calls from C++: a static field yields the object, the constructor stores
// it with its class and class name, and method look-ups are cached. Java exceptions are cleared
// before work goes on, because few JNI calls are allowed while one is pending. Text crosses as
// UTF-16, which avoids JNI's modified UTF-8. Dotted class names are rewritten with slashes, the
// form FindClass expects.
std::string ClassName(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '.', '/');
    return out;
}

}  // namespace

LocalRef<jstring> ToJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf::Utf8ToUtf16(utf8);
    // The length counts UTF-16 units, not characters: a character outside the basic plane counts
    // as two.
    return {env, env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()))};
}

std::string FromJava(JNIEnv* env, jstring text) {
    // A null reference reads the same as an empty Java string.
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    return utf::Utf16ToUtf8Lossy(std::u16string_view(reinterpret_cast<const char16_t*>(units.data()), units.size()));
}

bool ClearException(JNIEnv* env, std::string_view context) {
    if (!env->ExceptionCheck()) return false;
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    // The throwable is fetched before this call, which forgets it, and toString can be looked up
    // only after it.
    env->ExceptionClear();
    std::string what = "an exception";
    if (thrown) {
        LocalRef<jclass> object(env, env->FindClass("java/lang/Object"));
        jmethodID toString =
            object ? env->GetMethodID(object.get(), "toString", Signature<std::string()>()) : nullptr;
        if (toString != nullptr) {
            LocalRef<jobject> text(env, env->CallObjectMethod(thrown.get(), toString));
            // toString may throw as well; the generic wording then stays in the log line.
            if (env->ExceptionCheck()) env->ExceptionClear();
            else if (text) what = FromJava(env, static_cast<jstring>(text.get()));
        }
        // Covers a failed look-up of the class or of toString, so the caller gets the environment
        // back with nothing pending.
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    // Line breaks become spaces so that the report stays on one log line.
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::replace(what.begin(), what.end(), '\r', ' ');
    Log::WarningF("java: {} threw {}", context, what);
    return true;
}

JavaObject::JavaObject(JNIEnv* env, jobject object) : object_(env, object) {
    // A null object leaves the wrapper without a class or class name.
    if (!object_) return;
    LocalRef<jclass> cls(env, env->GetObjectClass(object));
    // The local reference ends with this scope; the global one keeps the class loaded, and method
    // IDs are valid only as long as it is.
    class_ = GlobalRef(env, cls.get());
    // The class of a class object is java.lang.Class, where getName is declared.
    LocalRef<jclass> classClass(env, env->GetObjectClass(cls.get()));
    jmethodID getName = env->GetMethodID(classClass.get(), "getName", Signature<std::string()>());
    if (getName != nullptr) {
        LocalRef<jobject> name(env, env->CallObjectMethod(cls.get(), getName));
        if (!ClearException(env, "Class.getName")) className_ = FromJava(env, static_cast<jstring>(name.get()));
    } else {
        ClearException(env, "Class.getName look-up");
    }
}

JavaObject JavaObject::FromStaticField(std::string_view className, std::string_view field, std::string_view fieldType) {
    JNIEnv* env = Env();
    if (env == nullptr) {
        Log::Error("java: no virtual machine; the host object cannot be read");
        return {};
    }
    const std::string cls = ClassName(className);
    LocalRef<jclass> found(env, env->FindClass(cls.c_str()));
    if (!found) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        Log::ErrorF("java: class {} not found", cls);
        return {};
    }
    // JNI needs terminated strings, which a string_view does not promise. The type is a JNI
    // descriptor such as "Ljava/lang/Object;" and is passed on unconverted.
    const std::string fieldName(field), type(fieldType);
    jfieldID id = env->GetStaticFieldID(found.get(), fieldName.c_str(), type.c_str());
    if (id == nullptr) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        Log::ErrorF("java: class {} has no static field {} of type {}", cls, fieldName, type);
        return {};
    }
    LocalRef<jobject> value(env, env->GetStaticObjectField(found.get(), id));
    if (ClearException(env, cls + "." + fieldName)) return {};
    if (!value) {
        Log::ErrorF("java: static field {}.{} is null", cls, fieldName);
        return {};
    }
    return JavaObject(env, value.get());
}

jmethodID JavaObject::Method(JNIEnv* env, std::string_view name, const char* signature) {
    // The signature is part of the key so that overloads stay apart: "show()V" and "show(I)V" are
    // two entries.
    std::string key(name);
    key += signature;
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
    // Failed look-ups are remembered too, so a missing method is searched for and warned about
    // once per wrapper.
    if (missing_.count(key) != 0) return nullptr;
    const std::string methodName(name);
    jmethodID id = env->GetMethodID(static_cast<jclass>(class_.get()), methodName.c_str(), signature);
    if (id == nullptr) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        Log::WarningF("java: {} has no method {}{}; calls to it do nothing", className_, methodName, signature);
        missing_.insert(std::move(key));
        return nullptr;
    }
    methods_.emplace(std::move(key), id);
    return id;
}

}  // namespace engine::java
