/*
 * Writes the text of a small font and draws the page bitmap that belongs to it. Both functions
 * give each entry of GLYPHS an 8-pixel slot in the same order, so the rectangles in the text match
 * the white blocks. A change to the layout must be made in both.
 */
#include "BitmapFontFixture.h"

#include <sstream>

namespace testfont {

std::string fnt() {
    std::ostringstream out;
    out << "info face=\"" << FACE << "\" size=10 bold=0 italic=0 charset=\"\" unicode=1 padding=0,0,0,0\r\n";
    out << "common lineHeight=12 base=10 scaleW=128 scaleH=16 pages=1 packed=0\r\n";
    out << "page id=0 file=\"test.png\"\r\n";
    // One more than GLYPHS for the space, which has its own line below.
    out << "chars count=" << std::size(GLYPHS) + 1 << "\r\n";
    out << "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15\r\n";
    int slot = 0;
    for (char32_t c : GLYPHS) {
        out << "char id=" << static_cast<unsigned>(c) << " x=" << slot * 8 + 1 << " y=1 width=6 height=10"
            << " xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15\r\n";
        ++slot;
    }
    out << "kernings count=1\r\n";
    // 72 is H and 73 is I.
    out << "kerning first=72 second=73 amount=-2\r\n";
    return out.str();
}

platform::Bitmap page() {
    platform::Bitmap bitmap(128, 16, 0x00000000);
    for (std::size_t slot = 0; slot < std::size(GLYPHS); ++slot)
        for (int y = 1; y < 11; ++y)
            for (int x = 1; x < 7; ++x) bitmap.setPixel(static_cast<int>(slot) * 8 + x, y, 0xFFFFFFFF);
    return bitmap;
}

}  // namespace testfont
