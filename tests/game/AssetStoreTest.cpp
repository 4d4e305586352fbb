#include <functional>
#include <memory>
#include <vector>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/BitmapFont.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "CoreFixture.h"
#include "application/MobileAssetPathHelper.h"

namespace {

class AssetStoreTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        startHost(1024, 768, 2.0);
        store = &AssetStore::getInstance();
        // Decoding is waited for within the frame, so frames stand for time whatever the machine's speed.
        store->setFinishLoadsInFrame(true);
        store->assetPathHelper = std::make_unique<MobileAssetPathHelper>(2.0, DUVA_SHARE_DIR);
        store->loadComplete.add([this](AssetStore::LoadId id) { completed.push_back(id); });
    }
    void enqueueState(const char* pathTemplate) {
        store->stateAssetsManager->enqueue(store->assetPathHelper->addPath(pathTemplate));
    }
    // Frames until the load is no longer running, at most 10 s of them.
    void runUntilDone(AssetStore::LoadId id) {
        for (int i = 0; i < 600 && store->isLoadRunning(id); ++i) frames();
    }

    AssetStore* store = nullptr;
    std::vector<AssetStore::LoadId> completed;
};

TEST_F(AssetStoreTest, CompletesAFixedTimeAfterFullProgressAndIsLoadingUntilThen) {
    double fullAt = -1.0, completeAt = -1.0;
    bool loadingAtFull = false;
    store->loadProgress.add([&](double ratio) {
        if (ratio == 1.0 && fullAt < 0.0) fullAt = now();
    });
    enqueueState("audio/sfx/clothes_on.mp3");
    enqueueState("images/start/{0}x/background.jpg");
    const AssetStore::LoadId id = store->loadStateAssets("StartState");
    store->whenLoaded(id, [&] { completeAt = now(); });
    EXPECT_TRUE(store->isLoading());
    for (int i = 0; i < 600 && completeAt < 0.0; ++i) {
        frames();
        if (fullAt >= 0.0 && completeAt < 0.0) loadingAtFull |= store->isLoading();
    }
    ASSERT_GE(fullAt, 0.0);
    EXPECT_NEAR(completeAt - fullAt, 0.15, 1.5 * STEP);
    EXPECT_TRUE(loadingAtFull);
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(completed, std::vector<AssetStore::LoadId>{id});
    EXPECT_TRUE(store->checkStateLoaded("StartState"));
    EXPECT_NE(store->stateAssetsManager->getSound("clothes_on"), nullptr);
    EXPECT_TRUE(store->stateAssetsManager->hasTexture("background"));
}

TEST_F(AssetStoreTest, OverlappingLoadsEachCompleteForTheirOwnWaiters) {
    enqueueState("images/start/{0}x/background.jpg");
    const AssetStore::LoadId first = store->loadStateAssets("StartState");
    // An on-demand load while the first runs.
    const AssetStore::LoadId second = store->loadMainAssets({"audio/sfx/generic_button_bassy.mp3"});
    int firstWoken = 0, secondWoken = 0;
    store->whenLoaded(first, [&] { ++firstWoken; });
    store->whenLoaded(second, [&] { ++secondWoken; });

    // Whichever completes first, the flag stays up for the other.
    bool loadingAfterOneCompleted = false;
    store->loadComplete.add(
        [&](AssetStore::LoadId) { loadingAfterOneCompleted |= completed.size() == 1 && store->isLoading(); });
    for (int i = 0; i < 600 && completed.size() < 2; ++i) frames();
    ASSERT_EQ(completed.size(), 2u);
    EXPECT_TRUE(loadingAfterOneCompleted);
    EXPECT_FALSE(store->isLoading());
    EXPECT_EQ(firstWoken, 1);
    EXPECT_EQ(secondWoken, 1);
}

