#pragma once
// dynamic_cast<T*> of a component with the answer remembered per concrete class. Looking a
// component up by type casts every component of an object, and most casts fail; a failing
// dynamic_cast walks the class's bases comparing type names, which made lookups (UI state walks,
// the board's per-fruit checks, contact receivers) a large part of a headless frame. An object's
// class never changes, and the offset from its Component base to a T base is the same for every
// object of that class, so one real cast per class answers all later ones.
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Component.h"

namespace engine::detail {

template <class T>
T* CastComponent(Component* c) {
    using Plain = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<Plain, Component>) {
        return c;
    } else {
        if (!c) return nullptr;
        struct Slot {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;
            bool is = false;
        };
        // Per thread, so no lock. A walk up the UI tree meets a few dozen classes; a slot taken by
        // another class is simply recomputed.
        static thread_local std::array<Slot, 64> slots{};
        const std::type_info* type = &typeid(*c);
        const std::uint64_t key = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(type)) * 0x9E3779B97F4A7C15ull;
        Slot& s = slots[key >> 58];
        if (s.type != type) {
            Plain* t = dynamic_cast<Plain*>(c);
            s.type = type;
            s.is = t != nullptr;
            s.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
            return t;
        }
        return s.is ? reinterpret_cast<Plain*>(reinterpret_cast<char*>(c) + s.offset) : nullptr;
    }
}

}  // namespace engine::detail
