/*
 * Turns JSON descriptions of assets into the typed entries a Manifest holds. parse handles one
 * text: readList walks a section, an entry with an "each" is repeated per row with its
 * placeholders filled, and the readers check the fields and put in defaults. load parses the files
 * in order of file name, joins them with append and only then calls resolveItemPictures, because a
 * picture may point at a table row from another file. parse alone leaves those pictures
 * unresolved. A bad entry goes through fail, which throws with the entry's place in front of the
 * message.
 */
#include "tools/assetpack/Manifest.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "tools/assetpack/Art.h"
#include "tools/assetpack/Catalogue.h"

namespace assetpack {

using json = nlohmann::json;

namespace {

using Keys = std::set<std::string>;

// The keys readPaint looks at, shared by regions, pictures and the startup screen. A key newly
// read there must be added here too, or checkKeys refuses it before readPaint sees it.
const Keys LOOK_KEYS = {"shape",   "color",   "colorOf", "label", "text",   "labelBox", "alpha",
                        "pressed", "surface", "border",  "dir",   "points", "art",      "picture"};
// Read by eachRows. readAtlas also uses this set to strip the row keys from a region template, so
// a new row key belongs here.
const Keys EACH_KEYS = {"from", "range", "skip", "filter"};

// Never returns, so the readers use it as a guard: code after a failed check may rely on the
// checked pointer, iterator or value.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Joins whole key sets with a few extra names into a new set. A key present in several of them
// counts once.
Keys keysOf(std::initializer_list<const Keys*> sets, std::initializer_list<const char*> more) {
    Keys out;
    for (const Keys* set : sets) out.insert(set->begin(), set->end());
    out.insert(more.begin(), more.end());
    return out;
}

// A key the format does not define is a typo until shown otherwise; "note..." keys are for readers.
void checkKeys(const json& entry, const Keys& allowed, const std::string& where) {
    // Checked first because the readers go on to use contains and value, and value throws on
    // anything that is not an object.
    if (!entry.is_object()) fail(where, "expected an object");
    // rfind with position 0 is a prefix test, so "note", "note2" and "notes" all pass. One unknown
    // key stops the whole entry.
    for (const auto& [key, value] : entry.items())
        if (!allowed.count(key) && key.rfind("note", 0) != 0) fail(where, "unknown key \"" + key + "\"");
}

// Gives a JSON scalar the text form the catalogue fields use, so 3 and "3" compare equal.
// Fractions, null and nested values fall through to their JSON text.
std::string scalarText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    return value.dump();
}

// Fills "{key}" and "{key:width}" (zero-padded) from a row.
std::string fillTemplate(const std::string& text, const std::map<std::string, std::string>& fields,
                         const std::string& where) {
    // Copies literal text up to each brace, then the placeholder's value, then goes on after the
    // closing brace. With n = 7, "lamp_{n:3}" becomes "lamp_007".
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t open = text.find('{', i);
        if (open == std::string::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) fail(where, "unclosed placeholder in \"" + text + "\"");
        std::string key = text.substr(open + 1, close - open - 1);
        std::size_t width = 0;
        // The part after the colon is the minimum width. The key is cut only after the width is
        // read, since both come from the same string.
        if (const std::size_t colon = key.find(':'); colon != std::string::npos) {
            width = static_cast<std::size_t>(std::stoul(key.substr(colon + 1)));
            key = key.substr(0, colon);
        }
        const auto field = fields.find(key);
        // A row field named "0" would take precedence. Otherwise the marker is written back
        // unchanged, because scalesOf and atScale look for it in the finished path.
        if (key == "0" && field == fields.end()) {
            out += "{0}";  // the scale, filled per scale later
        } else {
            if (field == fields.end()) fail(where, "no placeholder {" + key + "} for these rows in \"" + text + "\"");
            // The size test guards an unsigned subtraction: with width 2 and value "123" it gives
            // no padding and the value stays whole instead of wrapping to a huge count.
            out += std::string(width > field->second.size() ? width - field->second.size() : 0, '0') + field->second;
        }
        i = close + 1;
    }
    return out;
}

