// A second start's raise request: it reaches the running game, and nothing else sent to the socket does.
#include "engine/prefs/RaiseRequest.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::RaiseListener;
using engine::SendRaiseRequest;

class RaiseRequests : public testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/gm-raise-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<RaiseListener> Listen(const fs::path& where) {
        std::string problem;
        auto l = RaiseListener::Start(where, [this] {
            std::lock_guard lock(mutex);
            ++raises;
            changed.notify_all();
        }, problem);
        EXPECT_NE(l, nullptr) << problem;
        return l;
    }
    // Waits for the listener's thread to have counted `n` requests (a bounded wait on its signal).
    bool Raised(int n) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), [&] { return raises >= n; });
    }
    // Sends raw bytes to the socket as any program could, from a process of user `uid` when given.
    void SendRaw(const std::string& bytes, uid_t uid = getuid()) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (uid != getuid() && setuid(uid) != 0) _exit(2);
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un a{};
            a.sun_family = AF_UNIX;
            std::strncpy(a.sun_path, (dir / RaiseListener::kSocketName).c_str(), sizeof a.sun_path - 1);
            if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) _exit(3);
            // The listener may hang up before all of a long message is in.
            if (send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) >= 0) shutdown(fd, SHUT_WR);
            char c;
            // Until the listener hangs up: it has then judged what it read.
            while (read(fd, &c, 1) > 0) {
            }
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the listener did not take the connection";
    }

    fs::path dir;
    std::mutex mutex;
    std::condition_variable changed;
    int raises = 0;
};

TEST_F(RaiseRequests, OnlyTheRaiseRequestOfTheSameUserRaises) {
    auto listener = Listen(dir);
    EXPECT_EQ(fs::status(dir / RaiseListener::kSocketName).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // Other words, half a word and too much are not a request. Each send returns once the listener
    // has hung up, so its verdict is in before the count is read.
    SendRaw("quit\n");
    SendRaw("rai");
    SendRaw("raise\nand more after it");
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(raises, 0);
    }
    SendRaw(RaiseListener::kRequest);
    ASSERT_TRUE(Raised(1));
    if (getuid() == 0) {
        // Another user who could reach the socket (its mode opened up) is still not listened to.
        fs::permissions(dir, fs::perms::all);
        fs::permissions(dir / RaiseListener::kSocketName, fs::perms::all);
        SendRaw(RaiseListener::kRequest, 65534);
        std::lock_guard lock(mutex);
        EXPECT_EQ(raises, 1) << "another user's request was obeyed";
    }
    std::string problem;
    ASSERT_TRUE(SendRaiseRequest(dir, problem)) << problem;
    EXPECT_TRUE(Raised(2));
}

TEST_F(RaiseRequests, TheSocketGoesWithTheGameAndALeftoverOneIsReplaced) {
    std::string problem;
    EXPECT_FALSE(SendRaiseRequest(dir, problem)) << "nobody listens yet";
    EXPECT_FALSE(problem.empty());
    { auto first = Listen(dir); }
    EXPECT_FALSE(fs::exists(dir / RaiseListener::kSocketName)) << "removed when the game ends";
    // A run killed before it could remove its socket leaves one behind.
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, (dir / RaiseListener::kSocketName).c_str(), sizeof a.sun_path - 1);
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        close(fd);
    }
    auto next = Listen(dir);
    ASSERT_TRUE(SendRaiseRequest(dir, problem)) << problem;
    EXPECT_TRUE(Raised(1));
}

TEST_F(RaiseRequests, AFileOfThatNameIsNotTouchedAndALongFolderPathWorks) {
    std::ofstream(dir / RaiseListener::kSocketName) << "not the game's";
    std::string problem;
    EXPECT_EQ(RaiseListener::Start(dir, [] {}, problem), nullptr);
    EXPECT_NE(problem.find("not a socket"), std::string::npos) << problem;
    EXPECT_TRUE(fs::is_regular_file(dir / RaiseListener::kSocketName));

    // Longer than a socket address holds.
    const fs::path deep = dir / std::string(70, 'a') / std::string(70, 'b');
    fs::create_directories(deep);
    auto listener = Listen(deep);
    ASSERT_TRUE(SendRaiseRequest(deep, problem)) << problem;
    EXPECT_TRUE(Raised(1));
}

}  // namespace
