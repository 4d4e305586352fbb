// Atlas XML as the asset manager reads it: any bytes give an atlas or none, never a crash.
#include <cstdint>
#include <pugixml.hpp>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Texture.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::setTraceSink([](std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pugi::xml_document doc;
    if (!doc.load_buffer(data, size)) return 0;
    // A page of real size without pixels: the atlas only does arithmetic on it.
    auto page =
        platform::Texture::fromSource(std::make_shared<platform::TextureSource>(nullptr, 512, 256, false), 2.0f);
    platform::TextureAtlas atlas(page, doc.document_element());
    for (const std::string& name : atlas.getNames()) {
        if (!atlas.getTexture(name)) __builtin_trap();
        atlas.getTextures(name);
    }
    return 0;
}
