#include "application/utils/DisplayCapture.h"

#include "platform/display/Quad.h"

#include "WidgetHostFixture.h"

using platform::Bitmap;
using platform::Quad;
using platform::Sprite;
using widgettest::pixelIs;

namespace {

class DisplayCaptureTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        WidgetHostTest::SetUp();
        // A red bar over the top and a blue square at the bottom right: 15 x 10 units with an empty corner.
        subject = std::make_shared<Sprite>();
        subject->addChild(std::make_shared<Quad>(15.0f, 5.0f, 0xFF0000));
        auto blue = std::make_shared<Quad>(5.0f, 5.0f, 0x0000FF);
        blue->setPosition(10.0f, 5.0f);
        subject->addChild(blue);
        // Whatever stands around it must not count: a moved, scaled, turned parent, its own place and alpha.
        parent = std::make_shared<Sprite>();
        parent->setPosition(100.0f, 60.0f);
        parent->setScale(3.0f);
        parent->setRotation(0.5f);
        parent->setAlpha(0.4f);
        subject->setPosition(7.0f, 9.0f);
        subject->setAlpha(0.5f);
        parent->addChild(subject);
        host->stage().addChild(parent);
    }

    std::shared_ptr<Sprite> parent;
    std::shared_ptr<Sprite> subject;
};

TEST_F(DisplayCaptureTest, DrawsTheObjectAloneFromPixelZeroAtTheScaleFactor) {
    struct Case {
        const char* name;
        bool transparent;
        std::uint32_t background;
        std::uint32_t emptyCorner;  // 0xRRGGBBAA
    };
    const Case cases[] = {
        {"transparent", true, 0xCCCCCC, 0x00000000},
        {"default fill", false, 0xCCCCCC, 0xCCCCCCFF},
        {"own fill", false, 0x20A040, 0x20A040FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto bitmap = DisplayCapture::copyAsBitmapData(host->renderer(), *subject, 2.0f, std::nullopt, c.transparent,
                                                       c.background);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->width(), 30);
        EXPECT_EQ(bitmap->height(), 20);
        EXPECT_TRUE(pixelIs(*bitmap, 0, 0, 0xFF0000FF));
        EXPECT_TRUE(pixelIs(*bitmap, 29, 9, 0xFF0000FF));
        EXPECT_TRUE(pixelIs(*bitmap, 21, 11, 0x0000FFFF));
        EXPECT_TRUE(pixelIs(*bitmap, 29, 19, 0x0000FFFF));
        EXPECT_TRUE(pixelIs(*bitmap, 0, 19, c.emptyCorner));
        EXPECT_TRUE(pixelIs(*bitmap, 19, 10, c.emptyCorner));
    }
    // The object is left as it was.
    EXPECT_FLOAT_EQ(subject->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(subject->x(), 7.0f);
}

TEST_F(DisplayCaptureTest, GivenBoundsSetTheSizeEvenBeyondTheWindow) {
    // 460 x 115 units at scale 2 are 920 x 230 pixels: wider than the 640-pixel window, and not cut to it.
    auto wide = std::make_shared<Quad>(460.0f, 115.0f, 0x00FF00);
    parent->addChild(wide);
    auto bitmap = DisplayCapture::copyAsBitmapData(host->renderer(), *wide, 2.0f,
                                                   platform::Rectangle{0.0f, 0.0f, 460.0f, 115.0f}, true);
    ASSERT_TRUE(bitmap);
    EXPECT_EQ(bitmap->width(), 920);
    EXPECT_EQ(bitmap->height(), 230);
    EXPECT_TRUE(pixelIs(*bitmap, 0, 0, 0x00FF00FF));
    EXPECT_TRUE(pixelIs(*bitmap, 919, 229, 0x00FF00FF));

    // Bounds smaller than the object cut it; larger ones leave the rest empty.
    auto cut = DisplayCapture::copyAsBitmapData(host->renderer(), *subject, 2.0f,
                                                platform::Rectangle{0.0f, 0.0f, 8.0f, 4.0f}, true);
    EXPECT_EQ(cut->width(), 16);
    EXPECT_EQ(cut->height(), 8);
    EXPECT_TRUE(pixelIs(*cut, 15, 7, 0xFF0000FF));
    auto roomy = DisplayCapture::copyAsBitmapData(host->renderer(), *subject, 2.0f,
                                                  platform::Rectangle{0.0f, 0.0f, 20.0f, 12.0f}, true);
    EXPECT_EQ(roomy->width(), 40);
    EXPECT_TRUE(pixelIs(*roomy, 35, 5, 0x00000000));
    EXPECT_TRUE(pixelIs(*roomy, 10, 22, 0x00000000));
}

}  // namespace
