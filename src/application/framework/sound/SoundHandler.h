#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Lifetime.h"
#include "platform/core/Signal.h"
#include "platform/tween/TweenEngine.h"

#include "application/framework/sound/ProximitySoundData.h"
#include "application/framework/sound/groups/NamedSoundGroup.h"
#include "utils/SingletonEnforcer.h"

namespace platform {
class SoundData;
class SoundManager;
}  // namespace platform
class ReadOuts;

// Every sound of the game goes through here: effects, looping music with cross-fades, and voice-overs that duck
// the other groups while they play and report their end. Sounds are named by their asset name.
class SoundHandler final {
public:
    // Finds a sound by asset name for music and voice-overs that are not registered yet.
    using SoundSource = std::function<std::shared_ptr<const platform::SoundData>(const std::string&)>;

    static inline const std::string SEA_SOUNDGROUP = "BGM";
    static inline const std::string FX_SOUNDGROUP = "SFX";
    static inline const std::string VO_SOUNDGROUP = "voSoundGroup";
    static inline const std::string PROXIMITY_SOUNDGROUP = "proximitySoundGroup";

    static constexpr double MASTER_VOLUME = 0.85;
    static constexpr double MUSIC_VOLUME = 0.7;
    static constexpr double VO_VOLUME = 1.0;
    static constexpr double DUCKED_VOLUME = 0.25;
    static constexpr double BGM_RESTORED = 0.7;
    static constexpr double SFX_RESTORED = 1.0;
    static constexpr double PROXIMITY_RESTORED = 0.7;
    static constexpr double MUSIC_FADE = 1.0;  // seconds, in and out
    static constexpr double VO_FADE_IN = 0.5;
    static constexpr double VO_FADE_OUT = 1.0;
    static constexpr double DUCK_TIME = 0.5;

    SoundHandler(SingletonEnforcer, platform::SoundManager& manager, platform::TweenEngine& tweens, SoundSource source);
    ~SoundHandler();
    SoundHandler(const SoundHandler&) = delete;
    SoundHandler& operator=(const SoundHandler&) = delete;

    // On the live host's sound manager, finding sounds in the state asset manager.
    static SoundHandler& getInstance();
    static bool hasInstance();
    // Test-only: drops the instance, killing its tweens.
    static void resetInstanceForTests();

    void addSound(const std::string& id, std::shared_ptr<const platform::SoundData> data,
                  const std::string& group = FX_SOUNDGROUP, int loops = 0, double volume = 1.0);
    // Nothing when the id is not registered, or when it plays and restart is false.
    void playSound(const std::string& id, bool restart = false);
    void stopSound(const std::string& id);
    void removeSound(const std::string& id);
    void pauseSound(const std::string& id);
    void pauseAll();
    void resumeAll();
    std::shared_ptr<const platform::SoundData> getSound(const std::string& id) const;

    void playBackgroundMusic(const std::string& id);
    void delayedPlayBackgroundMusic(const std::string& id, double delay);
    void killBackgroundMusicDelay();
    const std::string& currentMusicId() const { return _currentBGM; }

    void playVO(const std::string& id);
    bool isPlayingVO() const { return !_currentVO.empty(); }
    const std::string& currentVOId() const { return _currentVO; }
    // Null while no voice-over is current.
    std::shared_ptr<const platform::SoundData> currentVOSound() const;
    platform::Signal<const std::string&> onVOEnd;

    // Master volume to 0 over speed seconds, then removeAllSounds().
    void fadeOutAndRemoveAllSounds(double speed = 1.0);
    // Every sound goes and the master volume is 0.85 again. A voice-over removed here has ended: the groups are
    // restored and onVOEnd fires, so no ducking outlives it.
    void removeAllSounds();

    double masterVolume() const;
    void setMasterVolume(double volume);
    bool masterMute() const;
    void setMasterMute(bool mute);
    platform::SoundManager& sound() { return _manager; }

    // "sounds": a line per playing sound (sound=ID group=GROUP volume=V, the volume as heard), the music, the
    // voice-over, and the ids started since the last ask.
    static void addReadOuts(ReadOuts& readOuts);
    std::vector<std::string> readOut();
    // Ids started since the last call, oldest first; at most STARTED_KEPT of them.
    std::vector<std::string> takeStartedIds();
    static constexpr std::size_t STARTED_KEPT = 256;

    // Proximity queue: the entry with the lowest priority plays while the queue is started.
    void addProximitySound(const std::string& id, int gid, int priority);
    void removeProximitySound(int gid);
    void startProximitySounds(double speed = 1.0);
    void stopProximitySounds(double speed = 0.5);
    void clearProximitySounds();

private:
    void onSoundEnd(const std::string& id);
    void endCurrentVO();
    void tweenGroup(const std::string& group, double volume, double duration);
    void fadeOutAndStop(const std::string& id, double duration);
    void updateProximityHead();

    platform::SoundManager& _manager;
    platform::TweenEngine& _tweens;
    SoundSource _source;
    NamedSoundGroup _voGroup;
    NamedSoundGroup _proximityGroup;

    std::string _currentBGM;
    std::string _currentVO;
    platform::TweenHandle _masterFade;
    platform::TweenHandle _musicDelay;
    // Tween targets of the tween engine: one key per group and one for the master volume.
    char _bgmKey = 0, _sfxKey = 0, _proximityKey = 0, _masterKey = 0;
    // Its fades and the music delay end with it.
    platform::Lifetime _lifetime;

    std::vector<ProximitySoundData> _proximityQueue;
    std::string _proximityPlaying;
    bool _proximityStarted = false;

    platform::ScopedConnection _soundEnd;
    platform::ScopedConnection _soundStart;
    std::vector<std::string> _started;
};
