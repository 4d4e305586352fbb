/*
 * Runs the pack generator into temporary folders and judges it by the files it leaves there or the
 * exception it throws. Manifests come from a fixture file or from inline JSON, and the helpers in
 * PackFiles.h read the results back. Besides the content, the tests cover what a second run into
 * the same folder removes and which sizes the atlas sheets can take. The startup picture is tested
 * apart from the pack, both as JPEG bytes and as generated C++ source.
 */
#include "tools/assetpack/PackGenerator.h"

#include <gtest/gtest.h>

#include "PackFiles.h"
#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/StartupPicture.h"

using namespace assetpack;
namespace fs = std::filesystem;

namespace {

// The fixture must have a startup entry, because the first test dereferences it without asking.
Manifest fixtureManifest() { return Manifest::load({packfiles::fixture("small.json")}); }

// Maps each file to its bytes. The keys are relative to the root with forward slashes, so that
// packs in two different folders can be compared name by name.
std::map<std::string, std::vector<std::uint8_t>> filesUnder(const fs::path& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).generic_string()] = packfiles::readBytes(entry.path());
    return files;
}

}  // namespace

TEST(PackGenerator, TwoRunsWriteTheSameBytesWhateverTheThreadCount) {
    packfiles::TempDir first("assetpack-a"), second("assetpack-b");
    const Manifest manifest = fixtureManifest();
    // The second option is the thread count: 1 here against 4 below.
    generatePack(manifest, {first.path(), 1});
    generatePack(manifest, {second.path(), 4});
    const auto a = filesUnder(first.path()), b = filesUnder(second.path());
    // Two empty packs would also be equal, so the fixture has to yield a fair number of files
    // first.
    ASSERT_GT(a.size(), 10u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        // Stops before at() could throw on a missing name. With equal counts, finding all names of
        // one pack in the other means the sets are the same.
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_FALSE(bytes.empty()) << name;
        // Compares inside EXPECT_TRUE so that a failure prints the file name and not the byte
        // lists.
        EXPECT_TRUE(bytes == b.at(name)) << name << " differs between runs";
    }

    TextRenderer text;
    // Both calls share one renderer, so state left over from the first picture would show up in
    // the second.
    EXPECT_EQ(startupJpeg(*manifest.startup, text), startupJpeg(*manifest.startup, text));
}

TEST(PackGenerator, StartupSourceEmbedsTheJpegBytes) {
    TextRenderer text;
    // A default entry is enough for a picture of the full 1024 by 768.
    const auto jpeg = startupJpeg(StartupEntry{}, text);
    const auto size = packfiles::imageSize(jpeg);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, std::pair(1024, 768));
    const std::string source = startupSource(jpeg);
    // 0xff,0xd8 is the marker that opens a JPEG, so the array starts with the first byte of the
    // picture.
    EXPECT_NE(source.find("const unsigned char STARTUP_IMAGE[] = {\n0xff,0xd8,"), std::string::npos);
    EXPECT_NE(source.find("STARTUP_IMAGE_SIZE = sizeof(STARTUP_IMAGE);"), std::string::npos);
    // Each byte is followed by one comma, the last one included, and the rest of the source must
    // contain none.
    EXPECT_EQ(std::count(source.begin(), source.end(), ','), static_cast<long>(jpeg.size()));
}

TEST(PackGenerator, ARunTakesAwayWhatThePreviousRunWroteAndTheManifestDropped) {
    packfiles::TempDir out("assetpack-stale");
    generatePack(Manifest::parse(R"({"pictures": [{"path": "a/one.png", "w": 4, "h": 4},
                                                  {"path": "a/two.png", "w": 4, "h": 4}]})",
                                 "first"),
                 {out.path(), 2});
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // second run. The generator never wrote it and must therefore leave it alone.
    std::ofstream(out.path() / "a" / "someone_else.txt") << "not ours";
    generatePack(Manifest::parse(R"({"pictures": [{"path": "a/one.png", "w": 4, "h": 4}]})", "second"),
                 {out.path(), 2});
    EXPECT_TRUE(fs::exists(out.path() / "a/one.png"));
    EXPECT_FALSE(fs::exists(out.path() / "a/two.png"));
    EXPECT_TRUE(fs::exists(out.path() / "a/someone_else.txt"));
}

TEST(PackGenerator, RefusesManifestsItCannotHonour) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // Three 800 pixel squares fit a 2048 sheet at scale 1, two side by side and one below. At
    // scale 2 they are 1600 each and only one fits, hence the 2x path in the message. The region
    // of 2049 is one pixel too wide already at scale 1.
    const Case cases[] = {
        {"an atlas larger than the limit at scale 2",
         R"({"atlases": [{"path": "t/{0}x/big", "regions": [{"name": "a", "w": 800, "h": 800}, {"name": "b", "w": 800, "h": 800},
                                                            {"name": "c", "w": 800, "h": 800}]}]})",
         "atlas t/2x/big"},
        {"one region too wide for any sheet",
         R"({"atlases": [{"path": "t/wide", "regions": [{"name": "a", "w": 2049, "h": 8}]}]})", "do not fit 2048x2048"},
        {"one file listed twice, unlike",
         R"({"pictures": [{"path": "p.png", "w": 4, "h": 4}, {"path": "p.png", "w": 5, "h": 4}]})",
         "p.png is listed twice"},
        {"a path out of the pack", R"({"pictures": [{"path": "../p.png", "w": 4, "h": 4}]})",
         "not a path inside the pack"},
        {"one region name twice",
         R"({"atlases": [{"path": "t/a", "regions": [{"name": "x", "w": 4, "h": 4}, {"name": "x", "w": 4, "h": 4}]}]})",
         "listed twice"},
        {"a line longer to say than its voice may last",
         R"({"sounds": [{"path": "v.mp3", "kind": "voice", "longest": 1, "say": "Titta noga på rummet, snart försvinner saker."}]})",
         "v.mp3: the line takes"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so nothing written before an exception can affect the next
        // one.
        packfiles::TempDir out("assetpack-refuse");
        try {
            generatePack(Manifest::parse(c.json, "case"), {out.path(), 2});
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST(PackGenerator, ARegionAtTheLimitFits) {
    packfiles::TempDir out("assetpack-limit");
    // 1024 at scale 2 is exactly 2048, so the region fills the sheet and leaves no room for
    // padding, which must not be demanded here.
    generatePack(
        Manifest::parse(
            R"({"atlases": [{"path": "t/{0}x/edge", "regions": [{"name": "a", "w": 1024, "h": 1024, "label": false}]}]})",
            "edge"),
        {out.path(), 2});
    // A missing file reads as no bytes and gives no size, so it fails the comparison instead of
    // crashing.
    EXPECT_EQ(packfiles::imageSize(packfiles::readBytes(out.path() / "t/2x/edge.png")), std::pair(2048, 2048));
}
