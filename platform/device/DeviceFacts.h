#pragma once

#include <filesystem>
#include <string>

namespace platform {

// What the game may know of the device it runs on.
class DeviceFacts {
public:
    virtual ~DeviceFacts() = default;
    // OS name and version ending with the device model as its last word, e.g. "iPhone OS 8.1 iPhone7,2".
    virtual std::string osDescription() const = 0;
    // "standard", or a weaker profile such as "baseline" or "baselineConstrained".
    virtual std::string gpuProfile() const = 0;
    // Full-screen size in pixels.
    virtual int fullScreenWidth() const = 0;
    virtual int fullScreenHeight() const = 0;
    // Where the asset files are installed.
    virtual std::filesystem::path installDirectory() const = 0;
    virtual bool debuggerPresent() const = 0;
};

// The real desktop: the OS from uname, the standard GPU profile, the size the host's window has, and the assets
// installed beside the executable in <exe folder>/../share/<application name>.
class DesktopDeviceFacts final : public DeviceFacts {
public:
    DesktopDeviceFacts(int width, int height, const std::string& applicationName);

    void setFullScreenSize(int width, int height);

    std::string osDescription() const override { return _os; }
    std::string gpuProfile() const override { return "standard"; }
    int fullScreenWidth() const override { return _width; }
    int fullScreenHeight() const override { return _height; }
    std::filesystem::path installDirectory() const override { return _installDirectory; }
    // A tracer (debugger) attached to this process.
    bool debuggerPresent() const override;

    // Folder of the running executable, from /proc/self/exe; empty when it cannot be read.
    static std::filesystem::path executableDirectory();
    static std::filesystem::path defaultInstallDirectory(const std::string& applicationName);
    // "Linux 6.1.0 x86_64": never names a phone or tablet, so the game sees no such device.
    static std::string unameDescription();

private:
    std::string _os;
    int _width = 0;
    int _height = 0;
    std::filesystem::path _installDirectory;
};

// Every fact given: the driver's --os/--gpu/--size, and tests that play a phone or a tablet.
struct DeviceProfile final {
    std::string osDescription = "Linux";
    std::string gpuProfile = "standard";
    int width = 1024;
    int height = 768;
    std::filesystem::path installDirectory;
    bool debuggerPresent = false;
};

class ProfileDeviceFacts final : public DeviceFacts {
public:
    explicit ProfileDeviceFacts(DeviceProfile profile);

    std::string osDescription() const override { return _profile.osDescription; }
    std::string gpuProfile() const override { return _profile.gpuProfile; }
    int fullScreenWidth() const override { return _profile.width; }
    int fullScreenHeight() const override { return _profile.height; }
    std::filesystem::path installDirectory() const override { return _profile.installDirectory; }
    bool debuggerPresent() const override { return _profile.debuggerPresent; }

private:
    DeviceProfile _profile;
};

}  // namespace platform
