#pragma once
// Plain singleton base: the instance is made on first use and forgotten by Destroy(),
// so each test can start from a clean state.
#include <memory>

namespace VellUtils {

template <typename T>
class Singleton {
public:
    static T& Instance() {
        if (!m_instance) m_instance.reset(new T());
        return *m_instance;
    }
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
