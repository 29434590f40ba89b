/*
 * Holds the process-wide Product behind a mutex, so one thread can copy it while another replaces
 * it.
 */
#include "engine/core/Product.h"

#include <cctype>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

Product& Current() {
    static Product p;
    return p;
}

}  // namespace

void SetProduct(Product product) {
    std::lock_guard lock(Mutex());
    Current() = std::move(product);
}

Product CurrentProduct() {
    std::lock_guard lock(Mutex());
    return Current();
}

std::string DataFolderVariable(const Product& product) {
    std::string name;
    // Unsigned char matters: std::isalnum and std::toupper are undefined for negative values,
    // which plain char may give for non-ASCII bytes.
    for (const unsigned char c : product.dataFolder) name += std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_';
    return name + "_DATA_DIR";
}

}  // namespace engine
