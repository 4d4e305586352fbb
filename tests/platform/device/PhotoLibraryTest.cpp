/*
 * Saves bitmaps through a PhotoLibrary into a temporary folder and checks the files, their names
 * and the events. addBitmap() takes a request, waitIdle() waits for the saving to finish, and
 * update() raises onComplete or onError, so results are visible to a test after update() has run.
 * A manual clock makes the file names predictable. The folder lookup is tested by changing
 * environment variables through EnvGuard.
 */
#include "platform/device/PhotoLibrary.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <thread>
#include <unistd.h>

#include "platform/core/Clock.h"

#include "tests/support/EnvGuard.h"

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::PhotoLibrary;

namespace {

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep runs at the same time out of each other's folders.
        _root = fs::temp_directory_path() / ("photo-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so an earlier run may have left a folder with this name.
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    // Runs frames until every save has raised its event.
    static void settle(PhotoLibrary& photos) {
        // The limit of 500 rounds lets a stuck save show up as a failed expectation rather than a
        // test that hangs.
        for (int i = 0; i < 500 && photos.pendingCount() > 0; ++i) {
            photos.waitIdle(10);
            photos.update();
        }
    }

    fs::path _root;
    // Stands still until a test calls advance(). The last field is milliseconds, seen as 250 in
    // the file names.
    platform::ManualClock _clock{{2015, 12, 3, 9, 30, 5, 250}};
};

using testsupport::EnvGuard;

}  // namespace

TEST_F(PhotoLibraryTest, SavesEachBitmapUnderItsOwnNameAndReportsOnUpdate) {
    PhotoLibrary photos(_root / "shots", _clock, "game");
    EXPECT_TRUE(photos.isSupported());
    std::vector<fs::path> saved;
    photos.onComplete.add([&](fs::path p) { saved.push_back(p); });
    photos.onError.add([](std::string message) { ADD_FAILURE() << message; });

    auto red = std::make_shared<Bitmap>(4, 3, 0xFF0000FF);
    // A half-transparent pixel shows that alpha survives the file and that colour is not left
    // multiplied by it, which would turn FF into 80.
    red->setPixel(1, 1, 0x00FF0080);
    std::weak_ptr<Bitmap> watch = red;
    photos.addBitmap(std::move(red));  // the library alone keeps it alive now
    photos.addBitmap(std::make_shared<Bitmap>(2, 2, 0x0000FFFF));
    EXPECT_TRUE(saved.empty());
    ASSERT_TRUE(photos.waitIdle(5000));
    EXPECT_TRUE(saved.empty()) << "events come only from update()";
    EXPECT_TRUE(watch.expired()) << "the bitmap is released once saved";
    photos.update();

    ASSERT_EQ(saved.size(), 2u);
    EXPECT_NE(saved[0], saved[1]);
    for (const fs::path& p : saved) {
        EXPECT_EQ(p.parent_path(), _root / "shots");
        EXPECT_EQ(p.extension(), ".png");
    }
    // The width of 4 read back below also shows that the first event belongs to the first request.
    auto back = Bitmap::loadFile(saved[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 4);
    EXPECT_EQ(back->getPixel(1, 1), 0x00FF0080u);
    EXPECT_EQ(back->getPixel(0, 0), 0xFF0000FFu);
    // Only the photos themselves are left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(_root / "shots"), fs::directory_iterator()), 2);
}

TEST_F(PhotoLibraryTest, UnwritableFolderAndEmptyBitmapReportErrors) {
    std::ofstream(_root / "file") << "not a folder";
    // A folder cannot be made beneath a regular file, whatever rights the user running the test
    // has.
    PhotoLibrary blocked(_root / "file" / "photos", _clock, "game");
    std::vector<std::string> errors;
    int completed = 0;
    blocked.onError.add([&](std::string m) { errors.push_back(m); });
    blocked.onComplete.add([&](fs::path) { ++completed; });
    blocked.addBitmap(std::make_shared<Bitmap>(2, 2, 0xFFFFFFFF));
    blocked.addBitmap(std::make_shared<Bitmap>());
    blocked.addBitmap(nullptr);
    settle(blocked);
    // A good bitmap without a folder, an empty bitmap and a null pointer each give one error.
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(completed, 0);
}

TEST_F(PhotoLibraryTest, PicturesFolderFollowsTheUserSettings) {
    fs::path home = _root / "home";
    fs::create_directories(home / ".config");
    EnvGuard homeGuard("HOME", home.c_str());
    // Without this variable the settings file is looked for in .config under HOME.
    EnvGuard configGuard("XDG_CONFIG_HOME", nullptr);
    {
        EnvGuard pictures("XDG_PICTURES_DIR", "/srv/pictures");
        EXPECT_EQ(PhotoLibrary::picturesFolder(), "/srv/pictures");
    }
    // With the variable gone, the settings file decides, and without that file the answer is
    // Pictures under HOME.
    EnvGuard pictures("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(PhotoLibrary::picturesFolder(), home / "Pictures");
    // Bilder differs from the default name, so a match proves that the file was read, its other
    // lines passed over and $HOME expanded.
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PhotoLibrary::picturesFolder(), home / "Bilder");
}

TEST_F(PhotoLibraryTest, NamesComeFromTheClockWhenThePhotoIsAskedFor) {
    PhotoLibrary photos(_root / "shots", _clock, "game");
    std::vector<fs::path> saved;
    photos.onComplete.add([&](fs::path p) { saved.push_back(p); });
    photos.addBitmap(std::make_shared<Bitmap>(2, 2, 0xFFFFFFFF));
    // 09:30:05.250 plus 61.5 seconds is 09:31:06.750, the time in the second name. The first name
    // must keep the earlier time.
    _clock.advance(61.5);  // later than the request, before the save
    photos.addBitmap(std::make_shared<Bitmap>(2, 2, 0xFFFFFFFF));
    photos.addBitmap(std::make_shared<Bitmap>(2, 2, 0xFFFFFFFF));
    settle(photos);
    ASSERT_EQ(saved.size(), 3u);
    EXPECT_EQ(saved[0].filename(), "game-20151203-093005-250.png");
    EXPECT_EQ(saved[1].filename(), "game-20151203-093106-750.png");
    // The same moment twice still gives two photos.
    EXPECT_EQ(saved[2].filename(), "game-20151203-093106-750-2.png");

    // An empty folder path means there is nowhere to save.
    PhotoLibrary nowhere({}, _clock, "game");
    EXPECT_FALSE(nowhere.isSupported());
}
