#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace testsupport {

// Keeps an environment variable set (or unset, for nullptr) for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

}  // namespace testsupport
