// Multicast callback lists. A subscription made with an owner ends when the owner dies.
#pragma once

#include "engine/core/Lifetime.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    // Returns an id that Remove takes. With an owner, the callback is dropped once the owner dies.
    int Add(Callback cb) { return AddEntry(std::move(cb), {}, false); }
    int Add(const Lifetime& owner, Callback cb) { return AddEntry(std::move(cb), owner.Watch(), true); }
    template <class Owner>
    int Add(Owner* owner, Callback cb) { return Add(owner->lifetime(), std::move(cb)); }

    void Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.removed = true;
    }
    void Clear() {
        for (auto& e : entries_) e.removed = true;
    }
    bool Empty() const {
        return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Live(); });
    }

    // Callbacks added while raising wait for the next raise; removed ones do not run.
    void Invoke(Args... args) {
        const size_t n = entries_.size();
        ++depth_;
        for (size_t i = 0; i < n; ++i) {
            if (!entries_[i].Live()) continue;
            Callback cb = entries_[i].cb;  // a copy: the callback may remove itself
            cb(args...);
        }
        if (--depth_ == 0)
            std::erase_if(entries_, [](const Entry& e) { return !e.Live(); });
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Entry {
        int id;
        Callback cb;
        std::weak_ptr<void> owner;
        bool owned;
        bool removed = false;
        bool Live() const { return !removed && (!owned || !owner.expired()); }
    };
    int AddEntry(Callback cb, std::weak_ptr<void> owner, bool owned) {
        // An event that is seldom raised would otherwise keep every dead subscriber of every scene.
        if (depth_ == 0 && entries_.size() >= pruneAt_) {
            std::erase_if(entries_, [](const Entry& e) { return !e.Live(); });
            pruneAt_ = std::max<size_t>(8, entries_.size() * 2);
        }
        entries_.push_back({nextId_, std::move(cb), std::move(owner), owned});
        return nextId_++;
    }

    std::vector<Entry> entries_;
    int nextId_ = 1;
    int depth_ = 0;
    size_t pruneAt_ = 8;
};

}  // namespace engine