// Fills string values at any depth and leaves object keys, numbers and booleans alone. A filled
// value is still a string, so it suits fields read through scalarText, such as "size", but not
// those read through number.
json fillStrings(const json& node, const std::map<std::string, std::string>& fields, const std::string& where) {
    if (node.is_string()) return fillTemplate(node.get<std::string>(), fields, where);
    if (node.is_array() || node.is_object()) {
        json out = node;
        // The loop visits the values of an object or the elements of an array in the copy, so the
        // template can be filled again for the next row.
        for (auto& child : out) child = fillStrings(child, fields, where);
        return out;
    }
    return node;
}

// A list matches if one of its elements does, and a single value matches by itself. An empty list
// matches nothing, which is why a missing "skip" leaves out no row.
bool matches(const json& wanted, const std::string& value) {
    if (wanted.is_array())
        return std::any_of(wanted.begin(), wanted.end(), [&](const json& w) { return scalarText(w) == value; });
    return scalarText(wanted) == value;
}

// The rows an "each" names, filtered and with skipped numbers left out.
std::vector<CatalogueItem> eachRows(const json& each, const std::string& where) {
    if (!each.contains("from") || !each["from"].is_string()) fail(where, "an \"each\" without \"from\"");
    const std::string from = each["from"].get<std::string>();
    std::vector<CatalogueItem> rows;
    if (from == "range") {
        // A missing "range" becomes a null value here and fails the array test below, so absence
        // and a wrong form give the same message.
        const json& range = each.contains("range") ? each["range"] : json();
        if (!range.is_array() || range.size() != 2 || !range[0].is_number_integer() || !range[1].is_number_integer())
            fail(where, "\"range\" needs [first, last]");
        // Both ends are included: [1, 3] gives rows 1, 2 and 3, and [3, 1] gives none. These rows
        // carry only the field "n", with no furniture size or height.
        for (long long n = range[0].get<long long>(); n <= range[1].get<long long>(); ++n)
            rows.push_back({{{"n", std::to_string(n)}}, std::nullopt, std::nullopt});
    } else if (from == "furniture" || from == "clothes" || from == "levels") {
        rows = Catalogue::instance().rows(from);
        // An empty catalogue table is an error, whereas a filter that leaves no rows is accepted
        // and simply adds no entries.
        if (rows.empty()) fail(where, "the catalogue has no " + from + " rows (is its header missing?)");
        if (each.contains("range")) fail(where, "\"range\" is only for \"from\": \"range\"");
    } else {
        fail(where, "unknown \"from\": \"" + from + "\"");
    }
    std::vector<CatalogueItem> out;
    const json filter = each.value("filter", json::object());
    if (!filter.is_object()) fail(where, "\"filter\" must be an object");
    for (const auto& [key, value] : filter.items())
        if (key != "type" && key != "level" && key != "uid" && key != "inGame")
            fail(where, "unknown filter key \"" + key + "\"");
    if (!filter.empty() && from == "range") fail(where, "\"filter\" is for catalogue rows");
    const json skip = each.value("skip", json::array());
    for (CatalogueItem& row : rows) {
        // "skip" is compared with "n" for every kind of row. With skip [2, 5], the rows whose "n"
        // is "2" or "5" drop out.
        bool kept = !matches(skip, row.fields.at("n"));
        // All filter keys must hold, while a list inside one key offers alternatives: level [1, 2]
        // with type "WALL" keeps wall rows of level 1 or 2. A row that lacks the field is dropped.
        for (const auto& [key, value] : filter.items()) {
            const auto field = row.fields.find(key);
            kept = kept && field != row.fields.end() && matches(value, field->second);
        }
        // The row is moved out of the local list, so it must not be read again after this point.
        if (kept) out.push_back(std::move(row));
    }
    return out;
}

// The key must already be known to exist: operator[] on a const JSON object does not create a
// missing one. Callers test contains first.
double number(const json& entry, const char* key, const std::string& where) {
    const json& v = entry[key];
    if (!v.is_number()) fail(where, std::string("\"") + key + "\" must be a number");
    return v.get<double>();
}

// For lengths and durations, where zero has no meaning. A missing key is an error here, so
// optional values are guarded by contains at the call.
double positive(const json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key)) fail(where, std::string("missing \"") + key + "\"");
    const double value = number(entry, key, where);
    if (!(value > 0)) fail(where, std::string("\"") + key + "\" must be above 0");
    return value;
}

// An empty string counts as missing, as does a value of another type.
std::string required(const json& entry, const char* key, const std::string& where) {
    if (!entry.contains(key) || !entry[key].is_string() || entry[key].get<std::string>().empty())
        fail(where, std::string("missing \"") + key + "\"");
    return entry[key].get<std::string>();
}

