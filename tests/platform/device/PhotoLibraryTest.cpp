#include "platform/device/PhotoLibrary.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using platform::Bitmap;
using platform::PhotoLibrary;

namespace {

class PhotoLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        _root = fs::temp_directory_path() /
                ("photo-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root);
    }
    void TearDown() override { fs::remove_all(_root); }

    // Runs frames until every save has raised its event.
    static void settle(PhotoLibrary& photos) {
        for (int i = 0; i < 500 && photos.pendingCount() > 0; ++i) {
            photos.waitIdle(10);
            photos.update();
        }
    }

    fs::path _root;
};

// Keeps an environment variable set or unset for one scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvGuard() {
        if (_old)
            ::setenv(_name, _old->c_str(), 1);
        else
            ::unsetenv(_name);
    }

private:
    const char* _name;
    std::optional<std::string> _old;
};

} // namespace

TEST_F(PhotoLibraryTest, SavesEachBitmapUnderItsOwnNameAndReportsOnUpdate) {
    PhotoLibrary photos(_root / "shots");
    EXPECT_TRUE(photos.isSupported());
    std::vector<fs::path> saved;
    photos.onComplete.add([&](fs::path p) { saved.push_back(p); });
    photos.onError.add([](std::string message) { ADD_FAILURE() << message; });

    auto red = std::make_shared<Bitmap>(4, 3, 0xFF0000FF);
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
    PhotoLibrary blocked(_root / "file" / "duvazuzizu");
    std::vector<std::string> errors;
    int completed = 0;
    blocked.onError.add([&](std::string m) { errors.push_back(m); });
    blocked.onComplete.add([&](fs::path) { ++completed; });
    blocked.addBitmap(std::make_shared<Bitmap>(2, 2, 0xFFFFFFFF));
    blocked.addBitmap(std::make_shared<Bitmap>());
    blocked.addBitmap(nullptr);
    settle(blocked);
    EXPECT_EQ(errors.size(), 3u);
    EXPECT_EQ(completed, 0);
}

TEST_F(PhotoLibraryTest, PicturesFolderFollowsTheUserSettings) {
    fs::path home = _root / "home";
    fs::create_directories(home / ".config");
    EnvGuard homeGuard("HOME", home.c_str());
    EnvGuard configGuard("XDG_CONFIG_HOME", nullptr);
    {
        EnvGuard pictures("XDG_PICTURES_DIR", "/srv/pictures");
        EXPECT_EQ(PhotoLibrary::picturesFolder(), "/srv/pictures");
    }
    EnvGuard pictures("XDG_PICTURES_DIR", nullptr);
    EXPECT_EQ(PhotoLibrary::picturesFolder(), home / "Pictures");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by the desktop\n"
                                                          "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    EXPECT_EQ(PhotoLibrary::picturesFolder(), home / "Bilder");
    EXPECT_EQ(PhotoLibrary().folder(), home / "Bilder" / "duvazuzizu");
}
