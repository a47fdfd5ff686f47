// Numbers to and from text without locale: std::to_chars/from_chars, which older libc++ (the browser
// build's) has only for integers; there floating-point numbers go through fmt and strtod, with the same
// rules for what text is accepted.
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

#include <fmt/format.h>

namespace engine {

// The stand-ins, built everywhere so that the desktop's tests hold them to the standard's answers.
namespace number_text {

template <class T>
std::from_chars_result FromCharsFloat(const char* first, const char* last, T& value) {
    // from_chars takes no leading space, no '+' and no "0x" (it reads the digits after "0" only).
    const char* digits = first != last && *first == '-' ? first + 1 : first;
    if (digits == last || std::isspace(static_cast<unsigned char>(*digits)) || *digits == '+' || *digits == '-')
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    const std::size_t hexAt = static_cast<std::size_t>(digits - first) + 1;
    if (hexAt < text.size() && text[hexAt - 1] == '0' && (text[hexAt] == 'x' || text[hexAt] == 'X')) text.resize(hexAt);
    char* end = nullptr;
    errno = 0;
    const long double v = std::strtold(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // Out of range of T, not only of long double: the standard leaves `value` as it was then.
    const bool overflows = std::isfinite(v) && std::fabs(v) > static_cast<long double>(std::numeric_limits<T>::max());
    const bool underflows = v != 0 && std::fabs(v) < static_cast<long double>(std::numeric_limits<T>::denorm_min()) / 2;
    if ((errno == ERANGE && (std::isinf(v) || v == 0)) || overflows || underflows)
        return {stop, std::errc::result_out_of_range};
    value = static_cast<T>(v);
    return {stop, std::errc()};
}

template <class T>
std::to_chars_result ToCharsFloat(char* first, char* last, T value) {
    // fmt's "{}" is also the shortest text that reads back as the same number.
    const auto r = fmt::format_to_n(first, static_cast<std::size_t>(last - first), "{}", value);
    if (r.size > static_cast<std::size_t>(last - first)) return {last, std::errc::value_too_large};
    return {r.out, std::errc()};
}

}  // namespace number_text

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool kFloatCharconv = true;
#else
inline constexpr bool kFloatCharconv = false;
#endif

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::is_floating_point_v<T> && !kFloatCharconv)
        return number_text::FromCharsFloat(first, last, value);
    else
        return std::from_chars(first, last, value);
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    if constexpr (std::is_floating_point_v<T> && !kFloatCharconv)
        return number_text::ToCharsFloat(first, last, value);
    else
        return std::to_chars(first, last, value);
}

}  // namespace engine
