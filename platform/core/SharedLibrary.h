#pragma once

#include <string>

namespace platform {

// A system library opened when first needed rather than linked, so a cold start does not load it and what it
// brings. It stays open for the process's life: handles and callbacks it gave out may outlive any user.
class SharedLibrary final {
public:
    // Traced when it cannot be opened.
    explicit SharedLibrary(const char* name);
    explicit operator bool() const { return _handle != nullptr; }

    // The symbol into its function pointer; traced and false when it is missing.
    template <typename Function>
    bool bind(const char* symbol, Function& out) const {
        void* found = find(symbol);
        out = reinterpret_cast<Function>(found);
        return found != nullptr;
    }

private:
    void* find(const char* symbol) const;

    std::string _name;
    void* _handle = nullptr;
};

}  // namespace platform
