// Component enable state and messages by name.
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

void Component::MarkDirty() const {
    if (gameObject_ != nullptr) gameObject_->engine().MarkDirty();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    MarkDirty();  // a picture shown or hidden, say
    if (gameObject_ == nullptr || !awoken_) return;
    if (!enabled) {
        DeliverDisable();
    } else if (!destroying_ && gameObject_->activeInHierarchy()) {
        DeliverEnable();
    }
}

void Component::DeliverEnable() {
    if (enableDelivered_) return;
    enableDelivered_ = true;
    // Queued first, so starts follow the order of enabling even when OnEnable adds components.
    if (!started_) gameObject_->engine().QueueStart(this);
    OnEnable();
}

void Component::DeliverDisable() {
    if (!enableDelivered_) return;
    enableDelivered_ = false;
    OnDisable();
}

void Component::AnswerMessage(std::string method, std::function<void(const std::string&)> handler) {
    messages_[std::move(method)] = std::move(handler);
}

bool Component::ReceiveMessage(std::string_view method, const std::string& argument) {
    auto it = messages_.find(method);
    if (it == messages_.end()) return false;
    auto handler = it->second;  // a copy: the handler may replace its own entry
    handler(argument);
    return true;
}

}  // namespace engine
