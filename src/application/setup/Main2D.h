#pragma once

#include <memory>
#include <string>

#include "platform/core/Signal.h"

#include "application/setup/AppSetup.h"

class AbstractTracking;

// The entry object on phones and tablets: start-up plus the audio mode, the focus handling, the install-folder
// path builder, the photo saver and the analytics wrapper.
class Main2D final : public AppSetup {
public:
    // The game's sound mixes with other apps' sound.
    static constexpr const char* AUDIO_PLAYBACK_MODE = "ambient";

    // tracking becomes the game's tracker (GameConstants::tracking).
    Main2D(platform::Host& host, std::shared_ptr<AbstractTracking> tracking);
    ~Main2D() override;

    const std::string& audioPlaybackMode() const { return _audioPlaybackMode; }

    // Begins decoding the files the main load takes first, as this set-up will enqueue them on such a device.
    static std::shared_ptr<platform::DecodeAhead> decodeFirstFilesAhead(const platform::DeviceFacts& facts,
                                                                        int screenWidth);

protected:
    void initAssetStore() override;
    void initGameSettings() override;

private:
    // Losing focus pauses every sound and waits for focus to return, which resumes them: strictly in turn.
    void waitForFocusLoss();
    void waitForFocusGain();

    std::string _audioPlaybackMode;
    std::shared_ptr<AbstractTracking> _tracking;
    platform::ScopedConnection _focus;
};
