/*
 * Feeds small inline JSON texts to the manifest parser and compares the expanded atlases, pictures
 * and sounds with what the texts ask for. Where an entry draws on the shared size and catalogue
 * tables, the expected values are read from the same tables, so the tests follow a change of data.
 * The last test turns to broken texts and looks at the exception they cause. The second argument
 * of parse is only a source name here, the one error messages must begin with.
 */
#include "tools/assetpack/Manifest.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "src/application/data/AssetSizes.h"
#include "src/application/data/CatalogueRows.h"

using namespace assetpack;

namespace {

// Puts the given text into a single atlas after its path and a comma. The text must therefore be
// whole JSON members, such as "each": [...], with no comma or brace after them.
Manifest atlasOf(const std::string& regionsAndEach) {
    return Manifest::parse(R"({"atlases": [{"path": "t/{0}x/a", )" + regionsAndEach + "}]}", "test.json");
}

}  // namespace

TEST(Manifest, RangesExpandWithSkipsAndPaddedNumbers) {
    // Both ends of a range count: 8 to 11 gives 8, 9, 10 and 11, and the skip takes out 9. {n:3}
    // pads with zeros to three digits, so 8 becomes 008 while the name stays sortable as text.
    const Manifest m =
        atlasOf(R"("each": [{"from": "range", "range": [8, 11], "skip": [9], "name": "frame_{n:3}", "w": 2, "h": 3}])");
    // An assertion that stops the test, because indexing an empty vector on the next lines would
    // be undefined.
    ASSERT_EQ(m.atlases.size(), 1u);
    std::vector<std::string> names;
    for (const auto& r : m.atlases[0].regions) names.push_back(r.name);
    EXPECT_EQ(names, (std::vector<std::string>{"frame_008", "frame_010", "frame_011"}));
}

TEST(Manifest, FurnitureRowsTakeTheirSizeAndSurfaceFromTheSharedTables) {
    // A filter value may be a list, as for level, or a single value, as for type, and a row must
    // pass both. The size and surface members name a table and a column instead of giving numbers.
    const Manifest m = atlasOf(R"("each": [{"from": "furniture", "filter": {"level": [3], "type": "ROOM"},
        "name": "furniture_{level}_{id}", "size": "furniture", "shape": "block", "surface": "zHeightOffset"}])");
    std::size_t expected = 0;
    // Repeats the filter by hand over the raw table, so rows may be added or removed without
    // touching this test.
    for (const auto& row : CatalogueRows::FURNITURE) {
        if (row.level != 3 || std::string(row.type) != "ROOM") continue;
        ++expected;
        const std::string name = "furniture_3_" + std::to_string(row.id);
        const auto& regions = m.atlases[0].regions;
        // Looks the region up by name, since the order of the regions is not part of this check.
        const auto it =
            std::find_if(regions.begin(), regions.end(), [&](const RegionEntry& r) { return r.name == name; });
        ASSERT_NE(it, regions.end()) << name;
        // The size table is indexed by uid while the name carries id. Mixing them up would fetch
        // another row's size wherever the two differ.
        EXPECT_EQ(it->w, AssetSizes::FURNITURE[row.uid].w) << name;
        EXPECT_EQ(it->h, AssetSizes::FURNITURE[row.uid].h) << name;
        EXPECT_EQ(it->paint.surface, row.zHeightOffset) << name;
    }
    // Without a matching row the loop would check nothing and the count below would compare 0 with
    // 0.
    EXPECT_GT(expected, 0u);
    // The loop proves that each wanted region exists; the equal count proves that no others
    // slipped in.
    EXPECT_EQ(m.atlases[0].regions.size(), expected);
}

TEST(Manifest, ClothesFilterOnSlotNumberAndNIsTheUid) {
    const Manifest m = atlasOf(R"("each": [{"from": "clothes", "filter": {"type": [11], "inGame": true},
        "name": "c_{n}", "w": 4, "h": 4}])");
    std::vector<std::string> expected;
    // Collects the names in table order. Comparing whole vectors then checks order and duplicates
    // as well as content, and the name ends in uid because that is what {n} stands for in clothes
    // rows.
    for (const auto& row : CatalogueRows::CLOTHES)
        if (row.type == 11 && row.inGame) expected.push_back("c_" + std::to_string(row.uid));
    std::vector<std::string> names;
    for (const auto& r : m.atlases[0].regions) names.push_back(r.name);
    EXPECT_EQ(names, expected);
}

TEST(Manifest, InsetAndTrimGiveTheFrameTheGameSees) {
    const Manifest m = atlasOf(R"("regions": [
        {"name": "card", "size": "MEMORY_CARD", "inset": 5},
        {"name": "hair", "w": 50, "h": 40, "trim": [-30, -10, 220, 354]}])");
    const RegionEntry& card = m.atlases[0].regions[0];
    // An inset of 5 comes off all four sides, so width and height each lose 10.
    EXPECT_EQ(card.w, AssetSizes::MEMORY_CARD.w - 10);
    EXPECT_EQ(card.h, AssetSizes::MEMORY_CARD.h - 10);
    // Trim holds x, y, frame width and frame height. The frame keeps the full size and starts 5
    // before the region on both axes: a 100 wide card would give a 90 wide region with trim x -5
    // and frame width 100.
    EXPECT_EQ(card.trim, (std::array<double, 4>{-5, -5, AssetSizes::MEMORY_CARD.w, AssetSizes::MEMORY_CARD.h}));
    EXPECT_EQ(m.atlases[0].regions[1].trim, (std::array<double, 4>{-30, -10, 220, 354}));
}