TEST_F(AssetStoreTest, ClearingTheStateManagerDropsItsRunningLoadAndForgetsTheName) {
    enqueueState("images/start/{0}x/background.jpg");
    const AssetStore::LoadId id = store->loadStateAssets("CaravanState");
    bool woken = false;
    store->whenLoaded(id, [&] { woken = true; });
    store->clearStateManager();
    EXPECT_FALSE(store->isLoading());
    seconds(1.0);
    EXPECT_FALSE(woken);
    EXPECT_TRUE(completed.empty());
    // Its files are gone, so the same screen made again must load them again.
    EXPECT_FALSE(store->checkStateLoaded("CaravanState"));
    EXPECT_FALSE(store->checkStateLoaded("StartState"));

    // An empty queue still loads and completes.
    const AssetStore::LoadId empty = store->loadStateAssets("ParentsState");
    runUntilDone(empty);
    EXPECT_EQ(completed, std::vector<AssetStore::LoadId>{empty});
}

TEST_F(AssetStoreTest, MainSetAtScaleTwoKeepsTheIconBitmapsAndRegistersTheFont) {
    std::vector<bool> keep = Assets::keepFlags();
    keep[0] = true;  // the main atlas picture too, to cut a region from it
    const AssetStore::LoadId id = store->loadMainAssets(Assets::mainList(), keep);
    runUntilDone(id);
    ASSERT_EQ(completed, std::vector<AssetStore::LoadId>{id});

    AssetManagerExtended& main = *store->mainAssetsManager;
    std::shared_ptr<platform::Bitmap> mask = main.getBitmapData("btn_avatar_alpha");
    ASSERT_NE(mask, nullptr);
    // 115 units square at two pixels a unit.
    EXPECT_EQ(mask->width(), 230);
    EXPECT_EQ(mask->height(), 230);
    EXPECT_NE(main.getBitmapData("btn_avatar_up"), nullptr);
    EXPECT_EQ(main.getBitmapData("clothes_top"), nullptr);

    std::shared_ptr<platform::Bitmap> dot = main.getBitmapData("new_main", std::string("dot"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->width(), 10);
    EXPECT_EQ(main.getBitmapData("new_main", std::string("no_such_region")), nullptr);

    EXPECT_NE(platform::BitmapFont::find("Populaire"), nullptr);
    EXPECT_TRUE(main.hasTexture("timeline"));
    EXPECT_NE(main.getTextureAtlas("clothes_bottom"), nullptr);

    // Purged only by the next main load: the kept bitmaps outlive a state purge.
    store->clearStateManager();
    EXPECT_NE(main.getBitmapData("btn_avatar_alpha"), nullptr);
}

// The part of the main set kept aside loads later into the same manager, without purging what came first, and
// the state machine can tell it apart; a new main load forgets it.
TEST_F(AssetStoreTest, DeferredMainPartLoadsLaterBesideTheFirstPart) {
    const std::size_t first = Assets::FIRST_SCREEN_COUNT;
    runUntilDone(store->loadMainAssets(Assets::mainList(0, first), Assets::keepFlags(0, first)));
    store->deferMainAssets(Assets::mainList(first), Assets::keepFlags(first));
    AssetManagerExtended& main = *store->mainAssetsManager;
    EXPECT_TRUE(store->mainAssetsPending());
    EXPECT_EQ(main.getTextureAtlas("clothes_top"), nullptr);
    EXPECT_TRUE(main.hasTexture("timeline"));

    int announced = 0;
    bool afterItsCompletion = false;
    std::optional<AssetStore::LoadId> later;
    store->mainAssetsLoaded.add([&] {
        ++announced;
        afterItsCompletion = !completed.empty() && completed.back() == later && !store->mainAssetsPending();
    });
    std::vector<std::optional<AssetStore::LoadId>> signalled;
    store->loadStart.add([&] { signalled.push_back(store->signalledLoad()); });
    later = store->loadDeferredMainAssets();
    ASSERT_TRUE(later);
    EXPECT_EQ(signalled, std::vector<std::optional<AssetStore::LoadId>>{later});
    EXPECT_TRUE(store->isMainLoad(*later));
    EXPECT_EQ(store->deferredMainLoad(), later);
    runUntilDone(*later);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(afterItsCompletion);
    EXPECT_FALSE(store->mainAssetsPending());
    EXPECT_NE(main.getTextureAtlas("clothes_top"), nullptr);
    EXPECT_TRUE(main.hasTexture("timeline"));
    EXPECT_NE(main.getBitmapData("btn_avatar_alpha"), nullptr);
    EXPECT_FALSE(store->loadDeferredMainAssets());

    // A main load while the part is still aside drops it.
    store->deferMainAssets(Assets::mainList(first));
    runUntilDone(store->loadMainAssets(Assets::mainList(0, first)));
    EXPECT_FALSE(store->mainAssetsPending());
    EXPECT_FALSE(store->loadDeferredMainAssets());
}

// A purge sets the pictures and atlases aside; the next load takes a file only when it is enqueued again as the
// same asset, and frees the rest before it reads anything.
TEST_F(AssetStoreTest, APurgeSetsPicturesAsideForTheNextLoadOfTheSameAssetOnly) {
    const std::filesystem::path background = store->assetPathHelper->addPath("images/start/{0}x/background.jpg");
    const std::filesystem::path atlasPicture = store->assetPathHelper->addPath("textures/start/{0}x/startstate.png");
    const std::filesystem::path atlasList = store->assetPathHelper->addPath("textures/start/{0}x/startstate.xml");
    AssetManagerExtended& state = *store->stateAssetsManager;
    struct Case {
        const char* what;
        std::function<void()> enqueueAgain;
        bool pictureTaken, atlasTaken;
        const char* readAnew;  // the picture loaded from its file again, if any
        bool bitmapHeld = false;
    };
    const std::vector<Case> cases = {
        {"the same files",
         [&] {
             for (const auto& path : {background, atlasPicture, atlasList}) state.enqueue(path);
         },
         true, true, nullptr},
        {"nothing", [] {}, false, false, nullptr},
        {"under another name", [&] { state.enqueueWithName(background, "sky"); }, false, false, "sky"},
        {"at another scale", [&] { state.enqueueWithName(background, {}, 1.0f); }, false, false, "background"},
        {"with its bitmap to keep",
         [&] {
             state.keepBitmapData(background);
             state.enqueue(background);
         },
         false, false, "background", true},
        {"the atlas's picture without its list", [&] { state.enqueue(atlasPicture); }, false, false, "startstate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.dispose();
        for (const auto& path : {background, atlasPicture, atlasList}) state.enqueue(path);
        runUntilDone(store->loadStateAssets("StartState"));
        const std::weak_ptr<platform::Texture> picture = state.manager().getPicture("background");
        const std::weak_ptr<platform::TextureAtlas> atlas = state.getTextureAtlas("startstate");
        ASSERT_FALSE(picture.expired());
        ASSERT_FALSE(atlas.expired());

        store->clearStateManager();
        EXPECT_FALSE(state.hasTexture("background"));
        EXPECT_FALSE(picture.expired());
        c.enqueueAgain();
        const AssetStore::LoadId id = store->loadStateAssets("CaravanState");
        // Freed as the load starts, before it reads a file.
        EXPECT_EQ(picture.expired(), !c.pictureTaken);
        EXPECT_EQ(atlas.expired(), !c.atlasTaken);
        runUntilDone(id);
        if (c.pictureTaken) {
            EXPECT_EQ(state.manager().getPicture("background"), picture.lock());
        }
        if (c.atlasTaken) {
            EXPECT_EQ(state.getTextureAtlas("startstate"), atlas.lock());
        }
        if (c.readAnew) {
            EXPECT_NE(state.manager().getPicture(c.readAnew), nullptr);
        }
        EXPECT_EQ(state.getBitmapData("background") != nullptr, c.bitmapHeld);
    }

    // A screen that loads nothing frees them too.
    state.dispose();
    state.enqueue(background);
    runUntilDone(store->loadStateAssets("StartState"));
    const std::weak_ptr<platform::Texture> picture = state.manager().getPicture("background");
    store->clearStateManager();
    store->clearStateManager();
    EXPECT_FALSE(picture.expired());
    store->releaseSetAsideStateFiles();
    EXPECT_TRUE(picture.expired());
}

}  // namespace
