#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Signal.h"
#include "platform/sound/SoundData.h"

namespace platform {

// Named sounds in named groups. A sound's heard volume is its own volume × its group's × the master volume
// (0 while muted). Positions and ends are kept on the frame clock: update(dt) advances every playing sound by dt
// from its decoded length, so the game behaves the same with or without speakers. SDL_mixer only outputs samples.
class SoundManager final {
public:
    // The two groups every manager starts with.
    static inline const std::string MUSIC_GROUP = "BGM";
    static inline const std::string EFFECTS_GROUP = "SFX";
    static constexpr double DEFAULT_GROUP_VOLUME = 1.0;
    static constexpr int LOOP_FOREVER = -1;

    // Opens the audio output (the real device, else SDL's dummy driver); never fails: without any output, sounds
    // still run on the clock.
    SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;
    // Stops every sound without raising onSoundEnd.
    ~SoundManager();

    // Groups. Adding an existing group only sets its volume. A sound added to an unknown group creates it.
    void addGroup(const std::string& id, double volume = DEFAULT_GROUP_VOLUME);
    bool hasGroup(const std::string& id) const;
    void setGroupVolume(const std::string& id, double volume);
    double groupVolume(const std::string& id) const;

    double masterVolume() const { return _masterVolume; }
    void setMasterVolume(double volume);
    bool muted() const { return _muted; }
    void setMuted(bool muted);

    // Registers a sound. loops counts the repeats after the first play (0 plays once), LOOP_FOREVER loops until
    // stopped. Null data is allowed: such a sound cannot play, so every play of it ends on the next update.
    // Re-adding an id replaces the sound, stopping the old one first.
    void addSound(const std::string& id, std::shared_ptr<const SoundData> data,
                  const std::string& group = EFFECTS_GROUP, int loops = 0, double volume = 1.0);
    bool hasSound(const std::string& id) const;
    std::size_t soundCount() const { return _sounds.size(); }
    std::shared_ptr<const SoundData> soundData(const std::string& id) const;
    // Stops the sound (raising onSoundEnd when it was playing) and forgets it.
    void removeSound(const std::string& id);
    void removeAll();

    // Starts the sound from its beginning, restarting it when it plays (a restart raises no end). Loops and volume
    // default to the registered ones; a given volume becomes the sound's volume. False for an unknown id. A sound
    // that cannot play is not playing afterwards and ends on the next update, never inside this call.
    bool play(const std::string& id, std::optional<int> loops = {}, std::optional<double> volume = {});
    // Ends a playing sound now and raises onSoundEnd inside this call.
    void stop(const std::string& id);
    bool isPlaying(const std::string& id) const;
    // Seconds into the current pass of a playing sound; 0 otherwise.
    double position(const std::string& id) const;

    void setVolume(const std::string& id, double volume);
    double volume(const std::string& id) const;
    // What the listener hears of the sound now: sound × group × master, 0 while muted.
    double heardVolume(const std::string& id) const;

    // Linear volume tweens, advanced by update(). A sound's tween needs the sound playing (else nothing happens and
    // onComplete never runs); it is dropped when the sound ends. A new tween of the same sound or group replaces
    // the old one, whose onComplete then never runs. onComplete runs inside update().
    void tweenVolume(const std::string& id, double endVolume, double duration, std::function<void()> onComplete = {});
    void tweenGroupVolume(const std::string& id, double endVolume, double duration,
                          std::function<void()> onComplete = {});

    // Pausing holds the clock and the output of every sound; sounds started while paused start held.
    void pauseAll();
    void resumeAll();
    bool paused() const { return _paused; }
    void pause(const std::string& id);
    void resume(const std::string& id);

    // Once per frame: advances playing sounds and tweens, then raises the ends and tween completions.
    void update(double dt);

    // Carries the sound's id when a play starts, before its first samples.
    Signal<const std::string&> onSoundStart;
    // Every registered sound, by id, and the group it belongs to (empty for an unknown id).
    std::vector<std::string> soundIds() const;
    std::string groupOf(const std::string& id) const;

    // Carries the sound's id when a play ends: at its natural end, when it is stopped or removed, or on the update
    // after a play that could not start.
    Signal<const std::string&> onSoundEnd;

    // Name of the SDL audio driver in use ("dummy" without a device), empty when there is no output.
    std::string driverName() const;

private:
    struct VolumeTween {
        double from = 0.0, to = 0.0, duration = 0.0, elapsed = 0.0;
        std::function<void()> onComplete;
    };
    struct Group {
        double volume = DEFAULT_GROUP_VOLUME;
        std::optional<VolumeTween> tween;
    };
    struct Sound {
        std::shared_ptr<const SoundData> data;
        std::string group;
        int loops = 0;
        double volume = 1.0;
        bool playing = false;
        bool held = false;  // paused on its own
        int loopsLeft = 0;  // repeats still to come; LOOP_FOREVER for endless
        double position = 0.0;
        int channel = -1;
        bool endPending = false;  // a play that could not start
        std::optional<VolumeTween> tween;
    };

    Sound* find(const std::string& id);
    const Sound* find(const std::string& id) const;
    double heard(const Sound& sound) const;
    void applyVolume(Sound& sound) const;
    void applyAllVolumes();
    void applyHold(Sound& sound) const;
    // Silences and frees the output of a sound; returns whether it counted as playing (an end is owed).
    bool halt(Sound& sound);

    std::map<std::string, Group> _groups;
    std::map<std::string, Sound> _sounds;
    double _masterVolume = 1.0;
    bool _muted = false;
    bool _paused = false;
};

}  // namespace platform
