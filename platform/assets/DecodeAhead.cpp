/*
 * Decodes a fixed list of files on its own threads and keeps the results until a caller asks for
 * them. The constructor orders the jobs and starts the threads, which each loop in run(): claim
 * the first waiting entry, decode it unlocked, store the result. take() and takeDecoded() find a
 * matching entry and hand its result over once. One mutex guards the entries' states and results,
 * and _done wakes callers blocked in take().
 */
#include "platform/assets/DecodeAhead.h"

#include <SDL.h>
#include <algorithm>
#include <filesystem>

namespace platform {

namespace {
// The size serves only for ordering: a file that cannot be resolved or measured counts as 0 and
// goes last.
std::uintmax_t fileSize(const AssetJob& job) {
    const InstallDirectory::Resolved resolved = job.directory.resolve(job.path);
    std::error_code error;
    const std::uintmax_t size = resolved ? std::filesystem::file_size(resolved.path, error) : 0;
    return error ? 0 : size;
}
}  // namespace

bool DecodeAhead::sameFile(const AssetJob& a, const AssetJob& b) {
    return a.path == b.path && a.kind == b.kind && a.keepStraight == b.keepStraight &&
           a.directory.root() == b.directory.root();
}

DecodeAhead::DecodeAhead(std::vector<AssetJob> jobs, int threads) {
    std::vector<std::pair<std::uintmax_t, AssetJob>> bySize;
    for (AssetJob& job : jobs)
        if (job.kind != AssetKind::Sound) bySize.emplace_back(fileSize(job), std::move(job));
    // The largest first, as a load takes them: the last to start then ends soonest.
    std::stable_sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [size, job] : bySize) {
        Entry entry;
        entry.job = std::move(job);
        _entries.push_back(std::move(entry));
    }
    const int count = std::min(std::max(1, threads), static_cast<int>(_entries.size()));
    // Threads start only once _entries is complete: run() and take() hold iterators into it while
    // the mutex is released, so it must not grow afterwards. With no jobs, no thread starts.
    for (int i = 0; i < count; ++i) _threads.emplace_back([this] { run(); });
}

DecodeAhead::~DecodeAhead() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    for (std::thread& thread : _threads) thread.join();
}

void DecodeAhead::run() {
    std::unique_lock lock(_mutex);
    for (;;) {
        auto next = std::find_if(_entries.begin(), _entries.end(),
                                 [](const Entry& entry) { return entry.state == State::Waiting; });
        if (_stopping || next == _entries.end()) break;
        next->state = State::Running;
        // A copy, because find() may compare the entry's job while this thread decodes outside the
        // lock.
        AssetJob job = next->job;
        lock.unlock();
        DecodedAsset result = AssetLoader::decode(std::move(job));
        lock.lock();
        next->result = std::move(result);
        next->state = State::Done;
        _done.notify_all();
    }
    lock.unlock();
    // SDL keeps per-thread error text for threads it did not start; free it before this one ends.
    SDL_TLSCleanup();
}

std::vector<DecodeAhead::Entry>::iterator DecodeAhead::find(const AssetJob& job) {
    return std::find_if(_entries.begin(), _entries.end(),
                        [&](const Entry& e) { return e.state != State::Taken && sameFile(e.job, job); });
}

DecodedAsset DecodeAhead::takeResult(Entry& entry, const AssetJob& job) {
    entry.state = State::Taken;
    DecodedAsset result = std::move(entry.result);
    // Matching covers only path, kind, keepStraight and root, so the result must carry the
    // caller's job, whose other fields may differ.
    result.job = job;
    return result;
}

std::optional<DecodedAsset> DecodeAhead::takeDecoded(const AssetJob& job) {
    std::lock_guard lock(_mutex);
    auto entry = find(job);
    if (entry == _entries.end() || entry->state != State::Done) return std::nullopt;
    return takeResult(*entry, job);
}

std::optional<DecodedAsset> DecodeAhead::take(const AssetJob& job) {
    std::unique_lock lock(_mutex);
    auto entry = find(job);
    if (entry == _entries.end()) return std::nullopt;
    if (entry->state == State::Waiting) {
        // No thread of ours has it yet: the caller's own thread is as good as one of them.
        entry->state = State::Taken;
        // Unlocked so the threads can go on claiming and storing other entries during this decode;
        // the Taken mark keeps them off this one.
        lock.unlock();
        return AssetLoader::decode(job);
    }
    _done.wait(lock, [&] { return entry->state == State::Done; });
    return takeResult(*entry, job);
}

}  // namespace platform
