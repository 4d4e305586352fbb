#pragma once

#include <array>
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

    // As AssetStore::loadMainAssets takes them.
    static std::vector<std::string> mainList() { return {MAIN.begin(), MAIN.end()}; }
    static std::vector<bool> keepFlags() { return std::vector<bool>(KEEPBITMAP.begin(), KEEPBITMAP.end()); }
};
