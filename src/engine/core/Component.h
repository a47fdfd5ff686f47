// The base of every component: lifecycle hooks, enable state and the messages it answers.
#pragma once

#include "engine/core/Lifetime.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Engine;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    Engine& engine() const;
    Lifetime& lifetime() { return lifetime_; }
    const Lifetime& lifetime() const { return lifetime_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    template <class T>
    T* GetComponent() const;
    // This component's look changed (Engine::MarkDirty): its setters say so; code that writes a public
    // field of a drawn component (a colour) outside a frame's steps says so itself.
    void MarkDirty() const;

    // Answers a message sent by name (SendMessage); returns false when this component has no such handler.
    bool ReceiveMessage(std::string_view method, const std::string& argument);

protected:
    // Lifecycle, in the order the engine calls them. Awake runs when the component is made on an active
    // object (or when its object is first activated), Start once before its first Update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

    // Declares that this component answers `method` when sent by name.
    void AnswerMessage(std::string method, std::function<void(const std::string&)> handler);

private:
    friend class GameObject;
    friend class Engine;

    // OnEnable and OnDisable strictly alternate, whichever path (activation, enable flag, destruction)
    // asks for them, so no hook runs twice in a row.
    void DeliverEnable();
    void DeliverDisable();

    GameObject* gameObject_ = nullptr;
    Lifetime lifetime_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not since
    bool destroyDelivered_ = false;  // OnDestroy runs once, even for an object moved about by destroy hooks
    std::map<std::string, std::function<void(const std::string&)>, std::less<>> messages_;
};

}  // namespace engine
