/*
 * Defines three compile-time tables joined by level index: the level field of a clothes or
 * furniture row is also the position of its title and year in LEVELS. Rows are plain aggregates
 * filled by position, and since everything is a constant, they can be read without any set-up or
 * order of calls. The sole calculation on a row is depth(), which scales a stored furniture value
 * when asked. The two item tables then go through one shared check in static_asserts, so a row
 * that is misnumbered or out of order stops the build of each source file that includes this
 * header.
 */
#pragma once

// The game's whole content catalogue as plain data: one row per wearable item, one per furniture item, one per
// level. Standalone on purpose (the asset-pack generator includes it to draw a picture for every row); the game's
// own row types are built from these in ClothesLibrary and FurnitureLibrary.
// A row's position in its array is its catalogue uid. Rows stand grouped by level, in ascending level order.

#include <array>
#include <cstdint>

namespace CatalogueRows {

// Length of LEVELS and also the exclusive upper bound for the level field of an item row, so 24 is
// the highest value the check accepts. Change it together with the rows of LEVELS: one row too
// many does not compile, while one too few leaves a zero-filled row at the end with number 0 and a
// null title.
inline constexpr int NUM_LEVELS = 25;
// A zero-based index, so it means the LevelRow whose number is 25. It equals NUM_LEVELS - 1 but is
// written as its own literal, so adding or moving levels means revisiting it by hand. The level
// differs in its data too: none of its clothes rows has inGame set, while all eight of its
// furniture rows do.
inline constexpr int BONUS_LEVEL = 24;
// Must equal the last clothes uid plus one, 251 + 1. If it were raised to 253 without a new row,
// the array would be filled up with a zeroed row at index 252; its uid 0 does not match that
// index, so the static_assert on CLOTHES fails.
inline constexpr int NUM_CLOTHES = 252;
// Last furniture uid plus one, 261 + 1. Furniture uids are counted separately from clothes uids
// and both start at 0, so uid 5 names one item in each table; a uid means nothing without knowing
// which table it belongs to.
inline constexpr int NUM_FURNITURE = 262;

// Initialised by position, so the field order here is the order of the values in each row of
// CLOTHES. The first four are all int, and swapping two of them in a row still compiles. Read
// {158, 15, 8, 2, true} as uid 158, level index 15, ninth item of that level, slot 2, question
// item.
struct ClothesRow {
    // Repeats the row's index, so CLOTHES[uid] finds a row without a search and a row handed on by
    // itself still carries its identity.
    int uid;
    int level;    // level index 0-24
    // Starts over at 0 in each level, so it identifies an item only together with level. Since
    // rows of a level are contiguous, uid is the level's first uid plus id: level 2 starts at uid
    // 23, so its id 3 is uid 26.
    int id;       // index within the level, from 0
    // Not unique within a level. In level 0 the uids 0, 2, 5 and 6 all go in slot 5, so a lookup
    // by level and slot can match several rows.
    int type;     // avatar slot the item is worn in, 2-14
    // Exactly four rows are true in each of levels 0 to 23, and none in level 24. The
    // static_asserts do not look at this field, so keep the count in mind when changing a flag or
    // adding a row.
    bool inGame;  // true: one of the level's question items; false: a bonus item
};

// Stays an aggregate although it has a member function; adding a constructor or a private field
// would end that and affect how the rows of FURNITURE are initialised. The whole numbers in the
// table may go into the double fields inside braces because they are constants that a double holds
// exactly.
struct FurnitureRow {
    int uid;
    int level;
    int id;
    // Measured downwards, so a larger value means a lower surface. 0 puts the surface right at the
    // top edge, as for uids 3 and 6; the largest value in the table is 157, for uid 43.
    double zHeightOffset;  // picture units from the picture's top edge down to the surface items stack on
    // Kept unscaled; call depth() for the game's value instead of scaling again elsewhere. Uid 0
    // stores 37, which gives 37 * 0.5 * 0.75 = 13.875. All WALL and CEILING rows store 1, giving
    // 0.375, and the largest value, 198 for the FLOOR item uid 185, gives 74.25.
    double depthValue;     // raw depth; the game's depth is depthValue * 0.375
    // Points to a string literal, which lives as long as the program, so rows can be copied freely
    // and nothing has to be released. Compare the text, for example through std::string_view: ==
    // on two const char* compares addresses, and equal literals need not share one.
    const char* type;      // "ROOM", "WALL", "CEILING" or "FLOOR": the room layer it goes in
    // Exactly eight rows are true in each level, the bonus level included. With the four clothes
    // rows, levels 0 to 23 thus have twelve question items each, and level 24 has eight, all of
    // them furniture.
    bool inGame;

