/*
 * Plays the dress-up screen by touch and compares the screen's read-outs, the avatar's look and
 * the save on disk after the actions. Most tests begin with openDressUp, which writes a save for
 * one player, launches the game and jumps to the screen. From there open and closePanel go between
 * the top menu and a panel, while tapItem and drag put things on or take them off. Touches are
 * queued and animations need game time, so frames() or seconds() has to run before a result is
 * read. Reading the pages also empties them, so a test sees what was sent since it last asked.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/assets/TextureAtlas.h"
#include "platform/core/Trace.h"
#include "platform/display/Image.h"
#include "platform/sound/SoundManager.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenEngine.h"

#include "GameScenarioFixture.h"
#include "application/components/scrollmenu/ScrollMenu.h"
#include "application/data/ClothesLibrary.h"
#include "application/data/UserData.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/character/Character.h"
#include "application/states/character/Character2DState.h"
#include "tests/support/NewPlayerRecord.h"

using scenario::GameScenarioTest;

namespace {

// Catalogue uids of a slot, in catalogue order.
std::vector<int> uidsOfType(int type) {
    // The uid is the row's index, so the result is ascending, and it is empty for a type without
    // rows. Tests that index it rely on the catalogue holding enough pieces of that slot.
    std::vector<int> uids;
    const std::vector<ClothesData> rows = ClothesLibrary::create();
    for (std::size_t uid = 0; uid < rows.size(); ++uid)
        if (rows[uid].type == type) uids.push_back(static_cast<int>(uid));
    return uids;
}

// The uid must be an index into the catalogue, since the subscript is not range checked; -1 for an
// empty slot must not come here.
int levelOf(int uid) { return ClothesLibrary::create()[static_cast<std::size_t>(uid)].level; }

// Splits at white space, and a run of blanks gives no empty words. The read-out lines are taken
// apart this way, by position or by key.
std::vector<std::string> split(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Keeps no state of its own: the helpers work on the fixture's game, host and folder. Those that
// tap, touch or read out need a launched game, and screen() and avatar() need the dress-up on view
// as well.
class DressUpScenarioTest : public GameScenarioTest {
protected:
    // One player, as new unless the edit changes the record; the dress-up screen on view, its buttons in.
    void openDressUp(const std::function<void(nlohmann::json&)>& edit = {}) {
        nlohmann::json player = testsupport::newPlayerRecord("A");
        // The edit works on the record before it is stored, so the game meets the changes as saved
        // data and not as changes made during play.
        if (edit) edit(player);
        platform::SystemClock wallClock;
        platform::KeyValueStore store(UserData::STORE_NAME, wallClock, folder / "data" / "duvazuzizu");
        store.data() = {{"version", UserData::DATA_VERSION}, {"current", 0}, {"users", {player}}};
        // The file must be written before launch(). A failed ASSERT in a helper leaves that
        // helper, not the test that called it.
        ASSERT_EQ(store.flush(), platform::KeyValueStore::FlushStatus::Written);
        launch();
        ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
        ASSERT_TRUE(game->gotoScreen(Character2DState::STATENAME));
        ASSERT_TRUE(runUntil([&] { return onScreen(Character2DState::STATENAME); }));
        seconds(1.5);
        // Asked for its side effect: it throws away the pages sent on the way here, so that a
        // test's first pages() starts from nothing.
        ask("pages");
    }
    // Scrolls the list that holds the named item so that the item is on view, then taps it.
    bool tapItem(const std::string& name) {
        // Searches the display tree depth first and stops at the first list that holds the name.
        // It is a std::function because the lambda has to call itself.
        std::function<bool(platform::DisplayObject&)> scroll = [&](platform::DisplayObject& object) {
            if (auto* menu = dynamic_cast<ScrollMenu*>(&object)) {
                for (const auto& item : menu->items()) {
                    bool holds = item->name() == name;
                    // The name may sit on the list's item or on one of its direct children;
                    // anything deeper is not looked at.
                    for (const auto& child : item->children()) holds = holds || child->name() == name;
                    if (!holds) continue;
                    // A glide still running would move it on.
                    host->tweenEngine().killTweensOf(menu);
                    menu->centerItem(*item);
                    return true;
                }
            }
            // A list that lacks the name is searched like any other container, so a list nested
            // inside another is found too.
            if (auto* container = object.asContainer())
                for (const auto& child : container->children())
                    if (scroll(*child)) return true;
            return false;
        };
        // No list holds the name, so no touch is sent and the caller's ASSERT_TRUE fails.
        if (!scroll(*states().currentState()->displayObject())) return false;
        // Lets the game run on with the new scroll position before the tap looks for the item's
        // place.
        frames();
        return tapNamed(name);
    }
    // No answer and no pages both come back as an empty list.
    std::vector<std::string> pages() { return game->readOuts().ask("pages", {}).value_or(std::vector<std::string>{}); }
    // The read-out carries the whole save as JSON text. It is parsed anew on every call, so a
    // record kept in a variable does not follow later writes.
    nlohmann::json disk() { return nlohmann::json::parse(ask("disk")["disk"])["users"][0]; }
    std::map<std::string, std::string> dressup() { return ask("dressup"); }
    // A word after a key in a line of "key value key value ..." pairs.
    static std::string field(const std::string& line, const std::string& key) {
        // For "texture btn_van_up" and the key "texture" this gives "btn_van_up". A missing key,
        // or one that ends the line, gives an empty string.
        const std::vector<std::string> words = split(line);
        for (std::size_t i = 0; i + 1 < words.size(); ++i)
            if (words[i] == key) return words[i + 1];
        return {};
    }
    // Like field, but for the two words after "centre": a line with "centre 198 154" gives "198
    // 154".
    static std::string centre(const std::string& line) {
        const std::vector<std::string> words = split(line);
        for (std::size_t i = 0; i + 2 < words.size(); ++i)
            if (words[i] == "centre") return words[i + 1] + " " + words[i + 2];
        return {};
    }
    // The cast gives null while another screen is current, and avatar() goes through it without a
    // check.
    Character2DState* screen() { return dynamic_cast<Character2DState*>(states().currentState()); }
    Character& avatar() { return *screen()->character(); }
    bool playing(const std::string& sound) { return host->soundManager().isPlaying(sound); }
    void open(const char* button) {
        ASSERT_TRUE(tapNamed(button)) << button;
        // Long enough for the zoom to end and for the close button, which takes no press at first,
        // to come in.
        seconds(1.5);
    }
    void closePanel() {
        ASSERT_TRUE(tapNamed("btnClose"));
        seconds(1.5);
    }
    void touch(platform::Host::TouchKind kind, platform::Point at) {
        host->queueTouch(kind, at.x, at.y);
        // The game runs on between two touches, so press, move and release reach it one after
        // another and not in one batch.
        frames();
    }
    // Press at from, one move a frame to to, release there.
    void drag(platform::Point from, platform::Point to, int moves = 10) {
        touch(platform::Host::TouchKind::Press, from);
        for (int i = 1; i <= moves; ++i) {
            // t runs from 1/moves up to 1, so the last move already lands on the target and the
            // release adds no distance. With the default of ten, a drag of 150 units goes in steps
            // of 15.
            const float t = float(i) / float(moves);
            touch(platform::Host::TouchKind::Move, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        touch(platform::Host::TouchKind::Release, to);
    }
    // A stage point inside the slot's bounds on the avatar.
    platform::Point onSlot(int slot) {
        // The slot must have bounds. They are in the avatar's own coordinates, so the middle is
        // converted to the stage; ask again after a panel opens or closes, because the scene moves
        // and changes its scale.
        const platform::Rectangle b = *avatar().getPartBounds(slot);
        return avatar().localToGlobal({b.x + b.width / 2.0f, b.y + b.height / 2.0f});
    }
};

}  // namespace

TEST_F(DressUpScenarioTest, IntroVisitShowsTheWholeSceneWithTheVanExitVoiceOverAndMusic) {
    openDressUp();
    seconds(1.5);
    auto d = dressup();
    EXPECT_EQ(d["menu"], "state_topmenu");
    EXPECT_EQ(d["intro"], "1");
    // Two offsets and a scale: the top menu shows the scene at 0.8, an open panel at 1.
    EXPECT_EQ(d["scene"], "0 0 0.8");
    EXPECT_EQ(field(d["btnExit"], "texture"), "btn_van_up");
    const std::vector<std::string> exit = split(d["btnExit"]);
    // Words 1 and 3 are the left edge and the width, so their sum is checked and the picture's
    // width need not be known here.
    EXPECT_EQ(std::stof(exit[1]) + std::stof(exit[3]), 630.0f) << "right edge";
    EXPECT_EQ(exit[2], "10") << "top";
    const std::pair<const char*, const char*> places[] = {
        {"btnClothes", "198 154"}, {"btnColor", "452 324"}, {"btnMood", "188 334"}, {"btnHair", "442 164"}};
    for (const auto& [name, at] : places) {
        EXPECT_EQ(centre(d[name]), at) << name;
        EXPECT_EQ(field(d[name], "alpha"), "1") << name;
    }
    // Already on disk while the first visit is still running, so leaving the screen is not what
    // saves it.
    EXPECT_EQ(disk()["hasSeenAvatarIntro"], true);
    EXPECT_TRUE(playing(Character2DState::VOICE_OVER));
    EXPECT_TRUE(playing(Character2DState::MUSIC));
    EXPECT_EQ(d["bigStar"], "0");
}

TEST_F(DressUpScenarioTest, EachPanelZoomsTheSceneAndPlacesItsCloseButtonAndSendsItsPageEveryTime) {
    openDressUp([](nlohmann::json& p) { p["hasSeenAvatarIntro"] = true; });
    EXPECT_EQ(dressup()["intro"], "0");
    EXPECT_EQ(field(dressup()["btnExit"], "texture"), "btn_back_up");
    EXPECT_EQ(dressup()["voBar"], "none");
    struct Case {
        const char* button;
        const char* panel;
        const char* scene;
        const char* avatarX;
        const char* at;  // panel x y
        const char* close;
        const char* page;
    };
    // Clothes come a second time at the end, to show that the page is sent again for a panel that
    // was opened before. Colour and mood leave the avatar at 400, where the top menu has it too,
    // so there the scene value is what proves the zoom.
    const Case cases[] = {
        {"btnClothes", "clothes", "0 -60 1", "478", "x=15 y=74", "347 50", "page=character prop20=clothesmenu"},
        {"btnHair", "hair", "-160 -60 1", "321", "x=323 y=74", "293 50", "page=character prop20=hairmenu"},
        {"btnColor", "color", "-80 -60 1", "400", "x=0 y=398", "600 356", "page=character prop20=colormenu"},
        {"btnMood", "mood", "-80 -60 1", "400", "x=0 y=398", "600 356", "page=character prop20=moodmenu"},
        {"btnClothes", "clothes", "0 -60 1", "478", "x=15 y=74", "347 50", "page=character prop20=clothesmenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open(c.button);
        auto d = dressup();
        EXPECT_EQ(d["scene"], c.scene);
        EXPECT_EQ(d["avatarX"], c.avatarX);
        // The parts make one run of text, for clothes "shown=1 x=15 y=74 enabled=1", so their
        // order in the read-out matters as well as their values.
        EXPECT_NE(d[c.panel].find(std::string("shown=1 ") + c.at + " enabled=1"), std::string::npos) << d[c.panel];
        EXPECT_EQ(centre(d["btnClose"]), c.close);
        EXPECT_EQ(pages(), std::vector<std::string>{c.page});
        closePanel();
        // The map is a snapshot from before the close, so it has to be asked for again.
        d = dressup();
        EXPECT_EQ(d["menu"], "state_topmenu");
        EXPECT_EQ(d["scene"], "0 0 0.8");
        EXPECT_EQ(d["avatarX"], "400");
        EXPECT_NE(d[c.panel].find("shown=0"), std::string::npos);
        EXPECT_TRUE(pages().empty()) << "the top menu sends no page";
    }
}

// A second tap on the marked choice has a different result from panel to panel: a body colour goes
// to white, a hair style to -1 for no hair, and a mood loses its mark but stays on the avatar.
TEST_F(DressUpScenarioTest, NewPlayerMarksAndColourChoicesToggleAndAreFlushed) {
    openDressUp();
    open("btnColor");
    EXPECT_EQ(dressup()["marks.body"], "0");
    // The marked swatch is the avatar's colour: choosing it untints the avatar.
    ASSERT_TRUE(tapItem("body_0"));
    seconds(0.5);
    EXPECT_EQ(ask("avatar")["bodytint"], "0xFFFFFF");
    EXPECT_EQ(dressup()["marks.body"], "none");
    // The avatar's read-out gives the colour as hex text, the save holds it as a plain number.
    EXPECT_EQ(disk()["character"]["bodycolor"], 0xFFFFFF);
    // White on a white avatar stays white and is marked; once more unmarks it, still white.
    for (const char* mark : {"17", "none"}) {
        ASSERT_TRUE(tapItem("body_17"));
        seconds(0.5);
        EXPECT_EQ(dressup()["marks.body"], mark);
        EXPECT_EQ(ask("avatar")["bodytint"], "0xFFFFFF");
        EXPECT_EQ(disk()["character"]["bodycolor"], 0xFFFFFF);
    }
    closePanel();

    open("btnHair");
    EXPECT_EQ(dressup()["marks.hairColor"], "8");
    EXPECT_EQ(dressup()["marks.hairStyle"], "0");
    ASSERT_TRUE(tapItem("hairColor_12"));
    seconds(0.5);
    EXPECT_EQ(ask("avatar")["hairtint"], "0xD13030");
    EXPECT_EQ(dressup()["marks.hairColor"], "12");
    EXPECT_EQ(disk()["character"]["haircolor"], 0xD13030);
    // The worn style again: no hair, and the next filling marks no style.
    ASSERT_TRUE(tapItem("hairStyle_0"));
    seconds(0.5);
    EXPECT_EQ(ask("avatar")["hair.visible"], "0");
    EXPECT_EQ(dressup()["marks.hairStyle"], "none");
    EXPECT_EQ(disk()["character"]["hairstyle"], -1);
    ASSERT_TRUE(tapItem("hairStyle_3"));
    seconds(0.5);
    EXPECT_EQ(ask("avatar")["hair.stored"], "hair/hair_3");
    EXPECT_EQ(disk()["character"]["hairstyle"], 3);
    // Putting on a hair style makes no sound, unlike putting on clothes.
    EXPECT_FALSE(playing(Character2DState::CLOTHES_ON));
    closePanel();

    open("btnMood");
    EXPECT_EQ(dressup()["marks.mood"], "4");
    ASSERT_TRUE(tapItem("mood_9"));
    seconds(0.2);
    EXPECT_EQ(ask("avatar")["mood"], "9 crazy");
    EXPECT_EQ(dressup()["marks.mood"], "9");
    // The mood reaches the file at once, not with some later write.
    EXPECT_EQ(disk()["character"]["mood"], 9);
    // The marked card again: unmarked, the avatar keeps that mood and plays it.
    ASSERT_TRUE(tapItem("mood_9"));
    seconds(0.2);
    EXPECT_EQ(dressup()["marks.mood"], "none");
    EXPECT_EQ(ask("avatar")["mood"], "9 crazy");
    EXPECT_EQ(ask("avatar")["playing"], "1");
}

TEST_F(DressUpScenarioTest, ClothesPanelGroupsByLevelInListOrderMarksWornAndStarsNew) {
    const std::vector<int> legs = uidsOfType(Character::LEGS);
    const std::vector<int> bottoms = uidsOfType(Character::BOTTOM);
    const std::vector<int> hats = uidsOfType(Character::HAT);
    ASSERT_GE(legs.size(), 2u);
    ASSERT_GE(hats.size(), 2u);
    // Level 24's items come first in the list, a repeat and a uid outside the catalogue are bad input.
    const std::vector<int> owned = {237,     238,        239,     240,     241, 242, hats[1],
                                    legs[0], bottoms[0], hats[0], legs[0], 999, -3};
    openDressUp([&](nlohmann::json& p) {
        p["hasSeenAvatarIntro"] = true;
        p["clothesList"] = owned;
        p["clothes"]["legs"] = legs[0];
        p["clothes"]["hat"] = hats[1];
    });
    std::vector<std::string> traces;
    // The sink writes into a local vector, so the former sink must be back before the test ends. A
    // failed tap inside open() leaves just open(), so the line that restores it still runs.
    const platform::TraceSink previous =
        platform::setTraceSink([&](std::string_view line) { traces.emplace_back(line); });
    open("btnClothes");
    platform::setTraceSink(previous);
    // The repeat is dropped with a trace, as the store's reading traces the uids outside the catalogue.
    const std::string repeat = "Character2DState: repeated clothes item " + std::to_string(legs[0]);
    EXPECT_EQ(std::count(traces.begin(), traces.end(), repeat), 1);
    auto d = dressup();
    // The map puts the levels in rising order, and the vectors keep the order of the owned list.
    // The repeat and the two uids outside the catalogue are left out here, as the panel must leave
    // them out.
    std::map<int, std::vector<int>> byLevel;
    for (int uid : {237, 238, 239, 240, 241, 242, hats[1], legs[0], bottoms[0], hats[0]})
        byLevel[levelOf(uid)].push_back(uid);
    std::string expected;
    for (const auto& [level, uids] : byLevel) {
        // Builds groups such as "24:237,238", with a blank between levels and commas between uids.
        expected += (expected.empty() ? "" : " ") + std::to_string(level) + ":";
        for (std::size_t i = 0; i < uids.size(); ++i) expected += (i ? "," : "") + std::to_string(uids[i]);
    }
    EXPECT_EQ(d["items"], expected);
    // Marks follow the order of the cards, not the order in which things were put on: hats[1]
    // stands before legs[0], and further down bottoms[0] before hats[0].
    EXPECT_EQ(d["marks.clothes"], std::to_string(hats[1]) + " " + std::to_string(legs[0]));

    // A bottom replaces the worn legs: unmarked, off the avatar and saved as none.
    ASSERT_TRUE(tapItem("clothes_" + std::to_string(bottoms[0])));
    seconds(0.3);
    EXPECT_TRUE(playing(Character2DState::CLOTHES_ON));
    d = dressup();
    EXPECT_EQ(d["marks.clothes"], std::to_string(hats[1]) + " " + std::to_string(bottoms[0]));
    EXPECT_EQ(ask("avatar")["legs.visible"], "0");
    nlohmann::json saved = disk();
    // Legs and bottom exclude each other, so one tap changes two slots in the save while the hat
    // keeps its value.
    EXPECT_EQ(saved["clothes"]["legs"], -1);
    EXPECT_EQ(saved["clothes"]["bottom"], bottoms[0]);
    EXPECT_EQ(saved["clothes"]["hat"], hats[1]);

    // Another hat replaces only the hat.
    ASSERT_TRUE(tapItem("clothes_" + std::to_string(hats[0])));
    seconds(0.3);
    EXPECT_EQ(dressup()["marks.clothes"], std::to_string(bottoms[0]) + " " + std::to_string(hats[0]));
    saved = disk();
    EXPECT_EQ(saved["clothes"]["hat"], hats[0]);
    EXPECT_EQ(saved["clothes"]["bottom"], bottoms[0]);

    // The worn card again takes it off.
    seconds(1.0);
    ASSERT_TRUE(tapItem("clothes_" + std::to_string(hats[0])));
    // A short wait, since playing() is true just while the sound lasts.
    seconds(0.1);
    EXPECT_TRUE(playing(Character2DState::CLOTHES_OFF));
    EXPECT_EQ(dressup()["marks.clothes"], std::to_string(bottoms[0]));
    EXPECT_EQ(ask("avatar")["hat.visible"], "0");
    EXPECT_EQ(disk()["clothes"]["hat"], -1);
}

TEST_F(DressUpScenarioTest, NewClothesCarryStarsForTheVisitAndTheFirstOpeningCentresTheNewest) {
    const std::vector<int> hats = uidsOfType(Character::HAT);
    // openDressUp does not fit here: the clothes have to be collected in the running game, after
    // the launch and before the screen opens, to count as new on this visit.
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    UserData::getInstance().saveCollectedClothes({hats[0], hats[1]});
    ASSERT_TRUE(game->gotoScreen(Character2DState::STATENAME));
    ASSERT_TRUE(runUntil([&] { return onScreen(Character2DState::STATENAME); }));
    seconds(1.5);
    EXPECT_EQ(dressup()["bigStar"], "1");
    open("btnClothes");
    auto d = dressup();
    EXPECT_EQ(d["stars"], std::to_string(hats[0]) + " " + std::to_string(hats[1]));
    const std::string firstList = field(d["clothes"], "enabled=1");
    closePanel();
    EXPECT_TRUE(UserData::getInstance().newClothes().empty()) << "closing the panel empties the new list";
    open("btnClothes");
    d = dressup();
    // The stars outlive the emptied new list, so the screen must not read them from that list
    // again when the panel is reopened.
    EXPECT_EQ(d["stars"], std::to_string(hats[0]) + " " + std::to_string(hats[1]));
    EXPECT_EQ(d["bigStar"], "1");
}

TEST_F(DressUpScenarioTest, ALevelWithoutCardPicturesHasNoHeader) {
    openDressUp([](nlohmann::json& p) { p["hasSeenAvatarIntro"] = true; });
    auto atlas = AssetStore::getInstance().stateAssetsManager->getTextureAtlas(Character2DState::ATLAS);
    ASSERT_TRUE(atlas);
    // The pictures have to go before the panel's first opening, since that is when it is filled.
    // Without them the level is left out as a whole, cards and header, and the read-out says none.
    for (int id = 0; id < 6; ++id) atlas->removeRegion("clothes_cards_small/clothes_card_24_" + std::to_string(id));
    open("btnClothes");
    EXPECT_EQ(dressup()["items"], "none");
}

TEST_F(DressUpScenarioTest, LiftedItemsComeOffFromAHundredUnitsAndGoBackOtherwise) {
    const int hat = uidsOfType(Character::HAT)[0];
    const int bottom = uidsOfType(Character::BOTTOM)[0];
    openDressUp([&](nlohmann::json& p) {
        p["hasSeenAvatarIntro"] = true;
        p["clothesList"].push_back(hat);
        p["clothesList"].push_back(bottom);
        p["clothes"]["hat"] = hat;
        p["clothes"]["bottom"] = bottom;
    });
    // Before the clothes panel exists: saved and heard, nothing else to unmark.
    struct Case {
        int slot;
        float distance;
        bool off;
    };
    // The limit is inclusive: 99.9 goes back and 100 comes off. The hat's second case stands last
    // because it leaves the slot empty, with nothing more to lift.
    const Case cases[] = {
        {Character::HAT, 99.9f, false}, {Character::BOTTOM, 99.9f, false}, {Character::HAT, 100.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " at " << c.distance);
        const platform::Point from = onSlot(c.slot);
        touch(platform::Host::TouchKind::Press, from);
        // The press alone lifts the piece, before any move.
        EXPECT_EQ(dressup()["lifted"], std::to_string(c.slot));
        if (c.slot == Character::BOTTOM) {
            // With the bottom in the hand, the avatar already looks as it would without it.
            EXPECT_EQ(ask("avatar")["underwear.visible"], "1");
        }
        EXPECT_EQ(dressup()["drag"].rfind("clothes/clothes_", 0), 0u) << "the lifted picture follows the finger";
        // Sideways by 0.6 and then down by 0.8 of the distance ends exactly that distance away: 60
        // and 80 give 100. The way travelled is longer, 139.86 units in the 99.9 case, so the
        // piece going back shows that the straight line from press to release counts.
        touch(platform::Host::TouchKind::Move, {from.x + c.distance * 0.6f, from.y});
        touch(platform::Host::TouchKind::Release, {from.x + c.distance * 0.6f, from.y + c.distance * 0.8f});
        auto look = ask("avatar");
        // The slot's name serves as key in both the avatar's read-out and the save.
        const std::string name(Character::partNames[static_cast<std::size_t>(c.slot)]);
        EXPECT_EQ(look[name + ".visible"], c.off ? "0" : "1");
        EXPECT_EQ(disk()["clothes"][name], c.off ? -1 : (c.slot == Character::HAT ? hat : bottom));
        EXPECT_EQ(playing(Character2DState::CLOTHES_OFF), c.off);
        EXPECT_EQ(dressup()["drag"], "none");
        EXPECT_EQ(dressup()["lifted"], "-1");
        if (c.slot == Character::BOTTOM) {
            EXPECT_EQ(look["underwear.visible"], "0");
        }
        seconds(1.0);
    }

    // With the panel filled, taking the bottom off unmarks its card.
    open("btnClothes");
    EXPECT_EQ(dressup()["marks.clothes"], std::to_string(bottom));
    // Worked out again because the open panel has moved and enlarged the scene since the cases
    // above.
    const platform::Point from = onSlot(Character::BOTTOM);
    drag(from, {from.x + 150.0f, from.y});
    EXPECT_EQ(dressup()["marks.clothes"], "none");
    EXPECT_EQ(disk()["clothes"]["bottom"], -1);
    closePanel();

    // The hair comes off silently and the hair panel forgets its style.
    open("btnHair");
    EXPECT_EQ(dressup()["marks.hairStyle"], "0");
    const platform::Point hair = onSlot(Character::HAIR);
    drag(hair, {hair.x, hair.y + 120.0f});
    EXPECT_EQ(ask("avatar")["hair.visible"], "0");
    EXPECT_EQ(dressup()["marks.hairStyle"], "none");
    EXPECT_EQ(disk()["character"]["hairstyle"], -1);
    // The bottom did make this sound when it came off, but closePanel and open have let three
    // seconds pass since then, so a sound heard now would be the hair's.
    EXPECT_FALSE(playing(Character2DState::CLOTHES_OFF));
}

TEST_F(DressUpScenarioTest, CutTouchesPutTheLiftedItemBackAndChooseNothing) {
    const int hat = uidsOfType(Character::HAT)[0];
    openDressUp([&](nlohmann::json& p) {
        p["hasSeenAvatarIntro"] = true;
        p["clothesList"].push_back(hat);
        p["clothes"]["hat"] = hat;
    });
    const platform::Point from = onSlot(Character::HAT);
    touch(platform::Host::TouchKind::Press, from);
    // Twice the distance at which a release takes the hat off, so it is the cut touch that saves
    // it and not a short drag.
    touch(platform::Host::TouchKind::Move, {from.x + 200.0f, from.y});
    host->notifyFocus(false);
    // Frames run between losing and regaining the focus, so that the game sees both changes.
    frames(2);
    host->notifyFocus(true);
    frames(2);
    EXPECT_EQ(ask("avatar")["hat.visible"], "1");
    EXPECT_EQ(disk()["clothes"]["hat"], hat);
    EXPECT_FALSE(playing(Character2DState::CLOTHES_OFF));
    EXPECT_EQ(dressup()["drag"], "none");

    // A mood card dragged out of its strip, then the focus goes: no picture stays, no mood is chosen.
    open("btnMood");
    const auto card = centreOf("mood_1");
    ASSERT_TRUE(card);
    touch(platform::Host::TouchKind::Press, *card);
    // Six moves of 20 units carry the card 120 units up, across the strip and not along it, so it
    // comes out as a picture instead of scrolling the list.
    for (int i = 1; i <= 6; ++i) touch(platform::Host::TouchKind::Move, {card->x, card->y - 20.0f * float(i)});
    EXPECT_NE(dressup()["drag"], "none");
    host->notifyFocus(false);
    frames(2);
    host->notifyFocus(true);
    frames(2);
    EXPECT_EQ(dressup()["drag"], "none");
    EXPECT_EQ(ask("avatar")["mood"], "4 standard");
    EXPECT_EQ(disk()["character"]["mood"], 4);
}

TEST_F(DressUpScenarioTest, DraggingOutOfAPanelChoosesAndReleasingInsideDoesNot) {
    openDressUp([](nlohmann::json& p) { p["hasSeenAvatarIntro"] = true; });
    open("btnColor");
    const auto swatch = centreOf("body_3");
    ASSERT_TRUE(swatch);
    // Released inside the strip: only the picture goes.
    touch(platform::Host::TouchKind::Press, *swatch);
    touch(platform::Host::TouchKind::Move, {swatch->x, swatch->y - 25.0f});
    touch(platform::Host::TouchKind::Move, {swatch->x + 2.0f, swatch->y - 26.0f});
    // Four words, of which the first names the picture and the last is the tint in lower-case hex
    // without a prefix.
    const std::vector<std::string> picture = split(dressup()["drag"]);
    ASSERT_EQ(picture.size(), 4u);
    EXPECT_EQ(picture[0], "ui/clr");
    EXPECT_EQ(picture[3], "a3866a") << "tinted with the swatch";
    touch(platform::Host::TouchKind::Release, {swatch->x, swatch->y + 5.0f});
    EXPECT_EQ(dressup()["drag"], "none");
    // Still the new player's colour: a drag that ends inside the strip writes no choice to the
    // save.
    EXPECT_EQ(disk()["character"]["bodycolor"], 0xD0B6A3);
    // Released over the avatar: chosen.
    drag(*swatch, {320.0f, 200.0f});
    seconds(0.5);
    EXPECT_EQ(dressup()["drag"], "none");
    EXPECT_EQ(ask("avatar")["bodytint"], "0xA3866A");
    EXPECT_EQ(disk()["character"]["bodycolor"], 0xA3866A);
}

TEST_F(DressUpScenarioTest, ButtonsTakeNoPressBeforeTheyComeIn) {
    openDressUp([](nlohmann::json& p) { p["hasSeenAvatarIntro"] = true; });
    open("btnColor");
    ASSERT_TRUE(tapNamed("btnClose"));
    // The four buttons wait at the avatar's middle for half a second; a tap there opens nothing.
    frames(3);
    EXPECT_EQ(field(dressup()["btnHair"], "touchable"), "0");
    // True says that the tap was sent, not that the button took it; the unchanged menu below shows
    // that it did not.
    ASSERT_TRUE(tapNamed("btnHair"));
    seconds(1.5);
    EXPECT_EQ(dressup()["menu"], "state_topmenu");
    // The colour panel's page has not been read yet, so it is the one left here. Had the hair
    // panel opened, its page would make two.
    EXPECT_TRUE(pages().size() == 1u) << "only the colour panel's page";
    // The close button waits too.
    ASSERT_TRUE(tapNamed("btnMood"));
    frames(3);
    ASSERT_TRUE(tapNamed("btnClose"));
    seconds(1.0);
    // The close button was tapped too early, so the mood panel stays open.
    EXPECT_EQ(dressup()["menu"], "state_mood");
}

TEST_F(DressUpScenarioTest, AColourChosenJustBeforeClosingReachesItsEndOnScreenAndInTheIcon) {
    openDressUp([](nlohmann::json& p) { p["hasSeenAvatarIntro"] = true; });
    open("btnColor");
    ASSERT_TRUE(tapItem("body_18"));
    // No wait after the swatch, so the panel closes while the avatar's colour is still changing.
    // The change has to run on to its end all the same.
    ASSERT_TRUE(tapNamed("btnClose"));
    seconds(1.0);
    EXPECT_EQ(ask("avatar")["bodytint"], "0x6343CD");
    // Compared as a difference, because the count does not start from zero here. It is taken
    // before an idle second, so a drawing made while nothing happens would raise the total and
    // fail the check.
    const auto before = ask("icons")["draws0"];
    seconds(1.0);
    ASSERT_TRUE(tapNamed("btnExit"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    // Drawn when the screen hides and again when it goes; the second drawing stays.
    EXPECT_EQ(std::stoi(ask("icons")["draws0"]), std::stoi(before) + 2);
    EXPECT_EQ(disk()["character"]["bodycolor"], 0x6343CD);
}

TEST_F(DressUpScenarioTest, VoiceOverBarStopsTheVoiceOverAndThenStaysAway) {
    openDressUp();
    ASSERT_TRUE(tapNamed("voBar"));
    seconds(1.0);
    EXPECT_FALSE(playing(Character2DState::VOICE_OVER));
    open("btnMood");
    closePanel();
    // The bar still exists but is hidden and takes no touch, so coming back to the top menu has
    // not brought it in again.
    EXPECT_EQ(dressup()["voBar"], "visible 0 alpha 0 touchable 0");
    // The next visit has none.
    ASSERT_TRUE(tapNamed("btnExit"));
    ASSERT_TRUE(runUntil([&] { return onScreen("CaravanState"); }));
    ASSERT_TRUE(game->gotoScreen(Character2DState::STATENAME));
    ASSERT_TRUE(runUntil([&] { return onScreen(Character2DState::STATENAME); }));
    EXPECT_EQ(dressup()["intro"], "0");
    // Here "none" means that there is no bar at all, in contrast to the hidden one of the first
    // visit. The intro flag saved then makes this an ordinary visit.
    EXPECT_EQ(dressup()["voBar"], "none");
}

TEST_F(DressUpScenarioTest, EveryPictureOfTheScreenAndItsPanelsIsInThePack) {
    openDressUp();
    // The panels are opened in turn because their pictures join the display tree when they open,
    // so a single walk at the start would miss them.
    for (const char* button : {"btnClothes", "btnColor", "btnHair", "btnMood"}) {
        open(button);
        std::function<void(platform::DisplayObject&)> check = [&](platform::DisplayObject& object) {
            if (auto* image = dynamic_cast<platform::Image*>(&object)) {
                // The avatar's empty slots hold no picture by design.
                if (!dynamic_cast<Character*>(object.parent())) {
                    // EXPECT lets the walk go on after a missing picture, so one run names them
                    // all, with the panel's button and the parent they belong to.
                    EXPECT_TRUE(image->texture()) << button << ": " << object.name() << " in "
                                                  << (object.parent() ? object.parent()->name() : "");
                }
            }
            if (auto* container = object.asContainer())
                for (const auto& child : container->children()) check(*child);
        };
        check(*states().currentState()->displayObject());
        closePanel();
    }
}