// w and h, given or named by "size" (which may depend on the row).
UnitSize readSize(const json& entry, const CatalogueItem* row, const std::string& where) {
    // Explicit dimensions need no catalogue and no row, so this is the route for plain entries.
    // They are checked by positive, while named sizes are checked at the end.
    if (!entry.contains("size")) return {positive(entry, "w", where), positive(entry, "h", where)};
    if (entry.contains("w") || entry.contains("h")) fail(where, "both \"size\" and \"w\"/\"h\"");
    // By now placeholders have been filled, so a template such as "{type}" arrives here as the
    // row's own size name.
    const std::string name = scalarText(entry["size"]);
    std::optional<UnitSize> size;
    if (name == "furniture") {
        // The size comes from the row itself, so it also fails for rows that have no furniture
        // size, such as those of a range.
        if (!row || !row->furnitureSize) fail(where, "\"size\": \"furniture\" needs \"from\": \"furniture\"");
        size = row->furnitureSize;
    } else if (name == "window") {
        if (!row) fail(where, "\"size\": \"window\" needs a window id from \"each\"");
        // The window id is the row's "n", the same field readPaint uses to look up the glass, so
        // frame and opening belong to one window.
        size = Catalogue::instance().windowSize(std::stoi(row->fields.at("n")));
        if (!size) fail(where, "no window size for id " + row->fields.at("n"));
    } else {
        size = Catalogue::instance().namedSize(name);
        if (!size) fail(where, "unknown size \"" + name + "\"");
    }
    // Catches sizes taken from the catalogue, which have not passed through positive.
    if (!(size->w > 0 && size->h > 0)) fail(where, "size \"" + name + "\" is not above 0");
    return *size;
}

// Maps a pressed button's name to its released twin, so that both get the same base colour. Only
// the last match is replaced: "shut_down_down" becomes "shut_down_up". A name with neither
// spelling is returned unchanged.
std::string withUpInsteadOfDown(std::string name) {
    for (const auto& [down, up] : {std::pair<const char*, const char*>{"_down", "_up"}, {"Down", "Up"}}) {
        const std::size_t at = name.rfind(down);
        if (at != std::string::npos) return name.replace(at, std::string(down).size(), up);
    }
    return name;
}

// "picture": "room", "worn", "card" or "face" on a row of the furniture or clothes catalogue.
ItemPicture readItemPlace(const json& entry, const CatalogueItem* row, const std::string& where) {
    // Records only which item is meant and how it sits; the glyph or rug is filled in later by
    // resolveItemPictures. Without a row the iterator is a bare default, so the next test must
    // check the row before comparing it.
    const auto from = row ? row->fields.find("from") : std::map<std::string, std::string>::const_iterator{};
    if (!row || from == row->fields.end()) fail(where, "\"picture\" needs \"from\": \"furniture\" or \"clothes\"");
    ItemPicture item;
    item.source = from->second;
    item.uid = std::stoi(row->fields.at("uid"));
    const std::string place = scalarText(entry["picture"]);
    if (place == "room")
        item.placement = ItemPlacement::Room;
    else if (place == "worn")
        item.placement = ItemPlacement::Worn;
    else if (place == "card")
        item.placement = ItemPlacement::Card;
    else if (place == "face")
        item.placement = ItemPlacement::Face;
    else
        fail(where, "\"picture\" must be room, worn, card or face");
    // Room type and surface come from the catalogue row, not the picture table, so they have to be
    // carried across when the table row is copied in. Clothes keep the defaults.
    if (item.source == "furniture") {
        item.roomType = row->fields.at("type");
        item.surface = row->zHeightOffset.value_or(0);
    }
    return item;
}

