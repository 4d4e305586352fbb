/*
 * Scenario tests that open the experiment screen in the real game and check its layout, its
 * captured avatar picture, its page views, its progress bar and that leaving frees it. SetUp waits
 * for the start screen and only then installs the PageLog, so the log holds nothing from the
 * launch. Each test goes in through enter(), then reads the display tree through view() and
 * child() or counts pixels of the drawn frame with pixelsNear().
 */
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/image/Bitmap.h"

#include "GameScenarioFixture.h"
#include "application/components/progress/ProgressBar.h"
#include "application/data/GameConstants.h"
#include "application/states/character/Character.h"
#include "tests/support/PageLog.h"

namespace {

using scenario::GameScenarioTest;

using testsupport::PageLog;

// Compared with the log as a whole, so a missing, repeated or reordered page view fails.
const std::vector<std::string> SIX_PAGES = {
    "caravan prop25=foto",        "caravan prop25=rensa",      "character prop20=clothesmenu",
    "character prop20=colormenu", "character prop20=hairmenu", "character prop20=moodmenu",
};

// Walks the whole subtree, the object itself included, and counts hidden avatars too, so 0 for the
// stage means no Character is attached anywhere.
int countAvatars(platform::DisplayObject& object) {
    int count = dynamic_cast<Character*>(&object) ? 1 : 0;
    if (platform::DisplayObjectContainer* container = object.asContainer())
        for (const auto& child : container->children()) count += countAvatars(*child);
    return count;
}

class ExperimentScenarioTest : public GameScenarioTest {
protected:
    void SetUp() override {
        GameScenarioTest::SetUp();
        // Must come before launch(), which picks the frame size from it: at the default Small a
        // cell of 115 x 115 would cover only about 28 x 28 pixels instead of 184 x 184.
        drawn = Drawn::FullScreen;  // the capture's colours are counted in screen pixels
        launch();
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        GameConstants::getInstance().tracking = pages;
    }
    void enter() {
        ASSERT_TRUE(game->gotoScreen("ExperimentState"));
        ASSERT_TRUE(runUntil([&] { return onScreen("ExperimentState"); }));
    }
    platform::DisplayObjectContainer& view() { return *states().currentState()->displayObject()->asContainer(); }
    // Searches direct children only; the pointer is not owned and is good only while the screen's
    // tree lives.
    platform::DisplayObject* child(const std::string& name) {
        for (const auto& c : view().children())
            if (c->name() == name) return c.get();
        return nullptr;
    }
    // Pixels of the screen within a stage rectangle whose colour is within 8 of rgb in every channel.
    int pixelsNear(std::uint32_t rgb, platform::Rectangle area) {
        std::shared_ptr<platform::Bitmap> screen = host->capture();
        // Without a picture the count is 0, which the checks for 0 would accept; the EXPECT_GT
        // checks next to them fail then.
        if (!screen) return 0;
        // The stage is 640 wide, so a frame of 1024 pixels gives k = 1.6, and the area {0, 250,
        // 115, 115} covers x 0 to 183 and y 400 to 583.
        const float k = static_cast<float>(screen->width()) / 640.0f;
        int found = 0;
        for (int y = static_cast<int>(area.y * k); y < static_cast<int>((area.y + area.height) * k); ++y)
            for (int x = static_cast<int>(area.x * k); x < static_cast<int>((area.x + area.width) * k); ++x) {
                const std::uint32_t p = screen->getPixel(x, y);
                bool near = true;
                // The bitmap's pixel keeps its colour in the upper three bytes and rgb in the
                // lower three, hence the extra 8: red is read at bit 24 of p and at bit 16 of rgb.
                for (int shift : {16, 8, 0})
                    near = near && std::abs(static_cast<int>((p >> (shift + 8)) & 0xFF) -
                                            static_cast<int>((rgb >> shift) & 0xFF)) <= 8;
                found += near ? 1 : 0;
            }
        return found;
    }

