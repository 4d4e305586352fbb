#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/assets/AssetLoader.h"
#include "platform/assets/InstallDirectory.h"
#include "platform/core/Lifetime.h"

namespace pugi {
class xml_document;
}

namespace platform {

class Bitmap;
class Clock;
class DecodeAhead;
class SoundData;
class Texture;
class TextureAtlas;
class TextureSource;

// A bitmap font file as loaded: its text (parsed by the text fields) and its page picture.
struct FontData final {
    std::string name;                  // asset name, "populaire"
    std::string face;                  // the face the file declares, "Populaire"
    std::string text;                  // the whole .fnt file
    std::string pageName;              // asset name of the page picture
    std::shared_ptr<Texture> texture;  // null until the page picture is loaded
};

// Loads the game's files by name: pictures, atlases (a picture and an XML list of regions of the same name),
// sounds, XML and particle files, bitmap fonts and raw bytes. Files are read and decoded on worker threads;
// textures are made in update(), which the host calls once a frame, within a time budget: a large picture's upload
// is spread over frames in strips, and a picture shows only once it is whole and the files before it are in.
// Everything but the workers runs on the main thread.
class AssetManager final {
public:
    using ProgressCallback = std::function<void(double ratio)>;
    // A decoded picture with the text it was enqueued under and its asset name, in straight (not premultiplied)
    // pixels of its own, before its texture is made.
    using BitmapHook = std::function<void(const std::string& url, const std::string& name, std::shared_ptr<Bitmap>)>;
    // Which pictures the hook gets, asked by URL when their load starts; without it, every picture.
    using BitmapWanted = std::function<bool(const std::string& url)>;

    // scaleFactor: pixels per unit of the textures made, unless a file is enqueued with its own scale.
    explicit AssetManager(float scaleFactor = 1.0f);
    ~AssetManager();
    AssetManager(const AssetManager&) = delete;
    AssetManager& operator=(const AssetManager&) = delete;

    float scaleFactor() const { return _scaleFactor; }
    // The install directory: every path is read from under it (default: the working directory).
    void setRoot(std::filesystem::path root);
    const std::filesystem::path& root() const { return _directory.root(); }

    // The name defaults to the file name without folder and extension; the scale to scaleFactor().
    void enqueue(const std::filesystem::path& path);
    void enqueueWithName(const std::filesystem::path& path, std::string name,
                         std::optional<float> textureScale = std::nullopt);
    std::size_t numQueuedAssets() const { return _queue.size(); }

    // Loads everything enqueued so far. onProgress gets rising ratios from update() and ends with exactly 1, once,
    // even for an empty queue or when files fail (they are traced). Files are taken in the order they were
    // enqueued, so a load started while another runs ends after it (an empty one at the next update); each load
    // has its own callback.
    void loadQueue(ProgressCallback onProgress);
    bool isLoading() const { return !_loads.empty(); }
    // Decoded files wait for the next update's steps: a caller that waits for the decoders need not.
    bool hasWorkReady() const { return nextWork().has_value() || !_sizesAhead.empty(); }
    // The per-frame step: makes textures of decoded files and reports progress.
    void update();
    // Cancels every load (their callbacks never run, files being decoded are dropped) and releases every asset
    // and the queue. Safe inside a progress callback.
    void purge();

    // Atlas regions and pictures. A missing name gives a magenta placeholder and one trace line, never null while
    // a renderer exists.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    bool hasTexture(const std::string& name) const;
    // Every texture whose name begins with prefix, in name order: frame sequences.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getTextureNames(const std::string& prefix = {}) const;
    std::shared_ptr<TextureAtlas> getTextureAtlas(const std::string& name) const;
    std::shared_ptr<SoundData> getSound(const std::string& name) const;
    std::shared_ptr<const pugi::xml_document> getXml(const std::string& name) const;
    // By asset name or by the face the file declares.
    std::shared_ptr<const FontData> getFontData(const std::string& name) const;
    std::shared_ptr<const std::vector<std::uint8_t>> getByteArray(const std::string& name) const;

    // A picture loaded under that name, not an atlas region: null when there is none.
    std::shared_ptr<Texture> getPicture(const std::string& name) const;
    // Content another load made, put in as its own load would have put it.
    void addTexture(const std::string& name, std::shared_ptr<Texture> texture);
    void addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas);

