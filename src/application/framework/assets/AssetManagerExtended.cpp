#include "application/framework/assets/AssetManagerExtended.h"

#include <cmath>
#include <utility>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

AssetManagerExtended::AssetManagerExtended(float scaleFactor) : _manager(scaleFactor) {
    _manager.setBitmapHook(
        [this](const std::string&, const std::string& name, std::shared_ptr<platform::Bitmap> bitmap) {
            if (bitmap) _bitmapDataList[name] = std::move(bitmap);
        },
        [this](const std::string& url) { return _bitmapDataToKeep.count(url) > 0; });
}

AssetManagerExtended::~AssetManagerExtended() { dispose(); }

void AssetManagerExtended::enqueueWithName(const std::filesystem::path& path, std::string name,
                                           std::optional<float> textureScale) {
    if (path.extension() == ".fnt")
        _queuedFonts.insert(name.empty() ? platform::AssetManager::defaultName(path) : name);
    _manager.enqueueWithName(path, std::move(name), textureScale);
}

void AssetManagerExtended::loadQueue(platform::AssetManager::ProgressCallback onProgress) {
    _pendingFonts.insert(_queuedFonts.begin(), _queuedFonts.end());
    _queuedFonts.clear();
    _manager.loadQueue([this, onProgress = std::move(onProgress)](double ratio) {
        if (ratio >= 1.0) registerFonts();
        if (onProgress) onProgress(ratio);
    });
}

void AssetManagerExtended::registerFonts() {
    for (auto it = _pendingFonts.begin(); it != _pendingFonts.end();) {
        std::shared_ptr<const platform::FontData> data = _manager.getFontData(*it);
        if (!data || !data->texture) {
            ++it;
            continue;
        }
        std::shared_ptr<platform::BitmapFont> font = platform::BitmapFont::parse(data->text, data->texture);
        if (font) {
            // Text fields name the face ("Populaire"); the asset name works too.
            std::vector<std::string> names{data->face.empty() ? *it : data->face};
            if (names.front() != *it) names.push_back(*it);
            for (const std::string& name : names) platform::BitmapFont::registerFont(name, font);
            _registeredFonts[*it] = std::move(names);
        }
        it = _pendingFonts.erase(it);
    }
}

void AssetManagerExtended::purge() {
    _manager.purge();
    _queuedFonts.clear();
    _pendingFonts.clear();
    for (const auto& [asset, names] : _registeredFonts)
        for (const std::string& name : names) platform::BitmapFont::unregisterFont(name);
    _registeredFonts.clear();
}

void AssetManagerExtended::dispose() {
    purge();
    _bitmapDataList.clear();
    _bitmapDataToKeep.clear();
}

void AssetManagerExtended::keepBitmapData(const std::filesystem::path& path) {
    _bitmapDataToKeep.insert(path.generic_string());
}

std::shared_ptr<platform::Bitmap> AssetManagerExtended::getBitmapData(const std::string& name,
                                                                      const std::optional<std::string>& region) const {
    auto held = _bitmapDataList.find(name);
    if (held == _bitmapDataList.end()) return nullptr;
    if (!region) return held->second;

    std::shared_ptr<platform::TextureAtlas> atlas = _manager.getTextureAtlas(name);
    std::shared_ptr<platform::Texture> texture = atlas ? atlas->getTexture(*region) : nullptr;
    if (!texture) {
        platform::traceValues("AssetManagerExtended: no region", *region, "in", name);
        return nullptr;
    }
    const float scale = _manager.scaleFactor();
    const platform::Rectangle& r = texture->region();
    platform::Rectangle pixels{std::round(r.x * scale), std::round(r.y * scale), std::round(r.width * scale),
                               std::round(r.height * scale)};
    auto bitmap =
        std::make_shared<platform::Bitmap>(static_cast<int>(pixels.width), static_cast<int>(pixels.height), 0);
    bitmap->copyPixels(*held->second, pixels, {0.0f, 0.0f});
    return bitmap;
}
