#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/assets/InstallDirectory.h"

namespace pugi {
class xml_document;
}

namespace platform {

class Bitmap;
class DecodeAhead;
class DrawnArea;
class SoundData;

// What a file holds, told by its extension.
enum class AssetKind { Picture, Sound, Xml, Font, Bytes };
AssetKind assetKindOf(const std::filesystem::path& path);

// One file to read and decode.
struct AssetJob final {
    std::uint64_t sequence = 0;
    std::filesystem::path path;  // as enqueued
    std::string url;             // the text it was enqueued under
    std::string name;
    float textureScale = 1.0f;
    AssetKind kind = AssetKind::Bytes;
    // Pictures: also keep the pixels as decoded, before they are premultiplied for their texture.
    bool keepStraight = false;
    InstallDirectory directory;
};

// A file read and decoded; exactly one of the content fields is set unless error is.
struct DecodedAsset final {
    AssetJob job;
    std::string error;
    std::shared_ptr<Bitmap> bitmap;          // premultiplied, ready for its texture
    std::shared_ptr<Bitmap> straight;        // as decoded, when the job asked to keep it
    std::shared_ptr<const DrawnArea> drawn;  // the bitmap's drawn cells
    std::shared_ptr<SoundData> sound;
    std::shared_ptr<pugi::xml_document> xml;
    std::string text;                // .fnt files
    std::string fontFace, fontPage;  // from the .fnt's info and first page lines
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
};

// Reads and decodes files on a few worker threads, so a frame never waits for a PNG or an MP3. Decoding, the
// premultiplying of pictures and the scan of their drawn cells happen here; textures are made on the main
// thread, which owns the renderer.
class AssetLoader final {
public:
    explicit AssetLoader(int threads = defaultThreads());
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void submit(AssetJob job);
    // Drops jobs not started yet; results of jobs already running are thrown away when they finish.
    void cancelAll();
    // Results finished since the last call, in no particular order.
    std::vector<DecodedAsset> takeFinished();
    // Jobs that match one of its files take its result instead of decoding; null stops that.
    void useDecodedAhead(std::shared_ptr<DecodeAhead> ahead);

    // The work of one job, on the calling thread.
    static DecodedAsset decode(AssetJob job);
    // One less than the cores, so the main thread keeps one, and at most MAX_THREADS: each decodes a picture.
    static int defaultThreads();
    static constexpr int MAX_THREADS = 8;

private:
    void run();

    struct Entry {
        std::uint64_t generation;
        AssetJob job;
    };

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Entry> _jobs;
    std::vector<DecodedAsset> _finished;
    std::shared_ptr<DecodeAhead> _ahead;
    std::uint64_t _generation = 0;
    bool _stopping = false;
    std::size_t _idle = 0;  // threads waiting for a file
    int _threadCount;
    std::vector<std::thread> _threads;
};

}  // namespace platform