// Reads one row of the picture table. The kind comes from the section holding the row, because the
// same uid may occur under both furniture and clothes.
ItemPicture readTableRow(const json& entry, const std::string& source, const std::string& where) {
    checkKeys(entry, {"uid", "glyph", "rug", "color", "tint", "badge", "badgeColor"}, where);
    ItemPicture item;
    item.source = source;
    if (!entry.contains("uid") || !entry["uid"].is_number_integer()) fail(where, "missing \"uid\"");
    item.uid = entry["uid"].get<int>();
    auto colour = [&](const char* key) {
        const auto c = parseColour(scalarText(entry[key]));
        if (!c) fail(where, std::string("\"") + key + "\" must be \"#RRGGBB\"");
        return *c;
    };
    // Equality catches both mistakes at once: neither key given, or both.
    if (entry.contains("glyph") == entry.contains("rug")) fail(where, "give either \"glyph\" or \"rug\"");
    if (entry.contains("glyph")) {
        const std::string hex = scalarText(entry["glyph"]);
        // The whole string is checked because stoul stops quietly at the first character it cannot
        // use. "1F6CB" becomes the codepoint 0x1F6CB; a "U+" or "0x" prefix is refused.
        if (hex.empty() || hex.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
            fail(where, "\"glyph\" is a hex codepoint");
        item.glyph = static_cast<char32_t>(std::stoul(hex, nullptr, 16));
    } else {
        item.rug = scalarText(entry["rug"]);
        if (item.rug != "oval" && item.rug != "rect" && item.rug != "round")
            fail(where, "\"rug\" must be oval, rect or round");
        item.colour = colour("color");
    }
    if (entry.contains("tint")) item.tint = colour("tint");
    if (entry.contains("badge")) {
        item.badge = scalarText(entry["badge"]);
        try {
            // Called only for its check; the result is dropped and the name kept. A failure is
            // rethrown with the row's place in front.
            parseShape(item.badge);
        } catch (const std::exception& e) {
            fail(where, e.what());
        }
        item.badgeColour = entry.contains("badgeColor") ? colour("badgeColor") : Rgb{255, 255, 255};
    }
    // Marks data that came from the table. The flag travels with the copy made in
    // resolveItemPictures and stops a picture from being resolved twice.
    item.resolved = true;
    return item;
}

// Builds the look shared by regions, pictures and the startup screen. The name serves as the
// default label text and as the default source of the colour; the row may be null, and then
// options that need catalogue data fail.
Paint readPaint(const json& entry, const std::string& name, const CatalogueItem* row, const std::string& where) {
    Paint paint;
    try {
        paint.shape = parseShape(entry.value("shape", std::string("rect")));
    } catch (const std::exception& e) {
        fail(where, e.what());
    }
    const bool pressed = entry.value("pressed", false);
    // The first source present wins: an explicit colour, then the colour of another name, then
    // that of the entry's own name.
    if (entry.contains("color")) {
        const auto colour = parseColour(scalarText(entry["color"]));
        if (!colour) fail(where, "\"color\" must be \"#RRGGBB\"");
        paint.colour = *colour;
    } else if (entry.contains("colorOf")) {
        paint.colour = colourFromName(scalarText(entry["colorOf"]));
    } else {
        paint.colour = colourFromName(pressed ? withUpInsteadOfDown(name) : name);
    }
    // Applied after the colour is chosen, so a pressed entry is darkened whichever source the
    // colour came from.
    if (pressed) paint.colour = darker(paint.colour, 0.3);
    paint.label = entry.value("label", true);
    paint.text = entry.value("text", name);
    if (entry.contains("alpha")) {
        paint.alpha = number(entry, "alpha", where);
        if (paint.alpha < 0 || paint.alpha > 1) fail(where, "\"alpha\" must lie in 0...1");
    }
    if (entry.contains("border")) paint.border = positive(entry, "border", where);
    if (entry.contains("surface")) {
        // Comparing a number with this string is simply false, so numbers reach the other branch,
        // where any other string fails as not being a number.
        if (entry["surface"] == "zHeightOffset") {
            if (!row || !row->zHeightOffset)
                fail(where, "\"surface\": \"zHeightOffset\" needs \"from\": \"furniture\"");
            paint.surface = *row->zHeightOffset;
        } else {
            paint.surface = number(entry, "surface", where);
        }
    }
    // Checked for every shape, so a misspelt direction fails even on an entry that is not
    // directional.
    paint.direction = entry.value("dir", std::string("right"));
    if (paint.direction != "left" && paint.direction != "right" && paint.direction != "up" && paint.direction != "down")
        fail(where, "\"dir\" must be left, right, up or down");
    if (entry.contains("points")) {
        for (const json& point : entry["points"]) {
            if (!point.is_array() || point.size() != 2) fail(where, "\"points\" holds [x, y] pairs");
            // A coordinate that is not a number throws a JSON exception here; parse catches it and
            // reports it with the source name only.
            paint.points.emplace_back(point[0].get<double>(), point[1].get<double>());
        }
    }
    if (entry.contains("labelBox")) {
        const json& box = entry["labelBox"];
        if (!box.is_array() || box.size() != 4 ||
            !std::all_of(box.begin(), box.end(), [](const json& v) { return v.is_number(); }))
            fail(where, "\"labelBox\" needs [x, y, w, h]");
        paint.labelBox = std::array<double, 4>{box[0].get<double>(), box[1].get<double>(), box[2].get<double>(),
                                               box[3].get<double>()};
    }
    // The opening comes from the catalogue by the row's "n", so a window cannot be described by a
    // plain entry without an "each".
    if (paint.shape == Shape::Window) {
        if (!row) fail(where, "a window needs its window id from \"each\"");
        paint.opening = Catalogue::instance().windowGlass(std::stoi(row->fields.at("n")));
        if (!paint.opening) fail(where, "no window glass for id " + row->fields.at("n"));
    }
    if (entry.contains("picture")) paint.item = readItemPlace(entry, row, where);
    // Left until the points have been read. A polygon without "points" has an empty list and fails
    // here too.
    if (paint.shape == Shape::Polygon && paint.points.size() < 3) fail(where, "a polygon needs three points or more");
    paint.art = entry.value("art", std::string());
    if (paint.shape == Shape::Art && !knownArt(paint.art)) fail(where, "unknown \"art\": \"" + paint.art + "\"");
    return paint;
}

// Initialised at start-up from LOOK_KEYS, so it must stay below it: within one source file such
// objects are built in the order they are written.
const Keys REGION_KEYS = keysOf({&LOOK_KEYS}, {"name", "w", "h", "size", "trim", "inset"});

// Produces one atlas region. Its size is settled before trim or inset are looked at, since both
// are checked against it.
RegionEntry readRegion(const json& entry, const CatalogueItem* row, const std::string& where) {
    RegionEntry region;
    region.name = required(entry, "name", where);
    const std::string here = where + " \"" + region.name + "\"";
    const UnitSize size = readSize(entry, row, here);
    region.w = size.w;
    region.h = size.h;
    region.paint = readPaint(entry, region.name, row, here);
    if (entry.contains("trim") && entry.contains("inset")) fail(here, "both \"trim\" and \"inset\"");
    if (entry.contains("inset")) {
        const double inset = number(entry, "inset", here);
        // Half the width or height is already too much: an inset of 5 on a region 10 wide leaves 0
        // and is refused.
        if (inset < 0 || region.w - 2 * inset <= 0 || region.h - 2 * inset <= 0)
            fail(here, "\"inset\" leaves nothing to draw");
        // The frame takes the full size before the region shrinks, so the order matters. A 100 by
        // 60 region with inset 5 gets the frame [-5, -5, 100, 60] and is itself 90 by 50.
        region.trim = std::array<double, 4>{-inset, -inset, region.w, region.h};
        region.w -= 2 * inset;
        region.h -= 2 * inset;
    }
    if (entry.contains("trim")) {
        const json& t = entry["trim"];
        if (!t.is_array() || t.size() != 4 ||
            !std::all_of(t.begin(), t.end(), [](const json& v) { return v.is_number(); }))
            fail(here, "\"trim\" needs [frameX, frameY, frameWidth, frameHeight]");
        const std::array<double, 4> frame{t[0].get<double>(), t[1].get<double>(), t[2].get<double>(),
                                          t[3].get<double>()};
        // The negated offset is the gap before the region: frameX -3 puts a region of width 10 at
        // 3...13, so the frame must be at least 13 wide.
        if (frame[0] > 0 || frame[1] > 0) fail(here, "frameX and frameY are offsets of at most 0");
        // The small tolerance absorbs floating-point rounding: 0.1 + 0.2 comes out slightly above
        // 0.3 and would otherwise not fit a frame 0.3 wide.
        if (-frame[0] + region.w > frame[2] + 1e-9 || -frame[1] + region.h > frame[3] + 1e-9)
            fail(here, "the region does not fit inside its trim frame");
        region.trim = frame;
    }
    return region;
}

// Takes the file name without folders and cuts only the last extension: "ui/shop.bar.png" gives
// "shop.bar".
std::string stemOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = file.find_last_of('.');
    return dot == std::string::npos ? file : file.substr(0, dot);
}

