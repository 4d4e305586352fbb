#pragma once

#include <memory>

#include "platform/core/Signal.h"

namespace platform {
class Bitmap;
}

// The photo saver's interface: the base saves nothing. A failed save is reported through onSaveFail only.
class AbstractPhotosave {
public:
    AbstractPhotosave() = default;
    virtual ~AbstractPhotosave() = default;
    AbstractPhotosave(const AbstractPhotosave&) = delete;
    AbstractPhotosave& operator=(const AbstractPhotosave&) = delete;

    virtual void saveBitmapdata(std::shared_ptr<platform::Bitmap> bitmap) { (void)bitmap; }
    virtual void destroy() { onSaveFail.removeAll(); }

    platform::Signal<> onSaveFail;
};