    std::shared_ptr<PageLog> pages = std::make_shared<PageLog>();
};

TEST_F(ExperimentScenarioTest, ShowsTheCaptureAndIconsNeverTheAvatarsAndSendsSixPages) {
    enter();
    // The switch itself sends nothing; the screen its six pages.
    EXPECT_EQ(pages->views, SIX_PAGES);
    EXPECT_TRUE(host->isPlaying());
    EXPECT_EQ(countAvatars(host->stage()), 0);

    struct Expected {
        const char* name;
        float x, y, width, height;
    };
    const Expected shown[] = {{"experiment_bg", 0, 0, 640, 480},
                              {"progressBar", 200, 200, 115, 19},
                              {"experiment_capture", 0, 250, 230, 115},
                              {"experiment_icon_0", 0, 0, 115, 115},
                              {"experiment_icon_1", 115, 0, 115, 115}};
    // Stops the test on a wrong count, since the loop indexes five children.
    ASSERT_EQ(view().numChildren(), 5);
    for (int i = 0; i < 5; ++i) {
        const Expected& e = shown[i];
        platform::DisplayObject& object = *view().children()[static_cast<std::size_t>(i)];
        SCOPED_TRACE(e.name);
        EXPECT_EQ(object.name(), e.name);
        EXPECT_FLOAT_EQ(object.x(), e.x);
        EXPECT_FLOAT_EQ(object.y(), e.y);
        EXPECT_NEAR(object.width(), e.width, 0.01);
        EXPECT_NEAR(object.height(), e.height, 0.01);
    }

    // Both avatars were captured in their own colours (the pack's body picture is nearly white, #F7F1EA): a
    // colour still on its way from white would show neither.
    auto tinted = [](std::uint32_t c) {
        // Multiplies the tint into the body picture's channel and rounds down: for 0xAD23A3 red is
        // 173 * 247 / 255 = 167, green 33 and blue 149, so 0xA72195 is looked for.
        auto ch = [&](int shift, int base) { return static_cast<std::uint32_t>(((c >> shift) & 0xFF) * base / 255); };
        return (ch(16, 0xF7) << 16) | (ch(8, 0xF1) << 8) | ch(0, 0xEA);
    };
    // The two halves of experiment_capture, one avatar each. Checking that each colour is absent
    // from the other half also fixes their order.
    const platform::Rectangle cellA{0, 250, 115, 115}, cellB{115, 250, 115, 115};
    EXPECT_GT(pixelsNear(tinted(0xAD23A3), cellA), 200);
    EXPECT_EQ(pixelsNear(tinted(0xAD23A3), cellB), 0);
    EXPECT_GT(pixelsNear(tinted(0x3F7EBB), cellB), 200);
    EXPECT_EQ(pixelsNear(tinted(0x3F7EBB), cellA), 0);
    // The icons show the same avatars through the button's mask.
    EXPECT_GT(pixelsNear(tinted(0x3F7EBB), {115, 0, 115, 115}), 100);
}

TEST_F(ExperimentScenarioTest, BarFillsAndEmptiesOnceAndEveryVisitSendsItsPagesAgain) {
    enter();
    auto* bar = dynamic_cast<ProgressBar*>(child("progressBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isAnimating());
    // Filling takes 8 s and emptying another 8 s, so 4 s is halfway up; the tolerance of 0.05
    // allows for about 0.4 s of that run.
    seconds(4);
    EXPECT_NEAR(bar->progress(), 0.5, 0.05);
    seconds(4);
    EXPECT_NEAR(bar->progress(), 1.0, 0.05);
    seconds(8);
    EXPECT_NEAR(bar->progress(), 0.0, 0.05);
    seconds(4);
    EXPECT_EQ(bar->progress(), 0.0f) << "once, not again";

    // A weak pointer does not keep the screen alive, so it expires only if the switch has let go
    // of the last owner. The bar belongs to this tree and must not be read after the switch.
    std::weak_ptr<platform::DisplayObject> left = host->activeScreen()->displayObject();
    ASSERT_TRUE(game->gotoScreen("StartState"));
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    EXPECT_TRUE(left.expired());
    // Drops the first visit's pages, so that the comparison below sees the second visit alone.
    pages->views.clear();
    enter();
    EXPECT_EQ(pages->views, SIX_PAGES);
}

}  // namespace
