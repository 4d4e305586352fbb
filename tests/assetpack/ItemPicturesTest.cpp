// The pictures of the catalogue's items, drawn as the pack draws them and compared as pixels: a child tells the
// cards of a question apart, and knows an item again on every card, stash entry and in the room.
#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "PackFiles.h"
#include "src/application/data/CatalogueRows.h"
#include "tools/assetpack/GlyphPainter.h"
#include "tools/assetpack/ItemPainter.h"
#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/PackGenerator.h"

using namespace assetpack;

namespace {

// Kept for the whole run, because region() hands out pointers into it.
const Manifest& manifest() {
    static const Manifest m = Manifest::load(packfiles::buildManifest());
    return m;
}

// Finds a region by name in any atlas, or gives null, which callers must check. The index is built
// on the first call, and emplace keeps the first region if a name occurs in more than one atlas.
const RegionEntry* region(const std::string& name) {
    static const std::map<std::string, const RegionEntry*> byName = [] {
        std::map<std::string, const RegionEntry*> out;
        for (const AtlasEntry& atlas : manifest().atlases)
            for (const RegionEntry& r : atlas.regions) out.emplace(r.name, &r);
        return out;
    }();
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}

// Pictures are drawn at scale 2, the scale most screens load.
constexpr int SCALE = 2;

// The painters the tests draw with, using the default pack options. The order of the members
// matters: shapes is built from text, and items from glyphs and shapes, and members are
// initialised from top to bottom.
struct Painters {
    TextRenderer text;
    ShapePainter shapes{text, PackOptions{}.names};
    GlyphPainter glyphs;
    ItemPainter items{glyphs, shapes};

    // Draws one region on a canvas of its own, sized by rounding to whole pixels with a minimum of
    // 1, so a very thin region still has something to draw on.
    Canvas draw(const RegionEntry& r, int scale = SCALE) {
        const int w = std::max(1, static_cast<int>(std::lround(r.w * scale)));
        const int h = std::max(1, static_cast<int>(std::lround(r.h * scale)));
        Canvas canvas(w, h);
        // Only an item whose picture is resolved goes to the item painter; an unresolved item is
        // drawn by the shape painter like any other region.
        if (r.paint.item && r.paint.item->resolved)
            items.paint(canvas, {0, 0, w, h}, *r.paint.item, scale);
        else
            shapes.paint(canvas, {0, 0, w, h}, r.paint, scale);
        return canvas;
    }
};

// One set serves all tests and is built on first use, so the painters are not set up again for
// each picture.
Painters& painters() {
    static Painters p;
    return p;
}

struct Box {
    int x0, y0, x1, y1;  // visible pixels, x1 and y1 excluded
    // True also for the inside-out box that visible() gives for a picture without visible pixels.
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Finds the smallest box around pixels with alpha above 24 of 255, so a faint soft edge does not
// widen it.
Box visible(const Canvas& c) {
    // Starts inside out, so that the first visible pixel sets all four sides: one at (5, 7) gives
    // 5, 7, 6, 8. With none, x1 stays 0 and the box counts as empty.
    Box b{c.width(), c.height(), 0, 0};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y)[3] > 24)
                b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
    return b;
}

// A small perceptual print: the part of the picture in the box, over white, averaged down to 12 x 12 colours.
constexpr int PRINT = 8;
using Print = std::array<float, PRINT * PRINT * 3>;