// An entry of pictures or sounds, once, or once per row of its "each".
template <class Read>
void readExpanded(const json& entry, const Keys& allowed, const std::string& where, Read read) {
    // Keys are checked once on the template, before any filling, so an unknown key is reported
    // even if the rows turn out to be none.
    checkKeys(entry, allowed, where);
    if (!entry.contains("each")) {
        read(entry, nullptr, where);
        return;
    }
    const json& each = entry["each"];
    checkKeys(each, EACH_KEYS, where + " each");
    json base = entry;
    // The row selection is removed before filling; otherwise strings inside it would be treated as
    // templates as well.
    base.erase("each");
    // The row pointer is valid only during the call to read, because the rows live in a temporary
    // list that ends with this loop.
    for (const CatalogueItem& row : eachRows(each, where + " each"))
        read(fillStrings(base, row.fields, where), &row, where);
}

// Calls read for each element with a place such as "shop.json: sounds[0]", counting from 0. A
// missing section is accepted as empty.
template <class Read>
void readList(const json& root, const char* key, const std::string& source, Read read) {
    if (!root.contains(key)) return;
    if (!root[key].is_array()) fail(source, std::string("\"") + key + "\" must be a list");
    std::size_t index = 0;
    for (const json& entry : root[key]) read(entry, source + ": " + key + "[" + std::to_string(index++) + "]");
}