TEST(Manifest, APressedButtonIsADarkerTwinOfItsUpState) {
    const Manifest m = atlasOf(
        R"("regions": [{"name": "btn_ok_up", "w": 4, "h": 4}, {"name": "btn_ok_down", "w": 4, "h": 4, "pressed": true},
        {"name": "btnBackDown", "w": 4, "h": 4, "pressed": true}])");
    const auto& r = m.atlases[0].regions;
    // The up state is listed here, so the pressed one darkens the colour of that region.
    EXPECT_EQ(r[1].paint.colour, darker(r[0].paint.colour, 0.3));
    // No btnBackUp is listed, so the colour comes from the name with Down turned into Up. This
    // also covers the spelling without underscores.
    EXPECT_EQ(r[2].paint.colour, darker(colourFromName("btnBackUp"), 0.3));
    // The two names give different colours by themselves, so the match above cannot come from the
    // pressed button's own name.
    EXPECT_NE(colourFromName("btn_ok_up"), colourFromName("btn_ok_down"));
}

TEST(Manifest, PicturesAndSoundsExpandTheirPaths) {
    const Manifest m = Manifest::parse(R"({
        "pictures": [{"path": "images/{0}x/wall_{n}_0.jpg", "w": 10, "h": 5, "each": {"from": "range", "range": [25, 26]}},
                     {"path": "images/{0}x/window_{n}.png", "size": "window", "each": {"from": "range", "range": [3, 3]}}],
        "sounds": [{"path": "vo/level_{level}.mp3", "seconds": 3, "kind": "voice", "each": {"from": "levels"}}]})",
                                       "test.json");
    // Two pictures come from the range 25 to 26 and one from 3 to 3, in the order of the list,
    // which makes the window index 2.
    ASSERT_EQ(m.pictures.size(), 3u);
    // Expansion fills {n} but leaves {0} in place; atScale puts the scale there later.
    EXPECT_EQ(m.pictures[0].path, "images/{0}x/wall_25_0.jpg");
    // A picture without a text of its own is labelled with its file name, less folder and
    // extension.
    EXPECT_EQ(m.pictures[0].paint.text, "wall_25_0");
    EXPECT_EQ(m.pictures[2].w, AssetSizes::window(3).w);
    EXPECT_EQ(m.pictures[2].h, AssetSizes::window(3).h);
    ASSERT_EQ(m.sounds.size(), 25u);
    // Index 24 holds level 24, so the levels count from 0.
    EXPECT_EQ(m.sounds[24].path, "vo/level_24.mp3");
    // A path with {0} is wanted at scales 1 and 2, one without it at scale 1 only.
    EXPECT_EQ(scalesOf(m.pictures[0].path), (std::vector<int>{1, 2}));
    EXPECT_EQ(scalesOf(m.sounds[0].path), (std::vector<int>{1}));
    EXPECT_EQ(atScale(m.pictures[0].path, 2), "images/2x/wall_25_0.jpg");
}

TEST(Manifest, MistakesNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        // Only a part of the expected message, so the wording around it may change.
        const char* message;
    };
    // In the first trim case the region starts 30 into the frame and is 50 wide, so it ends at 80,
    // past the frame's 60. The last text is cut off in mid JSON, to show that syntax errors name
    // the source too.
    const Case cases[] = {
        {R"({"pictures": [{"path": "p.png", "w": 4, "h": 4, "colour": "#FF0000"}]})", "unknown key \"colour\""},
        {R"({"pictures": [{"path": "p.png", "w": 4, "h": 4, "note_why": "free text"}], "sounds": [{"path": "s.mp3", "seconds": 0}]})",
         "\"seconds\" must be above 0"},
        {R"({"pictures": [{"path": "p.png", "w": 4, "h": 4, "shape": "hexagon"}]})", "unknown shape \"hexagon\""},
        {R"({"pictures": [{"path": "p.png", "size": "NO_SUCH_SIZE"}]})", "unknown size \"NO_SUCH_SIZE\""},
        {R"({"atlases": [{"path": "a", "regions": [{"name": "r", "w": 50, "h": 40, "trim": [-30, 0, 60, 40]}]}]})",
         "does not fit inside its trim frame"},
        {R"({"atlases": [{"path": "a", "regions": [{"name": "r", "w": 5, "h": 4, "trim": [3, 0, 60, 40]}]}]})",
         "at most 0"},
        {R"({"atlases": [{"path": "a", "each": [{"from": "range", "range": [0, 1], "name": "r_{id}", "w": 4, "h": 4}]}]})",
         "no placeholder {id}"},
        {R"({"atlases": [{"path": "a", "each": [{"from": "furniture", "filter": {"colour": 1}, "name": "r_{n}", "w": 4, "h": 4}]}]})",
         "unknown filter key"},
        {R"({"atlases": [{"path": "a", "regions": []}]})", "an atlas without regions"},
        {R"({"sounds": [{"path": "s.mp3", "seconds": 1, "kind": "song"}]})", "unknown kind"},
        {R"({"sounds": [{"path": "s.mp3", "kind": "effect", "say": "Hej"}]})", "only a voice says a line"},
        {R"({"sounds": [{"path": "s.mp3", "seconds": 3, "kind": "voice", "say": "Hej"}]})", "no \"seconds\""},
        {R"({"atlases": [{"path": "a", "regions": [{"name": "r", "w": 4, "h": 4}]}], )", "test.json"},
    };
    for (const Case& c : cases) {
        try {
            Manifest::parse(c.json, "test.json");
            // Reached only when parse lets a broken text through; it records the failure and the
            // loop goes on with the next case.
            ADD_FAILURE() << c.json << ": accepted";
        } catch (const std::runtime_error& e) {
            const std::string message = e.what();
            // With a start position of 0, rfind can match only at the very beginning, so this
            // tests a prefix.
            EXPECT_EQ(message.rfind("test.json", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}
