#pragma once
// Carried by every copy a PoolManager pool makes: which pool it belongs to and whether it is free.
#include <string>

#include "engine/core/Component.h"

namespace VellUtils {

class PoolObject : public engine::Component {
public:
    std::string poolName;
    bool isPooled = false;

    JJ_COPYABLE(PoolObject)
};

}  // namespace VellUtils
