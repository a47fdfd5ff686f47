// Messages from the Java side to named engine objects: a native method any Java thread may call with
// (object name, handler name, message); they are queued and delivered on the main thread between frames.
#pragma once

#include <jni.h>

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace engine::java {

struct JavaMessage {
    std::string object;
    std::string method;
    std::string argument;
};

// Process-wide because the Java side calls one static native method, whichever engine runs. While an
// engine is attached, a message goes straight to its thread-safe post queue (delivered at the start of
// its next frame); before that it waits here.
class JavaMessageInbox {
public:
    static constexpr size_t kWaitingCapacity = 10000;

    static JavaMessageInbox& Instance();

    // Any thread. With no engine attached and the waiting list full, a message is counted and dropped.
    void Push(JavaMessage message);

    // Main thread. Attaching posts the waiting messages to the engine first, in arrival order.
    void Attach(Engine& engine);
    // Once this returns no Java thread touches the engine any more.
    void Detach(Engine& engine);
    size_t Waiting();

private:
    std::mutex mutex_;
    Engine* engine_ = nullptr;
    std::vector<JavaMessage> waiting_;
    size_t dropped_ = 0;
};

// Binds `static native void <method>(String objectName, String handlerName, String message)` of the
// class to the inbox. False, with one log line, when the class or the declaration is missing.
bool RegisterMessageNative(std::string_view className, std::string_view method = "sendMessage");

// Keeps an engine attached to the inbox for its own lifetime.
class JavaMessageReceiver {
public:
    explicit JavaMessageReceiver(Engine& engine);
    ~JavaMessageReceiver();
    JavaMessageReceiver(const JavaMessageReceiver&) = delete;
    JavaMessageReceiver& operator=(const JavaMessageReceiver&) = delete;

private:
    Engine& engine_;
};

}  // namespace engine::java
