/*
 * Keeps named events in two separate tables, one for handlers without arguments and one for
 * handlers taking an EventData. The overload chosen by the caller picks the table, so a key may
 * exist in both, and emitting it with data does not reach the handlers without arguments.
 */
#include "services/MessageCenter.h"

#include "engine/core/Log.h"

namespace VellEvents {

void MessageCenter::On(std::string_view key, const GlobalDelegate<>& attachEvent) {
    auto it = mDicEvents0.find(key);
    // The first handler for a key creates its event; Off and Emit only look keys up and warn when
    // there is none.
    if (it == mDicEvents0.end()) it = mDicEvents0.emplace(std::string(key), CommonEvent()).first;
    it->second.Add(attachEvent);
}

void MessageCenter::On(std::string_view key, const GlobalDelegate<EventData>& attachEvent) {
    auto it = mDicEvents1.find(key);
    if (it == mDicEvents1.end()) it = mDicEvents1.emplace(std::string(key), CommonEventWithData()).first;
    it->second.Add(attachEvent);
}

void MessageCenter::Off(std::string_view key, const GlobalDelegate<>& attachEvent) {
    auto it = mDicEvents0.find(key);
    if (it == mDicEvents0.end()) {
        engine::Log::Warning("[off]没有这个定义的事件:" + std::string(key));
        return;
    }
    // The entry stays in the table even if this was its last handler, so a later Emit of the key
    // does not warn.
    it->second.Remove(attachEvent);
}

void MessageCenter::Off(std::string_view key, const GlobalDelegate<EventData>& attachEvent) {
    auto it = mDicEvents1.find(key);
    if (it == mDicEvents1.end()) {
        engine::Log::Warning("[off]没有这个定义的事件:" + std::string(key));
        return;
    }
    it->second.Remove(attachEvent);
}

void MessageCenter::Emit(std::string_view key) {
    auto it = mDicEvents0.find(key);
    if (it == mDicEvents0.end()) {
        engine::Log::Warning("[emit]没有这个定义的事件:" + std::string(key));
        return;
    }
    // Invoke works on a snapshot, so a handler may add, remove or clear events meanwhile.
    const CommonEvent& ev = it->second;
    ev.Invoke();
}

void MessageCenter::Emit(std::string_view key, const EventData& param) {
    auto it = mDicEvents1.find(key);
    if (it == mDicEvents1.end()) {
        engine::Log::Warning("[emit]没有这个定义的事件:" + std::string(key));
        return;
    }
    // Handlers receive a copy, so they may change or destroy whatever param refers to while the
    // event runs.
    const EventData copy = param;
    it->second.Invoke(copy);
}

void MessageCenter::Remove(std::string_view key) {
    // The key is dropped from both tables, and a key found in neither is ignored without a
    // warning.
    if (auto it = mDicEvents0.find(key); it != mDicEvents0.end()) mDicEvents0.erase(it);
    if (auto it = mDicEvents1.find(key); it != mDicEvents1.end()) mDicEvents1.erase(it);
}

void MessageCenter::ClearAll() {
    mDicEvents0.clear();
    mDicEvents1.clear();
}

}  // namespace VellEvents
