/*
 * Checks how path templates become file paths. The scale replaces each {0}, and the folder and
 * then the base path go in front of the asset. The mobile helper puts an install directory there
 * instead and disregards the base path.
 */
#include "application/framework/assets/AssetPathHelper.h"

#include <gtest/gtest.h>

#include "application/MobileAssetPathHelper.h"

namespace {

TEST(AssetPathHelper, FillsEveryScaleMarkAndLeavesOtherPathsAlone) {
    struct Case {
        double scale;
        const char* asset;
        const char* folder;
        const char* expected;
    };
    // Whole scales print without decimals, so 2 gives "2x" while 1.5 stays "1.5x". Marks in the
    // folder are filled too: "{0}/" with "a_{0}_{0}.png" at 2 gives "2/a_2_2.png". A literal
    // "1.5x" is left as it is.
    const Case cases[] = {
        {2, "textures/main/{0}x/new_main.png", "", "textures/main/2x/new_main.png"},
        {1, "textures/main/{0}x/new_main.png", "", "textures/main/1x/new_main.png"},
        {2, "fonts/1.5x/populaire.fnt", "", "fonts/1.5x/populaire.fnt"},
        {2, "audio/sfx/generic_button_bassy.mp3", "", "audio/sfx/generic_button_bassy.mp3"},
        {2, "startstate.xml", "textures/start/{0}x/", "textures/start/2x/startstate.xml"},
        {2, "a_{0}_{0}.png", "{0}/", "2/a_2_2.png"},
        {1.5, "images/{0}x/sky.jpg", "", "images/1.5x/sky.jpg"},
    };
    for (const Case& c : cases) {
        AssetPathHelper helper(c.scale);
        EXPECT_EQ(helper.addPath(c.asset, c.folder).generic_string(), c.expected) << c.asset << " at " << c.scale;
    }

    AssetPathHelper prefixed(1);
    prefixed.basePath = "pack/";
    EXPECT_EQ(prefixed.addPath("{0}x/a.png").generic_string(), "pack/1x/a.png");
    // The list keeps its order, and the parts join as base, folder, asset: "pack/", "d/" and
    // "c/{0}.xml" at scale 1 give "pack/d/c/1.xml".
    auto list = prefixed.addAssetsPath({"b.png", "c/{0}.xml"}, "d/");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].generic_string(), "pack/d/b.png");
    EXPECT_EQ(list[1].generic_string(), "pack/d/c/1.xml");
}

TEST(MobileAssetPathHelper, ResolvesUnderTheInstallDirectoryWithoutTheBasePath) {
    MobileAssetPathHelper helper(2, "/opt/game/share");
    // Set to a visible word so that any use of it would show up in the paths below.
    helper.basePath = "ignored/";
    EXPECT_EQ(helper.addPath("textures/main/{0}x/new_main.png").generic_string(),
              "/opt/game/share/textures/main/2x/new_main.png");
    EXPECT_EQ(helper.addPath("bg.jpg", "images/start/{0}x/").generic_string(),
              "/opt/game/share/images/start/2x/bg.jpg");
    // Through the base class, as the asset store calls it.
    const AssetPathHelper& base = helper;
    // The list call on a base reference must still follow the derived helper's rule, so virtual
    // dispatch is needed along the way.
    EXPECT_EQ(base.addAssetsPath({"fonts/1.5x/populaire.fnt"})[0].generic_string(),
              "/opt/game/share/fonts/1.5x/populaire.fnt");
}

}  // namespace
