/*
 * Passes each bitmap through a queue to one worker thread, which writes the PNG and queues a
 * result that update() later turns into an event on its caller's thread. One mutex guards both
 * queues and the busy and stopping flags; it is held neither while a file is written nor while
 * listeners run. Without calls to update(), results pile up and no event is raised.
 */
#include "platform/device/PhotoLibrary.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/Trace.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home && *home ? fs::path(home) : fs::path();
}

// The XDG_PICTURES_DIR line of user-dirs.dirs: XDG_PICTURES_DIR="$HOME/Pictures".
fs::path userDirsPictures(const fs::path& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    fs::path file = (config && *config == '/' ? fs::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("XDG_PICTURES_DIR=", 0) != 0) continue;
        std::string value = line.substr(17);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        // The slash is dropped too, because joining an absolute path would replace home:
        // $HOME/Pictures leaves Pictures, and $HOME alone leaves nothing to add.
        if (value.rfind("$HOME", 0) == 0) return home / value.substr(value.size() > 5 && value[5] == '/' ? 6 : 5);
        if (!value.empty() && value.front() == '/') return value;
    }
    return {};
}

std::string stampedStem(const std::string& prefix, const LocalDateTime& t) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d-%03d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, t.millisecond);
    return prefix.empty() ? std::string(text) : prefix + "-" + text;
}

}  // namespace

fs::path PhotoLibrary::picturesFolder() {
    if (const char* xdg = std::getenv("XDG_PICTURES_DIR"); xdg && *xdg == '/') return xdg;
    fs::path home = homeFolder();
    if (home.empty()) return {};
    fs::path configured = userDirsPictures(home);
    return configured.empty() ? home / "Pictures" : configured;
}

PhotoLibrary::PhotoLibrary(fs::path folder, const Clock& clock, std::string prefix)
    : _folder(std::move(folder)), _clock(clock), _prefix(std::move(prefix)) {}

PhotoLibrary::~PhotoLibrary() {
    {
        std::lock_guard lock(_mutex);
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        _stopping = true;
        _wake.notify_all();
    }
    // There is no thread to join if no photo was ever added.
    if (_worker.joinable()) _worker.join();
}

void PhotoLibrary::addBitmap(std::shared_ptr<const Bitmap> bitmap) {
    // Stamped here, on the caller's thread: the clock is not the worker's to read.
    Job job{std::move(bitmap), stampedStem(_prefix, _clock.localNow())};
    std::lock_guard lock(_mutex);
    _jobs.push_back(std::move(job));
    // The thread starts with the first photo and serves the later ones too; holding the lock keeps
    // two callers from both starting it.
    if (!_worker.joinable()) _worker = std::thread([this] { run(); });
    _wake.notify_one();
}

void PhotoLibrary::run() {
    // SDL keeps a failed save's error text per thread; it is freed when this worker ends.
    struct TlsCleanup {
        ~TlsCleanup() { SDL_TLSCleanup(); }
    } tlsCleanup;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_jobs.empty(); });
            // Stopping still drains the jobs: each is a photo the player asked for.
            if (_jobs.empty()) return;
            job = std::move(_jobs.front());
            _jobs.pop_front();
            // Set in the same locked step as the pop, so a job in hand still counts for
            // pendingCount() and waitIdle().
            _busy = true;
        }
        Result result = save(job);
        // The worker lets go of the pixels before it reports the job done, so after a successful
        // waitIdle() it holds no bitmap.
        job.bitmap.reset();
        std::lock_guard lock(_mutex);
        _results.push_back(std::move(result));
        _busy = false;
        if (_jobs.empty()) _idle.notify_all();
    }
}

PhotoLibrary::Result PhotoLibrary::save(const Job& job) {
    const Bitmap* bitmap = job.bitmap.get();
    if (!bitmap || bitmap->empty()) return {false, {}, "nothing to save: the bitmap is empty"};
    if (_folder.empty()) return {false, {}, "no pictures folder"};
    std::error_code ec;
    fs::create_directories(_folder, ec);
    if (ec || !fs::is_directory(_folder, ec)) return {false, _folder, "cannot make " + _folder.string()};
    const std::string& stem = job.stem;
    fs::path path = _folder / (stem + ".png");
    // A taken name gets a number, counting from 2: stem.png, then stem-2.png, then stem-3.png.
    for (int n = 2; fs::exists(path, ec); ++n) path = _folder / (stem + "-" + std::to_string(n) + ".png");
    // Written under a hidden name first, so a half-written photo never shows in the folder.
    fs::path partial = _folder / ("." + path.filename().string() + ".partial");
    if (!bitmap->savePng(partial)) {
        fs::remove(partial, ec);
        return {false, path, "cannot write " + path.string()};
    }
    fs::rename(partial, path, ec);
    if (ec) {
        fs::remove(partial, ec);
        return {false, path, "cannot write " + path.string()};
    }
    return {true, path, {}};
}

void PhotoLibrary::update() {
    std::deque<Result> done;
    {
        std::lock_guard lock(_mutex);
        // Takes the whole batch and unlocks before dispatching, so a listener may call addBitmap()
        // or pendingCount() without a deadlock. Results that arrive meanwhile wait for the next
        // call.
        done.swap(_results);
    }
    for (Result& r : done) {
        if (r.ok) {
            onComplete.dispatch(r.path);
        } else {
            traceValues("Photo library:", r.message);
            onError.dispatch(r.message);
        }
    }
}

std::size_t PhotoLibrary::pendingCount() const {
    std::lock_guard lock(_mutex);
    // One job queued, one being saved and two results not yet raised make 4.
    return _jobs.size() + _results.size() + (_busy ? 1 : 0);
}

bool PhotoLibrary::waitIdle(long timeoutMs) {
    std::unique_lock lock(_mutex);
    // The condition is tested before any waiting, so an idle library gives true at once, even with
    // a timeout of 0.
    return _idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return _jobs.empty() && !_busy; });
}

}  // namespace platform
