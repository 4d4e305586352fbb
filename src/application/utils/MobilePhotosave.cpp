/*
 * Hands bitmaps to a photo library and passes its errors on as onSaveFail. A hook on the host's
 * frames calls update(), through which the library reports the saves that have ended, so results
 * depend on the host running its frames.
 */
#include "application/utils/MobilePhotosave.h"

#include "platform/core/Trace.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

MobilePhotosave::MobilePhotosave(platform::Host& host, std::filesystem::path folder) {
    if (folder.empty()) folder = host.application().photoFolder;
    _library = std::make_unique<platform::PhotoLibrary>(std::move(folder), host.clock(), host.application().name);
    platform::trace("Hello MobilePhotosave!");
    _connections += _library->onError.add([this](const std::string& message) {
        platform::traceValues("Error saving image", message);
        onSaveFail.dispatch();
    });
    _connections += _library->onComplete.add(
        [](const std::filesystem::path& path) { platform::traceValues("The image was saved", path.string()); });
    _connections += host.addFrameHook([this](double) { update(); });
}

// The frame hook and the error handler capture this, so they are cut before the members they use
// go away.
MobilePhotosave::~MobilePhotosave() { _connections.disconnectAll(); }

void MobilePhotosave::saveBitmapdata(std::shared_ptr<platform::Bitmap> bitmap) {
    const bool supported = _library->isSupported();
    platform::traceValues("MobilePhotosave:saveBitmapdata -", supported ? "true" : "false");
    if (!supported) return;
    _library->addBitmap(std::move(bitmap));
}

void MobilePhotosave::destroy() {
    // From here on neither the frames nor the library's events reach this object, so a save still
    // pending reports nothing.
    _connections.disconnectAll();
    AbstractPhotosave::destroy();
}

void MobilePhotosave::update() { _library->update(); }

std::size_t MobilePhotosave::pendingSaves() const { return _library->pendingCount(); }
