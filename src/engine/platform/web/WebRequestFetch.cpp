// HTTPS GET through the browser's fetch (emscripten_fetch): the transfers run in the browser, their
// callbacks on the main thread between frames, handed to the requests at the next frame's start.
#include "engine/platform/WebRequest.h"

#include "engine/platform/Log.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <limits>
#include <utility>

namespace engine {

struct WebRequestService::Shared {
    std::vector<Completion> completions;
    // The transfers under way, closed (aborted) when the service goes.
    std::map<std::uint64_t, emscripten_fetch_t*> running;
    bool gone = false;
};

// What a transfer's callbacks need; owned by the transfer, freed by its last callback.
struct WebRequestTransfer {
    std::shared_ptr<WebRequestService::Shared> shared;
    std::uint64_t id;
    std::size_t maxBodyBytes;

    static void Complete(emscripten_fetch_t* fetch, std::string error) {
        auto* transfer = static_cast<WebRequestTransfer*>(fetch->userData);
        auto& shared = *transfer->shared;
        shared.running.erase(transfer->id);
        if (!shared.gone) {
            std::string text;
            const auto bytes = static_cast<std::size_t>(fetch->numBytes);
            if (error.empty() && bytes > transfer->maxBodyBytes) {
                error = "reply larger than " + std::to_string(transfer->maxBodyBytes) + " bytes";
            } else if (fetch->data != nullptr) {
                text.assign(fetch->data, bytes);
            }
            if (error.empty() && fetch->status >= 400) error = "HTTP error " + std::to_string(fetch->status);
            shared.completions.push_back(
                {transfer->id, std::move(error), std::move(text), static_cast<long>(fetch->status)});
        }
        delete transfer;
        emscripten_fetch_close(fetch);
    }
    static void OnSuccess(emscripten_fetch_t* fetch) { Complete(fetch, {}); }
    static void OnError(emscripten_fetch_t* fetch) {
        // Status 0 is a transfer that never got an answer (network, CORS, a refused certificate).
        std::string why = fetch->status == 0 ? std::string("the request failed in the browser")
                                             : "HTTP error " + std::to_string(fetch->status);
        Complete(fetch, std::move(why));
    }
};

WebRequestService::WebRequestService(Engine& engine) : shared_(std::make_shared<Shared>()) {
    engine.AddPhaseHook(Phase::Input, [this] { DeliverCompletions(); });
    engine.AddWakeQuery([this] {
        if (pending_.empty()) return std::numeric_limits<double>::infinity();
        return shared_->completions.empty() ? 0.05 : 0.0;
    });
}

WebRequestService::~WebRequestService() {
    shared_->gone = true;
    // Closing a transfer under way aborts it; its callbacks do not come any more, so its ticket goes here.
    auto running = std::move(shared_->running);
    for (auto& [id, fetch] : running) {
        delete static_cast<WebRequestTransfer*>(fetch->userData);
        emscripten_fetch_close(fetch);
    }
}

std::shared_ptr<WebRequest> WebRequestService::Get(std::string url) { return Get(std::move(url), defaults); }

std::shared_ptr<WebRequest> WebRequestService::Get(std::string url, WebRequestOptions options) {
    auto request = std::make_shared<WebRequest>();
    request->url_ = url;
    const std::uint64_t id = ++nextId_;
    pending_.emplace(id, request);
    if (!StartsWithHttps(url)) {
        shared_->completions.push_back({id, "only https addresses are fetched", {}, 0});
        return request;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(options.connectTimeoutSeconds) * 1000;
    attr.onsuccess = WebRequestTransfer::OnSuccess;
    attr.onerror = WebRequestTransfer::OnError;
    attr.userData = new WebRequestTransfer{shared_, id, options.maxBodyBytes};
    // The browser checks the server's certificate itself; caBundlePath has no meaning here.
    if (emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str())) shared_->running.emplace(id, fetch);
    return request;
}

bool WebRequestService::WaitForTransfers(double) {
    // The page cannot block: the transfers finish between frames.
    return shared_->running.empty();
}

void WebRequestService::DeliverCompletions() {
    if (shared_->completions.empty()) return;
    std::vector<Completion> done;
    done.swap(shared_->completions);
    for (auto& c : done) {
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
