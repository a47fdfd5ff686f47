// Finding, starting and attaching to the Java virtual machine.
#include "engine/platform/java/JavaVm.h"

#include "engine/platform/Log.h"

#include <dlfcn.h>

#include <atomic>
#include <mutex>

namespace engine::java {
namespace {

// Keeps the process's machine pointer in one atomic, which SetVm and StartVm write and the other
// functions read. Env turns it into the calling thread's JNI environment, attaching the thread
// when needed and noting that in a thread-local whose destructor detaches it. StartVm works under
// a mutex and settles for the first machine it finds: the stored one, one already created in the
// process, then a new one.
std::atomic<JavaVM*> g_vm{nullptr};

// Detaches a thread this code attached, when the thread ends; the machine refuses to unload while
// attached native threads remain.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        // Once g_vm has been cleared or replaced, the remembered machine may be destroyed, so its
        // pointer is compared but not called.
        if (vm != nullptr && vm == g_vm.load()) vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

using CreateVmFn = jint(JNICALL*)(JavaVM**, void**, void*);
using CreatedVmsFn = jint(JNICALL*)(JavaVM**, jsize, jsize*);

}  // namespace

void SetVm(JavaVM* vm) { g_vm.store(vm); }

JavaVM* Vm() { return g_vm.load(); }

JNIEnv* Env() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("gm-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) return nullptr;
    // Recorded only after an attach made here; a thread that was already attached returned above
    // and is not detached by us.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

std::string DefaultJvmLibrary() {
#ifdef GM_JVM_LIBRARY
    return GM_JVM_LIBRARY;
#else
    return {};
#endif
}

JavaVM* StartVm(const VmOptions& options) {
    static std::mutex startMutex;
    std::lock_guard lock(startMutex);
    // Checked under the lock, so a second caller gets the first one's machine and its own options
    // are ignored.
    if (JavaVM* vm = g_vm.load()) return vm;

    const std::string library = options.jvmLibrary.empty() ? DefaultJvmLibrary() : options.jvmLibrary;
    if (library.empty()) {
        Log::Error("java: no libjvm.so known; the virtual machine cannot start");
        return nullptr;
    }
    // The library stays loaded for the rest of the process: a machine cannot be started twice anyway.
    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        Log::ErrorF("java: cannot load {}: {}", library, why != nullptr ? why : "unknown error");
        return nullptr;
    }
    auto created = reinterpret_cast<CreatedVmsFn>(dlsym(handle, "JNI_GetCreatedJavaVMs"));
    auto create = reinterpret_cast<CreateVmFn>(dlsym(handle, "JNI_CreateJavaVM"));
    if (created == nullptr || create == nullptr) {
        Log::ErrorF("java: {} does not export the JNI invocation functions", library);
        return nullptr;
    }
    JavaVM* existing = nullptr;
    jsize count = 0;
    if (created(&existing, 1, &count) == JNI_OK && count > 0) {
        g_vm.store(existing);
        return existing;
    }

    std::vector<std::string> texts;
    if (!options.classPath.empty()) {
        std::string path = "-Djava.class.path=";
        // Class path entries a.jar and b.jar give "-Djava.class.path=a.jar:b.jar".
        for (size_t i = 0; i < options.classPath.size(); ++i) path += (i ? ":" : "") + options.classPath[i];
        texts.push_back(std::move(path));
    }
    texts.insert(texts.end(), options.options.begin(), options.options.end());
    std::vector<JavaVMOption> vmOptions;
    // The options point into the strings of texts, so texts must be complete before this loop and
    // stay unchanged until create returns.
    for (auto& t : texts) vmOptions.push_back({t.data(), nullptr});
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the machine does not recognise makes the start fail.
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    void* env = nullptr;
    const jint result = create(&vm, &env, &args);
    if (result != JNI_OK) {
        Log::ErrorF("java: the virtual machine did not start (JNI error {})", result);
        return nullptr;
    }
    g_vm.store(vm);
    return vm;
}

}  // namespace engine::java
