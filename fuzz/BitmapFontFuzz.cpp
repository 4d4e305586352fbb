// BMFont text as the asset manager reads it, then laid out glyph by glyph as a text field would.
#include <cstdint>
#include <string_view>

#include "platform/core/Trace.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"

// Runs once before the inputs; the empty sink keeps malformed fonts from flooding the output with
// traces.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto page =
        platform::Texture::fromSource(std::make_shared<platform::TextureSource>(nullptr, 256, 256, false), 1.0f);
    // Each input is parsed twice, with a page texture and with a null one.
    for (auto& texture : {page, std::shared_ptr<platform::Texture>()}) {
        std::shared_ptr<platform::BitmapFont> font = platform::BitmapFont::parse(text, texture);
        if (!font) continue;
        char32_t previous = 0;
        // The cap bounds the work per input, and unsigned char keeps bytes above 127 from
        // sign-extending into huge code points.
        for (unsigned char c : text.substr(0, 64)) {
            if (const platform::BitmapChar* glyph = font->getChar(c)) (void)glyph->xAdvance;
            font->kerning(previous, c);
            previous = c;
        }
    }
    return 0;
}