AtlasEntry readAtlas(const json& entry, const std::string& where) {
    checkKeys(entry, {"path", "regions", "each"}, where);
    AtlasEntry atlas;
    atlas.path = required(entry, "path", where);
    const std::string here = where + " " + atlas.path;
    // Plain regions come first, in written order, followed by the expanded ones. They get no row,
    // so sizes or looks taken from the catalogue fail here.
    for (const json& region : entry.value("regions", json::array())) {
        checkKeys(region, REGION_KEYS, here);
        atlas.regions.push_back(readRegion(region, nullptr, here));
    }
    // Unlike in pictures and sounds, an atlas's "each" is a list, and every element holds the row
    // keys and the region keys side by side.
    static const Keys ROW_KEYS = keysOf({&REGION_KEYS, &EACH_KEYS}, {});
    for (const json& each : entry.value("each", json::array())) {
        checkKeys(each, ROW_KEYS, here + " each");
        json base = each;
        for (const std::string& key : EACH_KEYS) base.erase(key);
        for (const CatalogueItem& row : eachRows(each, here + " each"))
            atlas.regions.push_back(readRegion(fillStrings(base, row.fields, here), &row, here + " each"));
    }
    // Tested after expansion, so an atlas whose filters keep no row fails as well.
    if (atlas.regions.empty()) fail(here, "an atlas without regions");
    return atlas;
}

PictureEntry readPicture(const json& one, const CatalogueItem* row, const std::string& where) {
    PictureEntry picture;
    picture.path = required(one, "path", where);
    const std::string here = where + " " + picture.path;
    const UnitSize size = readSize(one, row, here);
    picture.w = size.w;
    picture.h = size.h;
    // The file's stem takes the place of a region's name, supplying the default label and colour.
    picture.paint = readPaint(one, stemOf(picture.path), row, here);
    return picture;
}

SoundEntry readSound(const json& one, const std::string& where) {
    SoundEntry sound;
    sound.path = required(one, "path", where);
    const std::string here = where + " " + sound.path;
    sound.say = one.value("say", std::string());
    // A length is required unless a line is spoken. One given beside a spoken line is still read,
    // so that the check further down can refuse it.
    if (sound.say.empty() || one.contains("seconds")) sound.seconds = positive(one, "seconds", here);
    const std::string kind = one.value("kind", std::string("effect"));
    if (kind == "effect")
        sound.kind = SoundKind::Effect;
    else if (kind == "voice")
        sound.kind = SoundKind::Voice;
    else if (kind == "music")
        sound.kind = SoundKind::Music;
    else
        fail(here, "unknown kind \"" + kind + "\"");
    sound.style = one.value("style", std::string());
    if (!sound.style.empty() && sound.style != "chime" && sound.style != "click" && sound.style != "swoosh")
        fail(here, "\"style\" must be chime, click or swoosh");
    // The kind defaults to effect, so a spoken line has to state "voice" explicitly.
    if (!sound.say.empty() && sound.kind != SoundKind::Voice) fail(here, "only a voice says a line");
    if (!sound.say.empty() && sound.seconds > 0) fail(here, "a spoken line is as long as its speech: no \"seconds\"");
    if (one.contains("longest")) sound.longest = positive(one, "longest", here);
    return sound;
}