// Divides the box into a fixed grid and averages each cell, so pictures of different sizes become
// comparable. An empty box gives all zeros, which looks like black, so callers check for that
// first.
Print print(const Canvas& c, Box b) {
    Print out{};
    std::array<float, PRINT * PRINT> weight{};
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            // Integer division picks the cell: in a box 80 wide, offset 25 gives column 25 * 8 /
            // 80 = 2, and the last offset, 79, gives 7. The row is rounded down before it is
            // multiplied by PRINT; doing that later would mix rows and columns.
            const int cell = (y - b.y0) * PRINT / (b.y1 - b.y0) * PRINT + (x - b.x0) * PRINT / (b.x1 - b.x0);
            const std::uint8_t* p = c.at(x, y);
            const float a = p[3] / 255.0f;
            // Mixed over white by alpha, so a fully transparent pixel counts as white whatever
            // colour it stores.
            for (int k = 0; k < 3; ++k) out[cell * 3 + k] += a * p[k] + (1 - a) * 255;
            weight[cell] += 1;
        }
    // A box with fewer pixels than cells along a side leaves some cells without any; the minimum
    // of 1 keeps those at 0 instead of dividing by zero.
    for (int i = 0; i < PRINT * PRINT; ++i)
        for (int k = 0; k < 3; ++k) out[i * 3 + k] /= std::max(1.0f, weight[i]);
    return out;
}

// Keeps the margins, so where a picture sits on its card and how large it is count in the
// comparison too.
Print wholePrint(const Canvas& c) { return print(c, {0, 0, c.width(), c.height()}); }

// Mean colour difference per channel, 0-255.
double distance(const Print& a, const Print& b) {
    // Differences are added without sign, so lighter and darker places do not cancel. Two prints
    // that are black against white in half their cells and equal elsewhere are 127.5 apart.
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += std::fabs(a[i] - b[i]);
    return sum / a.size();
}

// Two cards a child would take for different things differ by more than this (whole cards compared).
constexpr double DIFFERENT = 12;
// One item's pictures, each cut to what it shows, differ by less than this though drawn at other sizes and,
// in the room, stretched up to the surface stacked items rest on; pictures of other things differ by far more.
constexpr double SAME = 15;

std::string listed(const std::vector<std::string>& faults) {
    std::ostringstream out;
    out << faults.size() << " faults:";
    for (std::size_t i = 0; i < faults.size() && i < 25; ++i) out << "\n  " << faults[i];
    return out.str();
}

// The fields both catalogue tables share, so furniture and clothes can go through the same checks
// although their own row types differ.
struct Row {
    int uid, level, id;
    bool inGame;
};

// Groups a table by level, keeping the table's order within each level; the deck test picks cards
// by position and depends on it. Levels without rows get an empty list, and every row's level must
// lie below NUM_LEVELS.
template <class Rows>
std::vector<std::vector<Row>> byLevel(const Rows& rows) {
    std::vector<std::vector<Row>> out(CatalogueRows::NUM_LEVELS);
    for (const auto& r : rows) out[static_cast<std::size_t>(r.level)].push_back({r.uid, r.level, r.id, r.inGame});
    return out;
}

// The name is also the start of the card names, so it must match how the manifest spells its
// regions.
struct Kind {
    const char* name;
    std::vector<std::vector<Row>> levels;
};

// Furniture is at index 0 and clothes at index 1; tests below use these positions directly, so the
// order must stay.
const std::array<Kind, 2>& kinds() {
    static const std::array<Kind, 2> k{Kind{"furniture", byLevel(CatalogueRows::FURNITURE)},
                                       Kind{"clothes", byLevel(CatalogueRows::CLOTHES)}};
    return k;
}

// The region name of a memory card: furniture of level 3 with id 7 gives furniture_card_3_7.
std::string cardName(const Kind& kind, const Row& row) {
    return std::string(kind.name) + "_card_" + std::to_string(row.level) + "_" + std::to_string(row.id);
}

// Draws each card once and keeps its print, since the same card is compared many times. Adding to
// a std::map leaves earlier references valid, which expectDifferent needs when it holds two at
// once. A card without a region throws, which fails the test at once.
const Print& cardPrint(const Kind& kind, const Row& row) {
    static std::map<std::string, Print> cache;
    const std::string name = cardName(kind, row);
    if (const auto found = cache.find(name); found != cache.end()) return found->second;
    const RegionEntry* r = region(name);
    if (!r) throw std::runtime_error("no region " + name);
    return cache.emplace(name, wholePrint(painters().draw(*r))).first->second;
}

