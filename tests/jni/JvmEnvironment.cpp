// One Java virtual machine for the whole test process (JNI cannot start a second), with the Java test
// host on its class path and JNI's own checks switched on.
#include "services/ads/TKBJniAdHost.h"
#include "engine/platform/java/JavaVm.h"

#include <gtest/gtest.h>

namespace {

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        engine::java::VmOptions options;
        options.classPath = {GM_JNI_CLASSES};
        options.options = {"-Xcheck:jni", "-Xrs"};
        ASSERT_NE(engine::java::StartVm(options), nullptr) << "the Java virtual machine did not start";
        // What a desktop run does later finds the machine already running.
        ASSERT_TRUE(TKBJniAdHost::StartDesktopVm(GM_JNI_CLASSES));
    }
};

[[maybe_unused]] const auto* const kJvm = ::testing::AddGlobalTestEnvironment(new JvmEnvironment);

}  // namespace
