/*
 * Builds real files, folders and symlinks on disk, then checks which paths resolve() accepts and
 * where they lead. _root is the folder that paths must stay in, and _outside holds a file that
 * must stay out of reach. A result converts to true when the path was accepted; its path then
 * holds the resolved file, and its error text is printed with a failed case.
 */
#include "platform/assets/InstallDirectory.h"

#include "AssetTestFolder.h"

using platform::InstallDirectory;

namespace assettest {
namespace {

using InstallDirectoryResolve = AssetTestFolder;

TEST_F(InstallDirectoryResolve, AcceptsPathsInsideAndRefusesEveryWayOut) {
    write("images/a.png", "a");
    write("../outside/secret.png", "s");
    // A sibling whose name starts like the root's: a text prefix test would let it through.
    std::filesystem::path sibling = _root.string() + "2";
    std::filesystem::create_directories(sibling);
    write("../" + sibling.filename().string() + "/b.png", "b");
    std::filesystem::create_directory_symlink(_outside, _root / "out");
    // One link leaves the root and the other stays within it, so neither refusing every link nor
    // following every link would pass.
    std::filesystem::create_directory_symlink(_root / "images", _root / "alias");

    struct Case {
        std::filesystem::path path;
        bool accepted;
    };
    // The files outside do exist, so their refusal cannot be put down to a missing file.
    const std::vector<Case> cases = {
        {"images/a.png", true},
        {"images/../images/./a.png", true},
        {_root / "images/a.png", true},
        {"alias/a.png", true},
        {"../outside/secret.png", false},
        {"images/../../outside/secret.png", false},
        {_outside / "secret.png", false},
        {"out/secret.png", false},
        {sibling / "b.png", false},
        {"../" + sibling.filename().string() + "/b.png", false},
        {"images/none.png", false},
        {"images", false},
        {"", false},
    };
    InstallDirectory directory(_root);
    for (const Case& c : cases) {
        InstallDirectory::Resolved resolved = directory.resolve(c.path);
        EXPECT_EQ(static_cast<bool>(resolved), c.accepted) << c.path << ": " << resolved.error;
        if (resolved) {
            // The accepted spellings all name one file, so they must give one canonical path, with
            // the alias link resolved.
            EXPECT_EQ(resolved.path, std::filesystem::canonical(_root / "images/a.png")) << c.path;
        }
    }
    // The sibling lies beside _root, so removing _root alone would leave it behind.
    std::filesystem::remove_all(sibling);
}

TEST_F(InstallDirectoryResolve, RootReachedThroughASymlinkAcceptsItsAbsolutePaths) {
    write("images/a.png", "a");
    write("../outside/secret.png", "s");
    std::filesystem::path link = _outside / "install-link";
    std::filesystem::create_directory_symlink(_root, link);
    InstallDirectory directory(link);
    EXPECT_TRUE(directory.resolve(link / "images/a.png"));
    EXPECT_TRUE(directory.resolve("images/a.png"));
    // Read as text this is _outside/secret.png; followed through the link it is beside the real
    // root. Both are outside.
    EXPECT_FALSE(directory.resolve(link / "../secret.png"));
}

}  // namespace
}  // namespace assettest
