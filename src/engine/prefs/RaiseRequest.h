// A second start of the game on the same data folder asks the running one to come to the front.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace engine {

// The running game listens on a Unix socket in its data folder (which the folder's lock makes its own).
// A connection counts only from a process of the same user (the kernel's peer credentials), and it can
// ask for one thing, "raise": whatever else it sends is ignored. `onRaise` runs on the listener's own
// thread, so it must only hand the request over (SDL_PushEvent is safe there).
class RaiseListener {
public:
    static constexpr const char* kSocketName = "glide-marble.sock";
    static constexpr const char* kRequest = "raise\n";

    // Null (with the reason in `problem`) when the socket cannot be made; the game runs on without it.
    static std::unique_ptr<RaiseListener> Start(const std::filesystem::path& dataDir, std::function<void()> onRaise,
                                                std::string& problem);
    ~RaiseListener();
    RaiseListener(const RaiseListener&) = delete;
    RaiseListener& operator=(const RaiseListener&) = delete;

private:
    RaiseListener(int listenFd, int dirFd, int wakeRead, int wakeWrite, std::function<void()> onRaise);
    void Serve();
    void Answer(int connection);

    int listenFd_, dirFd_, wakeRead_, wakeWrite_;
    std::function<void()> onRaise_;
    std::thread thread_;
};

// Asks the game running on `dataDir` to come to the front; false (with the reason) when nobody listens.
bool SendRaiseRequest(const std::filesystem::path& dataDir, std::string& problem);

}  // namespace engine
