// Builds the placeholder asset pack from the manifest:
//   assetpack --out DIR [--jobs N] MANIFEST.json...
//   assetpack --startup-source FILE.cpp [--startup-jpeg FILE.jpg] MANIFEST.json...
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/PackGenerator.h"
#include "tools/assetpack/StartupPicture.h"

namespace {

// Writes any block of bytes, the JPEG as well as the source text, and creates the target's
// directories when needed. Throws if the file cannot be written.
void writeText(const std::filesystem::path& path, const void* data, std::size_t size) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    // Written beside and renamed, so a failed run never leaves half a source file for the compiler.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        // The inner block closes the stream, so its buffered bytes are handed over before the
        // rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) throw std::runtime_error("cannot write " + path.string());
    }
    std::filesystem::rename(temporary, path);
}

// Returns 2 for a wrong command line, which callers can tell from the 1 that main returns when the
// work itself fails.
int usage() {
    std::fprintf(stderr, "usage: assetpack --out DIR [--jobs N] MANIFEST.json...\n"
                         "       assetpack --startup-source FILE.cpp [--startup-jpeg FILE.jpg] MANIFEST.json...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, startupSource, startupJpeg;
    // hardware_concurrency may report 0 when the count is unknown, hence the floor of 1; a machine
    // with 16 threads gets 8 jobs unless --jobs says otherwise.
    int jobs = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<std::filesystem::path> manifests;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that lacks its value matches none of the option branches and, as it begins
        // with a dash, ends in usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue)
            out = argv[++i];
        else if (arg == "--jobs" && hasValue)
            jobs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--startup-source" && hasValue)
            startupSource = argv[++i];
        else if (arg == "--startup-jpeg" && hasValue)
            startupJpeg = argv[++i];
        else if (!arg.empty() && arg[0] != '-')
            manifests.emplace_back(arg);
        else
            return usage();
    }
    // Exactly one of --out and --startup-source must be given: the two tests are equal both when
    // neither is set and when both are.
    if (manifests.empty() || (out.empty() == startupSource.empty())) return usage();
    try {
        const assetpack::Manifest manifest = assetpack::Manifest::load(manifests);
        if (!startupSource.empty()) {
            assetpack::TextRenderer text;
            // A manifest without a startup entry still yields a picture, drawn from a default
            // entry.
            const auto jpeg = assetpack::startupJpeg(manifest.startup.value_or(assetpack::StartupEntry{}), text);
            if (!startupJpeg.empty()) writeText(startupJpeg, jpeg.data(), jpeg.size());
            const std::string source = assetpack::startupSource(jpeg);
            writeText(startupSource, source.data(), source.size());
            // Startup mode ends here; the pack itself is only generated in --out mode.
            return 0;
        }
        const auto start = std::chrono::steady_clock::now();
        const assetpack::PackResult result = assetpack::generatePack(manifest, {out, jobs});
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("assetpack: %zu files, %.1f MB in %.1f s\n", result.files.size(), result.bytes / 1e6, seconds);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetpack: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
