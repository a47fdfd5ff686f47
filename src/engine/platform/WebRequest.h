// HTTPS GET requests run by libcurl on worker threads (in the browser: its fetch) and completed on the
// main thread.
#pragma once

#include "engine/core/Engine.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// Whether the address is https:// with something after it (any case of the scheme).
inline bool StartsWithHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        char c = url[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != scheme[i]) return false;
    }
    return true;
}

struct WebRequestOptions {
    // A PEM file of trusted certificate authorities; empty uses the system's store. Peer and host
    // checks are always on: a request that cannot verify its server fails.
    std::string caBundlePath;
    long connectTimeoutSeconds = 30;
    // A larger body fails the request, so a wrong server cannot fill the memory.
    std::size_t maxBodyBytes = 1 << 20;
};

// One GET. The result fields change only on the main thread, at the start of the frame after the
// transfer ended, so a routine may poll isDone() between frames without locking.
class WebRequest {
public:
    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Empty on success; otherwise why the request failed (transport error or an HTTP status of 400 up).
    const std::string& error() const { return error_; }
    const std::string& text() const { return text_; }
    long responseCode() const { return responseCode_; }

private:
    friend class WebRequestService;
    std::string url_;
    bool done_ = false;
    std::string error_;
    std::string text_;
    long responseCode_ = 0;
};

// Owns the worker threads. Destroying the service aborts transfers still running and joins them, so
// no worker outlives the engine.
class WebRequestService : public EngineService {
public:
    explicit WebRequestService(Engine& engine);
    ~WebRequestService() override;
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    // Options for requests started without their own.
    WebRequestOptions defaults;

    // Starts at once; only https:// addresses are accepted (others complete with an error).
    std::shared_ptr<WebRequest> Get(std::string url);
    std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options);

    // Requests started and not yet completed on the main thread.
    int Pending() const { return static_cast<int>(pending_.size()); }
    // Blocks until every worker has finished its transfer or `maxSeconds` of real time have passed;
    // true when all finished. Their completions still arrive with the next frame (tests).
    bool WaitForTransfers(double maxSeconds);

private:
    friend struct WebRequestTransfer;  // the browser's transfers
    struct Shared;
    struct Completion {
        std::uint64_t id;
        std::string error, text;
        long responseCode;
    };
    void DeliverCompletions();

    std::shared_ptr<Shared> shared_;
    std::uint64_t nextId_ = 0;
    std::map<std::uint64_t, std::shared_ptr<WebRequest>> pending_;
    std::map<std::uint64_t, std::thread> workers_;
};

// The static facade the game's code calls, over the running engine's service.
class WebRequests {
public:
    static std::shared_ptr<WebRequest> Get(std::string url);
};

}  // namespace engine
