/*
 * Turns queued file jobs into decoded results on worker threads. submit() appends a job, a worker
 * in run() takes the oldest, gets its result from a DecodeAhead or from decode(), and adds it to
 * the list that takeFinished() hands over whole. One mutex guards the jobs, the results, the idle
 * count and the generation, and it is released while a file is read and decoded. decode() is
 * static and works on its own job alone, so several threads can run it at once.
 */
#include "platform/assets/AssetLoader.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "platform/assets/DecodeAhead.h"
#include "platform/display/DrawnArea.h"
#include "platform/image/Bitmap.h"
#include "platform/sound/SoundData.h"

namespace platform {

namespace {

std::string lowerExtension(const std::filesystem::path& path) {
    std::string ext = path.extension().string();
    // Taken as unsigned char because tolower is undefined for the negative values a plain char may
    // hold.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// In one read of the size the file has: a large picture byte by byte took milliseconds of its load.
bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& out) {
    // Opened at its end, so the first position read is the file's size.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    if (size < 0 || !in.seekg(0)) return false;
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    // A file that shrank after its size was taken gives fewer bytes and counts as unreadable.
    return in.gcount() == size && !in.bad();
}

// Value of key=value or key="value" on one line of a text font file; empty when absent.
std::string fontAttribute(const std::string& line, const std::string& key) {
    std::size_t at = 0;
    // A match counts only at the line's start or after white space: looking for "face" must not
    // stop inside "typeface=".
    while ((at = line.find(key + "=", at)) != std::string::npos) {
        if (at == 0 || std::isspace(static_cast<unsigned char>(line[at - 1]))) break;
        at += key.size();
    }
    if (at == std::string::npos) return {};
    // A quoted value may hold spaces: face="Open Sans" size=32 gives Open Sans. Without a closing
    // quote the rest of the line is taken.
    std::size_t start = at + key.size() + 1;
    if (start < line.size() && line[start] == '"') {
        std::size_t end = line.find('"', start + 1);
        return line.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1);
    }
    // The carriage return is a stop too, since getline leaves it on lines that end in CR LF.
    std::size_t end = line.find_first_of(" \t\r", start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Takes the face and the first page that names a file, without its extension: file="arial_0.png"
// gives arial_0. Reading stops at the "chars " line, so the glyph list is not searched.
void readFontHeader(DecodedAsset& asset) {
    std::istringstream lines(asset.text);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("info ", 0) == 0) asset.fontFace = fontAttribute(line, "face");
        if (line.rfind("page ", 0) == 0 && asset.fontPage.empty())
            asset.fontPage = std::filesystem::path(fontAttribute(line, "file")).stem().string();
        if (line.rfind("chars ", 0) == 0) break;
    }
}

void decodePicture(DecodedAsset& out, const std::vector<std::uint8_t>& bytes) {
    out.bitmap = Bitmap::decode(bytes.data(), bytes.size());
    if (!out.bitmap || out.bitmap->empty()) {
        out.bitmap.reset();
        out.error = "cannot decode picture";
        return;
    }
    // Cloned before the next line changes the pixels in place; the colour lost by premultiplying
    // cannot be got back exactly.
    if (out.job.keepStraight) out.straight = out.bitmap->clone();
    out.bitmap->premultiply();
    out.drawn = std::make_shared<const DrawnArea>(DrawnArea::scan(*out.bitmap));
}

}  // namespace

AssetKind assetKindOf(const std::filesystem::path& path) {
    std::string ext = lowerExtension(path);
    if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") return AssetKind::Picture;
    if (ext == ".mp3") return AssetKind::Sound;
    if (ext == ".xml" || ext == ".pex") return AssetKind::Xml;
    if (ext == ".fnt") return AssetKind::Font;
    return AssetKind::Bytes;
}

