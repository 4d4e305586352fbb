#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// The main asset set: loaded once at start-up and kept for the app's whole life.
struct Assets final {
    static constexpr std::array<const char*, 13> MAIN = {
        "textures/main/{0}x/new_main.png",
        "textures/main/{0}x/new_main.xml",
        "images/main/{0}x/btn_avatar_alpha.png",
        "images/main/{0}x/btn_avatar_up.png",
        "audio/sfx/generic_button_bassy.mp3",
        "fonts/1.5x/populaire.fnt",
        "fonts/1.5x/populaire.png",
        "textures/character/{0}x/clothes_bottom.png",
        "textures/character/{0}x/clothes_bottom.xml",
        "textures/character/{0}x/clothes_mid.png",
        "textures/character/{0}x/clothes_mid.xml",
        "textures/character/{0}x/clothes_top.png",
        "textures/character/{0}x/clothes_top.xml",
    };
    // The player icons' mask and background are read pixel by pixel, so their bitmaps are kept.
    static constexpr std::array<bool, 13> KEEPBITMAP = {false, false, true,  true,  false, false, false,
                                                        false, false, false, false, false, false};

    // The entries from here on (the clothes atlases) are not shown by the start screen before its players' icons
    // are drawn, so they load after its first frame.
    static constexpr std::size_t FIRST_SCREEN_COUNT = 7;

    // As AssetStore::loadMainAssets takes them: the whole set, or the entries [from, to).
    static std::vector<std::string> mainList(std::size_t from = 0, std::size_t to = MAIN.size()) {
        return {MAIN.begin() + from, MAIN.begin() + to};
    }
    static std::vector<bool> keepFlags(std::size_t from = 0, std::size_t to = KEEPBITMAP.size()) {
        return std::vector<bool>(KEEPBITMAP.begin() + from, KEEPBITMAP.begin() + to);
    }
};
