/*
 * Keeps one current music track, one current voice-over and one proximity sound on top of a shared
 * sound manager, and moves between them with volume fades. Playing a voice-over lowers the music,
 * effects and proximity groups; its end or removal leads to endCurrentVO, which raises them again
 * and reports the id. Proximity requests wait in a list sorted by priority, and while the queue is
 * started, adding or removing one may swap the sound that plays. Master and group fades run on the
 * tween engine, bound to the handler's lifetime, while fades of a single sound are left to the
 * manager.
 */
#include "application/framework/sound/SoundHandler.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/core/Trace.h"
#include "platform/sound/SoundManager.h"

#include "application/framework/GameServices.h"
#include "application/framework/ReadOuts.h"
#include "application/framework/assets/AssetStore.h"

namespace {
std::unique_ptr<SoundHandler>& instanceSlot() {
    static std::unique_ptr<SoundHandler> instance;
    return instance;
}
}  // namespace

SoundHandler::SoundHandler(SingletonEnforcer, platform::SoundManager& manager, platform::TweenEngine& tweens,
                           SoundSource source)
    : _manager(manager), _tweens(tweens), _source(std::move(source)), _voGroup(manager, VO_SOUNDGROUP),
      _proximityGroup(manager, PROXIMITY_SOUNDGROUP) {
    _manager.setMasterVolume(MASTER_VOLUME);
    _soundEnd = _manager.onSoundEnd.add([this](const std::string& id) { onSoundEnd(id); });
    _soundStart = _manager.onSoundStart.add([this](const std::string& id) {
        // With 256 ids kept, the oldest goes before the new one is added, so the list stays
        // bounded when nobody collects it.
        if (_started.size() >= STARTED_KEPT) _started.erase(_started.begin());
        _started.push_back(id);
    });
}

// The exchange empties the list, so an id is handed out once; readOut() draws on the same list,
// and whichever asks first gets the ids.
std::vector<std::string> SoundHandler::takeStartedIds() { return std::exchange(_started, {}); }

std::vector<std::string> SoundHandler::readOut() {
    std::vector<std::string> lines;
    for (const std::string& id : _manager.soundIds()) {
        if (!_manager.isPlaying(id)) continue;
        std::ostringstream line;
        line << "sound=" << id << " group=" << _manager.groupOf(id) << " volume=" << _manager.heardVolume(id);
        lines.push_back(line.str());
    }
    // These lines are written even when empty: two playing sounds give five lines in all, with
    // "music=" alone when no track is current.
    lines.push_back("music=" + _currentBGM);
    lines.push_back("vo=" + _currentVO);
    std::string started;
    for (const std::string& id : takeStartedIds()) started += (started.empty() ? "" : ",") + id;
    lines.push_back("started=" + started);
    return lines;
}

void SoundHandler::addReadOuts(ReadOuts& readOuts) {
    readOuts.add("sounds", "the sound service", [](const std::vector<std::string>&) -> ReadOuts::Answer {
        // Asking must not make the handler, since getInstance() needs the game services to be
        // installed first.
        if (!hasInstance()) return std::nullopt;
        return getInstance().readOut();
    });
}

// Its fades and the music's delay are bound to its lifetime.
SoundHandler::~SoundHandler() = default;

SoundHandler& SoundHandler::getInstance() {
    auto& slot = instanceSlot();
    if (!slot) {
        const GameServices& services = GameServices::installed();
        slot = std::make_unique<SoundHandler>(
            SingletonEnforcer{}, services.sound, services.tweens,
            [](const std::string& id) -> std::shared_ptr<const platform::SoundData> {
                // The store is looked up at each search, so the handler may be made before it;
                // until then the source finds nothing and does not create the store itself.
                return AssetStore::hasInstance() ? AssetStore::getInstance().stateAssetsManager->getSound(id) : nullptr;
            });
    }
    return *slot;
}

bool SoundHandler::hasInstance() { return instanceSlot() != nullptr; }

void SoundHandler::resetInstanceForTests() { instanceSlot().reset(); }

void SoundHandler::addSound(const std::string& id, std::shared_ptr<const platform::SoundData> data,
                            const std::string& group, int loops, double volume) {
    _manager.addSound(id, std::move(data), group, loops, volume);
}

void SoundHandler::playSound(const std::string& id, bool restart) {
    if (!_manager.hasSound(id)) return;
    if (_manager.isPlaying(id) && !restart) return;
    _manager.play(id);
}

void SoundHandler::stopSound(const std::string& id) { _manager.stop(id); }

void SoundHandler::removeSound(const std::string& id) {
    // If the removal raises the end signal, onSoundEnd has already cleared _currentVO and the test
    // below fails, so onVOEnd is not dispatched twice.
    _manager.removeSound(id);
    // A voice-over that was registered but not playing raises no end; it has ended all the same.
    if (!_currentVO.empty() && id == _currentVO) endCurrentVO();
}

