#pragma once

#include <filesystem>
#include <memory>

#include "platform/core/Signal.h"

#include "application/utils/AbstractPhotosave.h"

namespace platform {
class Host;
class PhotoLibrary;
}  // namespace platform

// Saves bitmaps as PNGs into the device's photo folder. A failed save raises onSaveFail and a trace line,
// so it is never silent on the desktop; success only traces.
class MobilePhotosave final : public AbstractPhotosave {
public:
    // An empty folder means the application's photo folder. The save events arrive on the host's frames; its
    // clock names the photos.
    explicit MobilePhotosave(platform::Host& host, std::filesystem::path folder = {});
    ~MobilePhotosave() override;

    // The library keeps the bitmap until its save has ended, so the caller may drop it at once.
    void saveBitmapdata(std::shared_ptr<platform::Bitmap> bitmap) override;
    void destroy() override;

    // Raises the events of the saves that ended since the last call.
    void update();
    // Saves whose events have not come yet.
    std::size_t pendingSaves() const;
    platform::PhotoLibrary& library() { return *_library; }

private:
    std::unique_ptr<platform::PhotoLibrary> _library;
    platform::ConnectionGroup _connections;
};
