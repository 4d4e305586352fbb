/*
 * Loads queued files and keeps the results by name. loadQueue() numbers the jobs and passes them
 * to the loader; update() collects decoded files, uploads pictures strip by strip within a time
 * budget, and applies files in the order of their numbers. Both that order and the progress ratios
 * rest on _nextToApply: numbers below it are finished. Atlas lists and fonts may come before or
 * after their pictures and are joined when the second one arrives. purge() empties the manager and
 * raises _purges, which code checks after calling back.
 */
#include "platform/assets/AssetManager.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <pugixml.hpp>
#include <utility>

#include "platform/assets/DecodeAhead.h"
#include "platform/assets/TextureAtlas.h"
#include "platform/core/Clock.h"
#include "platform/core/Memory.h"
#include "platform/core/Trace.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"
#include "platform/image/PngHeader.h"
#include "platform/sound/SoundData.h"

namespace platform {

namespace {
const SystemClock SYSTEM_CLOCK;

constexpr int PLACEHOLDER_SIZE = 32;
constexpr std::uint32_t PLACEHOLDER_RGBA = 0xFF00FFFF;
// What a missing texture shows as, in read-outs of the display tree.
constexpr const char* PLACEHOLDER_NAME = "(missing)";

// What the manager learns of a file before it is decoded; zeros where it cannot tell (the decoder then says why).
struct FileFacts {
    std::uintmax_t size = 0;
    int pixelWidth = 0, pixelHeight = 0;  // from a PNG's header
};

// Runs on the caller's thread for each queued file, so it reads no more than a size and a
// picture's header. Failure is no error here: the zeros only cost the file its place in the
// sorting or its texture made ahead.
FileFacts readFacts(const AssetJob& job) {
    FileFacts facts;
    InstallDirectory::Resolved resolved = job.directory.resolve(job.path);
    if (!resolved) return facts;
    std::error_code error;
    facts.size = std::filesystem::file_size(resolved.path, error);
    if (error) facts.size = 0;
    if (job.kind != AssetKind::Picture) return facts;
    std::uint8_t header[png::SIZE_BYTES] = {};
    std::ifstream in(resolved.path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return facts;
    const std::optional<png::Size> size = png::readSize(header, sizeof header);
    if (!size) return facts;
    const std::uint32_t w = size->width, h = size->height;
    // Keeps the casts to int below in range and leaves absurd sizes to the decoder.
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return facts;
    facts.pixelWidth = static_cast<int>(w);
    facts.pixelHeight = static_cast<int>(h);
    return facts;
}

// The map must hold pointers, as null stands for a name that is absent.
template <typename Map>
auto findIn(const Map& map, const std::string& name) -> typename Map::mapped_type {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}
}  // namespace

AssetManager::AssetManager(float scaleFactor)
    : _scaleFactor(scaleFactor > 0.0f ? scaleFactor : 1.0f), _clock(&SYSTEM_CLOCK) {}

AssetManager::~AssetManager() = default;

// Jobs take the directory in loadQueue(), so a new root applies to files enqueued but not yet
// loading, and not to those already submitted.
void AssetManager::setRoot(std::filesystem::path root) { _directory = InstallDirectory(std::move(root)); }

// The clock is not owned and must outlive its use here; null brings back the system clock.
void AssetManager::setClock(const Clock* clock) { _clock = clock ? clock : &SYSTEM_CLOCK; }

// Folder and last extension go: "img/hero.png" gives "hero". Two pictures of one name in different
// folders therefore replace each other unless enqueueWithName() tells them apart.
std::string AssetManager::defaultName(const std::filesystem::path& path) { return path.stem().string(); }

void AssetManager::enqueue(const std::filesystem::path& path) { enqueueWithName(path, {}); }

void AssetManager::enqueueWithName(const std::filesystem::path& path, std::string name,
                                   std::optional<float> textureScale) {
    AssetJob job;
    job.path = path;
    job.url = path.generic_string();
    job.name = name.empty() ? defaultName(path) : std::move(name);
    // A missing, zero or negative scale falls back to the manager's own, which the constructor
    // keeps above zero.
    job.textureScale = textureScale && *textureScale > 0.0f ? *textureScale : _scaleFactor;
    job.kind = assetKindOf(path);
    _queue.push_back(std::move(job));
}

void AssetManager::loadQueue(ProgressCallback onProgress) {
    Load load;
    // A load covers the numbers from first up to, but not including, end. An empty queue gives an
    // empty range, which the next update() reports as 1.0.
    load.first = _nextSequence;
    // Points into _queue, which must therefore not change until the jobs have been handed on
    // below.
    std::vector<std::pair<std::uintmax_t, AssetJob*>> bySize;
    for (AssetJob& job : _queue) {
        // Numbered before the sorting, so files are applied in the order they were enqueued. Files
        // of 10, 500 and 80 KB numbered 0, 1, 2 are submitted as 1, 2, 0 and still applied as 0,
        // 1, 2.
        job.sequence = _nextSequence++;
        job.directory = _directory;
        // Straight pixels cost a second copy of the picture, so they are kept only when a hook is
        // set and its filter, if there is one, wants this file.
        job.keepStraight = job.kind == AssetKind::Picture && _bitmapHook && (!_bitmapWanted || _bitmapWanted(job.url));
        const FileFacts facts = readFacts(job);
        if (facts.pixelWidth > 0) _sizesAhead[job.sequence] = {facts.pixelWidth, facts.pixelHeight};
        bySize.emplace_back(facts.size, &job);
    }
    // The largest files decode first: the last one to start then ends soonest, and the load with it.
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [size, job] : bySize) {
        // Decoded already: it waits for its turn with no thread to wake.
        if (std::optional<DecodedAsset> done = _ahead ? _ahead->takeDecoded(*job) : std::nullopt)
            accept(std::move(*done));
        else
            _loader.submit(std::move(*job));
    }
    _queue.clear();
    load.end = _nextSequence;
    load.onProgress = std::move(onProgress);
    _loads.push_back(std::move(load));
}

// Both sides need it: loadQueue() takes what is already decoded, and the loader's workers ask it
// for the other jobs.
void AssetManager::useDecodedAhead(std::shared_ptr<DecodeAhead> ahead) {
    _ahead = ahead;
    _loader.useDecodedAhead(std::move(ahead));
}

void AssetManager::accept(DecodedAsset asset) {
    const std::uint64_t sequence = asset.job.sequence;
    // A number already passed belongs to a load that was purged; stored, it would sit in _decoded
    // below the next file to apply and hold up the order.
    if (sequence < _nextToApply) return;
    Decoded decoded{std::move(asset), nullptr, 0, false};
    // The real picture is here, so making a blank texture from its header's size is no longer of
    // use.
    _sizesAhead.erase(sequence);
    if (auto made = _madeAhead.find(sequence); made != _madeAhead.end()) {
        const Bitmap* bitmap = decoded.asset.bitmap.get();
        // The blank texture was sized from the file's header; it is used only if the decoded
        // picture has the same size, otherwise uploadStep() makes another.
        if (bitmap && bitmap->width() == made->second->pixelWidth() && bitmap->height() == made->second->pixelHeight())
            decoded.source = std::move(made->second);
        _madeAhead.erase(made);
    }
    _decoded.emplace(sequence, std::move(decoded));
}

void AssetManager::update() {
    // The bitmap hook runs inside step(), and a hook that calls update() must not start a second
    // pass over the same maps.
    if (_inUpdate) return;
    _inUpdate = true;
    for (DecodedAsset& asset : _loader.takeFinished()) accept(std::move(asset));

    const std::int64_t start = _clock->milliseconds();
    const std::uint64_t purgesBefore = _purges;
    // The budget is checked after each step, so every call gets at least one step done however
    // slow it is. A purge from the hook also ends the loop.
    while (step() && _purges == purgesBefore && _clock->milliseconds() - start < FRAME_BUDGET_MS) {}

    // Reports are gathered first: a callback may enqueue, start another load or purge.
    std::vector<std::pair<ProgressCallback, double>> reports;
    bool finished = false;
    for (auto it = _loads.begin(); it != _loads.end();) {
        std::uint64_t total = it->end - it->first;
        // With first 10, end 14 and _nextToApply 12, two of four files are done and 0.5 is
        // reported. A load waiting behind an earlier one counts 0, and the minimum stops it at its
        // total once later loads advance.
        std::uint64_t done = _nextToApply > it->first ? std::min(_nextToApply - it->first, total) : 0;
        if (done == total) {
            // The last report takes the callback with it, while a load still running gives a copy
            // because it will report again.
            reports.emplace_back(std::move(it->onProgress), 1.0);
            it = _loads.erase(it);
            finished = true;
            continue;
        }
        if (done > it->reported) {
            it->reported = done;
            reports.emplace_back(it->onProgress, static_cast<double>(done) / static_cast<double>(total));
        }
        ++it;
    }
    if (finished && _loads.empty()) {
        // With no load left, no picture is on its way for these lists. They stay waiting, since
        // addTexture() may still bring one, and the flag keeps each to one trace.
        for (auto& [name, atlas] : _atlasXmls) {
            if (!atlas.traced) traceValues("AssetManager: atlas without its picture:", name);
            atlas.traced = true;
        }
        // What was decoded ahead and not asked for goes, and the decoded pixels are gone with their upload.
        useDecodedAhead(nullptr);
        returnFreedMemory();
    }
    _inUpdate = false;

    // A callback may purge this manager or destroy it.
    const LifeWatch alive = _lifetime.watch();
    const std::uint64_t purges = _purges;
    for (auto& [callback, ratio] : reports) {
        // The life watch is asked first, because _purges cannot be read once a callback has
        // destroyed the manager. After a purge the remaining reports belong to loads that are
        // gone.
        if (alive.ended() || _purges != purges) return;
        if (callback) callback(ratio);
    }
}

// Chooses the file for the next step. If 5 is due but still decoding and picture 6 has arrived, 6
// is uploaded meanwhile and applied after 5. Nothing is returned when all files here are ready but
// wait for an earlier one.
std::optional<std::uint64_t> AssetManager::nextWork() const {
    if (_decoded.empty()) return std::nullopt;
    auto next = _decoded.begin();
    if (next->first == _nextToApply && readyToApply(next->second)) return next->first;
    // The earliest picture still to upload, so files come out in order as soon as they can.
    for (const auto& [sequence, decoded] : _decoded)
        if (!readyToApply(decoded)) return sequence;
    return std::nullopt;
}

// Does one small piece of work and returns false when there is none, which ends the loop in
// update(). Blank textures are made ahead only when no decoded file can be advanced.
bool AssetManager::step() {
    const std::optional<std::uint64_t> work = nextWork();
    if (!work) return makeTextureAhead();
    auto entry = _decoded.find(*work);
    if (!readyToApply(entry->second)) {
        uploadStep(entry->second);
        return true;
    }
    // Taken out of the map before it is applied: the hook in apply() may purge, which clears
    // _decoded and would destroy the entry in use.
    Decoded decoded = std::move(entry->second);
    _decoded.erase(entry);
    // Raised for failed files too, so one bad file neither blocks those behind it nor keeps its
    // load from reaching 1.0.
    ++_nextToApply;
    apply(decoded);
    return true;
}

// Uses the time while files decode to create textures of the sizes read from PNG headers. Each
// call consumes one size and returns true even if no texture came of it, so the loop goes on to
// the next; uploadStep() creates what is absent.
bool AssetManager::makeTextureAhead() {
    if (_sizesAhead.empty()) return false;
    Renderer* renderer = Renderer::current();
    auto [sequence, size] = *_sizesAhead.begin();
    _sizesAhead.erase(_sizesAhead.begin());
    // Too large is traced once, when the picture itself comes.
    if (!renderer || size.first > renderer->maxTextureSize() || size.second > renderer->maxTextureSize()) return true;
    if (auto source = renderer->createBlankTexture(size.first, size.second)) _madeAhead[sequence] = std::move(source);
    return true;
}

bool AssetManager::readyToApply(const Decoded& decoded) const {
    const DecodedAsset& asset = decoded.asset;
    if (asset.job.kind != AssetKind::Picture || !asset.error.empty() || decoded.uploadFailed) return true;
    // The last strip's upload releases the bitmap, so a picture without one is complete.
    return !asset.bitmap;
}

// Does a single part of a picture's upload: creating the texture, or sending one strip of rows.
// The caller returns to the clock between parts, so a large picture is spread over several
// updates. A failure only sets the flag, and apply() traces it when the file's turn comes.
void AssetManager::uploadStep(Decoded& decoded) {
    Bitmap& bitmap = *decoded.asset.bitmap;
    Renderer* renderer = Renderer::current();
    if (!renderer) {
        decoded.uploadFailed = true;
        return;
    }
    if (!decoded.source) {
        decoded.source = renderer->createBlankTexture(bitmap.width(), bitmap.height());
        decoded.uploadFailed = !decoded.source;
        return;
    }
    const int rowBytes = bitmap.width() * 4;
    // At least one row, even if a single row is larger than a strip, or the upload would not
    // advance; at most the rows left, so with 96 of 100 sent the last strip has 4 or fewer.
    const int rows = std::min(bitmap.height() - decoded.rowsUploaded,
                              std::max(1, static_cast<int>(STRIP_BYTES / static_cast<std::size_t>(rowBytes))));
    if (!renderer->uploadRows(*decoded.source, bitmap, decoded.rowsUploaded, rows)) {
        decoded.uploadFailed = true;
        return;
    }
    decoded.rowsUploaded += rows;
    if (decoded.rowsUploaded < bitmap.height()) return;
    // The pixels live in the texture now; the drawn cells scanned by the decoder go with it.
    decoded.source->setDrawnArea(std::move(decoded.asset.drawn));
    decoded.asset.bitmap.reset();
}

// Files one result under its name in the map for its kind, replacing an earlier one of that name.
// A file with an error is traced and leaves that map as it was.
void AssetManager::apply(Decoded& decoded) {
    DecodedAsset& asset = decoded.asset;
    const AssetJob& job = asset.job;
    if (!asset.error.empty()) {
        traceValues("AssetManager: cannot load", job.url + ":", asset.error);
        return;
    }
    switch (job.kind) {
    case AssetKind::Picture: {
        if (_bitmapHook && asset.straight) {
            // The hook may call purge(), which raises the counter; adding the picture afterwards
            // would put it into a manager just emptied.
            const std::uint64_t purges = _purges;
            _bitmapHook(job.url, job.name, std::move(asset.straight));
            if (_purges != purges) return;  // the hook purged: this file belongs to nothing now
        }
        std::shared_ptr<Texture> texture;
        if (!decoded.uploadFailed) texture = Texture::fromSource(std::move(decoded.source), job.textureScale);
        decoded.source.reset();
        asset.bitmap.reset();
        if (!texture) {
            traceValues("AssetManager: cannot load", job.url + ":",
                        "cannot make its texture (no renderer, or too large)");
            return;
        }
        addPicture(job.name, std::move(texture));
        break;
    }
    case AssetKind::Sound: _sounds[job.name] = std::move(asset.sound); break;
    case AssetKind::Xml: {
        pugi::xml_node root = asset.xml->document_element();
        // Atlas lists are told from other XML by their root element and kept apart, so getXml()
        // does not find them.
        if (std::string(root.name()) == "TextureAtlas") {
            std::string image = std::filesystem::path(root.attribute("imagePath").as_string()).stem().string();
            _atlasXmls[job.name] = AtlasXml{std::move(asset.xml), std::move(image)};
            tryBuildAtlas(job.name);
        } else {
            _xmls[job.name] = std::move(asset.xml);
        }
        break;
    }
    case AssetKind::Font: {
        auto font = std::make_shared<FontData>();
        font->name = job.name;
        font->face = std::move(asset.fontFace);
        font->text = std::move(asset.text);
        // A font without a page line looks for a picture of its own name.
        font->pageName = asset.fontPage.empty() ? job.name : std::move(asset.fontPage);
        // Null if the page has not come yet; addPicture() fills it in then.
        font->texture = findIn(_textures, font->pageName);
        _fonts[job.name] = std::move(font);
        break;
    }
    case AssetKind::Bytes: _bytes[job.name] = std::move(asset.bytes); break;
    }
}

// The one way in for whole pictures, loaded or added by hand: it connects the picture to fonts
// that name it as their page and to an atlas list waiting for it.
void AssetManager::addPicture(const std::string& name, std::shared_ptr<Texture> texture) {
    texture->setName(name);
    _textures[name] = texture;
    for (auto& [fontName, font] : _fonts)
        if (font->pageName == name) font->texture = texture;
    // An atlas's list may have come first; it is matched by its own name or by the picture it names.
    if (tryBuildAtlas(name)) return;
    for (auto& [xmlName, atlas] : _atlasXmls) {
        if (atlas.imageName == name) {
            // A successful build erases the entry this loop stands on, so the loop must end here.
            tryBuildAtlas(xmlName);
            return;
        }
    }
}

// Joins a waiting atlas list with its picture, tried first under the list's own name, then under
// the one in its imagePath. Returns false and changes nothing while either is absent.
bool AssetManager::tryBuildAtlas(const std::string& name) {
    auto pending = _atlasXmls.find(name);
    if (pending == _atlasXmls.end()) return false;
    std::string textureName = name;
    auto texture = _textures.find(textureName);
    if (texture == _textures.end()) {
        textureName = pending->second.imageName;
        texture = _textures.find(textureName);
    }
    if (texture == _textures.end()) return false;
    _atlases[name] = std::make_shared<TextureAtlas>(texture->second, pending->second.xml->document_element());
    // The whole sheet is no picture of its own; its regions are looked up instead.
    _textures.erase(texture);
    // Erased last, because name may refer to this entry's own key when addPicture() calls.
    _atlasXmls.erase(pending);
    return true;
}

// Work in every stage is dropped, from files queued to textures half uploaded, and the callbacks
// of running loads go without a final report.
void AssetManager::purge() {
    _loader.cancelAll();
    _queue.clear();
    _loads.clear();
    _decoded.clear();
    _sizesAhead.clear();
    _madeAhead.clear();
    // Numbers given out so far count as passed, so the next load's first file is the next to
    // apply. Numbers are not reused, which lets accept() recognise old results.
    _nextToApply = _nextSequence;
    ++_purges;
    // Only pictures let go of are worth the driver's scenes' recycling, which is costly first time (start-up purges
    // an empty manager).
    const bool heldPictures = !_textures.empty() || !_atlases.empty() || !_fonts.empty();
    releaseAssets();
    if (Renderer* renderer = Renderer::current(); renderer && heldPictures) renderer->recycleDriverScenes();
    returnFreedMemory();
}

void AssetManager::releaseAssets() {
    _textures.clear();
    _atlases.clear();
    _atlasXmls.clear();
    _sounds.clear();
    _xmls.clear();
    _fonts.clear();
    _bytes.clear();
    _placeholder.reset();
    // Names missing before the purge are traced again if they are missing after it.
    _missingTraced.clear();
}

// Whole pictures come before atlas regions, so a picture hides a region of the same name.
std::shared_ptr<Texture> AssetManager::findTexture(const std::string& name) const {
    if (auto texture = findIn(_textures, name)) return texture;
    for (const auto& [atlasName, atlas] : _atlases)
        if (auto texture = atlas->getTexture(name)) return texture;
    return nullptr;
}

std::shared_ptr<Texture> AssetManager::placeholder() const {
    // Made on first use and kept. If it cannot be made, null is returned and the next call tries
    // again.
    if (!_placeholder) {
        _placeholder = Texture::fromBitmap(Bitmap(PLACEHOLDER_SIZE, PLACEHOLDER_SIZE, PLACEHOLDER_RGBA), 1.0f);
        if (_placeholder) _placeholder->setName(PLACEHOLDER_NAME);
    }
    return _placeholder;
}

std::shared_ptr<Texture> AssetManager::getTexture(const std::string& name) const {
    if (auto texture = findTexture(name)) return texture;
    // The insertion succeeds only the first time, so a name asked for every frame is traced once.
    if (_missingTraced.insert(name).second) traceValues("AssetManager: missing texture", name);
    return placeholder();
}

bool AssetManager::hasTexture(const std::string& name) const { return findTexture(name) != nullptr; }

std::vector<std::string> AssetManager::getTextureNames(const std::string& prefix) const {
    // A set, so a name found both as a picture and in an atlas is listed once and the result is
    // sorted as text: run_1, run_10, run_2. Animation frames need numbers padded to equal length
    // to come in order.
    std::set<std::string> names;
    for (const auto& [name, texture] : _textures)
        if (name.compare(0, prefix.size(), prefix) == 0) names.insert(name);
    for (const auto& [atlasName, atlas] : _atlases)
        for (std::string& name : atlas->getNames(prefix)) names.insert(std::move(name));
    return {names.begin(), names.end()};
}

std::vector<std::shared_ptr<Texture>> AssetManager::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    for (const std::string& name : getTextureNames(prefix)) out.push_back(findTexture(name));
    return out;
}

