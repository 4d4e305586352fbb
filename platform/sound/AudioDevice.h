#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace platform {

struct MixerLibrary;

// The process's one SDL_mixer output, opened on first use and kept for the process's life, so sounds can be
// decoded (SDL_mixer converts chunks to the device format) before any SoundManager exists.
class AudioDevice final {
public:
    static AudioDevice& instance();

    // Opens the real device, else SDL's "dummy" driver. False only when even that failed.
    bool ensureOpen();
    bool isOpen() const { return _open; }
    // Bytes of one second of output in the device format; 0 when closed.
    int bytesPerSecond() const { return _bytesPerSecond; }
    const std::string& driverName() const { return _driver; }

    // Mixer channels are shared by every SoundManager in the process; -1 when the device is closed.
    int acquireChannel();
    void releaseChannel(int channel);

private:
    AudioDevice() = default;
    bool tryOpen(const MixerLibrary& mix);
    // Stops the mixer's thread before the process ends, so nothing of ours still runs while exit handlers do.
    static void closeAtExit();

    std::mutex _mutex;
    bool _tried = false;
    bool _open = false;
    int _bytesPerSecond = 0;
    std::string _driver;
    std::vector<bool> _channelUsed;
};

}  // namespace platform
