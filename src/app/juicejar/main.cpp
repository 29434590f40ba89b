#include <cstdio>

#include "engine/core/Log.h"

int main() {
    engine::Log::Info("Juice Jar " JJ_VERSION);
    return 0;
}
