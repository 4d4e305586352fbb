#pragma once

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/Signal.h"
#include "platform/image/Bitmap.h"

namespace platform {

class Clock;

// Saves bitmaps as PNG files into a folder, each named <prefix>-YYYYMMDD-HHMMSS-mmm.png from the clock's time
// when it was asked for. Saving runs on a worker thread; its error or completion is raised by update(), on the
// caller's thread.
class PhotoLibrary final {
public:
    // An empty folder saves nothing. The clock must outlive the library.
    PhotoLibrary(std::filesystem::path folder, const Clock& clock, std::string prefix);
    PhotoLibrary(const PhotoLibrary&) = delete;
    PhotoLibrary& operator=(const PhotoLibrary&) = delete;
    // Finishes the saves already asked for (a photo is never lost), without raising their events.
    ~PhotoLibrary();

    // $XDG_PICTURES_DIR, else the pictures folder of ~/.config/user-dirs.dirs, else ~/Pictures.
    static std::filesystem::path picturesFolder();

    bool isSupported() const { return !_folder.empty(); }
    const std::filesystem::path& folder() const { return _folder; }

    // Keeps the bitmap until its save has ended.
    void addBitmap(std::shared_ptr<const Bitmap> bitmap);

    // Raises the events of the saves that ended since the last call. Once per frame.
    void update();
    // Saves asked for whose events update() has not raised yet.
    std::size_t pendingCount() const;
    // Waits for the worker to finish every save, for at most timeoutMs; true when done. Events still need update().
    bool waitIdle(long timeoutMs);

    Signal<std::string> onError;
    Signal<std::filesystem::path> onComplete;

private:
    struct Result {
        bool ok = false;
        std::filesystem::path path;
        std::string message;
    };
    struct Job {
        std::shared_ptr<const Bitmap> bitmap;
        std::string stem;  // the file name without extension, stamped when the photo was asked for
    };
    void run();
    Result save(const Job& job);

    std::filesystem::path _folder;
    const Clock& _clock;
    std::string _prefix;
    mutable std::mutex _mutex;
    std::condition_variable _wake;
    std::condition_variable _idle;
    std::deque<Job> _jobs;
    std::deque<Result> _results;
    bool _busy = false;
    bool _stopping = false;
    std::thread _worker;
};

}  // namespace platform