void SoundHandler::pauseSound(const std::string& id) { _manager.pause(id); }
void SoundHandler::pauseAll() { _manager.pauseAll(); }
void SoundHandler::resumeAll() { _manager.resumeAll(); }

std::shared_ptr<const platform::SoundData> SoundHandler::getSound(const std::string& id) const {
    return _manager.soundData(id);
}

void SoundHandler::playBackgroundMusic(const std::string& id) {
    // A direct request overrides a delayed one; otherwise the older track would cut in when its
    // delay ran out.
    killBackgroundMusicDelay();
    // Asking for the current track while it plays changes nothing, so screens sharing a track do
    // not restart it.
    if (_manager.hasSound(id) && id == _currentBGM) {
        if (!_manager.isPlaying(id)) {
            _manager.play(id);
            _manager.tweenVolume(id, MUSIC_VOLUME, MUSIC_FADE);
        }
        return;
    }
    if (!_manager.hasSound(id))
        _manager.addSound(id, _source ? _source(id) : nullptr, SEA_SOUNDGROUP, platform::SoundManager::LOOP_FOREVER);
    // The id test matters when the current track was unregistered meanwhile: it has just been
    // added again and must not be faded out by its own restart.
    if (!_currentBGM.empty() && _currentBGM != id) fadeOutAndStop(_currentBGM, MUSIC_FADE);
    _manager.play(id);
    _manager.setVolume(id, 0.0);
    _manager.tweenVolume(id, MUSIC_VOLUME, MUSIC_FADE);
    _currentBGM = id;
}

void SoundHandler::delayedPlayBackgroundMusic(const std::string& id, double delay) {
    killBackgroundMusicDelay();
    // The id is captured by value because the caller's string may be gone when the delay ends.
    _musicDelay = _tweens.delayedCall(delay, [this, id] { playBackgroundMusic(id); }, {&_musicDelay, _lifetime});
}

void SoundHandler::killBackgroundMusicDelay() { _musicDelay.kill(); }

void SoundHandler::playVO(const std::string& id) {
    if (!_manager.hasSound(id)) _manager.addSound(id, _source ? _source(id) : nullptr, VO_SOUNDGROUP);
    // A replaced voice-over gets no onVOEnd: when its one-second fade stops it, _currentVO already
    // names the new id, so onSoundEnd ignores the old one and the ducking carries on.
    if (!_currentVO.empty() && _currentVO != id) fadeOutAndStop(_currentVO, VO_FADE_OUT);
    // Current before playing: a voice-over that cannot play ends on the next frame, and that end must be its own.
    _currentVO = id;
    _manager.play(id);
    _manager.setVolume(id, 0.0);
    _manager.tweenVolume(id, VO_VOLUME, VO_FADE_IN);
    // The voice-over group is left out, so speech keeps its level while the other three sink to
    // 0.25.
    for (const std::string* group : {&SEA_SOUNDGROUP, &FX_SOUNDGROUP, &PROXIMITY_SOUNDGROUP})
        tweenGroup(*group, DUCKED_VOLUME, DUCK_TIME);
}

std::shared_ptr<const platform::SoundData> SoundHandler::currentVOSound() const {
    return _currentVO.empty() ? nullptr : _manager.soundData(_currentVO);
}

void SoundHandler::onSoundEnd(const std::string& id) {
    // Ends of all the manager's sounds arrive here; only the current voice-over's may lift the
    // ducking.
    if (_currentVO.empty() || id != _currentVO) return;
    endCurrentVO();
}

void SoundHandler::endCurrentVO() {
    tweenGroup(SEA_SOUNDGROUP, BGM_RESTORED, DUCK_TIME);
    tweenGroup(FX_SOUNDGROUP, SFX_RESTORED, DUCK_TIME);
    tweenGroup(PROXIMITY_SOUNDGROUP, PROXIMITY_RESTORED, DUCK_TIME);
    // Cleared before the dispatch, and after the restoring fades are set up, so a listener may
    // call playVO() at once: its ducking comes last and its id is not wiped.
    std::string ended = std::exchange(_currentVO, std::string());
    onVOEnd.dispatch(ended);
}

void SoundHandler::fadeOutAndRemoveAllSounds(double speed) {
    _masterFade.kill();
    platform::TweenProperty master = platform::TweenProperty::of(
        _lifetime, 0.0f, [this](float v) { _manager.setMasterVolume(v); }, [this] { return _manager.masterVolume(); });
    platform::TweenOptions options;
    // Removal waits for silence, and removeAllSounds() then puts the master volume back: a fade
    // from 0.85 with speed 2 reaches 0 after two seconds, then the level is 0.85 again.
    options.onComplete = [this] { removeAllSounds(); };
    _masterFade = _tweens.to({&_masterKey, _lifetime}, speed, {std::move(master)}, std::move(options));
}