    void removeTexture(const std::string& name);
    void removeTextureAtlas(const std::string& name);
    void removeSound(const std::string& name);
    void removeXml(const std::string& name);

    // Files decoded before this manager's load began: the load takes those it enqueues, until its loads end.
    void useDecodedAhead(std::shared_ptr<DecodeAhead> ahead);

    void setBitmapHook(BitmapHook hook, BitmapWanted wanted = {}) {
        _bitmapHook = std::move(hook);
        _bitmapWanted = std::move(wanted);
    }
    // The clock that measures the per-frame time budget (default: the system clock).
    void setClock(const Clock* clock);

    static std::string defaultName(const std::filesystem::path& path);

    // Milliseconds of texture making per frame, in steps: a file taken, a texture made, or a strip of a
    // picture's rows uploaded. At least one step is always taken.
    static constexpr std::int64_t FRAME_BUDGET_MS = 2;
    // Bytes of pixels per strip, about a tenth of a millisecond of upload.
    static constexpr std::size_t STRIP_BYTES = std::size_t(1) << 20;

private:
    struct Load {
        std::uint64_t first = 0;  // sequence numbers [first, end) belong to this load
        std::uint64_t end = 0;
        std::uint64_t reported = 0;  // files done at the last report
        ProgressCallback onProgress;
    };
    struct AtlasXml {
        std::shared_ptr<pugi::xml_document> xml;
        std::string imageName;  // from imagePath, in case the picture goes by another name
        bool traced = false;
    };

    // A decoded file waiting for its turn; a picture's texture is made while earlier files still decode.
    struct Decoded {
        DecodedAsset asset;
        std::shared_ptr<TextureSource> source;
        int rowsUploaded = 0;
        bool uploadFailed = false;
    };

    std::optional<std::uint64_t> nextWork() const;
    bool step();
    // While the decoders work, the main thread makes the textures of pictures whose size their header gave.
    bool makeTextureAhead();
    // A decoded file into its place in the order.
    void accept(DecodedAsset asset);
    bool readyToApply(const Decoded& decoded) const;
    void uploadStep(Decoded& decoded);
    void apply(Decoded& decoded);
    void addPicture(const std::string& name, std::shared_ptr<Texture> texture);
    bool tryBuildAtlas(const std::string& name);
    std::shared_ptr<Texture> findTexture(const std::string& name) const;
    std::shared_ptr<Texture> placeholder() const;
    void releaseAssets();

    float _scaleFactor;
    InstallDirectory _directory;
    const Clock* _clock;
    BitmapHook _bitmapHook;
    BitmapWanted _bitmapWanted;

    std::vector<AssetJob> _queue;
    std::deque<Load> _loads;
    std::uint64_t _nextSequence = 0;  // given to the next file submitted
    std::uint64_t _nextToApply = 0;   // files are taken in the order they were enqueued
    std::map<std::uint64_t, Decoded> _decoded;
    std::map<std::uint64_t, std::pair<int, int>> _sizesAhead;  // pictures still decoding, by their header
    std::map<std::uint64_t, std::shared_ptr<TextureSource>> _madeAhead;
    bool _inUpdate = false;
    // Lets update() notice that a callback purged or destroyed the manager.
    std::uint64_t _purges = 0;
    Lifetime _lifetime;

    std::map<std::string, std::shared_ptr<Texture>> _textures;
    std::map<std::string, std::shared_ptr<TextureAtlas>> _atlases;
    std::map<std::string, AtlasXml> _atlasXmls;  // waiting for their picture
    std::map<std::string, std::shared_ptr<SoundData>> _sounds;
    std::map<std::string, std::shared_ptr<pugi::xml_document>> _xmls;
    std::map<std::string, std::shared_ptr<FontData>> _fonts;
    std::map<std::string, std::shared_ptr<std::vector<std::uint8_t>>> _bytes;

    mutable std::shared_ptr<Texture> _placeholder;
    mutable std::set<std::string> _missingTraced;

    std::shared_ptr<DecodeAhead> _ahead;

    // Last member: joined first, while everything it may touch still exists.
    AssetLoader _loader;
};

}  // namespace platform