    // Least distance in front of the back wall at which the item's foot may stand.
    constexpr double depth() const { return depthValue * 0.5 * 0.75; }
};

// Has no index field of its own: a level's index is its position in LEVELS, and the level field of
// the item rows refers to that position.
struct LevelRow {
    // One-based, so subtract 1 before using it as an index or comparing it with the level field of
    // an item row. LEVELS[14].number is 15.
    int number;  // level index + 1
    // Contains letters outside ASCII, such as å and ö, so the bytes behind the pointer depend on
    // the character set the compiler is set to use. One letter can take several bytes, as it does
    // in UTF-8, which means strlen may count more than the visible letters.
    const char* title;
    // Does not identify a level: indexes 0 and 1 both have 1015, and 19 and 20 both have 1970.
    // From row to row the year stays the same or rises.
    int year;
};

// Being inline, the table is one object shared by the whole program rather than a copy in each
// source file that includes it. A new item goes at the end of its level's run, and each later row
// then needs its uid raised by one. For example, a new item in level 0 becomes uid 12 with id 12,
// the old uid 12 becomes 13 but keeps level 1 and id 0, and NUM_CLOTHES becomes 253. Any uid
// stored elsewhere from before such a change would then point to a different item.
inline constexpr std::array<ClothesRow, NUM_CLOTHES> CLOTHES = {{
    ClothesRow{0, 0, 0, 5, false},      ClothesRow{1, 0, 1, 3, false},     ClothesRow{2, 0, 2, 5, false},
    ClothesRow{3, 0, 3, 8, false},      ClothesRow{4, 0, 4, 3, true},      ClothesRow{5, 0, 5, 5, true},
    ClothesRow{6, 0, 6, 5, false},      ClothesRow{7, 0, 7, 11, true},     ClothesRow{8, 0, 8, 12, false},
    ClothesRow{9, 0, 9, 11, false},     ClothesRow{10, 0, 10, 13, true},   ClothesRow{11, 0, 11, 8, false},
    ClothesRow{12, 1, 0, 5, true},      ClothesRow{13, 1, 1, 3, false},    ClothesRow{14, 1, 2, 11, false},
    ClothesRow{15, 1, 3, 8, false},     ClothesRow{16, 1, 4, 3, true},     ClothesRow{17, 1, 5, 4, false},
    ClothesRow{18, 1, 6, 14, false},    ClothesRow{19, 1, 7, 5, false},    ClothesRow{20, 1, 8, 8, true},
    ClothesRow{21, 1, 9, 11, true},     ClothesRow{22, 1, 10, 9, false},   ClothesRow{23, 2, 0, 5, true},
    ClothesRow{24, 2, 1, 7, false},     ClothesRow{25, 2, 2, 4, false},    ClothesRow{26, 2, 3, 5, false},
    ClothesRow{27, 2, 4, 3, true},      ClothesRow{28, 2, 5, 11, false},   ClothesRow{29, 2, 6, 5, false},
    ClothesRow{30, 2, 7, 4, false},     ClothesRow{31, 2, 8, 3, false},    ClothesRow{32, 2, 9, 7, true},
    ClothesRow{33, 2, 10, 13, true},    ClothesRow{34, 3, 0, 5, false},    ClothesRow{35, 3, 1, 3, true},
    ClothesRow{36, 3, 2, 4, false},     ClothesRow{37, 3, 3, 5, false},    ClothesRow{38, 3, 4, 3, false},
    ClothesRow{39, 3, 5, 11, false},    ClothesRow{40, 3, 6, 5, true},     ClothesRow{41, 3, 7, 4, true},
    ClothesRow{42, 3, 8, 5, false},     ClothesRow{43, 3, 9, 13, true},    ClothesRow{44, 4, 0, 3, true},
    ClothesRow{45, 4, 1, 11, true},     ClothesRow{46, 4, 2, 5, false},    ClothesRow{47, 4, 3, 3, false},
    ClothesRow{48, 4, 4, 5, true},      ClothesRow{49, 4, 5, 6, false},    ClothesRow{50, 4, 6, 5, false},
    ClothesRow{51, 4, 7, 13, true},     ClothesRow{52, 5, 0, 3, true},     ClothesRow{53, 5, 1, 8, true},
    ClothesRow{54, 5, 2, 3, false},     ClothesRow{55, 5, 3, 5, false},    ClothesRow{56, 5, 4, 8, false},
    ClothesRow{57, 5, 5, 5, true},      ClothesRow{58, 5, 6, 5, false},    ClothesRow{59, 5, 7, 11, true},
    ClothesRow{60, 6, 0, 5, false},     ClothesRow{61, 6, 1, 3, false},    ClothesRow{62, 6, 2, 5, true},
    ClothesRow{63, 6, 3, 3, true},      ClothesRow{64, 6, 4, 3, false},    ClothesRow{65, 6, 5, 11, true},
    ClothesRow{66, 6, 6, 14, true},     ClothesRow{67, 6, 7, 5, false},    ClothesRow{68, 6, 8, 6, false},
    ClothesRow{69, 6, 9, 5, false},     ClothesRow{70, 6, 10, 11, false},  ClothesRow{71, 7, 0, 6, false},
    ClothesRow{72, 7, 1, 5, false},     ClothesRow{73, 7, 2, 5, true},     ClothesRow{74, 7, 3, 11, true},
    ClothesRow{75, 7, 4, 3, false},     ClothesRow{76, 7, 5, 3, true},     ClothesRow{77, 7, 6, 5, false},
    ClothesRow{78, 7, 7, 6, false},     ClothesRow{79, 7, 8, 5, false},    ClothesRow{80, 7, 9, 13, true},
    ClothesRow{81, 8, 0, 5, false},     ClothesRow{82, 8, 1, 3, false},    ClothesRow{83, 8, 2, 5, false},
    ClothesRow{84, 8, 3, 3, false},     ClothesRow{85, 8, 4, 8, false},    ClothesRow{86, 8, 5, 5, false},
    ClothesRow{87, 8, 6, 10, false},    ClothesRow{88, 8, 7, 5, true},     ClothesRow{89, 8, 8, 10, true},
    ClothesRow{90, 8, 9, 12, false},    ClothesRow{91, 8, 10, 12, true},   ClothesRow{92, 8, 11, 3, true},
    ClothesRow{93, 9, 0, 3, false},     ClothesRow{94, 9, 1, 5, false},    ClothesRow{95, 9, 2, 6, false},
    ClothesRow{96, 9, 3, 5, true},      ClothesRow{97, 9, 4, 3, true},     ClothesRow{98, 9, 5, 11, true},
    ClothesRow{99, 9, 6, 8, true},      ClothesRow{100, 9, 7, 5, false},   ClothesRow{101, 10, 0, 5, false},
    ClothesRow{102, 10, 1, 12, false},  ClothesRow{103, 10, 2, 5, false},  ClothesRow{104, 10, 3, 3, false},
    ClothesRow{105, 10, 4, 5, false},   ClothesRow{106, 10, 5, 11, true},  ClothesRow{107, 10, 6, 3, true},
    ClothesRow{108, 10, 7, 5, true},    ClothesRow{109, 10, 8, 8, true},   ClothesRow{110, 11, 0, 5, false},
    ClothesRow{111, 11, 1, 3, false},   ClothesRow{112, 11, 2, 6, false},  ClothesRow{113, 11, 3, 5, true},
    ClothesRow{114, 11, 4, 5, false},   ClothesRow{115, 11, 5, 3, true},   ClothesRow{116, 11, 6, 8, true},
    ClothesRow{117, 11, 7, 6, false},   ClothesRow{118, 11, 8, 5, false},  ClothesRow{119, 11, 9, 11, true},
    ClothesRow{120, 11, 10, 11, false}, ClothesRow{121, 12, 0, 3, false},  ClothesRow{122, 12, 1, 5, false},
    ClothesRow{123, 12, 2, 3, true},    ClothesRow{124, 12, 3, 5, false},  ClothesRow{125, 12, 4, 3, false},
    ClothesRow{126, 12, 5, 11, false},  ClothesRow{127, 12, 6, 5, true},   ClothesRow{128, 12, 7, 11, true},
    ClothesRow{129, 12, 8, 13, true},   ClothesRow{130, 13, 0, 5, true},   ClothesRow{131, 13, 1, 12, true},
    ClothesRow{132, 13, 2, 5, false},   ClothesRow{133, 13, 3, 3, true},   ClothesRow{134, 13, 4, 6, false},
    ClothesRow{135, 13, 5, 11, true},   ClothesRow{136, 13, 6, 3, false},  ClothesRow{137, 13, 7, 5, false},
    ClothesRow{138, 13, 8, 5, false},   ClothesRow{139, 13, 9, 5, false},  ClothesRow{140, 14, 0, 5, false},
    ClothesRow{141, 14, 1, 3, false},   ClothesRow{142, 14, 2, 3, true},   ClothesRow{143, 14, 3, 6, true},
    ClothesRow{144, 14, 4, 5, false},   ClothesRow{145, 14, 5, 5, true},   ClothesRow{146, 14, 6, 3, false},
    ClothesRow{147, 14, 7, 5, false},   ClothesRow{148, 14, 8, 11, true},  ClothesRow{149, 14, 9, 8, false},
    ClothesRow{150, 15, 0, 5, false},   ClothesRow{151, 15, 1, 3, false},  ClothesRow{152, 15, 2, 5, false},
    ClothesRow{153, 15, 3, 5, false},   ClothesRow{154, 15, 4, 5, true},   ClothesRow{155, 15, 5, 3, false},
    ClothesRow{156, 15, 6, 11, true},   ClothesRow{157, 15, 7, 14, true},  ClothesRow{158, 15, 8, 2, true},
    ClothesRow{159, 16, 0, 5, false},   ClothesRow{160, 16, 1, 5, false},  ClothesRow{161, 16, 2, 2, false},
    ClothesRow{162, 16, 3, 3, true},    ClothesRow{163, 16, 4, 5, false},  ClothesRow{164, 16, 5, 5, false},
    ClothesRow{165, 16, 6, 11, true},   ClothesRow{166, 16, 7, 5, true},   ClothesRow{167, 16, 8, 5, false},
    ClothesRow{168, 16, 9, 3, false},   ClothesRow{169, 16, 10, 8, true},  ClothesRow{170, 17, 0, 5, false},
    ClothesRow{171, 17, 1, 5, false},   ClothesRow{172, 17, 2, 8, false},  ClothesRow{173, 17, 3, 5, true},
    ClothesRow{174, 17, 4, 3, true},    ClothesRow{175, 17, 5, 3, false},  ClothesRow{176, 17, 6, 10, true},
    ClothesRow{177, 17, 7, 5, true},    ClothesRow{178, 17, 8, 3, false},  ClothesRow{179, 18, 0, 11, true},
    ClothesRow{180, 18, 1, 10, true},   ClothesRow{181, 18, 2, 3, true},   ClothesRow{182, 18, 3, 5, false},
    ClothesRow{183, 18, 4, 5, true},    ClothesRow{184, 18, 5, 5, false},  ClothesRow{185, 18, 6, 5, false},
    ClothesRow{186, 18, 7, 10, false},  ClothesRow{187, 18, 8, 5, false},  ClothesRow{188, 18, 9, 5, false},
    ClothesRow{189, 18, 10, 3, false},  ClothesRow{190, 19, 0, 11, true},  ClothesRow{191, 19, 1, 7, false},
    ClothesRow{192, 19, 2, 3, true},    ClothesRow{193, 19, 3, 3, false},  ClothesRow{194, 19, 4, 5, false},
    ClothesRow{195, 19, 5, 5, false},   ClothesRow{196, 19, 6, 5, true},   ClothesRow{197, 19, 7, 8, true},
    ClothesRow{198, 19, 8, 3, false},   ClothesRow{199, 19, 9, 11, false}, ClothesRow{200, 20, 0, 3, false},
    ClothesRow{201, 20, 1, 5, false},   ClothesRow{202, 20, 2, 3, false},  ClothesRow{203, 20, 3, 10, false},
    ClothesRow{204, 20, 4, 5, false},   ClothesRow{205, 20, 5, 3, true},   ClothesRow{206, 20, 6, 5, true},
    ClothesRow{207, 20, 7, 8, true},    ClothesRow{208, 20, 8, 10, true},  ClothesRow{209, 21, 0, 5, true},
    ClothesRow{210, 21, 1, 3, true},    ClothesRow{211, 21, 2, 11, true},  ClothesRow{212, 21, 3, 5, false},
    ClothesRow{213, 21, 4, 3, false},   ClothesRow{214, 21, 5, 5, false},  ClothesRow{215, 21, 6, 10, true},
    ClothesRow{216, 21, 7, 3, false},   ClothesRow{217, 21, 8, 5, false},  ClothesRow{218, 21, 9, 5, false},
    ClothesRow{219, 21, 10, 10, false}, ClothesRow{220, 22, 0, 3, false},  ClothesRow{221, 22, 1, 5, false},
    ClothesRow{222, 22, 2, 5, false},   ClothesRow{223, 22, 3, 5, false},  ClothesRow{224, 22, 4, 3, true},
    ClothesRow{225, 22, 5, 10, true},   ClothesRow{226, 22, 6, 3, false},  ClothesRow{227, 22, 7, 8, true},
    ClothesRow{228, 22, 8, 5, true},    ClothesRow{229, 23, 0, 5, false},  ClothesRow{230, 23, 1, 5, true},
    ClothesRow{231, 23, 2, 8, true},    ClothesRow{232, 23, 3, 3, false},  ClothesRow{233, 23, 4, 3, true},
    ClothesRow{234, 23, 5, 13, true},   ClothesRow{235, 23, 6, 5, false},  ClothesRow{236, 23, 7, 3, false},
    ClothesRow{237, 24, 0, 5, false},   ClothesRow{238, 24, 1, 3, false},  ClothesRow{239, 24, 2, 11, false},
    ClothesRow{240, 24, 3, 5, false},   ClothesRow{241, 24, 4, 3, false},  ClothesRow{242, 24, 5, 11, false},
    ClothesRow{243, 24, 6, 11, false},  ClothesRow{244, 24, 7, 5, false},  ClothesRow{245, 24, 8, 3, false},
    ClothesRow{246, 24, 9, 11, false},  ClothesRow{247, 24, 10, 9, false}, ClothesRow{248, 24, 11, 13, false},
    ClothesRow{249, 24, 12, 3, false},  ClothesRow{250, 24, 13, 5, false}, ClothesRow{251, 24, 14, 11, false},
}};

// Values follow the field order of FurnitureRow: uid, level, id, zHeightOffset, depthValue, type,
// inGame. The two measurements stand side by side and are easy to mix up: uid 9 has its surface
// 108 units down and a raw depth of 82, so its depth() is 30.75. The levels start at other uids
// than in CLOTHES, since the number of items differs: level 1 starts at 13 here and at 12 there.
// Adding a row shifts the later uids in the same way as for clothes.
inline constexpr std::array<FurnitureRow, NUM_FURNITURE> FURNITURE = {{
    FurnitureRow{0, 0, 0, 13, 37, "ROOM", true},      FurnitureRow{1, 0, 1, 75, 35, "ROOM", false},
    FurnitureRow{2, 0, 2, 12, 5, "ROOM", true},       FurnitureRow{3, 0, 3, 0, 1, "WALL", true},
    FurnitureRow{4, 0, 4, 6, 16, "ROOM", true},       FurnitureRow{5, 0, 5, 4, 12, "ROOM", true},
    FurnitureRow{6, 0, 6, 0, 1, "CEILING", true},     FurnitureRow{7, 0, 7, 12, 29, "ROOM", true},
    FurnitureRow{8, 0, 8, 4, 20, "ROOM", false},      FurnitureRow{9, 0, 9, 108, 82, "ROOM", true},
    FurnitureRow{10, 0, 10, 85, 25, "ROOM", false},   FurnitureRow{11, 0, 11, 1, 7, "ROOM", false},
    FurnitureRow{12, 0, 12, 7, 17, "ROOM", false},    FurnitureRow{13, 1, 0, 1, 1, "WALL", false},
    FurnitureRow{14, 1, 1, 25, 18, "ROOM", true},     FurnitureRow{15, 1, 2, 1, 26, "FLOOR", true},
    FurnitureRow{16, 1, 3, 70, 25, "ROOM", true},     FurnitureRow{17, 1, 4, 15, 33, "ROOM", true},
    FurnitureRow{18, 1, 5, 4, 9, "ROOM", true},       FurnitureRow{19, 1, 6, 8, 18, "ROOM", false},
    FurnitureRow{20, 1, 7, 4, 10, "ROOM", true},      FurnitureRow{21, 1, 8, 2, 8, "ROOM", true},
    FurnitureRow{22, 1, 9, 17, 66, "ROOM", true},     FurnitureRow{23, 1, 10, 18, 36, "ROOM", false},
    FurnitureRow{24, 1, 11, 9, 19, "ROOM", false},    FurnitureRow{25, 2, 0, 9, 23, "ROOM", true},
    FurnitureRow{26, 2, 1, 1, 12, "ROOM", false},     FurnitureRow{27, 2, 2, 1, 1, "WALL", true},
    FurnitureRow{28, 2, 3, 10, 20, "ROOM", true},     FurnitureRow{29, 2, 4, 1, 1, "WALL", false},
    FurnitureRow{30, 2, 5, 8, 19, "ROOM", true},      FurnitureRow{31, 2, 6, 85, 19, "ROOM", true},
    FurnitureRow{32, 2, 7, 9, 32, "ROOM", true},      FurnitureRow{33, 2, 8, 1, 7, "ROOM", true},
    FurnitureRow{34, 2, 9, 1, 1, "CEILING", true},    FurnitureRow{35, 2, 10, 2, 62, "ROOM", false},
    FurnitureRow{36, 2, 11, 1, 1, "WALL", false},     FurnitureRow{37, 2, 12, 4, 14, "ROOM", false},
    FurnitureRow{38, 3, 0, 16, 42, "ROOM", true},     FurnitureRow{39, 3, 1, 1, 1, "CEILING", true},
    FurnitureRow{40, 3, 2, 5, 15, "ROOM", true},      FurnitureRow{41, 3, 3, 12, 25, "ROOM", true},
    FurnitureRow{42, 3, 4, 19, 21, "ROOM", false},    FurnitureRow{43, 3, 5, 157, 53, "ROOM", true},
    FurnitureRow{44, 3, 6, 18, 34, "ROOM", true},     FurnitureRow{45, 3, 7, 70, 20, "ROOM", true},
    FurnitureRow{46, 3, 8, 7, 21, "ROOM", true},      FurnitureRow{47, 3, 9, 2, 25, "ROOM", false},
    FurnitureRow{48, 3, 10, 1, 1, "WALL", false},     FurnitureRow{49, 4, 0, 2, 18, "ROOM", true},
    FurnitureRow{50, 4, 1, 23, 56, "ROOM", true},     FurnitureRow{51, 4, 2, 14, 40, "ROOM", true},
    FurnitureRow{52, 4, 3, 4, 13, "ROOM", false},     FurnitureRow{53, 4, 4, 10, 11, "ROOM", false},
    FurnitureRow{54, 4, 5, 2, 6, "ROOM", true},       FurnitureRow{55, 4, 6, 1, 1, "CEILING", true},
    FurnitureRow{56, 4, 7, 6, 14, "ROOM", true},      FurnitureRow{57, 4, 8, 4, 19, "ROOM", true},
    FurnitureRow{58, 4, 9, 6, 19, "ROOM", true},      FurnitureRow{59, 5, 0, 1, 1, "WALL", true},
    FurnitureRow{60, 5, 1, 23, 100, "ROOM", true},    FurnitureRow{61, 5, 2, 98, 23, "ROOM", true},
    FurnitureRow{62, 5, 3, 98, 23, "ROOM", true},     FurnitureRow{63, 5, 4, 1, 1, "WALL", true},
    FurnitureRow{64, 5, 5, 5, 12, "ROOM", true},      FurnitureRow{65, 5, 6, 11, 33, "ROOM", true},
    FurnitureRow{66, 5, 7, 5, 17, "ROOM", true},      FurnitureRow{67, 5, 8, 1, 1, "WALL", false},
    FurnitureRow{68, 5, 9, 3, 8, "ROOM", false},      FurnitureRow{69, 6, 0, 9, 35, "ROOM", true},
    FurnitureRow{70, 6, 1, 10, 13, "ROOM", true},     FurnitureRow{71, 6, 2, 26, 18, "ROOM", true},
    FurnitureRow{72, 6, 3, 2, 6, "ROOM", true},       FurnitureRow{73, 6, 4, 6, 21, "ROOM", true},
    FurnitureRow{74, 6, 5, 67, 24, "ROOM", true},     FurnitureRow{75, 6, 6, 2, 25, "ROOM", true},
    FurnitureRow{76, 6, 7, 1, 1, "WALL", true},       FurnitureRow{77, 6, 8, 1, 1, "WALL", false},
    FurnitureRow{78, 6, 9, 1, 1, "WALL", false},      FurnitureRow{79, 6, 10, 1, 1, "WALL", false},
    FurnitureRow{80, 7, 0, 1, 1, "CEILING", true},    FurnitureRow{81, 7, 1, 1, 1, "CEILING", true},
    FurnitureRow{82, 7, 2, 107, 25, "ROOM", true},    FurnitureRow{83, 7, 3, 107, 26, "ROOM", true},
    FurnitureRow{84, 7, 4, 2, 8, "ROOM", true},       FurnitureRow{85, 7, 5, 3, 13, "ROOM", true},
    FurnitureRow{86, 7, 6, 29, 13, "ROOM", true},     FurnitureRow{87, 7, 7, 140, 90, "ROOM", true},
    FurnitureRow{88, 7, 8, 30, 85, "ROOM", false},    FurnitureRow{89, 7, 9, 1, 1, "WALL", false},
    FurnitureRow{90, 8, 0, 1, 1, "WALL", true},       FurnitureRow{91, 8, 1, 8, 31, "ROOM", true},
    FurnitureRow{92, 8, 2, 103, 23, "ROOM", true},    FurnitureRow{93, 8, 3, 102, 25, "ROOM", true},
    FurnitureRow{94, 8, 4, 1, 23, "ROOM", true},      FurnitureRow{95, 8, 5, 5, 15, "ROOM", true},
    FurnitureRow{96, 8, 6, 1, 1, "CEILING", true},    FurnitureRow{97, 8, 7, 1, 15, "ROOM", true},
    FurnitureRow{98, 8, 8, 99, 25, "ROOM", false},    FurnitureRow{99, 8, 9, 19, 14, "ROOM", false},
    FurnitureRow{100, 9, 0, 20, 41, "ROOM", true},    FurnitureRow{101, 9, 1, 1, 31, "ROOM", true},
    FurnitureRow{102, 9, 2, 6, 22, "ROOM", true},     FurnitureRow{103, 9, 3, 1, 22, "ROOM", true},
    FurnitureRow{104, 9, 4, 6, 20, "ROOM", true},     FurnitureRow{105, 9, 5, 10, 18, "ROOM", true},
    FurnitureRow{106, 9, 6, 11, 24, "ROOM", true},    FurnitureRow{107, 9, 7, 123, 10, "ROOM", true},
    FurnitureRow{108, 9, 8, 3, 13, "ROOM", false},    FurnitureRow{109, 9, 9, 3, 13, "ROOM", false},
    FurnitureRow{110, 10, 0, 9, 40, "ROOM", true},    FurnitureRow{111, 10, 1, 80, 26, "ROOM", true},
    FurnitureRow{112, 10, 2, 6, 25, "ROOM", true},    FurnitureRow{113, 10, 3, 5, 10, "ROOM", true},
    FurnitureRow{114, 10, 4, 5, 24, "ROOM", true},    FurnitureRow{115, 10, 5, 1, 1, "CEILING", true},
    FurnitureRow{116, 10, 6, 70, 100, "ROOM", true},  FurnitureRow{117, 10, 7, 2, 13, "ROOM", true},
    FurnitureRow{118, 10, 8, 1, 1, "WALL", false},    FurnitureRow{119, 10, 9, 2, 13, "ROOM", false},
    FurnitureRow{120, 11, 0, 6, 20, "ROOM", true},    FurnitureRow{121, 11, 1, 1, 1, "WALL", true},
    FurnitureRow{122, 11, 2, 1, 1, "CEILING", true},  FurnitureRow{123, 11, 3, 4, 18, "ROOM", true},
    FurnitureRow{124, 11, 4, 16, 53, "ROOM", true},   FurnitureRow{125, 11, 5, 1, 1, "WALL", true},
    FurnitureRow{126, 11, 6, 7, 21, "ROOM", true},    FurnitureRow{127, 11, 7, 1, 56, "FLOOR", true},
    FurnitureRow{128, 11, 8, 1, 1, "WALL", false},    FurnitureRow{129, 11, 9, 1, 39, "FLOOR", false},
    FurnitureRow{130, 12, 0, 3, 12, "ROOM", true},    FurnitureRow{131, 12, 1, 3, 34, "ROOM", true},
    FurnitureRow{132, 12, 2, 1, 1, "WALL", true},     FurnitureRow{133, 12, 3, 9, 17, "ROOM", true},
    FurnitureRow{134, 12, 4, 80, 30, "ROOM", true},   FurnitureRow{135, 12, 5, 1, 1, "WALL", false},
    FurnitureRow{136, 12, 6, 7, 22, "ROOM", true},    FurnitureRow{137, 12, 7, 1, 10, "ROOM", true},
    FurnitureRow{138, 12, 8, 2, 9, "ROOM", false},    FurnitureRow{139, 12, 9, 1, 9, "ROOM", true},
    FurnitureRow{140, 13, 0, 1, 9, "ROOM", true},     FurnitureRow{141, 13, 1, 1, 1, "WALL", true},
    FurnitureRow{142, 13, 2, 1, 1, "WALL", false},    FurnitureRow{143, 13, 3, 8, 33, "ROOM", true},
    FurnitureRow{144, 13, 4, 2, 9, "ROOM", false},    FurnitureRow{145, 13, 5, 6, 14, "ROOM", true},
    FurnitureRow{146, 13, 6, 6, 24, "ROOM", true},    FurnitureRow{147, 13, 7, 6, 22, "ROOM", true},
    FurnitureRow{148, 13, 8, 1, 1, "CEILING", true},  FurnitureRow{149, 13, 9, 1, 33, "ROOM", true},
    FurnitureRow{150, 14, 0, 1, 162, "FLOOR", true},  FurnitureRow{151, 14, 1, 1, 1, "WALL", true},
    FurnitureRow{152, 14, 2, 12, 36, "ROOM", true},   FurnitureRow{153, 14, 3, 1, 42, "FLOOR", true},
    FurnitureRow{154, 14, 4, 27, 110, "ROOM", true},  FurnitureRow{155, 14, 5, 1, 1, "WALL", true},
    FurnitureRow{156, 14, 6, 1, 15, "ROOM", true},    FurnitureRow{157, 14, 7, 2, 10, "ROOM", true},
    FurnitureRow{158, 14, 8, 6, 17, "ROOM", false},   FurnitureRow{159, 14, 9, 3, 10, "ROOM", false},
    FurnitureRow{160, 15, 0, 80, 22, "ROOM", true},   FurnitureRow{161, 15, 1, 7, 15, "ROOM", false},
    FurnitureRow{162, 15, 2, 13, 55, "ROOM", true},   FurnitureRow{163, 15, 3, 3, 10, "ROOM", true},
    FurnitureRow{164, 15, 4, 14, 51, "ROOM", true},   FurnitureRow{165, 15, 5, 8, 16, "ROOM", true},
    FurnitureRow{166, 15, 6, 1, 19, "ROOM", true},    FurnitureRow{167, 15, 7, 1, 24, "ROOM", true},
    FurnitureRow{168, 15, 8, 3, 12, "ROOM", false},   FurnitureRow{169, 15, 9, 15, 28, "ROOM", true},
    FurnitureRow{170, 16, 0, 9, 35, "ROOM", true},    FurnitureRow{171, 16, 1, 9, 35, "ROOM", true},
    FurnitureRow{172, 16, 2, 9, 35, "ROOM", true},    FurnitureRow{173, 16, 3, 1, 1, "WALL", true},
    FurnitureRow{174, 16, 4, 1, 48, "FLOOR", true},   FurnitureRow{175, 16, 5, 1, 191, "FLOOR", true},
    FurnitureRow{176, 16, 6, 1, 8, "ROOM", true},     FurnitureRow{177, 16, 7, 2, 8, "ROOM", true},
    FurnitureRow{178, 16, 8, 1, 8, "ROOM", false},    FurnitureRow{179, 16, 9, 2, 10, "ROOM", false},
    FurnitureRow{180, 16, 10, 1, 8, "ROOM", false},   FurnitureRow{181, 17, 0, 7, 31, "ROOM", true},
    FurnitureRow{182, 17, 1, 1, 13, "ROOM", true},    FurnitureRow{183, 17, 2, 1, 15, "ROOM", true},
    FurnitureRow{184, 17, 3, 78, 37, "ROOM", true},   FurnitureRow{185, 17, 4, 1, 198, "FLOOR", true},
    FurnitureRow{186, 17, 5, 35, 21, "ROOM", true},   FurnitureRow{187, 17, 6, 1, 19, "ROOM", true},
    FurnitureRow{188, 17, 7, 31, 38, "ROOM", true},   FurnitureRow{189, 17, 8, 11, 30, "ROOM", false},
    FurnitureRow{190, 17, 9, 1, 15, "ROOM", false},   FurnitureRow{191, 18, 0, 1, 12, "ROOM", true},
    FurnitureRow{192, 18, 1, 55, 28, "ROOM", false},  FurnitureRow{193, 18, 2, 1, 66, "FLOOR", true},
    FurnitureRow{194, 18, 3, 7, 30, "ROOM", true},    FurnitureRow{195, 18, 4, 1, 1, "WALL", false},
    FurnitureRow{196, 18, 5, 73, 23, "ROOM", false},  FurnitureRow{197, 18, 6, 13, 43, "ROOM", true},
    FurnitureRow{198, 18, 7, 72, 24, "ROOM", true},   FurnitureRow{199, 18, 8, 1, 1, "CEILING", true},
    FurnitureRow{200, 18, 9, 51, 23, "ROOM", true},   FurnitureRow{201, 18, 10, 6, 8, "ROOM", true},
    FurnitureRow{202, 19, 0, 75, 60, "ROOM", true},   FurnitureRow{203, 19, 1, 15, 50, "ROOM", true},
    FurnitureRow{204, 19, 2, 1, 76, "FLOOR", true},   FurnitureRow{205, 19, 3, 3, 11, "ROOM", true},
    FurnitureRow{206, 19, 4, 3, 1, "WALL", true},     FurnitureRow{207, 19, 5, 8, 33, "ROOM", true},
    FurnitureRow{208, 19, 6, 1, 15, "ROOM", true},    FurnitureRow{209, 19, 7, 1, 12, "ROOM", true},
    FurnitureRow{210, 19, 8, 1, 76, "FLOOR", false},  FurnitureRow{211, 19, 9, 3, 15, "ROOM", false},
    FurnitureRow{212, 19, 10, 55, 40, "ROOM", false}, FurnitureRow{213, 20, 0, 13, 43, "ROOM", true},
    FurnitureRow{214, 20, 1, 1, 1, "WALL", true},     FurnitureRow{215, 20, 2, 82, 23, "ROOM", true},
    FurnitureRow{216, 20, 3, 1, 1, "WALL", true},     FurnitureRow{217, 20, 4, 1, 1, "CEILING", true},
    FurnitureRow{218, 20, 5, 81, 23, "ROOM", true},   FurnitureRow{219, 20, 6, 1, 27, "ROOM", true},
    FurnitureRow{220, 20, 7, 5, 30, "ROOM", true},    FurnitureRow{221, 20, 8, 1, 1, "WALL", false},
    FurnitureRow{222, 20, 9, 7, 15, "ROOM", false},   FurnitureRow{223, 21, 0, 6, 19, "ROOM", true},
    FurnitureRow{224, 21, 1, 1, 1, "WALL", true},     FurnitureRow{225, 21, 2, 5, 12, "ROOM", true},
    FurnitureRow{226, 21, 3, 3, 30, "ROOM", true},    FurnitureRow{227, 21, 4, 9, 21, "ROOM", true},
    FurnitureRow{228, 21, 5, 1, 1, "CEILING", true},  FurnitureRow{229, 21, 6, 1, 39, "FLOOR", true},
    FurnitureRow{230, 21, 7, 16, 38, "ROOM", true},   FurnitureRow{231, 21, 8, 1, 1, "WALL", false},
    FurnitureRow{232, 21, 9, 1, 7, "ROOM", false},    FurnitureRow{233, 22, 0, 7, 16, "ROOM", true},
    FurnitureRow{234, 22, 1, 1, 29, "ROOM", true},    FurnitureRow{235, 22, 2, 7, 39, "ROOM", true},
    FurnitureRow{236, 22, 3, 1, 1, "CEILING", true},  FurnitureRow{237, 22, 4, 1, 78, "FLOOR", true},
    FurnitureRow{238, 22, 5, 1, 1, "WALL", true},     FurnitureRow{239, 22, 6, 80, 35, "ROOM", true},
    FurnitureRow{240, 22, 7, 1, 1, "WALL", true},     FurnitureRow{241, 22, 8, 1, 1, "WALL", false},
    FurnitureRow{242, 22, 9, 7, 1, "CEILING", false}, FurnitureRow{243, 22, 10, 1, 1, "CEILING", false},
    FurnitureRow{244, 23, 0, 1, 14, "ROOM", true},    FurnitureRow{245, 23, 1, 17, 23, "ROOM", true},
    FurnitureRow{246, 23, 2, 9, 36, "ROOM", true},    FurnitureRow{247, 23, 3, 1, 1, "CEILING", true},
    FurnitureRow{248, 23, 4, 1, 1, "WALL", true},     FurnitureRow{249, 23, 5, 1, 32, "ROOM", true},
    FurnitureRow{250, 23, 6, 5, 18, "ROOM", true},    FurnitureRow{251, 23, 7, 1, 1, "CEILING", true},
    FurnitureRow{252, 23, 8, 1, 1, "CEILING", false}, FurnitureRow{253, 23, 9, 1, 1, "CEILING", false},
    FurnitureRow{254, 24, 0, 7, 22, "ROOM", true},    FurnitureRow{255, 24, 1, 7, 20, "ROOM", true},
    FurnitureRow{256, 24, 2, 2, 20, "ROOM", true},    FurnitureRow{257, 24, 3, 56, 1, "CEILING", true},
    FurnitureRow{258, 24, 4, 3, 27, "ROOM", true},    FurnitureRow{259, 24, 5, 18, 8, "ROOM", true},
    FurnitureRow{260, 24, 6, 62, 21, "ROOM", true},   FurnitureRow{261, 24, 7, 1, 1, "CEILING", true},
}};

// The order of these rows gives the level field its meaning. Moving a row attaches its title and
// year to another level's items unless the level values in both item tables are changed too. Rows
// have neither uid nor id, so the check below cannot take this table, and number has to be kept at
// index + 1 by hand.
inline constexpr std::array<LevelRow, NUM_LEVELS> LEVELS = {{
    LevelRow{1, "Vikingagården", 1015},
    LevelRow{2, "Vikingarnas jul", 1015},
    LevelRow{3, "Medeltida bondgård", 1300},
    LevelRow{4, "Riddarborgen", 1300},
    LevelRow{5, "Klostret", 1400},
    LevelRow{6, "Hantverkarens stuga", 1500},
    LevelRow{7, "Stormaktstidens gård", 1600},
    LevelRow{8, "Slottet", 1600},
    LevelRow{9, "Frihetstidens salong", 1700},
    LevelRow{10, "Prästgården", 1700},
    LevelRow{11, "Torpet", 1800},
    LevelRow{12, "Borgarhemmet", 1850},
    LevelRow{13, "Sekelskiftets hem", 1900},
    LevelRow{14, "Skolsalen", 1910},
    LevelRow{15, "Tjugotalets kök", 1920},
    LevelRow{16, "Trettiotalets vardagsrum", 1930},
    LevelRow{17, "Beredskapsåren", 1940},
    LevelRow{18, "Folkhemmet", 1950},
    LevelRow{19, "Sextiotalets barnrum", 1960},
    LevelRow{20, "Sjuttiotalets kollektiv", 1970},
    LevelRow{21, "Sjuttiotalets sommarstuga", 1970},
    LevelRow{22, "Åttiotalets tonårsrum", 1980},
    LevelRow{23, "Nittiotalets lägenhet", 1990},
    LevelRow{24, "Jul i dag", 2015},
    LevelRow{25, "Tomtens gåvor", 2015},
}};

namespace detail {
// Walks the table once and stops at the first row that breaks a rule, comparing each row just with
// its own index and its predecessor. It is a template because the two item tables have different
// row types and lengths; it needs size(), indexing and the fields uid, level and id, and reads
// nothing else. It has to stay constexpr, as static_assert accepts only constant expressions.
template <typename Rows>
constexpr bool uidsAreIndexesAndLevelsAscend(const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Makes a lookup by uid valid, and rules out duplicate and missing uids at the same time.
        // The index is cast to int so that both sides are signed; otherwise a negative uid would
        // be converted to a huge unsigned number before the comparison.
        if (rows[i].uid != static_cast<int>(i)) return false;
        // After this test, level can be used as an index into LEVELS for each row of a table that
        // passes, with no range check at the point of use.
        if (rows[i].level < 0 || rows[i].level >= NUM_LEVELS) return false;
        // The test i > 0 must come first: it keeps rows[i - 1] from being read before the start of
        // the table. Then a level may not fall, an id within a level must be one more than the id
        // before it, and a new level must begin at id 0. In CLOTHES, uid 11 has level 0 and id 11,
        // so uid 12 with level 1 must have id 0, and uid 13 must have id 1. A repeated id, a gap,
        // or a level whose rows are split up by another level's gives false.
        if (i > 0 && (rows[i].level < rows[i - 1].level ||
                      (rows[i].level == rows[i - 1].level && rows[i].id != rows[i - 1].id + 1) ||
                      (rows[i].level != rows[i - 1].level && rows[i].id != 0)))
            return false;
    }
    // Reached when no row has broken a rule, which is also the case for an empty table, since the
    // loop body then never runs.
    return true;
}
}  // namespace detail

// Evaluated while compiling, so it costs nothing when the game runs. The check returns just a
// bool, without saying which row failed; after an edit, look for the first row whose uid differs
// from its position or whose id does not follow on from the row above.
static_assert(detail::uidsAreIndexesAndLevelsAscend(CLOTHES));
// Furniture is checked on its own, with no comparison against CLOTHES, so the two tables may have
// different numbers of items per level. The measurements, the type text and inGame are outside the
// check, so a changed value there compiles and has to be looked over by hand.
static_assert(detail::uidsAreIndexesAndLevelsAscend(FURNITURE));

}  // namespace CatalogueRows
