#pragma once

#include <string>

#include "platform/image/Bitmap.h"

// A tiny font for the tests: every glyph is a solid white 6 x 10 block on an 8-pixel pitch, so rendered text
// can be checked pixel by pixel. Size 10, line height 12, baseline 10; "H" then "I" kern by -2.
namespace testfont {

inline constexpr const char* FACE = "Test Sans";
// The glyphs besides the space (advance 4, nothing drawn), in page order.
inline constexpr const char32_t GLYPHS[] = {U'H',      U'I',      U'a',      U'\u00E5', U'\u00E4',
                                            U'\u00F6', U'\u00C5', U'\u00C4', U'\u00D6'};

// The .fnt text for a 128 x 16 page.
std::string fnt();
// Its page: transparent, with the glyph blocks white.
platform::Bitmap page();

}  // namespace testfont
