#include <filesystem>
#include <unistd.h>

#include "platform/image/Bitmap.h"

#include "HostFixture.h"

using namespace platform;
using hosttest::HostTest;

namespace {

class HostScreen : public HostTest {
protected:
    Bitmap shot() {
        auto path = std::filesystem::temp_directory_path() / ("host-shot-" + std::to_string(::getpid()) + ".png");
        EXPECT_TRUE(host->screenshot(path));
        auto bitmap = Bitmap::loadFile(path);
        std::filesystem::remove(path);
        return bitmap ? *bitmap : Bitmap();
    }
};

TEST_F(HostScreen, NativePictureCoversTheStageUntilRemoved) {
    host->stage().addChild(std::make_shared<Quad>(64, 48, 0x0000FF));
    // 8 x 4 pixels, left half red, right half green: on 64 x 48 it is scaled by 12 to cover the height, centred.
    Bitmap picture(8, 4, 0xFF0000FF);
    for (int y = 0; y < 4; ++y)
        for (int x = 4; x < 8; ++x) picture.setPixel(x, y, 0x00FF00FF);
    ASSERT_TRUE(host->showNativeImage(picture));
    frames();

    Bitmap covered = shot();
    ASSERT_EQ(covered.width(), 64);
    ASSERT_EQ(covered.height(), 48);
    // The seam between the halves lands in the middle of the screen (smoothed over a few pixels); no stage
    // blue shows anywhere.
    EXPECT_EQ(covered.getPixel(2, 2) >> 8, 0xFF0000u);
    EXPECT_EQ(covered.getPixel(24, 45) >> 8, 0xFF0000u);
    EXPECT_EQ(covered.getPixel(40, 2) >> 8, 0x00FF00u);
    EXPECT_EQ(covered.getPixel(61, 45) >> 8, 0x00FF00u);

    host->removeNativeImage();
    EXPECT_FALSE(host->hasNativeImage());
    frames();
    EXPECT_EQ(shot().getPixel(2, 2) >> 8, 0x0000FFu);
}

}  // namespace
