#pragma once
// One listener table: event name -> the ordered listeners of that name, all of one kind.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/GlobalDelegate.h"

namespace VellEvents {

class EventTarget {
public:
    struct Entry {
        ListenerKind kind = nullptr;
        ListenerList listeners;
    };
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, Entry, NameHash, std::equal_to<>>;

    void Listen(std::string_view eventType, const Listener& callback);
    void Remove(std::string_view eventType, const Listener& callback);

    // Calls every listener of eventType, in the order added, with args. The listeners are those
    // of the moment the post begins; changes made by a listener count from the next post.
    // A listener's exception reaches the caller and ends the post.
    template <class... A>
    void Dispatcher(std::string_view eventType, const A&... args) {
        auto it = listenerDictionary_.find(eventType);
        if (it == listenerDictionary_.end()) return;
        if (it->second.kind != KindOf<A...>) {
            ReportArgumentMismatch(eventType);
            return;
        }
        // Only the snapshot is used from here on: a listener may change or even release this table.
        const ListenerList::Snapshot snapshot = it->second.listeners.Take();
        for (const Listener& l : *snapshot) l.Invoke(args...);
    }

    // Drops every entry whose only listener is bound to obj; shared entries stay as they are.
    void RemoveTarget(const void* obj);
    void RemoveAll();
    void Dispose();

    const Table& ListenerDictionary() const { return listenerDictionary_; }
    // Listeners under eventType (0 when the name has no entry).
    std::size_t ListenerCount(std::string_view eventType) const;

private:
    static void ReportArgumentMismatch(std::string_view eventType);
    Table listenerDictionary_;
};

}  // namespace VellEvents
