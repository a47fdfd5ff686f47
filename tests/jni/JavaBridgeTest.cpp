// The Java bridge on its own against a real machine: descriptors, text both ways, missing methods,
// Java exceptions and static fields.
#include "JniTestSupport.h"

#include "engine/platform/java/JavaObject.h"

#include <gtest/gtest.h>

namespace {

using engine::java::JavaObject;
using engine::java::Signature;
using engine::java::SignatureView;

// These checks run at compile time. Argument types stand in order inside the parentheses and the
// return type follows them, so the same name with another return type gives a different
// descriptor.
static_assert(SignatureView<std::string(std::string, int)>() == "(Ljava/lang/String;I)Ljava/lang/String;");
static_assert(SignatureView<void(std::string, std::string, int, int)>() == "(Ljava/lang/String;Ljava/lang/String;II)V");
static_assert(SignatureView<std::string(int, int)>() == "(II)Ljava/lang/String;");
static_assert(SignatureView<void()>() == "()V");
static_assert(SignatureView<bool(double, float, long long)>() == "(DFJ)Z");
// "(I)V" fills indexes 0 to 3, so the terminator must sit at index 4.
static_assert(Signature<void(int)>()[4] == '\0', "zero-terminated for GetMethodID");

// Wraps a Java String as a JavaObject, so a test can call String's own methods on it and see the
// text as Java sees it.
JavaObject JavaText(std::string_view utf8) {
    JNIEnv* env = engine::java::Env();
    auto text = engine::java::ToJava(env, utf8);
    return JavaObject(env, text.get());
}

class JavaBridge : public ::testing::Test {
protected:
    // The field is looked up by its declared type, Object, although the object in it is a
    // TestAdHost. It is static and outlives a single test, hence the reset: the tests compare the
    // host's recorded calls exactly.
    JavaBridge() : host(JavaObject::FromStaticField("com.glidemarble.player.GamePlayer", "currentActivity", "Ljava/lang/Object;")) {
        host.Call<void()>("reset");
    }
    // Must stay declared before host: members are built in declaration order, so the capture
    // already exists when the host lookup runs.
    engine::LogCapture log;
    JavaObject host;
};

TEST_F(JavaBridge, TextCrossesExactlyInBothDirections) {
    // "广告" is two UTF-16 units, the die a surrogate pair: four units in Java.
    JavaObject text = JavaText("广告\xF0\x9F\x8E\xB2");
    EXPECT_EQ(text.Call<int()>("length"), 4);
    // The index counts UTF-16 units: the two Chinese characters take 0 and 1, and the surrogate
    // pair starting at 2 reads back as one code point.
    EXPECT_EQ(text.Call<int(int)>("codePointAt", 2), 0x1F3B2);
    EXPECT_EQ(text.Call<std::string(std::string)>("concat", "关闭banner"), "广告\xF0\x9F\x8E\xB2关闭banner");
    EXPECT_EQ(text.Call<std::string()>("toString"), "广告\xF0\x9F\x8E\xB2");

    // EF BF BD is U+FFFD, the replacement character. One is expected per bad byte, so the
    // three-byte encoded surrogate gives three. The literals are split before "b" because b is a
    // hex digit and would otherwise join the \xFF escape.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},          // stray byte
        {"\xE4\xB8", "\xEF\xBF\xBD\xEF\xBF\xBD"},      // cut sequence
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},      // overlong form
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(JavaText(c.in).Call<std::string()>("toString"), c.out) << c.in;
    // The explicit length keeps the zero and what follows; built from the literal alone, the
    // string would end after "a".
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(JavaText(withZero).Call<int()>("length"), 3) << "an embedded zero is a character";
    EXPECT_EQ(JavaText(withZero).Call<std::string()>("toString"), withZero);
}

TEST_F(JavaBridge, AMissingMethodIsReportedOnceAndDoesNothing) {
    ASSERT_TRUE(host);
    EXPECT_EQ(host.className(), "com.glidemarble.testhost.TestAdHost");
    for (int i = 0; i < 3; ++i) {
        host.Call<void(int)>("showNothing", i);
        EXPECT_TRUE(host.LastCallFailed());
        // Right name, wrong argument list: as missing as a wrong name.
        host.Call<void(std::string)>("showBanner", "7");
        // The return type is part of the lookup, so asking for an int misses the void
        // showBanner(int). A failed call returns the zero value of its type.
        EXPECT_EQ(host.Call<int(int)>("showBanner", 7), 0);
    }
    // Nine failed calls over three rounds leave three lines, one per distinct signature.
    EXPECT_EQ(jnitest::CountContaining(log, "has no method showNothing(I)V"), 1);
    EXPECT_EQ(jnitest::CountContaining(log, "has no method showBanner(Ljava/lang/String;)V"), 1);
    EXPECT_EQ(jnitest::CountContaining(log, "has no method showBanner(I)I"), 1);
    host.Call<void(int)>("showBanner", 7);
    EXPECT_FALSE(host.LastCallFailed());
    // The record holds just this last call, so none of the failed ones reached Java under another
    // signature.
    EXPECT_EQ(host.Call<std::string()>("calls"), "showBanner(7)");
}

TEST_F(JavaBridge, AJavaExceptionIsClearedAndLoggedAsOneLine) {
    host.Call<void(std::string)>("setThrowIn", "getWaterFallSetting");
    EXPECT_EQ(host.Call<std::string(int, int)>("getWaterFallSetting", 0, 2), "");
    EXPECT_TRUE(host.LastCallFailed());
    // JNI allows hardly any call while an exception is pending, so one left behind would break the
    // next use of the environment.
    EXPECT_FALSE(engine::java::Env()->ExceptionCheck());
    ASSERT_EQ(jnitest::CountContaining(log, "java: getWaterFallSetting threw java.lang.IllegalStateException: test host refuses getWaterFallSetting"), 1);
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);

    host.Call<void(std::string)>("setThrowIn", "");
    // The same object and method work again after the exception, and a successful call resets the
    // failure flag.
    EXPECT_EQ(host.Call<std::string(int, int)>("getWaterFallSetting", 1, 2), "test-waterfall-openid-2");
    EXPECT_FALSE(host.LastCallFailed());
}

TEST_F(JavaBridge, StaticFieldsThatCannotBeReadGiveNoObjectAndOneLine) {
    // The rows fail at different steps: no such class, no such field, and a field that exists
    // under another type. The fixture reads currentActivity as Object; JNI matches the declared
    // type exactly, so asking for Activity finds nothing.
    struct Case {
        const char* cls;
        const char* field;
        const char* type;
        const char* line;
    } cases[] = {
        {"com/glidemarble/player/Nobody", "currentActivity", "Ljava/lang/Object;", "class com/glidemarble/player/Nobody not found"},
        {"com/glidemarble/player/GamePlayer", "activity", "Ljava/lang/Object;", "has no static field activity"},
        {"com/glidemarble/player/GamePlayer", "currentActivity", "Landroid/app/Activity;", "has no static field currentActivity"},
    };
    for (const auto& c : cases) {
        log.Clear();
        EXPECT_FALSE(JavaObject::FromStaticField(c.cls, c.field, c.type)) << c.line;
        EXPECT_EQ(jnitest::CountContaining(log, c.line), 1) << c.line;
        EXPECT_FALSE(engine::java::Env()->ExceptionCheck());
    }
    // A lookup still works after the failures, and the class name may be written with dots as well
    // as slashes.
    EXPECT_EQ(JavaObject::FromStaticField("java.lang.System", "out", "Ljava/io/PrintStream;").className(), "java.io.PrintStream");
}

}  // namespace
