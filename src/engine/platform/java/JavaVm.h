// The process's Java virtual machine and the JNI environment of the calling thread.
#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace engine::java {

// JNI allows one virtual machine per process. Whoever owns it (the Android runtime through JNI_OnLoad,
// StartVm on the desktop, a test) hands it over here; nullptr forgets it before it is destroyed.
void SetVm(JavaVM* vm);
JavaVM* Vm();

// The calling thread's environment; a native thread the machine has not seen is attached as a daemon
// and detached when it ends. nullptr without a machine.
JNIEnv* Env();

struct VmOptions {
    // libjvm.so to load; empty: the library of the JDK the build was configured with.
    std::string jvmLibrary;
    std::vector<std::string> classPath;
    // Further -X / -D options, passed as they are.
    std::vector<std::string> options;
};

// Loads libjvm and starts a machine in this process, or returns the one already known. nullptr and one
// log line when the library or the start fails.
JavaVM* StartVm(const VmOptions& options);

// The libjvm.so found at configure time ("" when the build knows none).
std::string DefaultJvmLibrary();

}  // namespace engine::java
