/*
 * Wraps a platform asset manager so that loaded pictures and atlases can be carried over a purge,
 * chosen bitmaps stay readable and loaded bitmap fonts are registered for text fields. An enqueued
 * picture or XML file goes straight to the manager unless something set aside may stand for it;
 * then it is held back until loadQueue. There takeSetAside hands over the groups that came again
 * in full, and releaseSetAside sends the rest to be read. Font names move from queued to pending
 * at loadQueue, and to registered when the load reports 1.0.
 */
#include "application/framework/assets/AssetManagerExtended.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Memory.h"
#include "platform/core/Trace.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

AssetManagerExtended::AssetManagerExtended(float scaleFactor) : _manager(scaleFactor) {
    // The first hook stores a delivered bitmap under its asset name, the second answers by url
    // whether a file's bitmap is wanted. Both capture this, so the object has to stay at one
    // address while the manager can call them.
    _manager.setBitmapHook(
        [this](const std::string&, const std::string& name, std::shared_ptr<platform::Bitmap> bitmap) {
            if (bitmap) _bitmapDataList[name] = std::move(bitmap);
        },
        [this](const std::string& url) { return _bitmapDataToKeep.count(url) > 0; });
}

AssetManagerExtended::~AssetManagerExtended() { dispose(); }

void AssetManagerExtended::enqueueWithName(const std::filesystem::path& path, std::string name,
                                           std::optional<float> textureScale) {
    // registerFonts later asks the manager for font data by this name, so an empty name is
    // resolved to the default one here.
    if (path.extension() == ".fnt")
        _queuedFonts.insert(name.empty() ? platform::AssetManager::defaultName(path) : name);
    const platform::AssetKind kind = platform::assetKindOf(path);
    if (kind == platform::AssetKind::Picture || kind == platform::AssetKind::Xml) {
        // The key is made while name is still intact, since both ways out of here move it.
        FileKey key = keyOf(path, name, textureScale);
        // A kept bitmap is copied as the file loads, so such a file is always read.
        if (isSetAside(key) && _bitmapDataToKeep.count(key.url) == 0) {
            // The arguments are kept as the caller gave them, so that releaseSetAside can still
            // enqueue the file unchanged.
            _heldBack.push_back({path, std::move(name), textureScale, std::move(key)});
            return;
        }
        _files.push_back(std::move(key));
    }
    _manager.enqueueWithName(path, std::move(name), textureScale);
}

AssetManagerExtended::FileKey AssetManagerExtended::keyOf(const std::filesystem::path& path, const std::string& name,
                                                          std::optional<float> scale) const {
    // A missing, zero or negative scale counts as the manager's own: at scale factor 2, a file
    // enqueued without a scale and one enqueued with 2.0 get equal keys.
    return {path.generic_string(), name.empty() ? platform::AssetManager::defaultName(path) : name,
            scale && *scale > 0.0f ? *scale : scaleFactor()};
}

bool AssetManagerExtended::isSetAside(const FileKey& key) const {
    // One matching file is enough to hold a file back. Whether its whole group has come again is
    // only known at loadQueue.
    for (const SetAside& aside : _setAside)
        for (const FileKey& file : aside.files)
            if (file == key) return true;
    return false;
}

void AssetManagerExtended::purgeSettingAside() {
    // Grouping by name brings an atlas picture together with its XML list, and the sets fold a
    // file enqueued twice into one key.
    std::map<std::string, std::set<FileKey>> pictures, lists;
    for (const FileKey& file : _files)
        (platform::assetKindOf(file.url) == platform::AssetKind::Picture ? pictures : lists)[file.name].insert(file);
    std::vector<SetAside> found;
    for (const auto& [name, files] : pictures) {
        // A name loaded from two files holds one of them, which one the order of loading decided.
        if (files.size() != 1) continue;
        auto list = lists.find(name);
        SetAside aside{{*files.begin()}, nullptr, nullptr};
        // No list under the name means a plain picture, one list means an atlas. With two or more
        // lists both pointers stay null and the name is left out below, as it is when the manager
        // has nothing loaded for it.
        if (list == lists.end()) {
            aside.picture = _manager.getPicture(name);
        } else if (list->second.size() == 1) {
            aside.files.push_back(*list->second.begin());
            aside.atlas = _manager.getTextureAtlas(name);
        }
        if (aside.picture || aside.atlas) found.push_back(std::move(aside));
    }
    for (SetAside& aside : found) {
        // An older entry that shares a file with the new one gives way to it, so a key stands in
        // one set-aside entry at most.
        std::erase_if(_setAside, [&](const SetAside& old) {
            for (const FileKey& file : aside.files)
                if (std::find(old.files.begin(), old.files.end(), file) != old.files.end()) return true;
            return false;
        });
        _setAside.push_back(std::move(aside));
    }
    // This comes last because it clears _files, from which the groups above were built, and the
    // manager they were looked up in.
    purge();
}