ParticleEntry readParticle(const json& entry, const std::string& where) {
    checkKeys(entry, {"path", "style", "texture"}, where);
    ParticleEntry particle;
    particle.path = required(entry, "path", where);
    particle.style = entry.value("style", std::string("sparkle"));
    if (particle.style != "sparkle" && particle.style != "burst" && particle.style != "confetti")
        fail(where + " " + particle.path, "\"style\" must be sparkle, burst or confetti");
    // Optional: an absent texture is kept as an empty string.
    particle.texture = entry.value("texture", std::string());
    return particle;
}

FontEntry readFont(const json& entry, const std::string& where) {
    checkKeys(entry, {"path", "face", "size", "extra", "source"}, where);
    FontEntry font;
    font.path = required(entry, "path", where);
    // The cast drops any fraction, so 24.9 becomes 24.
    font.size = static_cast<int>(positive(entry, "size", where + " " + font.path));
    font.face = entry.value("face", std::string());
    if (font.face.empty()) {
        font.face = stemOf(font.path);
        // Without a face name, the file name supplies it with a capital first letter:
        // "fonts/title.ttf" gives "Title". The cast to unsigned char is needed because toupper is
        // undefined for negative values.
        font.face[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(font.face[0])));
    }
    font.extra = entry.value("extra", std::string());
    font.source = entry.value("source", std::string());
    return font;
}

StartupEntry readStartup(const json& startup, const std::string& where) {
    checkKeys(startup, keysOf({&LOOK_KEYS}, {"w", "h"}), where);
    StartupEntry desc;
    desc.w = static_cast<int>(positive(startup, "w", where));
    desc.h = static_cast<int>(positive(startup, "h", where));
    // readPaint returns a new Paint and would derive a colour from the label, so the entry's
    // default colour is saved first and put back when no "color" is given. The default text
    // survives because it is passed in as the name.
    const Rgb sky = desc.paint.colour;
    desc.paint = readPaint(startup, desc.paint.text, nullptr, where);
    if (!startup.contains("color")) desc.paint.colour = sky;
    return desc;
}

}  // namespace

Manifest Manifest::parse(const std::string& jsonText, const std::string& sourceName) {
    json root;
    try {
        // Kept in its own try so that malformed JSON is reported before any section is looked at.
        root = json::parse(jsonText);
    } catch (const json::exception& e) {
        fail(sourceName, e.what());
    }
    Manifest manifest;
    try {
        checkKeys(root, {"atlases", "pictures", "sounds", "particles", "fonts", "startup", "itemPictures"}, sourceName);
        if (root.contains("itemPictures")) {
            const json& table = root["itemPictures"];
            checkKeys(table, {"furniture", "clothes"}, sourceName + ": itemPictures");
            for (const auto& kind : table.items()) {
                // A named copy: a lambda may not capture a structured binding in every compiler the build uses.
                const std::string source = kind.key();
                readList(table, source.c_str(), sourceName + ": itemPictures",
                         [&](const json& entry, const std::string& where) {
                             ItemPicture item = readTableRow(entry, source, where);
                             // emplace does not overwrite, so a uid repeated within one kind in
                             // this text is found here. The same uid under the other kind has a
                             // different key.
                             if (!manifest.itemPictures.emplace(std::pair{source, item.uid}, item).second)
                                 fail(where, "uid " + std::to_string(item.uid) + " is listed twice");
                         });
            }
        }
        readList(root, "atlases", sourceName, [&](const json& entry, const std::string& where) {
            manifest.atlases.push_back(readAtlas(entry, where));
        });
        // Built on first use and then kept, since the set is the same for every manifest parsed.
        static const Keys PICTURE_KEYS = keysOf({&LOOK_KEYS}, {"path", "w", "h", "size", "each"});
        readList(root, "pictures", sourceName, [&](const json& entry, const std::string& where) {
            readExpanded(entry, PICTURE_KEYS, where,
                         [&](const json& one, const CatalogueItem* row, const std::string& w) {
                             manifest.pictures.push_back(readPicture(one, row, w));
                         });
        });
        readList(root, "sounds", sourceName, [&](const json& entry, const std::string& where) {
            readExpanded(entry, {"path", "seconds", "kind", "style", "say", "longest", "each"}, where,
                         [&](const json& one, const CatalogueItem*, const std::string& w) {
                             manifest.sounds.push_back(readSound(one, w));
                         });
        });
        readList(root, "particles", sourceName, [&](const json& entry, const std::string& where) {
            manifest.particles.push_back(readParticle(entry, where));
        });
        readList(root, "fonts", sourceName, [&](const json& entry, const std::string& where) {
            manifest.fonts.push_back(readFont(entry, where));
        });
        if (root.contains("startup")) manifest.startup = readStartup(root["startup"], sourceName + ": startup");
    } catch (const json::exception& e) {
        // Catches type errors thrown by the JSON library inside the readers, such as a string
        // given for "label". The message names the source but not the entry.
        fail(sourceName, e.what());
    }
    return manifest;
}

