/*
 * Runs photo saving through a headless host: a bitmap is handed to the saver, frames are run until
 * nothing is pending, and then the result is read from the folder, the fail event and the trace
 * lines. Saving ends asynchronously, so a test must settle before it checks an outcome. The cases
 * cover a written file, folders that refuse the write, and a host that has no photo folder.
 */
#include "application/utils/MobilePhotosave.h"

#include <fstream>
#include <sys/stat.h>
#include <vector>

#include "platform/core/Trace.h"
#include "platform/device/PhotoLibrary.h"
#include "platform/display/Quad.h"

#include "WidgetHostFixture.h"
#include "application/utils/DisplayCapture.h"

namespace fs = std::filesystem;
using platform::Bitmap;

namespace {

class MobilePhotosaveTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        // The sink writes into this fixture, so the previous one is kept and put back in TearDown
        // before the fixture goes away.
        _previousSink = platform::setTraceSink([this](std::string_view line) { traces.emplace_back(line); });
    }
    void TearDown() override {
        platform::setTraceSink(_previousSink);
        // Without write permission a folder does not let its entries be deleted, so the owner's
        // rights return before the base teardown runs.
        if (fs::exists(folder / "locked")) fs::permissions(folder / "locked", fs::perms::owner_all);
        WidgetHostTest::TearDown();
    }

    // Frames until every save has raised its event through the host.
    void settle(MobilePhotosave& saver) {
        // Waiting on the library alone is not enough, because the events are raised on frames. The
        // cap of 500 rounds turns a save that never ends into a failed assertion instead of a
        // hang.
        for (int i = 0; i < 500 && saver.pendingSaves() > 0; ++i) {
            saver.library().waitIdle(10);
            frames();
        }
        ASSERT_EQ(saver.pendingSaves(), 0u);
    }
    bool traced(const std::string& text) const {
        for (const auto& line : traces)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> traces;

private:
    platform::TraceSink _previousSink;
};

TEST_F(MobilePhotosaveTest, ASavedCaptureReopensWithItsPixels) {
    auto postcard = std::make_shared<platform::Sprite>();
    postcard->addChild(std::make_shared<platform::Quad>(12.0f, 6.0f, 0xE03020));
    auto corner = std::make_shared<platform::Quad>(4.0f, 4.0f, 0x2040F0);
    corner->setPosition(8.0f, 2.0f);
    postcard->addChild(corner);
    std::shared_ptr<Bitmap> capture =
        DisplayCapture::copyAsBitmapData(host->renderer(), *postcard, 2.0f, std::nullopt, true);
    // The pixels are copied now, because the capture itself is moved into the saver below.
    const Bitmap expected = *capture;

    MobilePhotosave saver(*host, folder / "photos");
    int failures = 0;
    saver.onSaveFail.add([&] { ++failures; });
    // A weak pointer does not keep the bitmap alive, so its expiry after settling shows that the
    // saver let go of it.
    std::weak_ptr<Bitmap> watch = capture;
    saver.saveBitmapdata(std::move(capture));  // the saver alone keeps it now
    settle(saver);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(traced("The image was saved"));

    std::vector<fs::path> saved;
    for (const auto& entry : fs::directory_iterator(folder / "photos")) saved.push_back(entry.path());
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].extension(), ".png");
    auto back = Bitmap::loadFile(saved[0]);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), expected.width());
    ASSERT_EQ(back->height(), expected.height());
    int different = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) different += back->getPixel(x, y) != expected.getPixel(x, y);
    EXPECT_EQ(different, 0);
    // At scale 2 this pixel is the postcard's point (10, 3), inside the corner quad that spans 8
    // to 12 across and 2 to 6 down. The expected value is the quad's colour followed by full
    // alpha.
    EXPECT_EQ(back->getPixel(20, 6), 0x2040F0FFu);
}

TEST_F(MobilePhotosaveTest, AFolderThatCannotBeWrittenRaisesOnSaveFailAndATrace) {
    std::ofstream(folder / "file") << "in the way";
    fs::create_directories(folder / "locked");
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not bind a superuser, who still cannot add files to the kernel's process folder.
    const bool lockHolds = !std::ofstream(folder / "locked" / "probe");
    const fs::path readOnly = lockHolds ? folder / "locked" : fs::path("/proc/self");

    struct Case {
        const char* name;
        fs::path folder;
    };
    // The first folder cannot be created because its parent is a regular file.
    const Case cases[] = {{"cannot be made", folder / "file" / "photos"}, {"read-only", readOnly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the second could pass on the error line of the first.
        traces.clear();
        MobilePhotosave saver(*host, c.folder);
        int failures = 0;
        saver.onSaveFail.add([&] { ++failures; });
        saver.saveBitmapdata(std::make_shared<Bitmap>(4, 4, 0xFFFFFFFF));
        EXPECT_EQ(failures, 0) << "the failure comes later, on a frame";
        settle(saver);
        EXPECT_EQ(failures, 1);
        EXPECT_TRUE(traced("Error saving image"));
    }
}

TEST_F(MobilePhotosaveTest, WithoutAPhotoFolderNothingIsSavedOrReported) {
    // The test host runs no application, so it has no photo folder.
    MobilePhotosave saver(*host);

    int failures = 0;
    auto once = saver.onSaveFail.addOnce([&] { ++failures; });
    saver.saveBitmapdata(std::make_shared<Bitmap>(2, 2, 0xFF0000FF));
    frames(3);
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(once.connected()) << "a one-shot listener added before stays for the next save";
    EXPECT_TRUE(traced("MobilePhotosave:saveBitmapdata - false"));
}

}  // namespace