// Failures come back in the error field with the job still attached, so the receiver can tell
// which file failed and its turn in the sequence is not lost.
DecodedAsset AssetLoader::decode(AssetJob job) {
    DecodedAsset out;
    out.job = std::move(job);
    InstallDirectory::Resolved resolved = out.job.directory.resolve(out.job.path);
    if (!resolved) {
        out.error = resolved.error;
        return out;
    }
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    if (!readFile(resolved.path, *bytes)) {
        out.error = "cannot read file";
        return out;
    }
    switch (out.job.kind) {
    case AssetKind::Picture: decodePicture(out, *bytes); break;
    case AssetKind::Sound:
        out.sound = SoundData::decode(bytes->data(), bytes->size(), out.job.name);
        if (!out.sound) out.error = "cannot decode sound";
        break;
    case AssetKind::Xml: {
        auto doc = std::make_shared<pugi::xml_document>();
        // The parser copies this buffer, so the document outlives the bytes read here.
        pugi::xml_parse_result parsed = doc->load_buffer(bytes->data(), bytes->size());
        if (!parsed)
            out.error = std::string("bad XML: ") + parsed.description();
        else
            out.xml = std::move(doc);
        break;
    }
    case AssetKind::Font:
        out.text.assign(bytes->begin(), bytes->end());
        readFontHeader(out);
        break;
    case AssetKind::Bytes: out.bytes = std::move(bytes); break;
    }
    return out;
}

int AssetLoader::defaultThreads() {
    // May be 0 when the number is unknown; the clamp then turns -1 into 1. With 4 cores the result
    // is 3, with 16 it is 8.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, MAX_THREADS);
}

AssetLoader::AssetLoader(int threads) : _threadCount(std::max(1, threads)) {}

AssetLoader::~AssetLoader() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _jobs.clear();
    }
    // Notified and joined with the mutex released, because each worker needs it to wake and leave.
    // A decode already running is waited for.
    _wake.notify_all();
    for (auto& t : _threads) t.join();
}

void AssetLoader::submit(AssetJob job) {
    {
        std::lock_guard lock(_mutex);
        _jobs.push_back({_generation, std::move(job)});
        // A thread starts only when the files waiting outnumber the idle threads: a manager that never loads costs
        // nothing, and a load of a few files does not wait for the starting of many threads.
        if (_jobs.size() > _idle && _threads.size() < static_cast<std::size_t>(_threadCount))
            _threads.emplace_back([this] { run(); });
    }
    _wake.notify_one();
}

void AssetLoader::cancelAll() {
    std::lock_guard lock(_mutex);
    // Workers compare this with the number their job was queued under, which is how a result still
    // being decoded is recognised as stale.
    ++_generation;
    _jobs.clear();
    _finished.clear();
}

std::vector<DecodedAsset> AssetLoader::takeFinished() {
    std::vector<DecodedAsset> out;
    std::lock_guard lock(_mutex);
    out.swap(_finished);
    return out;
}

void AssetLoader::useDecodedAhead(std::shared_ptr<DecodeAhead> ahead) {
    std::shared_ptr<DecodeAhead> previous;
    std::lock_guard lock(_mutex);
    // Released outside the lock: its end waits for its threads.
    previous = std::exchange(_ahead, std::move(ahead));
}

void AssetLoader::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Changed only under the mutex, so submit() compares an exact count of waiting threads
        // with the files waiting.
        ++_idle;
        _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
        --_idle;
        if (_stopping) break;
        Entry entry = std::move(_jobs.front());
        _jobs.pop_front();
        // This copy keeps the object alive if useDecodedAhead() replaces it while the file is
        // being taken.
        std::shared_ptr<DecodeAhead> ahead = _ahead;
        lock.unlock();
        std::optional<DecodedAsset> taken = ahead ? ahead->take(entry.job) : std::nullopt;
        DecodedAsset asset = taken ? std::move(*taken) : decode(std::move(entry.job));
        // Let go before locking again: this may be the last reference, and its end waits for its
        // threads.
        ahead.reset();
        lock.lock();
        // A purge while this file was decoding: nobody wants it any more.
        if (entry.generation == _generation) _finished.push_back(std::move(asset));
    }
    lock.unlock();
    // SDL keeps per-thread error text for threads it did not start; free it before this one ends.
    SDL_TLSCleanup();
}

}  // namespace platform