// The two levels each level's wrong cards come from, as the game's deck builder has them.
constexpr std::array<std::array<int, 2>, 24> WRONG_LEVELS{
    {{5, 18}, {5, 11}, {1, 8},  {18, 0}, {8, 11},  {2, 13}, {1, 20}, {21, 14}, {20, 14}, {15, 0},  {5, 1},   {6, 20},
     {7, 16}, {21, 6}, {18, 9}, {19, 8}, {10, 17}, {2, 19}, {21, 1}, {22, 8},  {17, 21}, {19, 18}, {21, 17}, {17, 20}}};

// Adds a fault when two cards of one kind are too close; a distance of exactly DIFFERENT still
// counts as alike. The why text says where the pair meets.
void expectDifferent(const Kind& kind, const Row& a, const Row& b, const std::string& why,
                     std::vector<std::string>& faults) {
    const double d = distance(cardPrint(kind, a), cardPrint(kind, b));
    if (d <= DIFFERENT)
        faults.push_back(why + ": " + cardName(kind, a) + " and " + cardName(kind, b) + " look alike (" +
                         std::to_string(d) + ")");
}

}  // namespace

TEST(ItemPictures, TheTwelveQuestionItemsOfALevelLookDifferent) {
    std::vector<std::string> faults;
    for (const Kind& kind : kinds())
        for (int level = 0; level < 24; ++level) {
            // Rows outside the game are left out, as they are never the right answer to a
            // question.
            std::vector<Row> asked;
            for (const Row& r : kind.levels[level])
                if (r.inGame) asked.push_back(r);
            // Starting j after i compares each pair once and no card with itself: 12 items make 66
            // pairs.
            for (std::size_t i = 0; i < asked.size(); ++i)
                for (std::size_t j = i + 1; j < asked.size(); ++j)
                    expectDifferent(kind, asked[i], asked[j], "level " + std::to_string(level), faults);
        }
    // Furniture against clothes of a level too: both kinds are asked in one game.
    for (int level = 0; level < 24; ++level)
        for (const Row& f : kinds()[0].levels[level])
            for (const Row& c : kinds()[1].levels[level])
                if (f.inGame && c.inGame) {
                    // Compared here directly because expectDifferent takes both rows from one
                    // kind.
                    const double d = distance(cardPrint(kinds()[0], f), cardPrint(kinds()[1], c));
                    if (d <= DIFFERENT)
                        faults.push_back(cardName(kinds()[0], f) + " and " + cardName(kinds()[1], c) + " look alike");
                }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(ItemPictures, EveryQuestionTheDeckCanAskShowsThreeDifferentCards) {
    std::vector<std::string> faults;
    for (const Kind& kind : kinds())
        for (int level = 0; level < 24; ++level) {
            // Counts only the rows that are asked, as the skip comes before the increment. It
            // drives the choice of wrong cards below, so counting skipped rows would test other
            // cards.
            int question = 0;
            for (const Row& right : kind.levels[level]) {
                if (!right.inGame) continue;
                // The two wrong cards take the counter values 2q and 2q + 1, each from either wrong level.
                std::array<std::vector<Row>, 2> wrong;
                for (int k = 0; k < 2; ++k)
                    for (int w : WRONG_LEVELS[level]) {
                        const auto& rows = kind.levels[w];
                        // The counter wraps around the wrong level's rows: with 12 rows, question
                        // 5 takes rows 10 and 11, and question 6 starts again at 0. All rows of
                        // that level take part, not just those in the game.
                        wrong[k].push_back(rows[static_cast<std::size_t>(2 * question + k) % rows.size()]);
                    }
                const std::string why = "level " + std::to_string(level) + " question " + std::to_string(question);
                // Either level may supply either wrong card, so all four candidates are held
                // against the right card.
                for (const auto& side : wrong)
                    for (const Row& w : side) expectDifferent(kind, right, w, why, faults);
                // The two wrong cards lie side by side as well. Candidates for the same place are
                // not compared, since only one of them is shown.
                for (const Row& a : wrong[0])
                    for (const Row& b : wrong[1]) expectDifferent(kind, a, b, why, faults);
                ++question;
            }
        }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(ItemPictures, EveryPictureOfAnItemShowsTheSamePicture) {
    std::vector<std::string> faults;
    for (const Kind& kind : kinds()) {
        const bool furniture = std::string(kind.name) == "furniture";
        for (const auto& rows : kind.levels)
            for (const Row& row : rows) {
                const std::string at = std::to_string(row.level) + "_" + std::to_string(row.id);
                // The memory card first (the bonus level has none), then the stash entry or dress-up card, the
                // gift card and the item in the room or on the avatar.
                const std::vector<std::string> names =
                    furniture ? std::vector<std::string>{cardName(kind, row), "furniture_menus/furniture_menu_" + at,
                                                         "gift_furniture_card_" + at, "furniture_" + at}
                              : std::vector<std::string>{cardName(kind, row), "clothes_cards_small/clothes_card_" + at,
                                                         "gift_clothes_card_" + at, "clothes/clothes_" + at};
                // The first picture that exists and shows something becomes the reference for the
                // rest, so a row without a memory card is measured against its next picture
                // instead.
                std::optional<Print> reference;
                std::string referenceName;
                for (const std::string& name : names) {
                    const RegionEntry* r = region(name);
                    if (!r) continue;  // a bonus row has no memory card, and only a few rows are gifts
                    // A hanging item's cord is not part of the item.
                    if (name == "furniture_" + at && r->paint.item && r->paint.item->roomType == "CEILING") continue;
                    const Canvas seen = painters().draw(*r);
                    // Cutting to the visible box first takes margins and placement out of the
                    // comparison, so a small picture on a wide card can match one that fills its
                    // region.
                    const Box box = visible(seen);
                    // Must come before the print, which would turn an empty box into black and
                    // either report a false difference or become the reference.
                    if (box.empty()) {
                        faults.push_back(name + " is empty");
                        continue;
                    }
                    const Print p = print(seen, box);
                    if (!reference) {
                        reference = p, referenceName = name;
                        continue;
                    }
                    const double d = distance(*reference, p);
                    if (d >= SAME)
                        faults.push_back(name + " differs from " + referenceName + " (" + std::to_string(d) + ")");
                }
                // Reached without a reference only if none of the names gave a visible picture.
                if (!reference) faults.push_back(std::string(kind.name) + " " + at + " has no picture");
            }
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(ItemPictures, DressUpCardPicturesFillTheirCard) {
    // The dress-up cards are small on screen: a picture spans most of its card's width along its longer side.
    constexpr double LEAST = 0.55;
    std::vector<std::string> faults;
    for (const auto& rows : kinds()[1].levels)
        for (const Row& row : rows) {
            const std::string name =
                "clothes_cards_small/clothes_card_" + std::to_string(row.level) + "_" + std::to_string(row.id);
            const RegionEntry* r = region(name);
            if (!r) continue;  // reported by the test above
            // A trimmed region's own size is what was left after cutting, so the full card size
            // comes from the trim. The shorter side is the measure, in manifest units.
            const double frame = r->trim ? std::min((*r->trim)[2], (*r->trim)[3]) : std::min(r->w, r->h);
            const Box box = visible(painters().draw(*r));
            // The box is in pixels, so the card side is scaled as well: a side of 50 units is 100
            // pixels, and a picture 60 by 40 spans 0.6 and passes. An empty picture gives a
            // negative span and is reported too.
            const double spans = std::max(box.x1 - box.x0, box.y1 - box.y0) / (frame * SCALE);
            if (spans < LEAST) faults.push_back(name + " spans " + std::to_string(spans) + " of its card");
        }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

// Checks each piece by the layer named in its row. A type other than the four handled below is
// only checked for showing something.
TEST(ItemPictures, FurnitureSitsAsItsRoomLayerAsks) {
    std::vector<std::string> faults;
    // Reads the catalogue itself, since the shortened Row carries neither the type nor the surface
    // height.
    for (const auto& row : CatalogueRows::FURNITURE) {
        const std::string name = "furniture_" + std::to_string(row.level) + "_" + std::to_string(row.id);
        const RegionEntry* r = region(name);
        // Stops the whole test, because drawing needs the region.
        ASSERT_NE(r, nullptr) << name;
        const Canvas c = painters().draw(*r);
        const Box b = visible(c);
        const std::string type = row.type;
        const int h = c.height();
        // The share of a pixel row that is visible, from 0 to 1. A line outside the canvas is
        // moved to the nearest edge, so a surface just past the border does not read outside the
        // pixels.
        auto rowCover = [&](int y) {
            int n = 0;
            for (int x = 0; x < c.width(); ++x) n += c.at(x, std::clamp(y, 0, h - 1))[3] > 24;
            return static_cast<double>(n) / c.width();
        };
        if (b.empty()) {
            faults.push_back(name + " is empty");
        } else if (type == "ROOM") {
            // Its foot on the floor line, and something to rest on where stacked items stand.
            if (b.y1 < h - std::max(1, h / 50)) faults.push_back(name + " floats above its foot");
            // The surface height counts from the top of the picture: 40 units are pixel row 80.
            // The row below is looked at too, so a surface that rounding puts one pixel off still
            // passes.
            const int surface = static_cast<int>(std::lround(row.zHeightOffset * SCALE));
            if (rowCover(surface) == 0 && rowCover(surface + 1) == 0)
                faults.push_back(name + " has nothing at its surface line " + std::to_string(surface));
        } else if (type == "WALL") {
            // The middle of what is seen may lie a tenth of the height from the canvas's middle:
            // in a picture 200 high, between 80 and 120.
            const double middle = (b.y0 + b.y1) / 2.0;
            if (std::fabs(middle - h / 2.0) > h * 0.1) faults.push_back(name + " does not hang in its place");
        } else if (type == "CEILING") {
            // Even one clear row at the top would show as a gap to the ceiling.
            if (b.y0 > 0) faults.push_back(name + " does not hang from the top edge");
        } else if (type == "FLOOR") {
            // Both directions must reach nine tenths of the region, so a rug that is long enough
            // but too narrow fails.
            if (b.y1 - b.y0 < h * 0.9 || b.x1 - b.x0 < c.width() * 0.9)
                faults.push_back(name + " does not lie over its floor patch");
        }
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

namespace {

// What a clothes slot may show, by glyph: the table's choices must stay things worn there.
const std::map<int, std::set<char32_t>>& slotGlyphs() {
    // Built once, with slot numbers from 2 to 14 as keys. Some glyphs stand in more than one slot
    // on purpose of the table: 0x1F457 is allowed in 3, 5 and 6.
    static const std::map<int, std::set<char32_t>> slots = [] {
        // One shared set, as slots 13 and 14 accept the same things.
        const std::set<char32_t> held{0x1F45C, 0x1F45B, 0x1F392, 0x1F302, 0x1FA84, 0x1F9F8, 0x1FA80, 0x1F5E1, 0x1F526,
                                      0x1F36D, 0x1F366, 0x1F4F1, 0x1FA81, 0x1FAB6, 0x26BD,  0x1F3BE, 0x1F3A3, 0x1F531,
                                      0x1FA87, 0x1F34E, 0x1F956, 0x1FA83, 0x1F388, 0x1F3EE, 0x1F56F, 0x1F490, 0x1F4DA,
                                      0x1F3F8, 0x1FA88, 0x1F50D, 0x1F58C, 0x1F9F9, 0x1F9FA, 0x1F4F7, 0x2615};
        return std::map<int, std::set<char32_t>>{
            {2, {0x1F9E6, 0x1F462, 0x1F45E, 0x1F45F, 0x1F97E, 0x1F460, 0x1F461, 0x1FA70, 0x1F97F, 0x1FA74}},
            {3, {0x1F456, 0x1FA73, 0x1FA72, 0x1F457}},
            {4, {0x1F9E4}},
            {5, {0x1F455, 0x1F454, 0x1F9E5, 0x1F458, 0x1F97C, 0x1F9BA, 0x1F45A, 0x1F457, 0x1F97B, 0x1F3BD, 0x1FA71}},
            {6, {0x1F457, 0x1F97B, 0x1F458}},
            {7, {0x1F45D, 0x1FAA2, 0x1F380}},
            {8, {0x1F9E3, 0x1F4FF, 0x1F3C5, 0x1F396, 0x1F48E}},
            {9, {0x1F3AD, 0x1F93F, 0x1F978, 0x1F444, 0x1F47A}},
            {10, {0x1F453, 0x1F576, 0x1F97D}},
            {11, {0x1F3A9, 0x1F9E2, 0x1F452, 0x1F393, 0x26D1, 0x1F451, 0x1FA96}},
            {12, {0x1F380, 0x1F338, 0x1F33C, 0x1F3F5, 0x1F98B, 0x2B50, 0x1F496, 0x1FAB7, 0x1F339, 0x1F340}},
            {13, held},
            {14, held}};
    }();
    return slots;
}

// Things of a time: not before the first year, not after the last.
struct Period {
    // Years, both included.
    int first, last;
};
// A glyph that is not listed fits any year. An end of 9999 or a start of 0 leaves that side open.
const std::map<char32_t, Period>& periods() {
    static const std::map<char32_t, Period> p{
        {0x1F4FB, {1925, 9999}}, {0x1F4FA, {1950, 9999}}, {0x1F4BB, {1990, 9999}}, {0x1F5A5, {1980, 9999}},
        {0x1F5A8, {1980, 9999}}, {0x1F4E0, {1980, 2000}}, {0x1F579, {1980, 9999}}, {0x1F3AE, {1980, 9999}},
        {0x1F4F1, {2000, 9999}}, {0x1F4A1, {1890, 9999}}, {0x260E, {1900, 1990}},  {0x1F4F7, {1900, 9999}},
        {0x1F45F, {1920, 9999}}, {0x1F456, {1880, 9999}}, {0x1F576, {1930, 9999}}, {0x1F916, {1970, 9999}},
        {0x1FAA9, {1975, 9999}}, {0x1F9F8, {1905, 9999}}, {0x1F6B2, {1890, 9999}}, {0x1F3B8, {1955, 9999}},
        {0x1F9E2, {1900, 9999}}, {0x1F455, {1920, 9999}}, {0x1FA74, {1960, 9999}}, {0x1F9BA, {1960, 9999}},
        {0x1F4DC, {0, 1700}},    {0x1F6E1, {0, 1650}},    {0x1F3FA, {0, 1500}},    {0x2694, {0, 1700}},
        {0x1F5E1, {0, 1700}},    {0x1F531, {0, 1700}},    {0x1FAB5, {0, 1700}},    {0x231B, {1300, 1850}}};
    return p;
}

}  // namespace

TEST(ItemPictures, ClothesSuitTheirSlotAndEveryItemItsPeriod) {
    const auto& table = manifest().itemPictures;
    std::vector<std::string> faults;
    // Used for clothes and furniture alike. The year belongs to the item's level: 0x260E runs from
    // 1900 to 1990, so a level in 1990 may show it and one in 1991 may not.
    auto checkPeriod = [&](const ItemPicture& item, int level) {
        const auto period = periods().find(item.glyph);
        const int year = CatalogueRows::LEVELS[static_cast<std::size_t>(level)].year;
        if (period != periods().end() && (year < period->second.first || year > period->second.last))
            faults.push_back(item.source + " " + std::to_string(item.uid) + " is out of its time " +
                             std::to_string(year));
    };
    for (const auto& row : CatalogueRows::CLOTHES) {
        // Pictures are keyed by table name and uid together, so the same uid in both tables does
        // not clash.
        const auto found = table.find({"clothes", row.uid});
        if (found == table.end()) {
            faults.push_back("clothes " + std::to_string(row.uid) + " has no picture");
            continue;
        }
        // The at() call throws for a slot that slotGlyphs does not list, so a new slot needs its
        // entry there before clothes can use it.
        if (!slotGlyphs().at(row.type).count(found->second.glyph))
            faults.push_back("clothes " + std::to_string(row.uid) + " does not suit slot " + std::to_string(row.type));
        checkPeriod(found->second, row.level);
    }
    // Furniture has no slot to suit. Instead, a rug must be set for floor items and for no others,
    // so a rug on a wall item and a floor item without one are both faults.
    for (const auto& row : CatalogueRows::FURNITURE) {
        const auto found = table.find({"furniture", row.uid});
        if (found == table.end()) {
            faults.push_back("furniture " + std::to_string(row.uid) + " has no picture");
            continue;
        }
        // Rugs are drawn; everything lying on the floor is one.
        if ((std::string(row.type) == "FLOOR") != !found->second.rug.empty())
            faults.push_back("furniture " + std::to_string(row.uid) + ": only floor items are rugs");
        checkPeriod(found->second, row.level);
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(ItemPictures, NoItemOrCardRegionCarriesText) {
    // Painters uses the same default options, so this also ensures that the pictures compared
    // below are drawn without names.
    ASSERT_FALSE(PackOptions{}.names) << "the pack is built with its asset names drawn on";
    // Every region of an atlas that holds items or cards: drawn under two different names, the pixels agree.
    std::vector<std::string> faults;
    for (const AtlasEntry& atlas : manifest().atlases) {
        // One item or one region with card in its name is enough to bring in the whole atlas, so
        // its other regions are checked as well.
        const bool holdsItems = std::any_of(atlas.regions.begin(), atlas.regions.end(), [](const RegionEntry& r) {
            return r.paint.item.has_value() || r.name.find("card") != std::string::npos;
        });
        if (!holdsItems) continue;
        for (const RegionEntry& r : atlas.regions) {
            // Only the text differs between the two copies, so any difference in pixels comes from
            // text being drawn. The comparison is exact, which needs a painter that gives the same
            // pixels for the same input.
            RegionEntry other = r;
            other.paint.text = "WWW MMM 888";
            const Canvas a = painters().draw(r), b = painters().draw(other);
            if (a.pixels() != b.pixels()) faults.push_back(atlas.path + ": " + r.name + " shows its text");
        }
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(GlyphPainter, ColourGlyphsShrinkAndGrowWithoutLosingTheirColour) {
    GlyphPainter glyphs;
    const GlyphImage& strike = glyphs.strike(0x1F34E);  // a red apple
    // Wider than 64, so that the sizes 13 and 40 below really shrink the glyph.
    ASSERT_GT(strike.w, 64);
    // Sums every pixel, four values each, and gives red and green in proportion to alpha and then
    // the mean alpha per pixel. These do not depend on the number of pixels, so pictures of
    // different sizes can be compared.
    auto meanRed = [](const GlyphImage& g) {
        double red = 0, green = 0, alpha = 0;
        for (std::size_t i = 0; i < g.rgba.size(); i += 4)
            red += g.rgba[i], green += g.rgba[i + 1], alpha += g.rgba[i + 3];
        return std::array<double, 3>{red / alpha, green / alpha, alpha / (g.w * g.h)};
    };
    const auto original = meanRed(strike);
    // A glyph drawn in one grey tone would have equal red and green; the apple must lead clearly
    // in red.
    EXPECT_GT(original[0], original[1] + 0.2) << "the colour strike, not an outline";
    // Two small sizes and one large, all close to square, so both directions of scaling are tried
    // without much distortion.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{13, 12}, {40, 37}, {300, 280}}) {
        const auto sized = meanRed(glyphs.sized(0x1F34E, w, h));
        EXPECT_NEAR(sized[0], original[0], 0.03) << w;
        EXPECT_NEAR(sized[2], original[2], 0.05) << w;  // coverage stays
    }
    // The code of the letter A: a glyph the font lacks must throw rather than give an empty
    // picture.
    EXPECT_THROW(glyphs.strike(0x41), std::runtime_error);  // the picture font has no letters
}
