#pragma once

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/assetpack/Paint.h"

namespace assetpack {

// Sizes are in units, the game's logical coordinates at scale 1; paths may hold "{0}" for the scale factor.
struct RegionEntry final {
    std::string name;
    double w = 0, h = 0;
    Paint paint;
    // frameX, frameY, frameWidth, frameHeight of a region cut from a larger canvas.
    std::optional<std::array<double, 4>> trim;
};

struct AtlasEntry final {
    std::string path;  // without extension: a .png and an .xml are written
    std::vector<RegionEntry> regions;
};

struct PictureEntry final {
    std::string path;
    double w = 0, h = 0;
    Paint paint;
};

enum class SoundKind { Effect, Voice, Music };

inline constexpr double LONGEST_VOICE_SECONDS = 8;

struct SoundEntry final {
    std::string path;
    double seconds = 0;  // 0 for a spoken line, whose length is its speech's
    SoundKind kind = SoundKind::Effect;
    std::string style;  // effects: "chime", "click" or "swoosh"; else guessed from the name
    std::string say;    // voices: the Swedish line spoken; without one a voice babbles for its seconds
    double longest = LONGEST_VOICE_SECONDS;  // a spoken line longer than this is a manifest fault
};

struct ParticleEntry final {
    std::string path;
    std::string style = "sparkle";  // "sparkle", "burst" (the radial emitter) or "confetti"
    std::string texture;            // the atlas region the game draws the particles with
};

struct FontEntry final {
    std::string path;
    std::string face;    // the name text fields ask for; default the file's stem with a capital
    int size = 36;       // pixels
    std::string extra;   // characters beyond printable ASCII, UTF-8
    std::string source;  // the font file rasterised; default the generator's label font
};

// An evening blue with the game's name, unless the manifest says otherwise.
inline Paint startupLook() {
    Paint paint;
    paint.colour = Rgb{20, 32, 84};
    paint.text = "duvazuzizu";
    return paint;
}

struct StartupEntry final {
    int w = 1024, h = 768;  // pixels
    Paint paint = startupLook();
};

// Everything the pack holds, read from the manifest's JSON files with every "each" expanded.
struct Manifest final {
    std::vector<AtlasEntry> atlases;
    std::vector<PictureEntry> pictures;
    std::vector<SoundEntry> sounds;
    std::vector<ParticleEntry> particles;
    std::vector<FontEntry> fonts;
    std::optional<StartupEntry> startup;
    // The item picture table by (source, uid); every region or picture that shows an item takes its look here.
    std::map<std::pair<std::string, int>, ItemPicture> itemPictures;

    // Throws std::runtime_error naming the file and the entry at fault.
    static Manifest parse(const std::string& jsonText, const std::string& sourceName);
    static Manifest load(const std::vector<std::filesystem::path>& files);
    void append(Manifest&& other);
    // Gives every item picture its row of the table; throws for a row the table lacks. load() does this.
    void resolveItemPictures();
};

// The scale factors a path is generated at: 1 and 2 for "{0}", else 1.
std::vector<int> scalesOf(const std::string& pathTemplate);
std::string atScale(const std::string& pathTemplate, int scale);

}  // namespace assetpack