std::shared_ptr<TextureAtlas> AssetManager::getTextureAtlas(const std::string& name) const {
    return findIn(_atlases, name);
}

std::shared_ptr<SoundData> AssetManager::getSound(const std::string& name) const { return findIn(_sounds, name); }

std::shared_ptr<const pugi::xml_document> AssetManager::getXml(const std::string& name) const {
    return findIn(_xmls, name);
}

// The file's name goes first, then the face in its info line, so text can ask for a font by
// either.
std::shared_ptr<const FontData> AssetManager::getFontData(const std::string& name) const {
    if (auto font = findIn(_fonts, name)) return font;
    for (const auto& [fontName, font] : _fonts)
        if (font->face == name) return font;
    return nullptr;
}

std::shared_ptr<const std::vector<std::uint8_t>> AssetManager::getByteArray(const std::string& name) const {
    return findIn(_bytes, name);
}

// Whole pictures only: atlas regions are not searched, and a missing name gives null instead of
// the placeholder.
std::shared_ptr<Texture> AssetManager::getPicture(const std::string& name) const { return findIn(_textures, name); }

void AssetManager::addTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    if (texture) addPicture(name, std::move(texture));
}

void AssetManager::addTextureAtlas(const std::string& name, std::shared_ptr<TextureAtlas> atlas) {
    if (atlas) _atlases[name] = std::move(atlas);
}

// Only the manager's reference goes. A font that uses the picture as its page, or a caller that
// holds it, keeps it alive, and a region of the same name in an atlas can then be found.
void AssetManager::removeTexture(const std::string& name) { _textures.erase(name); }
void AssetManager::removeTextureAtlas(const std::string& name) { _atlases.erase(name); }
void AssetManager::removeSound(const std::string& name) { _sounds.erase(name); }
void AssetManager::removeXml(const std::string& name) { _xmls.erase(name); }

}  // namespace platform
