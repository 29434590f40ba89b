#pragma once
// Fills a table of function pointers from a library opened at run time (SDL_LoadObject), and
// remembers the first name the library lacks, for the caller's one line about it.
#include <SDL.h>

#include <string>

namespace engine {

class LibrarySymbols {
public:
    explicit LibrarySymbols(void* library) : library_(library) {}

    template <class F>
    void Find(F& slot, const char* name) {
        slot = reinterpret_cast<F>(SDL_LoadFunction(library_, name));
        if (!slot && missing_.empty()) missing_ = name;
    }
    // Empty when every name was found.
    const std::string& missing() const { return missing_; }

private:
    void* library_;
    std::string missing_;
};

}  // namespace engine
