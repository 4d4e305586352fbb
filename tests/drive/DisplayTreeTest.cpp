/*
 * Builds one small scene of display objects and checks two ways of looking into it: a text listing
 * with one line per object, and a search by name. The scene has two objects with the same name,
 * one under a hidden parent, so that the order of the walk and the test for visibility both make a
 * difference. Each test builds its own scene and may change it freely.
 */
#include "tools/drive/DisplayTree.h"

#include <gtest/gtest.h>
#include <memory>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/display/Texture.h"

namespace {

using namespace platform;

// A small scene: a tinted quad, a named image of a named texture, a caption with a quote and a line break, a
// hidden copy of a name and an off-list mask.
struct Scene {
    // These three are kept as members so that tests can compare search results with them by
    // pointer or change them later.
    std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> hidden = std::make_shared<Sprite>();
    std::shared_ptr<Quad> shownDoor = std::make_shared<Quad>(40.0f, 20.0f, 0x00FF80);

    // The order of the addChild calls fixes the order of the lines: room 0, floor 1, sofa 2,
    // caption 3, hidden parent 4, its door 5, shown door 6, and the mask 7.
    Scene() {
        root->setName("room");
        auto floor = std::make_shared<Quad>(100.0f, 50.0f, 0x1F3A5F);
        floor->setPosition(10.5f, -2.0f);
        floor->setBlendMode(BlendMode::Multiply);
        root->addChild(floor);

        auto texture = std::make_shared<Texture>();
        texture->setName("sofa_red");
        auto image = std::make_shared<Image>(texture);
        image->setName("sofa");
        image->setScale(0.5f);
        image->setAlpha(0.25f);
        root->addChild(image);

        auto caption = std::make_shared<TextField>(60.0f, 10.0f, "say \"hej\"\nnow", "NoSuchFont");
        caption->setTouchable(false);
        root->addChild(caption);

        hidden->setVisible(false);
        // This door is itself visible; only its parent is hidden. A search that looked at the
        // object's own flag alone would wrongly take it for shown.
        auto hiddenDoor = std::make_shared<Quad>(5.0f, 5.0f);
        hiddenDoor->setName("door");
        hidden->addChild(hiddenDoor);
        root->addChild(hidden);

        shownDoor->setName("door");
        shownDoor->setPosition(200.0f, 100.0f);
        root->addChild(shownDoor);

        // The mask is set and not added as a child, so a walk over the children alone would miss
        // it.
        root->setMask(std::make_shared<Quad>(300.0f, 300.0f));
    }
};

TEST(DisplayTree, OneLinePerObjectInDrawingOrderWithWhatItShows) {
    Scene scene;
    std::vector<std::string> lines = drive::describeTree(*scene.root);
    // The root, its five children, the door in the hidden parent and the mask. Stops on another
    // count, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 8u);
    // Compares only the start of the line. The leading number is the depth, with two spaces of
    // indent for each level.
    EXPECT_EQ(lines[0].rfind("0 name=\"room\" kind=Sprite ", 0), 0u) << lines[0];
    // The one line compared in full, which pins the order of the fields and the number format:
    // 10.5 keeps its fraction, while -2 and 100 have none.
    EXPECT_EQ(lines[1], "  1 name=\"\" kind=Quad x=10.5 y=-2 scaleX=1 scaleY=1 rotation=0 width=100 height=50 alpha=1 "
                        "visible=true touchable=true tint=#1F3A5F blend=multiply");
    EXPECT_NE(lines[2].find("name=\"sofa\" kind=Image"), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" scaleX=0.5 scaleY=0.5 "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" alpha=0.25 "), std::string::npos) << lines[2];
    EXPECT_NE(lines[2].find(" texture=\"sofa_red\"@1"), std::string::npos) << lines[2];
    // A caption stays on one line.
    EXPECT_NE(lines[3].find(" touchable=false "), std::string::npos) << lines[3];
    // The quotes and the line break come out as backslash escapes, so the caption cannot break up
    // the listing.
    EXPECT_NE(lines[3].find(" text=\"say \\\"hej\\\"\\nnow\""), std::string::npos) << lines[3];
    EXPECT_NE(lines[4].find(" visible=false "), std::string::npos) << lines[4];
    // The contents of a hidden parent are still listed, one level deeper.
    EXPECT_EQ(lines[5].rfind("    2 name=\"door\"", 0), 0u) << lines[5];
    EXPECT_EQ(lines[6].rfind("  1 name=\"door\"", 0), 0u) << lines[6];
    // The mask follows what it masks, marked.
    EXPECT_EQ(lines[7].rfind("  1 name=\"\" kind=Quad", 0), 0u) << lines[7];
    EXPECT_EQ(lines[7].substr(lines[7].size() - 5), " mask") << lines[7];
    for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(lines[i].find(" mask"), std::string::npos) << lines[i];
}

TEST(DisplayTree, FindsTheFirstOfANameAndOnViewOnlyWhatIsDrawn) {
    Scene scene;
    // Without the view condition the first match in drawing order wins, even under a hidden
    // parent.
    EXPECT_EQ(drive::findByName(*scene.root, "door", false), scene.hidden->getChildAt(0).get());
    EXPECT_EQ(drive::findByName(*scene.root, "door", true), scene.shownDoor.get());
    // The search includes the object it starts from.
    EXPECT_EQ(drive::findByName(*scene.root, "room", true), scene.root.get());
    EXPECT_EQ(drive::findByName(*scene.root, "window", false), nullptr);
    // Now one door is hidden by its parent and the other by its own flag, so nothing of that name
    // is on view.
    scene.shownDoor->setVisible(false);
    EXPECT_EQ(drive::findByName(*scene.root, "door", true), nullptr);
}

}  // namespace
