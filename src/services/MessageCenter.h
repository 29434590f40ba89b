#pragma once
// A second name-keyed event hub beside the bus: events without data and events carrying an
// EventData are kept apart, so one name may have both. Handlers compare like bus listeners.
#include <map>
#include <string>
#include <string_view>

#include "services/EventData.h"
#include "services/GlobalDelegate.h"
#include "services/Singleton.h"

namespace VellEvents {

template <class... Args>
class CommonEventOf {
public:
    void Add(const GlobalDelegate<Args...>& h) { handlers_.Append(h); }
    // The most recently added equal handler goes.
    void Remove(const GlobalDelegate<Args...>& h) { handlers_.RemoveLast(h); }
    // The handlers of the moment the call begins; one handler's exception ends the call.
    void Invoke(const Args&... args) const {
        const auto snapshot = handlers_.Take();
        if (!snapshot) return;
        for (const Listener& l : *snapshot) l.Invoke(args...);
    }
    std::size_t Count() const { return handlers_.Count(); }

private:
    ListenerList handlers_;
};
using CommonEvent = CommonEventOf<>;
using CommonEventWithData = CommonEventOf<EventData>;

class MessageCenter : public VellUtils::Singleton<MessageCenter> {
public:
    void On(std::string_view key, const GlobalDelegate<>& attachEvent);
    void On(std::string_view key, const GlobalDelegate<EventData>& attachEvent);
    void Off(std::string_view key, const GlobalDelegate<>& attachEvent);
    void Off(std::string_view key, const GlobalDelegate<EventData>& attachEvent);

    template <class O, class C>
    void On(std::string_view key, O* obj, void (C::*fn)()) { On(key, GlobalDelegate<>(obj, fn)); }
    template <class O, class C, class P>
    void On(std::string_view key, O* obj, void (C::*fn)(P)) { On(key, GlobalDelegate<EventData>(obj, fn)); }
    template <class O, class C>
    void Off(std::string_view key, O* obj, void (C::*fn)()) { Off(key, GlobalDelegate<>(obj, fn)); }
    template <class O, class C, class P>
    void Off(std::string_view key, O* obj, void (C::*fn)(P)) { Off(key, GlobalDelegate<EventData>(obj, fn)); }

    void Emit(std::string_view key);
    void Emit(std::string_view key, const EventData& param);

    // Drops both events of that name.
    void Remove(std::string_view key);
    void ClearAll();
    void Init() { ClearAll(); }

    std::map<std::string, CommonEvent, std::less<>> mDicEvents0;
    std::map<std::string, CommonEventWithData, std::less<>> mDicEvents1;

private:
    friend class VellUtils::Singleton<MessageCenter>;
    MessageCenter() = default;
};

}  // namespace VellEvents
