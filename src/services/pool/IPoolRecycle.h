#pragma once
// Implemented by a component of an object kept by SceneObjectPool that wants to hear when it is
// taken and returned.
namespace VellUtils {

class IPoolRecycle {
public:
    virtual ~IPoolRecycle() = default;
    virtual void OnRecycleGet() = 0;
    virtual void OnRecyclePut() = 0;
};

}  // namespace VellUtils
