// A stripe progress bar and a voice-over bar on a real (placeholder) screen, looked at in a screenshot.
#include <cstring>
#include <iostream>

#include "platform/display/Image.h"
#include "platform/image/Bitmap.h"
#include "platform/sound/SoundData.h"

#include "../game/CoreFixture.h"
#include "application/components/progress/ProgressBar.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/sound/VOProgress.h"
#include "application/framework/StateHandler.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/AbstractState.h"
#include "application/states/experiment/ExperimentState.h"
#include "tests/support/SilentSound.h"

namespace {

std::shared_ptr<platform::SoundData> silence(double seconds) { return testsupport::silence(seconds, "vo_look"); }

class WidgetsOnAScreen : public coretest::CoreTest {
protected:
    std::shared_ptr<platform::Texture> texture(const std::string& name) {
        return AssetStore::getInstance().mainAssetsManager->getTexture(name);
    }
    // A bar of the main atlas's sound-bar pieces, as the screens build theirs.
    std::shared_ptr<ProgressBar> soundBar(int width) {
        auto stripes =
            std::make_shared<ScrollBackground>(host->tweenEngine(), texture("sound_bar_blue"), width, 13, true, false);
        auto frame = std::make_shared<platform::Image>(texture("sound_bar_frame"));
        frame->setPosition(-2.0f, -3.0f);
        return std::make_shared<ProgressBar>(stripes, std::make_shared<platform::Image>(texture("sound_bar_bg")),
                                             frame);
    }
};

TEST_F(WidgetsOnAScreen, BarsShowTheirProgressOnTheTestScreen) {
    startHost(640, 480, 1.0);
    loadMainAssets();
    StateHandler& states = StateHandler::getInstance();
    states.addState<ExperimentState>(ExperimentState::STATENAME);
    ASSERT_TRUE(states.setState(ExperimentState::STATENAME, false));
    for (int i = 0; i < 300 && (states.isSwitching() || !states.currentState()); ++i) frames();
    ASSERT_TRUE(states.currentState());
    auto view = states.currentState()->displayObject()->asContainer();
    ASSERT_TRUE(view);

    // Drawn three times their size so that a look at the picture shows them.
    auto bar = soundBar(111);
    bar->setScale(3.0f);
    bar->setPosition(150.0f, 60.0f);
    view->addChild(bar);
    bar->setProgress(0.75f);
    bar->startAnimation(0.4f);

    auto voBar = soundBar(111);
    auto widget = std::make_shared<VOProgress>(host->tweenEngine(), SoundHandler::getInstance(), voBar);
    widget->setScale(3.0f);
    widget->setPosition(150.0f, 150.0f);
    view->addChild(widget);
    SoundHandler::getInstance().addSound("vo_look", silence(4.0), SoundHandler::VO_SOUNDGROUP);
    widget->playVO("vo_look");
    voBar->startAnimation(0.4f);
    auto icon = std::make_shared<platform::Image>(texture("sound_icon_small"));
    icon->setPosition(-26.0f, -4.0f);
    widget->addChild(icon);
    seconds(1.0);
    EXPECT_NEAR(voBar->progress(), 0.25f, 0.03f);

    const auto shot = std::filesystem::temp_directory_path() / "widgets-on-the-test-screen.png";
    ASSERT_TRUE(host->screenshot(shot));
    std::cerr << "screenshot: " << shot.string() << "\n";
    auto picture = platform::Bitmap::loadFile(shot);
    ASSERT_TRUE(picture);
    // Along the middle of each bar: the stripes up to the progress, the bar's background after it.
    auto isStripe = [](std::uint32_t rgba) {
        const int r = int(rgba >> 24), b = int((rgba >> 8) & 0xFF);
        return b > 150 && b > r + 60;
    };
    const int barRow = 60 + 3 * 6;
    EXPECT_TRUE(isStripe(picture->getPixel(150 + 3 * 20, barRow)));
    EXPECT_TRUE(isStripe(picture->getPixel(150 + 3 * 80, barRow)));
    EXPECT_FALSE(isStripe(picture->getPixel(150 + 3 * 95, barRow)));
    const int voRow = 150 + 3 * 6;
    EXPECT_TRUE(isStripe(picture->getPixel(150 + 3 * 10, voRow)));
    EXPECT_FALSE(isStripe(picture->getPixel(150 + 3 * 50, voRow)));
    EXPECT_FALSE(isStripe(picture->getPixel(150 + 3 * 100, voRow)));
    // The screen's own backdrop is still there around them.
    EXPECT_EQ(picture->getPixel(20, 400) >> 8, ExperimentState::BACKGROUND_COLOR);

    // At the voice-over's end the widget lets go of its bar and fades.
    seconds(3.5);
    EXPECT_EQ(widget->numChildren(), 0);
    EXPECT_FLOAT_EQ(widget->alpha(), 0.0f);
    widget->destroy();
    bar->destroy();
}

}  // namespace
