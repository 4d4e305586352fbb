#pragma once

#include <compare>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/AssetManager.h"

namespace platform {
class Bitmap;
class BitmapFont;
class Texture;
class TextureAtlas;
}  // namespace platform

// The platform asset manager plus copies of chosen bitmaps, for the few pictures the game reads pixel by pixel,
// and the bitmap fonts it loads registered for text fields. The screens enqueue and look up through it.
class AssetManagerExtended final {
public:
    explicit AssetManagerExtended(float scaleFactor = 1.0f);
    ~AssetManagerExtended();
    AssetManagerExtended(const AssetManagerExtended&) = delete;
    AssetManagerExtended& operator=(const AssetManagerExtended&) = delete;

    // The manager itself, for what is not passed through below.
    platform::AssetManager& manager() { return _manager; }
    const platform::AssetManager& manager() const { return _manager; }

    float scaleFactor() const { return _manager.scaleFactor(); }
    void setRoot(std::filesystem::path root) { _manager.setRoot(std::move(root)); }

    void enqueue(const std::filesystem::path& path) { enqueueWithName(path, {}); }
    void enqueueWithName(const std::filesystem::path& path, std::string name,
                         std::optional<float> textureScale = std::nullopt);
    // Loads what is queued; fonts that were part of it are registered for text fields before the last report.
    void loadQueue(platform::AssetManager::ProgressCallback onProgress);
    bool isLoading() const { return _manager.isLoading(); }
    void update() { _manager.update(); }
    bool hasWorkReady() const { return _manager.hasWorkReady(); }
    // Cancels loads and forgets every asset and font of this manager; the held bitmaps and what an earlier purge
    // set aside stay (see dispose()).
    void purge();
    // purge(), but the pictures and atlases loaded since the last purge are set aside first, so the next load
    // takes those of them that it enqueues again (same text, name and scale) instead of reading them anew. The
    // next loadQueue frees the rest before it starts.
    void purgeSettingAside();
    // Frees what is set aside now; files enqueued meanwhile are read after all.
    void releaseSetAside();
    // purge(), then the held bitmaps, the keep list and what was set aside go too.
    void dispose();

    std::shared_ptr<platform::Texture> getTexture(const std::string& name) const { return _manager.getTexture(name); }
    bool hasTexture(const std::string& name) const { return _manager.hasTexture(name); }
    std::vector<std::shared_ptr<platform::Texture>> getTextures(const std::string& prefix = {}) const {
        return _manager.getTextures(prefix);
    }
    std::shared_ptr<platform::TextureAtlas> getTextureAtlas(const std::string& name) const {
        return _manager.getTextureAtlas(name);
    }
    std::shared_ptr<platform::SoundData> getSound(const std::string& name) const { return _manager.getSound(name); }
    std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const { return _manager.getXml(name); }

    // Holds a copy of this file's bitmap when it loads; call before it is loaded.
    void keepBitmapData(const std::filesystem::path& path);
    // Without a region: the held bitmap of that name, or null. With one: a new bitmap of that region of the atlas
    // of that name, cut from the atlas picture's held bitmap (null when either is missing).
    std::shared_ptr<platform::Bitmap> getBitmapData(const std::string& name,
                                                    const std::optional<std::string>& region = std::nullopt) const;

private:
    // A file is the same asset when it is enqueued under the same text, name and scale.
    struct FileKey {
        std::string url, name;
        float scale = 1.0f;
        auto operator<=>(const FileKey&) const = default;
    };
    // A picture, or an atlas with the files of its picture and its list: taken only when all of them come again.
    struct SetAside {
        std::vector<FileKey> files;
        std::shared_ptr<platform::Texture> picture;
        std::shared_ptr<platform::TextureAtlas> atlas;
    };
    struct HeldBack {
        std::filesystem::path path;
        std::string name;
        std::optional<float> textureScale;
        FileKey key;
    };
    void registerFonts();
    FileKey keyOf(const std::filesystem::path& path, const std::string& name, std::optional<float> scale) const;
    bool isSetAside(const FileKey& key) const;
    void takeSetAside();

    platform::AssetManager _manager;
    std::set<std::string> _bitmapDataToKeep;
    std::map<std::string, std::shared_ptr<platform::Bitmap>> _bitmapDataList;
    // Font files queued or loaded, by asset name; the names they are registered under once loaded.
    std::set<std::string> _queuedFonts;
    std::set<std::string> _pendingFonts;
    std::map<std::string, std::vector<std::string>> _registeredFonts;
    // Pictures and atlas lists enqueued since the last purge.
    std::vector<FileKey> _files;
    std::vector<SetAside> _setAside;
    // Enqueued files that something set aside may stand for, decided at loadQueue.
    std::vector<HeldBack> _heldBack;
};
