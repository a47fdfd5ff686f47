// Text conversion, exception clean-up, method look-up and static fields for calls into Java.
#include "engine/platform/java/JavaObject.h"

#include "engine/platform/Log.h"

#include <algorithm>
#include <vector>

namespace engine::java {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

std::u16string Utf8ToUtf16(std::string_view in) {
    std::u16string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        const int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= in.size()) {
                ok = false;
                break;
            }
            const auto c = static_cast<unsigned char>(in[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        i += static_cast<size_t>(extra) + 1;
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string ClassName(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '.', '/');
    return out;
}

}  // namespace

LocalRef<jstring> ToJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = Utf8ToUtf16(utf8);
    return {env, env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()))};
}

std::string FromJava(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const jsize length = env->GetStringLength(text);
    std::vector<jchar> units(static_cast<size_t>(length));
    env->GetStringRegion(text, 0, length, units.data());
    std::string out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t u = units[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            u = kReplacement;
        }
        AppendUtf8(out, u);
    }
    return out;
}

bool ClearException(JNIEnv* env, std::string_view context) {
    if (!env->ExceptionCheck()) return false;
    LocalRef<jthrowable> thrown(env, env->ExceptionOccurred());
    env->ExceptionClear();
    std::string what = "an exception";
    if (thrown) {
        LocalRef<jclass> object(env, env->FindClass("java/lang/Object"));
        jmethodID toString =
            object ? env->GetMethodID(object.get(), "toString", Signature<std::string()>()) : nullptr;
        if (toString != nullptr) {
            LocalRef<jobject> text(env, env->CallObjectMethod(thrown.get(), toString));
            if (env->ExceptionCheck()) env->ExceptionClear();
            else if (text) what = FromJava(env, static_cast<jstring>(text.get()));
        }
        if (env->ExceptionCheck()) env->ExceptionClear();
    }
    std::replace(what.begin(), what.end(), '\n', ' ');
    std::replace(what.begin(), what.end(), '\r', ' ');
    Log::WarningF("java: {} threw {}", context, what);
    return true;
}

JavaObject::JavaObject(JNIEnv* env, jobject object) : object_(env, object) {
    if (!object_) return;
    LocalRef<jclass> cls(env, env->GetObjectClass(object));
    class_ = GlobalRef(env, cls.get());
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
    std::string key(name);
    key += signature;
    if (auto it = methods_.find(key); it != methods_.end()) return it->second;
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
