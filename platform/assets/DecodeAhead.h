#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/assets/AssetLoader.h"

namespace platform {

// Files decoded before the manager that loads them exists: a start-up begins reading and decoding its first
// files while the window and renderer are still being made. A load takes each result whose job it matches (the
// same file, kind and straight copy) in place of decoding it again; one it does not match is never used, so a
// wrong guess costs only the work. Sounds are left out: their decoder needs the audio device, which opens later.
class DecodeAhead final {
public:
    explicit DecodeAhead(std::vector<AssetJob> jobs, int threads = AssetLoader::defaultThreads());
    // Waits for the files being decoded now; those not started are dropped.
    ~DecodeAhead();
    DecodeAhead(const DecodeAhead&) = delete;
    DecodeAhead& operator=(const DecodeAhead&) = delete;

    // The result for a job like this one, once it is decoded (a file not started yet is decoded by the caller);
    // nothing when no job was like it or its result was taken. Safe from any thread.
    std::optional<DecodedAsset> take(const AssetJob& job);
    // The same, but only when its result is there already; never waits or decodes.
    std::optional<DecodedAsset> takeDecoded(const AssetJob& job);

    static bool sameFile(const AssetJob& a, const AssetJob& b);

private:
    enum class State { Waiting, Running, Done, Taken };
    struct Entry {
        AssetJob job;
        State state = State::Waiting;
        DecodedAsset result;
    };

    void run();
    std::vector<Entry>::iterator find(const AssetJob& job);
    static DecodedAsset takeResult(Entry& entry, const AssetJob& job);

    std::mutex _mutex;
    std::condition_variable _done;
    std::vector<Entry> _entries;  // largest file first
    bool _stopping = false;
    std::vector<std::thread> _threads;
};

}  // namespace platform
