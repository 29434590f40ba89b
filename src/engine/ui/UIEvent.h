#pragma once
// A list of callbacks a control raises (a click, a value change). Listeners are added at run
// time and capture what they call, so a copied control starts with none: whoever copies a
// template wires the copy, as the windows do when they are created.
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Callback = std::function<void(Args...)>;
    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) { return *this; }

    // Returns an id for RemoveListener.
    int AddListener(Callback cb) {
        if (!cb) return 0;
        listeners_.emplace_back(++nextId_, std::move(cb));
        return nextId_;
    }
    void RemoveListener(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
        }
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Listeners added or removed by a listener take effect from the next Invoke.
    void Invoke(Args... args) const {
        const auto snapshot = listeners_;
        for (const auto& [id, cb] : snapshot) cb(args...);
    }

private:
    std::vector<std::pair<int, Callback>> listeners_;
    int nextId_ = 0;
};

}  // namespace engine
