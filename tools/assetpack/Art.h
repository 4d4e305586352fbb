#pragma once

#include <string>

#include "tools/assetpack/Canvas.h"
#include "tools/assetpack/Paint.h"

namespace assetpack {

// Drawn pictures, named by Paint::art ("house 5", "button home", "mood cat 3"): the first word picks the
// drawing, the rest are its arguments. None of them writes text.
bool knownArt(const std::string& art);
void paintArt(Canvas& canvas, PixelRect area, const Paint& paint, double scale);

}  // namespace assetpack
