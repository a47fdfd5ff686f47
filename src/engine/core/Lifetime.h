// Life tokens and weak handles: a handle to a destroyed object reads as absent, never dangles.
#pragma once

#include <memory>

namespace engine {

// Owned by every object and component; handles and subscriptions watch it.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<void> Watch() const { return token_; }
    // Ends the life early (the object is being destroyed); handles read absent from here on.
    void End() { token_.reset(); }
    bool Alive() const { return token_ != nullptr; }

private:
    std::shared_ptr<void> token_;
};

// A weak reference to an engine object (a GameObject or a component).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) {
        if (target != nullptr && target->lifetime().Alive()) {
            ptr_ = target;
            watch_ = target->lifetime().Watch();
        }
    }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

    T* get() const { return watch_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; watch_.reset(); }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<void> watch_;
};

}  // namespace engine