void SoundHandler::removeAllSounds() {
    // A fade still running would remove the next screen's sounds when it ends.
    _masterFade.kill();
    killBackgroundMusicDelay();
    _manager.removeAll();
    // The music went with the rest; a stale id would name a sound that is no longer there.
    _currentBGM.clear();
    if (!_currentVO.empty()) endCurrentVO();
    // The queue and the started flag stay as they are; with this id empty, the next update no
    // longer takes the head for a sound already playing.
    _proximityPlaying.clear();
    // Raised only after the sounds are gone, or those just faded out would be heard again.
    _manager.setMasterVolume(MASTER_VOLUME);
}

double SoundHandler::masterVolume() const { return _manager.masterVolume(); }
void SoundHandler::setMasterVolume(double volume) { _manager.setMasterVolume(volume); }
bool SoundHandler::masterMute() const { return _manager.muted(); }
void SoundHandler::setMasterMute(bool mute) { _manager.setMuted(mute); }

void SoundHandler::tweenGroup(const std::string& group, double volume, double duration) {
    // The tween engine tells group fades apart by these addresses. A group that is neither music
    // nor effects gets the proximity key, so a further group passed here would share it.
    const void* key = group == SEA_SOUNDGROUP  ? static_cast<const void*>(&_bgmKey)
                      : group == FX_SOUNDGROUP ? static_cast<const void*>(&_sfxKey)
                                               : static_cast<const void*>(&_proximityKey);
    platform::TweenProperty property = platform::TweenProperty::of(
        _lifetime, static_cast<float>(volume), [this, group](float v) { _manager.setGroupVolume(group, v); },
        [this, group] { return _manager.groupVolume(group); });
    _tweens.to({key, _lifetime}, duration, {std::move(property)});
}

void SoundHandler::fadeOutAndStop(const std::string& id, double duration) {
    // The id is copied into the callback because callers overwrite or drop their string long
    // before the fade ends.
    _manager.tweenVolume(id, 0.0, duration, [this, id] { _manager.stop(id); });
}

// --- proximity queue ------------------------------------------------------------------------------------------

void SoundHandler::addProximitySound(const std::string& id, int gid, int priority) {
    ProximitySoundData entry{id, gid, priority};
    // The insertion point lies after equal priorities, so the earlier request keeps its place: a
    // new 2 joining 1, 2, 3 lands between 2 and 3, and a new 0 becomes the head.
    auto at = std::upper_bound(
        _proximityQueue.begin(), _proximityQueue.end(), entry,
        [](const ProximitySoundData& a, const ProximitySoundData& b) { return a.priority < b.priority; });
    _proximityQueue.insert(at, std::move(entry));
    updateProximityHead();
}

void SoundHandler::removeProximitySound(int gid) {
    // Drops every entry of this owner, whatever its sound or priority.
    std::erase_if(_proximityQueue, [gid](const ProximitySoundData& e) { return e.gid == gid; });
    updateProximityHead();
}

void SoundHandler::startProximitySounds(double speed) {
    // Set even when the queue is empty, so the next sound added starts through
    // updateProximityHead(), with its one-second fade instead of speed.
    _proximityStarted = true;
    if (_proximityQueue.empty()) return;
    _proximityPlaying = _proximityQueue.front().soundID;
    _manager.play(_proximityPlaying);
    _manager.setVolume(_proximityPlaying, 0.0);
    _manager.tweenVolume(_proximityPlaying, 1.0, speed);
}

void SoundHandler::stopProximitySounds(double speed) {
    // The queue is kept, so a later start picks up whatever is then at its head.
    _proximityStarted = false;
    if (_proximityPlaying.empty()) return;
    fadeOutAndStop(std::exchange(_proximityPlaying, std::string()), speed);
}

void SoundHandler::clearProximitySounds() {
    // Cuts the sound without a fade. The started flag is untouched, so a sound added to a started
    // queue plays at once.
    if (!_proximityPlaying.empty()) _manager.stop(std::exchange(_proximityPlaying, std::string()));
    _proximityQueue.clear();
}

void SoundHandler::updateProximityHead() {
    if (!_proximityStarted) return;
    std::string head = _proximityQueue.empty() ? std::string() : _proximityQueue.front().soundID;
    // Sounds are compared, not owners: when the head passes to another owner wanting the same
    // sound, it plays on without a break. An empty queue gives an empty head, which fades out the
    // old sound and starts none.
    if (head == _proximityPlaying) return;
    if (!_proximityPlaying.empty()) fadeOutAndStop(_proximityPlaying, 1.0);
    _proximityPlaying = head;
    if (head.empty()) return;
    _manager.play(head);
    _manager.setVolume(head, 0.0);
    _manager.tweenVolume(head, 1.0, 1.0);
}
