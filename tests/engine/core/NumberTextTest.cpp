// The browser build's stand-ins for floating-point from_chars/to_chars, held to the standard library's
// answers here, where the standard library has them.
#include "engine/core/NumberText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

template <class T>
void ExpectSameAsStandard(const std::string& text) {
    T standard = T(-7), standIn = T(-7);
    const auto a = std::from_chars(text.data(), text.data() + text.size(), standard);
    const auto b = engine::number_text::FromCharsFloat(text.data(), text.data() + text.size(), standIn);
    EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
    EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data()) << '"' << text << '"';
    // After a refusal there is no value to compare; the error and the stopping point have been
    // checked already.
    if (a.ec != std::errc()) return;
    if (std::isnan(standard)) {
        EXPECT_TRUE(std::isnan(standIn)) << '"' << text << '"';
    } else {
        EXPECT_EQ(standard, standIn) << '"' << text << '"';
    }
}

// 1e39 overflows a float but fits a double, and 1e-50 is likewise too small for a float alone. The
// long integer is the largest float.
const std::vector<std::string> kTexts = {
    "1", "-1.5", "1e10", "2.5E-3", ".5", "5.", "1e", "1e+", "3.14abc", "0", "-0", "0x10", "-0x1p3", "+1", " 1",
    "", "-", "--1", "inf", "-INF", "infinity", "nan", "1e999", "-1e999", "1e-999", "1e39", "1e-50", "1e-320",
    "340282346638528859811704183484516925440", "0.30000000000000004", "abc",
};

TEST(NumberTextTest, ReadsWhatTheStandardReadsAndRefusesWhatItRefuses) {
    for (const std::string& text : kTexts) {
        ExpectSameAsStandard<double>(text);
        ExpectSameAsStandard<float>(text);
    }
}

TEST(NumberTextTest, WritesTextThatReadsBackAsTheSameNumber) {
    for (double v : {0.1, 1e21, 123456789.0, 1.0 / 3, -2.5, 1e-7, 5e-324, std::numeric_limits<double>::max()}) {
        char buf[64];
        const auto w = engine::number_text::ToCharsFloat(buf, buf + sizeof buf, v);
        ASSERT_EQ(w.ec, std::errc());
        double back = 0;
        // Reading stops at w.ptr because to_chars writes no terminator.
        const auto r = std::from_chars(buf, w.ptr, back);
        EXPECT_EQ(r.ec, std::errc()) << std::string(buf, w.ptr);
        EXPECT_EQ(back, v) << std::string(buf, w.ptr);
    }
    for (float v : {0.1f, 3.4e38f, -1.25f, 1e-45f}) {
        char buf[64];
        const auto w = engine::number_text::ToCharsFloat(buf, buf + sizeof buf, v);
        float back = 0;
        std::from_chars(buf, w.ptr, back);
        EXPECT_EQ(back, v) << std::string(buf, w.ptr);
    }
}

TEST(NumberTextTest, ATooSmallBufferIsRefusedAsTheStandardDoes) {
    char buf[4];
    EXPECT_EQ(engine::number_text::ToCharsFloat(buf, buf + sizeof buf, 1.0 / 3).ec, std::errc::value_too_large);
    EXPECT_EQ(std::to_chars(buf, buf + sizeof buf, 1.0 / 3).ec, std::errc::value_too_large);
}

}  // namespace