void AssetManagerExtended::takeSetAside() {
    auto held = [this](const FileKey& key) {
        return std::find_if(_heldBack.begin(), _heldBack.end(), [&](const HeldBack& h) { return h.key == key; });
    };
    for (const SetAside& aside : _setAside) {
        // An atlas whose picture was enqueued again without its list is skipped here, and the
        // picture is then read from its file.
        if (!std::all_of(aside.files.begin(), aside.files.end(),
                         [&](const FileKey& file) { return held(file) != _heldBack.end(); }))
            continue;
        const std::string& name = aside.files.front().name;
        if (aside.atlas)
            _manager.addTextureAtlas(name, aside.atlas);
        else
            _manager.addTexture(name, aside.picture);
        for (const FileKey& file : aside.files) {
            // Taken files are recorded like freshly enqueued ones, so the next purgeSettingAside
            // can set them aside again.
            _files.push_back(file);
            // The entry is searched for again because each erase invalidates iterators into the
            // vector.
            _heldBack.erase(held(file));
        }
    }
    releaseSetAside();
}

void AssetManagerExtended::releaseSetAside() {
    // What was held back for nothing is read after all.
    std::vector<HeldBack> held = std::move(_heldBack);
    _heldBack.clear();
    // These go directly to the manager: _setAside is still filled at this point, so
    // enqueueWithName here would hold them back once more.
    for (HeldBack& file : held) {
        _files.push_back(std::move(file.key));
        _manager.enqueueWithName(file.path, std::move(file.name), file.textureScale);
    }
    if (_setAside.empty()) return;
    _setAside.clear();
    platform::returnFreedMemory();
}

void AssetManagerExtended::loadQueue(platform::AssetManager::ProgressCallback onProgress) {
    // This must precede the manager's loadQueue, because it enqueues the held-back files that have
    // to be read after all.
    takeSetAside();
    // Names are added to the pending ones rather than replacing them, as an earlier load may have
    // left some unregistered.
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
        // A font still lacking its data or texture stays pending and is tried again when a load
        // next reports 1.0.
        if (!data || !data->texture) {
            ++it;
            continue;
        }
        std::shared_ptr<platform::BitmapFont> font = platform::BitmapFont::parse(data->text, data->texture);
        if (font) {
            // Text fields name the face ("Populaire"); the asset name works too.
            std::vector<std::string> names{data->face.empty() ? *it : data->face};
            // An asset "populaire" with the face "Populaire" is registered under both names; with
            // an empty face, or one equal to the asset name, there is a single name.
            if (names.front() != *it) names.push_back(*it);
            for (const std::string& name : names) platform::BitmapFont::registerFont(name, font);
            _registeredFonts[*it] = std::move(names);
        }
        // A font whose text does not parse leaves the pending set too, so it is not tried again
        // unless it is enqueued anew.
        it = _pendingFonts.erase(it);
    }
}

void AssetManagerExtended::purge() {
    _manager.purge();
    _files.clear();
    _heldBack.clear();
    _queuedFonts.clear();
    _pendingFonts.clear();
    // Fonts are registered through static calls outside this object, so each recorded name is
    // taken back before the record is cleared.
    for (const auto& [asset, names] : _registeredFonts)
        for (const std::string& name : names) platform::BitmapFont::unregisterFont(name);
    _registeredFonts.clear();
}

void AssetManagerExtended::dispose() {
    purge();
    _setAside.clear();
    _bitmapDataList.clear();
    _bitmapDataToKeep.clear();
}

void AssetManagerExtended::keepBitmapData(const std::filesystem::path& path) {
    // The same text form as in keyOf, since enqueueWithName looks the key's url up in this set.
    // Nothing is normalised: "a/./b.png" and "a/b.png" are two entries.
    _bitmapDataToKeep.insert(path.generic_string());
}

std::shared_ptr<platform::Bitmap> AssetManagerExtended::getBitmapData(const std::string& name,
                                                                      const std::optional<std::string>& region) const {
    auto held = _bitmapDataList.find(name);
    if (held == _bitmapDataList.end()) return nullptr;
    // This is the held bitmap itself, not a copy, so a change to its pixels shows for everyone who
    // asks for the name.
    if (!region) return held->second;

    std::shared_ptr<platform::TextureAtlas> atlas = _manager.getTextureAtlas(name);
    std::shared_ptr<platform::Texture> texture = atlas ? atlas->getTexture(*region) : nullptr;
    if (!texture) {
        platform::traceValues("AssetManagerExtended: no region", *region, "in", name);
        return nullptr;
    }
    // The region is multiplied by the scale factor to get bitmap pixels, then rounded: at 2, an x
    // of 10.25 becomes 20.5 and then 21, and a width of 20 becomes 40.
    const float scale = _manager.scaleFactor();
    const platform::Rectangle& r = texture->region();
    platform::Rectangle pixels{std::round(r.x * scale), std::round(r.y * scale), std::round(r.width * scale),
                               std::round(r.height * scale)};
    auto bitmap =
        std::make_shared<platform::Bitmap>(static_cast<int>(pixels.width), static_cast<int>(pixels.height), 0);
    bitmap->copyPixels(*held->second, pixels, {0.0f, 0.0f});
    return bitmap;
}
