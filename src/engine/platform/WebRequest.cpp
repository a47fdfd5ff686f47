// HTTPS GET through libcurl: one worker thread per request, results handed back under a mutex.
// libcurl is loaded with the first request, not with the program: with its TLS, SSH, LDAP, Kerberos
// and IDN libraries it is about thirty shared objects, which a game that fetches nothing (no report
// host set) would otherwise map and relocate at every start.
#include "engine/platform/WebRequest.h"

#include "engine/platform/LibraryBinder.h"
#include "engine/platform/Log.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <chrono>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

namespace engine {

struct WebRequestService::Shared {
    std::mutex mutex;
    std::condition_variable finished;
    std::vector<Completion> completions;
    int running = 0;
    std::atomic<bool> abort{false};
};

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* abort;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

// The few libcurl functions used, from libcurl.so.4 (the library's stable ABI name).
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    std::string error;  // why it is not there; empty once loaded
};

// Loaded and initialised once, on the main thread before the first worker starts (curl_global_init
// is not thread-safe). The library stays loaded to the end of the process.
const Curl& LoadCurl() {
    static const Curl curl = [] {
        Curl c;
        void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (lib == nullptr) {
            const char* why = dlerror();
            c.error = std::string("libcurl cannot be loaded: ") + (why != nullptr ? why : "libcurl.so.4 not found");
            Log::ErrorF("web request: {}", c.error);
            return c;
        }
        LibraryBinder bind(lib);
        bind("curl_global_init", c.global_init);
        bind("curl_easy_init", c.easy_init);
        bind("curl_easy_setopt", c.easy_setopt);
        bind("curl_easy_perform", c.easy_perform);
        bind("curl_easy_getinfo", c.easy_getinfo);
        bind("curl_easy_cleanup", c.easy_cleanup);
        bind("curl_easy_strerror", c.easy_strerror);
        if (!bind.missing().empty()) {
            c.error = "libcurl lacks a function this game calls";
        } else if (c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            c.error = "libcurl failed to initialise";
        }
        if (!c.error.empty()) {
            Log::ErrorF("web request: {}", c.error);
            c.easy_init = nullptr;
        }
        return c;
    }();
    return curl;
}

// Runs on the worker: the whole transfer, nothing of the engine touched.
void Perform(const Curl& api, const std::string& url, const WebRequestOptions& options, const std::atomic<bool>& abort,
             std::string& error, std::string& text, long& responseCode) {
    const auto curl_easy_setopt = api.easy_setopt;
    CURL* curl = api.easy_init();
    if (curl == nullptr) {
        error = "libcurl could not create a transfer";
        return;
    }
    Transfer transfer{{}, options.maxBodyBytes, false, &abort};
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caBundlePath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, options.caBundlePath.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // Signals would reach whichever thread the process picks; timeouts must not use them.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "GlideMarble");
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = api.easy_perform(curl);
    api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
    api.easy_cleanup(curl);

    if (transfer.tooLarge) {
        error = "reply larger than " + std::to_string(options.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        error = errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(api.easy_strerror(code));
    } else if (responseCode >= 400) {
        error = "HTTP error " + std::to_string(responseCode);
        text = std::move(transfer.body);
    } else {
        text = std::move(transfer.body);
    }
}

}  // namespace

WebRequestService::WebRequestService(Engine& engine) : shared_(std::make_shared<Shared>()) {
    // Before the routines, so a routine polling isDone sees the result in the frame it arrives.
    engine.AddPhaseHook(Phase::Input, [this] { DeliverCompletions(); });
    engine.AddWakeQuery([this] {
        if (pending_.empty()) return std::numeric_limits<double>::infinity();
        std::lock_guard lock(shared_->mutex);
        return shared_->completions.empty() ? 0.05 : 0.0;
    });
}

WebRequestService::~WebRequestService() {
    shared_->abort = true;
    for (auto& [id, worker] : workers_)
        if (worker.joinable()) worker.join();
}

std::shared_ptr<WebRequest> WebRequestService::Get(std::string url) { return Get(std::move(url), defaults); }

std::shared_ptr<WebRequest> WebRequestService::Get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = url;
    const std::uint64_t id = ++nextId_;
    pending_.emplace(id, request);
    if (!StartsWithHttps(url)) {
        std::lock_guard lock(shared_->mutex);
        shared_->completions.push_back({id, "only https addresses are fetched", {}, 0});
        return request;
    }
    const Curl& curl = LoadCurl();
    if (curl.easy_init == nullptr) {
        std::lock_guard lock(shared_->mutex);
        shared_->completions.push_back({id, curl.error, {}, 0});
        return request;
    }
    {
        std::lock_guard lock(shared_->mutex);
        ++shared_->running;
    }
    // The worker holds the shared state, not the service, so it never reaches a destroyed object.
    workers_.emplace(id, std::thread([shared = shared_, &curl, id, url = std::move(url), options = std::move(options)] {
                         Completion c{id, {}, {}, 0};
                         Perform(curl, url, options, shared->abort, c.error, c.text, c.responseCode);
                         std::lock_guard lock(shared->mutex);
                         shared->completions.push_back(std::move(c));
                         --shared->running;
                         shared->finished.notify_all();
                     }));
    return request;
}

bool WebRequestService::WaitForTransfers(double maxSeconds) {
    std::unique_lock lock(shared_->mutex);
    return shared_->finished.wait_for(lock, std::chrono::duration<double>(maxSeconds),
                                      [this] { return shared_->running == 0; });
}

void WebRequestService::DeliverCompletions() {
    std::vector<Completion> done;
    {
        std::lock_guard lock(shared_->mutex);
        if (shared_->completions.empty()) return;
        done.swap(shared_->completions);
    }
    for (auto& c : done) {
        if (auto w = workers_.find(c.id); w != workers_.end()) {
            w->second.join();  // it has only its unlock left to run
            workers_.erase(w);
        }
        auto it = pending_.find(c.id);
        if (it == pending_.end()) continue;
        WebRequest& r = *it->second;
        r.error_ = std::move(c.error);
        r.text_ = std::move(c.text);
        r.responseCode_ = c.responseCode;
        r.done_ = true;
        pending_.erase(it);
    }
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string url) {
    return Engine::Get().Service<WebRequestService>().Get(std::move(url));
}

}  // namespace engine
