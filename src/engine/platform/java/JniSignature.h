// JNI method descriptors worked out from C++ function types at compile time, so a call site cannot
// pass arguments that disagree with the descriptor it looks the method up by.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::java {

template <class T>
struct JniTypeCode;

template <>
struct JniTypeCode<void> {
    static constexpr std::string_view code = "V";
};
template <>
struct JniTypeCode<bool> {
    static constexpr std::string_view code = "Z";
};
template <>
struct JniTypeCode<int> {
    static constexpr std::string_view code = "I";
};
template <>
struct JniTypeCode<long long> {
    static constexpr std::string_view code = "J";
};
template <>
struct JniTypeCode<float> {
    static constexpr std::string_view code = "F";
};
template <>
struct JniTypeCode<double> {
    static constexpr std::string_view code = "D";
};
template <>
struct JniTypeCode<std::string> {
    static constexpr std::string_view code = "Ljava/lang/String;";
};

template <class F>
struct SignatureOf;

template <class R, class... A>
struct SignatureOf<R(A...)> {
    static constexpr std::size_t length = 2 + (JniTypeCode<A>::code.size() + ... + 0) + JniTypeCode<R>::code.size();

    static constexpr std::array<char, length + 1> Build() {
        std::array<char, length + 1> out{};
        std::size_t at = 0;
        auto put = [&](std::string_view part) {
            for (char c : part) out[at++] = c;
        };
        put("(");
        (put(JniTypeCode<A>::code), ...);
        put(")");
        put(JniTypeCode<R>::code);
        out[at] = '\0';
        return out;
    }

    static constexpr std::array<char, length + 1> text = Build();
};

// Signature<std::string(std::string, int)>() is "(Ljava/lang/String;I)Ljava/lang/String;", a
// zero-terminated text with static storage that GetMethodID can take as it is.
template <class F>
constexpr const char* Signature() {
    return SignatureOf<F>::text.data();
}

template <class F>
constexpr std::string_view SignatureView() {
    return {SignatureOf<F>::text.data(), SignatureOf<F>::length};
}

}  // namespace engine::java
