/*
 * Carries out a store's file operations on the disk through std::filesystem and POSIX calls,
 * behind one shared object. A replace writes the new bytes to a temporary file in the target's
 * folder, syncs it and renames it over the target, so a reader finds either the old file or the
 * new one. A replace that is cut off can leave its temporary file behind; removeLeftovers finds it
 * by the name prefix both share. Failures come back as return values, and replace also traces the
 * reason.
 */
#include "platform/store/StoreFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/core/Trace.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The name of a file's temporary files before their random part.
std::string tempName(const fs::path& path) { return "." + path.filename().string() + ".tmp-"; }

// Syncing needs only a descriptor, so a read-only open is enough, and for a folder it is what
// makes new or renamed entries durable.
bool fsyncPath(const fs::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A write may take only part of the bytes, so the loop moves on by what was taken and asks again
// for the rest. An interrupted call is repeated; any other error gives up with errno still set for
// the caller's trace.
bool writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

class DiskFiles final : public StoreFiles {
public:
    bool exists(const fs::path& path) const override {
        // The link itself is examined, not its target, so a dangling link counts as there. A path
        // that cannot be examined for another reason, such as a refused permission, also counts as
        // there, since only not_found means absent.
        std::error_code ec;
        return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
    }

    std::vector<std::string> names(const fs::path& folder) const override {
        std::vector<std::string> found;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            found.push_back(it->path().filename().string());
        return found;
    }

    // Opened without blocking, so that a FIFO never stalls start-up, and read with a cap, so that a file that grows
    // (or a link to a device) cannot exhaust memory.
    std::optional<std::string> read(const fs::path& path, std::uintmax_t maxBytes) const override {
        int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) return std::nullopt;
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
            ::close(fd);
            return std::nullopt;
        }
        // One byte more than the reported size lets an unchanged file reach its end without
        // growing the buffer: 10 bytes get a buffer of 11, the first read fills 10 and the next
        // returns 0.
        std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
        std::size_t used = 0;
        for (;;) {
            if (used == text.size()) {
                // Growth stops at maxBytes + 1, and filling that last byte proves the file too
                // large. With a cap of 100 and a reported size of 60, the buffer goes from 61 to
                // 101, and 101 bytes read are refused below.
                if (text.size() > maxBytes) break;
                text.resize(std::min<std::uintmax_t>(text.size() * 2, maxBytes + 1));
            }
            ssize_t n = ::read(fd, text.data() + used, text.size() - used);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                // A read error is turned into an oversized count, so that the check below refuses
                // the partial text.
                if (n < 0) used = maxBytes + 1;
                break;
            }
            used += static_cast<std::size_t>(n);
        }
        ::close(fd);
        if (used > maxBytes) return std::nullopt;
        text.resize(used);
        return text;
    }

    void removeLeftovers(const fs::path& path) override {
        const std::string tempPrefix = tempName(path);
        std::error_code ec;
        // A remove that fails does not end the scan, because increment sets ec anew before the
        // loop tests it.
        for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec))
            if (it->path().filename().string().rfind(tempPrefix, 0) == 0) fs::remove(it->path(), ec);
    }

    std::error_code rename(const fs::path& from, const fs::path& to) override {
        std::error_code ec;
        fs::rename(from, to, ec);
        return ec;
    }

    // A second name for the same file costs no room.
    std::error_code keepCopy(const fs::path& from, const fs::path& to) override {
        std::error_code ec;
        fs::create_hard_link(from, to, ec);
        // The copy serves file systems that refuse hard links. It does not overwrite either, so a
        // taken name stays an error. A linked copy keeps the old bytes because replace swaps in a
        // new file instead of writing into the old one.
        if (ec) fs::copy_file(from, to, ec);
        return ec;
    }

    bool replace(const fs::path& path, const std::string& bytes, std::uint64_t minFreeBytes) override {
        fs::path folder = path.parent_path();
        std::error_code ec;
        // New folders are made durable too, else a crash could lose the file with its folder.
        std::vector<fs::path> made;
        // Collects the missing folders from the deepest up, before create_directories makes them
        // and the difference can no longer be seen. The root is its own parent, which ends the
        // walk.
        for (fs::path p = folder; !p.empty() && !fs::exists(p, ec); p = p.parent_path()) {
            made.push_back(p);
            if (p == p.parent_path()) break;
        }
        fs::create_directories(folder, ec);
        if (ec) {
            traceValues("Store: cannot make", folder.string(), ec.message());
            return false;
        }
        // A folder's entry is stored in its parent, so the parent is what gets synced.
        for (const fs::path& p : made) fsyncPath(p.parent_path(), O_RDONLY | O_DIRECTORY);

        struct statvfs disk {};
        if (::statvfs(folder.c_str(), &disk) != 0) {
            traceValues("Store: cannot read free space of", folder.string(), std::strerror(errno));
            return false;
        }
        // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
        std::uint64_t freeBytes = std::uint64_t(disk.f_bavail) * std::uint64_t(disk.f_frsize);
        if (freeBytes < minFreeBytes) {
            traceValues("Store: only", freeBytes, "bytes free, wanted", minFreeBytes);
            return false;
        }

        // The temporary file sits beside the target because a rename cannot cross file systems.
        // mkstemp fills in the six X's in place, hence the writable, null-terminated copy.
        const std::string pattern = (folder / (tempName(path) + "XXXXXX")).string();
        std::vector<char> temp(pattern.begin(), pattern.end());
        temp.push_back('\0');
        int fd = ::mkstemp(temp.data());
        if (fd < 0) {
            traceValues("Store: cannot create a temporary file in", folder.string(), std::strerror(errno));
            return false;
        }
        // The bytes are synced before the rename; otherwise a crash could leave the final name on
        // a file whose content never reached the disk.
        bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
        // The close comes first in the condition so that the descriptor is released even after a
        // failed write.
        ok = (::close(fd) == 0) && ok;
        if (ok) ok = ::rename(temp.data(), path.c_str()) == 0;
        if (!ok) {
            traceValues("Store: write failed for", path.string(), std::strerror(errno));
            ::unlink(temp.data());
            return false;
        }
        // The rename has already put the new bytes in place, so a failed folder sync is only
        // traced; false would tell the caller that the old file is still there.
        if (!fsyncPath(folder, O_RDONLY | O_DIRECTORY)) traceValues("Store: folder not synced", folder.string());
        return true;
    }
};

}  // namespace

StoreFiles& StoreFiles::disk() {
    // Built at the first call and shared by all callers; it holds no state of its own.
    static DiskFiles files;
    return files;
}

}  // namespace platform
