/*
 * Keeps a list of listeners under each event name. The first listener of a name fixes the kind
 * that later ones, and the arguments of each post, must match. An entry goes away with its last
 * listener, so the name can then start again with another kind.
 */
#include "services/EventTarget.h"

#include <iterator>

#include "engine/core/Log.h"

namespace VellEvents {

void EventTarget::Listen(std::string_view eventType, const Listener& callback) {
    if (callback.IsEmpty()) {
        engine::Log::Error("Linsten: " + std::string(eventType) + " Error,empty listener");
        return;
    }
    auto it = listenerDictionary_.find(eventType);
    if (it == listenerDictionary_.end()) {
        Entry& entry = listenerDictionary_[std::string(eventType)];
        entry.kind = callback.Kind();
        entry.listeners.Append(callback);
        return;
    }
    Entry& entry = it->second;
    // A repeat is ignored while it is the sole listener. In a longer list it is appended again and
    // runs once for each time it was added.
    if (entry.listeners.Count() == 1 && entry.listeners[0] == callback) return;
    if (entry.kind != callback.Kind()) {
        engine::Log::Error("Linsten: " + std::string(eventType) + " Error,You Must linsten Same Signed Function");
        return;
    }
    entry.listeners.Append(callback);
}

void EventTarget::Remove(std::string_view eventType, const Listener& callback) {
    auto it = listenerDictionary_.find(eventType);
    if (it == listenerDictionary_.end()) return;
    it->second.listeners.RemoveLast(callback);
    // No empty entry stays behind to hold the name to its old kind.
    if (it->second.listeners.Empty()) listenerDictionary_.erase(it);
}

void EventTarget::RemoveTarget(const void* obj) {
    // A null object names no object; free functions are not "bound to" it.
    if (!obj) return;
    // erase returns the next valid iterator, so the loop advances by itself only when it keeps an
    // entry.
    for (auto it = listenerDictionary_.begin(); it != listenerDictionary_.end();) {
        const ListenerList& l = it->second.listeners;
        if (l.Count() == 1 && l[0].Target() == obj)
            it = listenerDictionary_.erase(it);
        else
            ++it;
    }
}

void EventTarget::RemoveAll() { listenerDictionary_.clear(); }

void EventTarget::Dispose() {
    listenerDictionary_.clear();
    // clear removes the entries; rehash(0) then lets the table fit its bucket array to the empty
    // content.
    listenerDictionary_.rehash(0);
}

std::size_t EventTarget::ListenerCount(std::string_view eventType) const {
    auto it = listenerDictionary_.find(eventType);
    return it == listenerDictionary_.end() ? 0 : it->second.listeners.Count();
}

void EventTarget::ReportArgumentMismatch(std::string_view eventType) {
    engine::Log::Error("Dispatcher: " + std::string(eventType) +
                       " Error,the posted arguments do not match the listeners' kind");
}

}  // namespace VellEvents
