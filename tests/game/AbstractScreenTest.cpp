/*
 * Exercises a screen on its own: placing it on the stage, loading its textures with callbacks, and
 * staying silent once destroyed. The fixture writes a small picture and a one-piece atlas, points
 * the shared asset store at them and makes a new screen. Loads finish in the background, so the
 * tests step frames with short sleeps in between.
 */
#include "application/ui/screens/AbstractScreen.h"

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Quad.h"

#include "WidgetHostFixture.h"

namespace {

// Adds only a constructor, so the tests see the base class's own behaviour.
class PlainScreen final : public AbstractScreen {
public:
    PlainScreen(const std::string& screenId, const GameServices& services) : AbstractScreen(screenId, services) {}
};

class AbstractScreenTest : public widgettest::WidgetHostTest {
protected:
    void SetUp() override {
        // Has to come first, because the folder and the services used below come from the base
        // fixture.
        WidgetHostTest::SetUp();
        std::filesystem::create_directories(folder / "pack" / "images" / "2x");
        platform::Bitmap(8, 4, 0xFF8000FF).savePng(folder / "pack" / "images" / "2x" / "Sign.png");
        platform::Bitmap(16, 8, 0x00FF00FF).savePng(folder / "pack" / "images" / "2x" / "pieces.png");
        std::ofstream(folder / "pack" / "images" / "2x" / "pieces.xml")
            << "<TextureAtlas imagePath=\"pieces.png\"><SubTexture name=\"left\" x=\"0\" y=\"0\" width=\"8\" "
               "height=\"8\"/></TextureAtlas>";
        AssetStore& store = AssetStore::getInstance();
        // Fills the {0} in the paths the tests pass: images/{0}x/ becomes images/2x/, the folder
        // written above.
        store.assetPathHelper->scaleFactor = 2.0;
        store.stateAssetsManager->setRoot(folder / "pack");
        screen = std::make_shared<PlainScreen>("menu", services());
    }
    std::shared_ptr<PlainScreen> screen;
};

TEST_F(AbstractScreenTest, CentresOnTheStageByItsOwnOrAGivenSize) {
    GameConstants::getInstance().stageHeight = 427;
    screen->addChild(std::make_shared<platform::Quad>(201.0f, 100.0f));
    // On a stage 640 wide and 427 high, (640 - 201) / 2 is 219.5 and (427 - 100) / 2 is 163.5;
    // both lose the half.
    screen->centerOnStage();
    EXPECT_FLOAT_EQ(screen->x(), 219.0f);
    EXPECT_FLOAT_EQ(screen->y(), 163.0f);
    // A given width replaces the screen's own, (640 - 300) / 2 = 170, while the negative height
    // falls back to the measured 100.
    screen->centerOnStage(300.0f, -1.0f);
    EXPECT_FLOAT_EQ(screen->x(), 170.0f);
    EXPECT_FLOAT_EQ(screen->y(), 163.0f);
}

TEST_F(AbstractScreenTest, LoadsAPictureOrAnAtlasOnceAndCallsBack) {
    int pictures = 0, atlases = 0;
    screen->loadTexture(
        "Sign", "images/{0}x/", [&] { ++pictures; }, "PNG");
    screen->loadTextureAtlas("pieces", "images/{0}x/", [&] { ++atlases; });
    // A first load does not call back from inside the call.
    EXPECT_EQ(pictures + atlases, 0);
    // Files decode on worker threads in real time, whatever the stepped clock says.
    for (int i = 0; i < 1000 && pictures + atlases < 2; ++i) {
        // The round limit keeps a load that never finishes from hanging the test.
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(pictures, 1);
    EXPECT_EQ(atlases, 1);
    ASSERT_TRUE(screen->getTextureAtlas("pieces"));
    EXPECT_TRUE(screen->getTextureAtlas("pieces")->getTexture("left"));
    EXPECT_TRUE(AssetStore::getInstance().stateAssetsManager->hasTexture("Sign"));

    // Already there: called at once.
    screen->loadTexture(
        "Sign", "images/{0}x/", [&] { ++pictures; }, "png");
    screen->loadTextureAtlas("pieces", "images/{0}x/", [&] { ++atlases; });
    // No frame was stepped since the second calls, so the callbacks ran inside them.
    EXPECT_EQ(pictures, 2);
    EXPECT_EQ(atlases, 2);
}

TEST_F(AbstractScreenTest, ADestroyedScreenIsNotCalledBack) {
    int calls = 0;
    int shows = 0;
    screen->onShow.add([&] { ++shows; });
    screen->loadTexture(
        "Sign", "images/{0}x/", [&] { ++calls; }, "png");
    screen->destroy();
    // There is no callback to wait for, so the loop runs all its rounds to give a late one time to
    // show.
    for (int i = 0; i < 200; ++i) {
        frames();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Without this, zero calls could simply mean that the load had not finished.
    EXPECT_TRUE(AssetStore::getInstance().stateAssetsManager->hasTexture("Sign")) << "the load itself went on";
    EXPECT_EQ(calls, 0);
    screen->show();
    // The listener added before destroy is gone, though show still sets the flag below.
    EXPECT_EQ(shows, 0);
    EXPECT_TRUE(screen->isShowing);
}

}  // namespace