Manifest Manifest::load(const std::vector<std::filesystem::path>& files) {
    std::vector<std::filesystem::path> sorted = files;
    // Sorting a copy by file name makes the joined order independent of how the caller listed the
    // files, and append depends on that order.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.filename() < b.filename(); });
    Manifest all;
    for (const auto& file : sorted) {
        // Binary mode hands the bytes to the parser without newline translation. An empty file
        // yields an empty text, which parse rejects.
        std::ifstream in(file, std::ios::binary);
        if (!in) throw std::runtime_error(file.string() + ": cannot read");
        std::ostringstream text;
        text << in.rdbuf();
        all.append(parse(text.str(), file.filename().string()));
    }
    // Must follow the loop: the table rows and the pictures that use them may stand in different
    // files, in either order.
    all.resolveItemPictures();
    return all;
}

// Adds the other manifest's lists behind this one's, keeping their order, and leaves the other's
// entries moved from.
void Manifest::append(Manifest&& other) {
    auto move = [](auto& into, auto& from) {
        into.insert(into.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
    };
    move(atlases, other.atlases);
    move(pictures, other.pictures);
    move(sounds, other.sounds);
    move(particles, other.particles);
    move(fonts, other.fonts);
    // The last startup description appended wins as a whole; fields are not mixed.
    if (other.startup) startup = other.startup;
    // merge keeps the row already here when both have the same kind and uid, so for the table the
    // earlier file wins, the reverse of startup.
    itemPictures.merge(other.itemPictures);
}

void Manifest::resolveItemPictures() {
    auto resolve = [&](Paint& paint, const std::string& name) {
        // Skips paints without an item and those already filled, so a second call changes nothing.
        if (!paint.item || paint.item->resolved) return;
        const auto row = itemPictures.find({paint.item->source, paint.item->uid});
        if (row == itemPictures.end())
            throw std::runtime_error(name + ": the item picture table has no " + paint.item->source + " uid " +
                                     std::to_string(paint.item->uid));
        // Copied before the assignment below, which replaces the whole item. The table knows what
        // to draw; the placement, room type and surface belong to this particular use and are put
        // back.
        const ItemPicture place = *paint.item;
        paint.item = row->second;
        paint.item->placement = place.placement;
        paint.item->roomType = place.roomType;
        paint.item->surface = place.surface;
    };
    for (AtlasEntry& atlas : atlases)
        for (RegionEntry& region : atlas.regions) resolve(region.paint, atlas.path + " " + region.name);
    for (PictureEntry& picture : pictures) resolve(picture.paint, picture.path);
}

// A path with the marker stands for two files, at scales 1 and 2; one without it is a single file
// at scale 1.
std::vector<int> scalesOf(const std::string& pathTemplate) {
    if (pathTemplate.find("{0}") != std::string::npos) return {1, 2};
    return {1};
}

// Replaces every marker: "icon_{0}.png" at scale 2 gives "icon_2.png". Searching again from the
// start still ends, since the digits put in never form a new marker.
std::string atScale(const std::string& pathTemplate, int scale) {
    std::string path = pathTemplate;
    for (std::size_t at = path.find("{0}"); at != std::string::npos; at = path.find("{0}"))
        path.replace(at, 3, std::to_string(scale));
    return path;
}

}  // namespace assetpack
