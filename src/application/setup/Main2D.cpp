/*
 * Completes the shared start-up with the path helper, photo saver and tracker, and pauses and
 * resumes sound with the host's focus. Each init override runs the base step first, then sets its
 * own parts on _assetStore or _gc. A static helper builds decode jobs before a Main2D exists,
 * using the same path helper class as the later load.
 */
#include "application/setup/Main2D.h"

#include "platform/assets/DecodeAhead.h"
#include "platform/device/DeviceFacts.h"
#include "platform/host/Host.h"
#include "platform/sound/SoundManager.h"

#include "application/MobileAssetPathHelper.h"
#include "application/data/GameConstants.h"
#include "application/framework/AbstractTracking.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/assets/Assets.h"
#include "application/utils/MobilePhotosave.h"

Main2D::Main2D(platform::Host& host, std::shared_ptr<AbstractTracking> tracking)
    : AppSetup(host), _audioPlaybackMode(AUDIO_PLAYBACK_MODE), _tracking(std::move(tracking)) {
    // Starts the cycle as if focus were held, so a gain before the first loss does nothing.
    waitForFocusLoss();
}

Main2D::~Main2D() = default;

std::shared_ptr<platform::DecodeAhead> Main2D::decodeFirstFilesAhead(const platform::DeviceFacts& facts,
                                                                     int screenWidth) {
    const std::size_t first = Assets::FIRST_SCREEN_COUNT;
    // The expected scale factor must match the scaleFactor() that initAssetStore() uses later, or
    // the paths decoded here may not be those the load asks for.
    const MobileAssetPathHelper paths(expectedScaleFactor(facts, screenWidth), facts.installDirectory());
    const std::vector<std::filesystem::path> files = paths.addAssetsPath(Assets::mainList(0, first));
    const std::vector<bool> keep = Assets::keepFlags(0, first);
    const platform::InstallDirectory directory(facts.installDirectory());
    std::vector<platform::AssetJob> jobs;
    for (std::size_t i = 0; i < files.size(); ++i) {
        platform::AssetJob job;
        job.path = files[i];
        job.kind = platform::assetKindOf(files[i]);
        // The flags are matched by index, so paths must keep the order of the asset list. Files
        // other than pictures, and those past the end of the flags, get false.
        job.keepStraight = job.kind == platform::AssetKind::Picture && i < keep.size() && keep[i];
        job.directory = directory;
        jobs.push_back(std::move(job));
    }
    return std::make_shared<platform::DecodeAhead>(std::move(jobs));
}

void Main2D::initAssetStore() {
    AppSetup::initAssetStore();
    _assetStore->assetPathHelper =
        std::make_unique<MobileAssetPathHelper>(scaleFactor(), _host.deviceFacts().installDirectory());
}

void Main2D::initGameSettings() {
    AppSetup::initGameSettings();
    _gc->photoSave = std::make_shared<MobilePhotosave>(_host);
    _gc->tracking = _tracking;
}

void Main2D::waitForFocusLoss() {
    // Each listener fires once and arms the other, so loss, loss, gain pauses once and resumes
    // once. _focus holds whichever is waiting and drops it with this object.
    _focus = _host.onFocusLost.addOnce([this] {
        _host.soundManager().pauseAll();
        waitForFocusGain();
    });
}

void Main2D::waitForFocusGain() {
    _focus = _host.onFocusGained.addOnce([this] {
        _host.soundManager().resumeAll();
        waitForFocusLoss();
    });
}
