/*
 * Runs named sounds on a clock advanced by update() and mirrors their state onto mixer channels
 * where there is one. play() resets a sound and tries to get it a channel; without one the sound
 * still advances and ends in time. Volume setters change stored numbers and then push the product
 * to the channels, while pausing goes through applyHold(). halt() is the way back to the stopped
 * state and reports whether an end is owed; callers raise onSoundEnd after their own changes are
 * done. update() likewise gathers ends and completions first and runs them last.
 */
#include "platform/sound/SoundManager.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>

#include "platform/core/Trace.h"
#include "platform/sound/AudioDevice.h"
#include "platform/sound/MixerLibrary.h"

namespace platform {

namespace {

// NaN is caught first because std::clamp would pass it through, and lround() in applyVolume() has
// no defined result for it.
double clampVolume(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

}  // namespace

// The device opens on first use (a decode or a play); the host opens it early on a thread of its own.
SoundManager::SoundManager() {
    _groups[MUSIC_GROUP] = Group{};
    _groups[EFFECTS_GROUP] = Group{};
}

SoundManager::~SoundManager() {
    for (auto& [id, sound] : _sounds) halt(sound);
}

std::string SoundManager::driverName() const {
    AudioDevice& device = AudioDevice::instance();
    device.ensureOpen();
    return device.driverName();
}

void SoundManager::addGroup(const std::string& id, double volume) {
    Group& group = _groups[id];
    group.volume = clampVolume(volume);
    // A running tween would overwrite the new volume on the next update; its onComplete is dropped
    // with it.
    group.tween.reset();
    applyAllVolumes();
}

bool SoundManager::hasGroup(const std::string& id) const { return _groups.count(id) != 0; }

void SoundManager::setGroupVolume(const std::string& id, double volume) {
    auto it = _groups.find(id);
    if (it == _groups.end()) return;
    it->second.volume = clampVolume(volume);
    applyAllVolumes();
}

double SoundManager::groupVolume(const std::string& id) const {
    auto it = _groups.find(id);
    return it == _groups.end() ? 0.0 : it->second.volume;
}

void SoundManager::setMasterVolume(double volume) {
    _masterVolume = clampVolume(volume);
    applyAllVolumes();
}

void SoundManager::setMuted(bool muted) {
    _muted = muted;
    applyAllVolumes();
}

SoundManager::Sound* SoundManager::find(const std::string& id) {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? nullptr : &it->second;
}

const SoundManager::Sound* SoundManager::find(const std::string& id) const {
    auto it = _sounds.find(id);
    return it == _sounds.end() ? nullptr : &it->second;
}

double SoundManager::heard(const Sound& sound) const {
    if (_muted) return 0.0;
    auto group = _groups.find(sound.group);
    double groupVolume = group == _groups.end() ? DEFAULT_GROUP_VOLUME : group->second.volume;
    return sound.volume * groupVolume * _masterVolume;
}

// Does nothing without a channel; play() applies the volume once it has one. A sound at 0.5 in a
// group at 0.8 with master 1.0 gives 0.4, and 0.4 * 128 = 51.2 is sent as 51.
void SoundManager::applyVolume(Sound& sound) const {
    if (sound.channel >= 0)
        MixerLibrary::get()->volume(sound.channel, static_cast<int>(std::lround(heard(sound) * MIX_MAX_VOLUME)));
}

void SoundManager::applyAllVolumes() {
    for (auto& [id, sound] : _sounds) applyVolume(sound);
}

// The manager-wide pause and the sound's own hold are separate, and the channel runs when neither
// is set.
void SoundManager::applyHold(Sound& sound) const {
    if (sound.channel < 0) return;
    if (_paused || sound.held)
        MixerLibrary::get()->pause(sound.channel);
    else
        MixerLibrary::get()->resume(sound.channel);
}

bool SoundManager::halt(Sound& sound) {
    // Read before the flags are cleared. A play that could not start owes an end too.
    bool owed = sound.playing || sound.endPending;
    if (sound.channel >= 0) {
        AudioDevice::instance().releaseChannel(sound.channel);
        sound.channel = -1;
    }
    sound.playing = false;
    sound.endPending = false;
    sound.held = false;
    sound.position = 0.0;
    sound.tween.reset();
    return owed;
}

void SoundManager::addSound(const std::string& id, std::shared_ptr<const SoundData> data, const std::string& group,
                            int loops, double volume) {
    std::string key = id;
    bool owed = false;
    if (Sound* old = find(key)) owed = halt(*old);
    if (!_groups.count(group)) _groups[group] = Group{};
    Sound& sound = _sounds[key];
    sound = Sound{};
    sound.data = std::move(data);
    sound.group = group;
    // Any negative count becomes the one value update() compares against.
    sound.loops = loops < 0 ? LOOP_FOREVER : loops;
    sound.volume = clampVolume(volume);
    if (owed) onSoundEnd.dispatch(key);
}

bool SoundManager::hasSound(const std::string& id) const { return find(id) != nullptr; }

std::shared_ptr<const SoundData> SoundManager::soundData(const std::string& id) const {
    const Sound* sound = find(id);
    return sound ? sound->data : nullptr;
}

void SoundManager::removeSound(const std::string& id) {
    // Copied because id may refer to a string that the erase or a handler destroys, and it is
    // still needed for the dispatch.
    std::string key = id;
    auto it = _sounds.find(key);
    if (it == _sounds.end()) return;
    bool owed = halt(it->second);
    _sounds.erase(it);
    if (owed) onSoundEnd.dispatch(key);
}

void SoundManager::removeAll() {
    // Handlers run after the map is cleared, so they may add sounds without upsetting the loop or
    // losing them to clear().
    std::vector<std::string> ended;
    for (auto& [id, sound] : _sounds)
        if (halt(sound)) ended.push_back(id);
    _sounds.clear();
    for (const std::string& id : ended) onSoundEnd.dispatch(id);
}

bool SoundManager::play(const std::string& id, std::optional<int> loops, std::optional<double> volume) {
    Sound* sound = find(id);
    if (!sound) return false;
    // The channel is kept across a restart; everything else of the previous play goes.
    int channel = sound->channel;
    // halt() releases the channel it finds, so the number is hidden from it and put back
    // afterwards.
    sound->channel = -1;
    halt(*sound);
    sound->channel = channel;
    if (volume) sound->volume = clampVolume(*volume);
    int passes = loops ? (*loops < 0 ? LOOP_FOREVER : *loops) : sound->loops;

    // The negated comparison also catches NaN. A zero length must not get through, since update()
    // divides by it.
    if (!sound->data || !sound->data->chunk() || !(sound->data->lengthSeconds() > 0.0)) {
        if (sound->channel >= 0) AudioDevice::instance().releaseChannel(sound->channel);
        sound->channel = -1;
        sound->endPending = true;
        return true;
    }
    sound->playing = true;
    sound->loopsLeft = passes;
    onSoundStart.dispatch(id);
    // May stay -1 when no channel can be had; the sound then runs silently on the clock.
    if (sound->channel < 0) sound->channel = AudioDevice::instance().acquireChannel();
    if (sound->channel >= 0) {
        // Under the audio lock, so a sound started while paused never leaks a few samples.
        SDL_LockAudio();
        const MixerLibrary* mix = MixerLibrary::get();
        mix->haltChannel(sound->channel);
        applyVolume(*sound);
        if (mix->playChannel(sound->channel, sound->data->chunk(), passes) < 0) {
            traceValues("Sound: no output for", id, Mix_GetError());
        } else {
            // playChannel() starts a channel unpaused, so the manager's pause has to be applied
            // after it.
            applyHold(*sound);
        }
        SDL_UnlockAudio();
    }
    return true;
}

std::vector<std::string> SoundManager::soundIds() const {
    std::vector<std::string> ids;
    ids.reserve(_sounds.size());
    for (const auto& [id, sound] : _sounds) ids.push_back(id);
    return ids;
}

std::string SoundManager::groupOf(const std::string& id) const {
    const Sound* sound = find(id);
    return sound ? sound->group : std::string();
}

void SoundManager::stop(const std::string& id) {
    std::string key = id;
    Sound* sound = find(key);
    if (!sound) return;
    if (halt(*sound)) onSoundEnd.dispatch(key);
}

bool SoundManager::isPlaying(const std::string& id) const {
    const Sound* sound = find(id);
    return sound && sound->playing;
}

double SoundManager::position(const std::string& id) const {
    const Sound* sound = find(id);
    return sound && sound->playing ? sound->position : 0.0;
}

void SoundManager::setVolume(const std::string& id, double volume) {
    Sound* sound = find(id);
    if (!sound) return;
    sound->volume = clampVolume(volume);
    applyVolume(*sound);
}

double SoundManager::volume(const std::string& id) const {
    const Sound* sound = find(id);
    return sound ? sound->volume : 0.0;
}

double SoundManager::heardVolume(const std::string& id) const {
    const Sound* sound = find(id);
    return sound ? heard(*sound) : 0.0;
}

void SoundManager::tweenVolume(const std::string& id, double endVolume, double duration,
                               std::function<void()> onComplete) {
    Sound* sound = find(id);
    if (!sound || !sound->playing) return;
    // Starts from the volume at this moment. A negative duration becomes 0, which makes the next
    // step jump to the end value.
    sound->tween =
        VolumeTween{sound->volume, clampVolume(endVolume), std::max(duration, 0.0), 0.0, std::move(onComplete)};
}

void SoundManager::tweenGroupVolume(const std::string& id, double endVolume, double duration,
                                    std::function<void()> onComplete) {
    auto it = _groups.find(id);
    if (it == _groups.end()) return;
    it->second.tween =
        VolumeTween{it->second.volume, clampVolume(endVolume), std::max(duration, 0.0), 0.0, std::move(onComplete)};
}

void SoundManager::pauseAll() {
    _paused = true;
    for (auto& [id, sound] : _sounds) applyHold(sound);
}

// A sound paused on its own stays silent, because applyHold() still sees its held flag.
void SoundManager::resumeAll() {
    _paused = false;
    for (auto& [id, sound] : _sounds) applyHold(sound);
}

void SoundManager::pause(const std::string& id) {
    Sound* sound = find(id);
    if (!sound || !sound->playing) return;
    sound->held = true;
    applyHold(*sound);
}

void SoundManager::resume(const std::string& id) {
    Sound* sound = find(id);
    if (!sound || !sound->playing) return;
    sound->held = false;
    applyHold(*sound);
}

void SoundManager::update(double dt) {
    // Negative and NaN steps count as 0; pending ends are still delivered.
    if (!(dt > 0.0)) dt = 0.0;
    std::vector<std::string> ended;
    std::vector<std::function<void()>> completions;

    // Returns true once the tween has reached its end value.
    auto step = [&](VolumeTween& tween, double& value) {
        tween.elapsed += dt;
        // From 1.0 to 0.0 over 2 seconds, 0.5 seconds in: t = 0.25 and the value is 0.75.
        double t = tween.duration > 0.0 ? std::min(tween.elapsed / tween.duration, 1.0) : 1.0;
        value = tween.from + (tween.to - tween.from) * t;
        if (t < 1.0) return false;
        value = tween.to;
        if (tween.onComplete) completions.push_back(std::move(tween.onComplete));
        return true;
    };

    for (auto& [id, sound] : _sounds) {
        if (sound.endPending) {
            sound.endPending = false;
            ended.push_back(id);
            continue;
        }
        if (!sound.playing || _paused || sound.held) continue;
        sound.position += dt;
        double length = sound.data->lengthSeconds();
        if (sound.position >= length) {
            // One long frame can cross several passes. With a length of 2 and a position of 5,
            // passes is 2: loopsLeft 3 drops to 1 and the position becomes 1, while loopsLeft 1 is
            // exceeded and the sound ends.
            double passes = std::floor(sound.position / length);
            if (sound.loopsLeft == LOOP_FOREVER) {
                sound.position -= passes * length;
            } else if (passes <= double(sound.loopsLeft)) {
                sound.loopsLeft -= static_cast<int>(passes);
                sound.position -= passes * length;
            } else {
                // halt() resets the sound but leaves it in the map, so the iteration stays valid.
                // It also drops the tween, whose onComplete then does not run.
                halt(sound);
                ended.push_back(id);
                continue;
            }
        }
        if (sound.tween && step(*sound.tween, sound.volume)) sound.tween.reset();
    }
    // Group tweens advance even while sounds are paused.
    for (auto& [id, group] : _groups)
        if (group.tween && step(*group.tween, group.volume)) group.tween.reset();
    // Pushed once after both kinds of tween have moved, since a heard volume depends on the two.
    applyAllVolumes();

    // Run after the loops because handlers may add or remove sounds. Ends come before tween
    // completions.
    for (const std::string& id : ended) onSoundEnd.dispatch(id);
    for (auto& complete : completions) complete();
}

}  // namespace platform
