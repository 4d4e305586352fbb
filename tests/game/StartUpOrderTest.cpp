#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

#include "CoreFixture.h"
#include "application/framework/assets/AssetStore.h"
#include "application/setup/Main2D.h"

namespace {

class StartUpOrderTest : public coretest::CoreTest {};

// A store made before start-up picks the scale factor would load every texture at the wrong scale, silently.
TEST_F(StartUpOrderTest, AnAssetStoreMadeBeforeTheScaleFactorIsChosenStopsStartUp) {
    startHost(1024, 768, 1.0);  // start-up chooses 2 for this screen
    ASSERT_EQ(AssetStore::getInstance().scaleFactor, 1.0);
    Main2D main(*host, tracking);
    EXPECT_THROW(main.launch(), std::logic_error);
}

TEST_F(StartUpOrderTest, AStoreMadeAtTheChosenScaleIsKept) {
    startHost(1024, 768, 2.0);
    AssetStore* early = &AssetStore::getInstance();
    Main2D main(*host, tracking);
    main.launch();
    EXPECT_EQ(&AssetStore::getInstance(), early);
}

}  // namespace
