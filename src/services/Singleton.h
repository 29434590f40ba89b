#pragma once
// Plain singleton base: the instance is made on first use (I() or Instance()) and forgotten by
// Destroy(); making it registers Destroy with engine::ResetProcessState, so tests need no list.
#include <memory>

#include "engine/core/ProcessState.h"

namespace VellUtils {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!m_instance) {
            engine::OnProcessReset(&Destroy);
            m_instance.reset(new T());
        }
        return *m_instance;
    }
    static T& I() { return Instance(); }
    static bool HasInstance() { return m_instance != nullptr; }
    static void Destroy() { m_instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    friend struct std::default_delete<T>;
    static inline std::unique_ptr<T> m_instance;
};

}  // namespace VellUtils
