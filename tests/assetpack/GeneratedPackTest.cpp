// Checks the pack the build wrote against the manifest it was written from: every file and every region the
// game can ask for is there, at both scales, in a form the game's loaders accept.
#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <pugixml.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "PackFiles.h"
#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/PackGenerator.h"

using namespace assetpack;
namespace fs = std::filesystem;

namespace {

// The folder every manifest path is joined to. The macro has to be defined by the build, or the
// file does not compile.
const fs::path ROOT = DUVA_SHARE_DIR;

// Loaded on the first call and then shared by every test here, so references into its entries stay
// valid until the program ends.
const Manifest& manifest() {
    static const Manifest m = Manifest::load(packfiles::buildManifest());
    return m;
}

// Turns manifest units into pixels, to the nearest whole and at least 1: 10.4 units at scale 2 are
// 20.8, so 21, while 0.2 units give 0.4, which would round to 0 and becomes 1. The tests compare
// sizes exactly, so a pack rounded in another way fails them.
int px(double units, int scale) { return std::max(1, static_cast<int>(std::lround(units * scale))); }

// Joins the first few faults into one message, so a broken pack fails readably rather than a thousand times.
std::string listed(const std::vector<std::string>& faults) {
    std::ostringstream out;
    out << faults.size() << " faults:";
    // The count above covers all faults; only the lines stop at 25, so 1000 faults print the
    // number 1000 and 25 examples.
    for (std::size_t i = 0; i < faults.size() && i < 25; ++i) out << "\n  " << faults[i];
    return out.str();
}

}  // namespace

TEST(GeneratedPack, EveryAtlasHoldsEveryRegionAtItsSizeAtEveryScale) {
    // Faults are collected rather than asserted one by one, so a single run shows what is wrong
    // across atlases and scales.
    std::vector<std::string> faults;
    for (const AtlasEntry& atlas : manifest().atlases)
        for (int scale : scalesOf(atlas.path)) {
            const std::string base = atScale(atlas.path, scale);
            pugi::xml_document doc;
            if (!doc.load_file((ROOT / (base + ".xml")).c_str())) {
                faults.push_back(base + ".xml: missing or not XML");
                continue;
            }
            const pugi::xml_node root = doc.child("TextureAtlas");
            // The picture is found through the imagePath written in the XML, relative to the XML's
            // own folder, so a wrong name there fails even if the right picture lies beside it.
            const fs::path image = (ROOT / base).parent_path() / root.attribute("imagePath").as_string();
            const auto size = packfiles::imageSize(packfiles::readHead(image));
            if (!size) {
                faults.push_back(base + ": image " + image.filename().string() + " missing");
                continue;
            }
            // A side of exactly MAX_ATLAS_SIDE passes. An oversized page is noted without a
            // continue, since its regions can still be measured.
            if (size->first > MAX_ATLAS_SIDE || size->second > MAX_ATLAS_SIDE)
                faults.push_back(base + ": " + std::to_string(size->first) + "x" + std::to_string(size->second));
            // The lookup runs from manifest to XML, so regions that only the XML has go
            // unreported. If a name occurs twice in the XML, the last one is kept.
            std::map<std::string, pugi::xml_node> byName;
            for (pugi::xml_node sub : root.children("SubTexture")) byName[sub.attribute("name").as_string()] = sub;
            for (const RegionEntry& region : atlas.regions) {
                const auto it = byName.find(region.name);
                if (it == byName.end()) {
                    faults.push_back(base + ": no region " + region.name);
                    continue;
                }
                const pugi::xml_node sub = it->second;
                const int x = sub.attribute("x").as_int(), y = sub.attribute("y").as_int();
                const int w = sub.attribute("width").as_int(), h = sub.attribute("height").as_int();
                // An absent attribute reads as 0 and px is never below 1, so a region without a
                // width or height is caught here as well.
                if (w != px(region.w, scale) || h != px(region.h, scale))
                    faults.push_back(base + ": " + region.name + " is " + std::to_string(w) + "x" + std::to_string(h));
                // Touching the edge is allowed: in an image 128 wide, x 100 with width 28 ends at
                // 128 and passes, width 29 does not.
                if (x < 0 || y < 0 || x + w > size->first || y + h > size->second)
                    faults.push_back(base + ": " + region.name + " lies outside the image");
                // A region must have a frame exactly when the manifest trims it; either one
                // without the other is a fault, and the message says which.
                if (region.trim.has_value() != !sub.attribute("frameWidth").empty())
                    faults.push_back(base + ": " + region.name + (region.trim ? " has no frame" : " has a frame"));
                if (region.trim) {
                    const int fx = sub.attribute("frameX").as_int(), fy = sub.attribute("frameY").as_int();
                    const int fw = sub.attribute("frameWidth").as_int(), fh = sub.attribute("frameHeight").as_int();
                    // Frame offsets are zero or negative: -frameX is the space cut away on the
                    // left. With frameX -10 and width 40 the region ends at 50, which a frame 60
                    // wide holds and one 45 wide does not.
                    if (fx > 0 || fy > 0 || -fx + w > fw || -fy + h > fh || fw != px((*region.trim)[2], scale))
                        faults.push_back(base + ": " + region.name + " frame does not hold the region");
                }
            }
        }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(GeneratedPack, EveryPictureHasItsPixelSizeAtEveryScale) {
    std::vector<std::string> faults;
    for (const PictureEntry& picture : manifest().pictures)
        for (int scale : scalesOf(picture.path)) {
            const std::string path = atScale(picture.path, scale);
            // The size comes from the head of the file alone, so this proves the format and
            // dimensions, not that the pixels decode.
            const auto size = packfiles::imageSize(packfiles::readHead(ROOT / path));
            if (!size)
                faults.push_back(path + ": missing or not a PNG/JPEG");
            else if (size->first != px(picture.w, scale) || size->second != px(picture.h, scale))
                faults.push_back(path + ": " + std::to_string(size->first) + "x" + std::to_string(size->second));
        }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

namespace {

// What makes a voice-over speech rather than a tone or a hum: words and the pauses between them, seen in the
// loudness of 20 ms frames.
std::string speechFault(const Sint16* samples, std::size_t count, int rate) {
    // A fiftieth of a second: 882 samples at 44100 Hz. Samples left over at the end that do not
    // fill a frame are ignored.
    const std::size_t frame = static_cast<std::size_t>(rate) / 50;
    std::vector<double> loudness;
    for (std::size_t at = 0; at + frame <= count; at += frame) {
        double sum = 0;
        for (std::size_t i = at; i < at + frame; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        // Root mean square of the frame, scaled so that full 16-bit loudness is about 1.
        loudness.push_back(std::sqrt(sum / frame) / 32768.0);
    }
    const double loudest = *std::max_element(loudness.begin(), loudness.end());
    // A pause is counted only when voice returns after the quiet, so silence before the first word
    // or after the last never counts as one.
    std::size_t voiced = 0, pauses = 0, quietRun = 0;
    bool spoke = false;
    for (double l : loudness) {
        // The limit follows the loudest frame, so a soft recording is judged like a loud one: with
        // a peak of 0.4, frames above 0.04 are voice.
        if (l > loudest * 0.1) {
            // A pause is a tenth of a second or more of quiet between two stretches of voice.
            if (spoke && quietRun >= 5) ++pauses;
            spoke = true;
            quietRun = 0;
            ++voiced;
        } else {
            ++quietRun;
        }
    }
    const double share = static_cast<double>(voiced) / loudness.size();
    // A steady tone is voiced nearly all the time and goes over 0.95; a lone click in silence
    // stays under 0.3.
    if (share < 0.3 || share > 0.95) return "voiced " + std::to_string(share) + " of the time";
    // The share alone would pass a tone that fills 80 percent and then stops; it has no voice
    // after the quiet, so it fails here.
    if (pauses == 0) return "no pause between words";
    return {};
}

}  // namespace

TEST(GeneratedPack, EverySoundDecodesToItsLengthAndEveryVoiceOverSpeaks) {
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The device must be open before any Mix_LoadWAV, which converts each file to the device's
    // format. Mono makes one sample one moment in time, so samples divided by rate are seconds.
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks what was really opened. Format and channels must match, as the cast to Sint16 and the
    // length depend on them; the rate is used as reported.
    Mix_QuerySpec(&rate, &format, &channels);
    ASSERT_EQ(format, AUDIO_S16SYS);
    ASSERT_EQ(channels, 1);
    std::vector<std::string> faults;
    for (const SoundEntry& sound : manifest().sounds) {
        Mix_Chunk* chunk = Mix_LoadWAV((ROOT / sound.path).c_str());
        if (!chunk) {
            faults.push_back(sound.path + ": " + Mix_GetError());
            continue;
        }
        const auto* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        // alen counts bytes: 88200 bytes are 44100 samples, one second at 44100 Hz.
        const std::size_t count = chunk->alen / sizeof(Sint16);
        const double seconds = static_cast<double>(count) / rate;
        double sum = 0;
        for (std::size_t i = 0; i < count; ++i) sum += static_cast<double>(samples[i]) * samples[i];
        // The lower bound of 1 avoids dividing by zero, so an empty sound gets loudness 0 and is
        // reported as silent.
        const double rms = std::sqrt(sum / std::max<std::size_t>(count, 1)) / 32768.0;
        if (sound.kind == SoundKind::Voice) {
            if (sound.say.empty()) faults.push_back(sound.path + ": a voice-over without a line");
            if (seconds < 1.0 || seconds > sound.longest)
                faults.push_back(sound.path + ": speaks for " + std::to_string(seconds) + " s");
            if (const std::string fault = speechFault(samples, count, rate); !fault.empty())
                faults.push_back(sound.path + ": " + fault);
        } else if (std::fabs(seconds - sound.seconds) > 0.06) {
            // Decoders differ by the encoder's delay at most, a few hundredths of a second.
            faults.push_back(sound.path + ": " + std::to_string(seconds) + " s, listed " +
                             std::to_string(sound.seconds));
        }
        // samples points into the chunk, so it may be freed only after speechFault has read it.
        Mix_FreeChunk(chunk);
        if (rms < 0.01) faults.push_back(sound.path + ": silent (rms " + std::to_string(rms) + ")");
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

TEST(GeneratedPack, FontsHoldAsciiAndSwedishLettersInsideTheirPage) {
    // Without this an empty font list would skip the loop and pass.
    ASSERT_FALSE(manifest().fonts.empty());
    for (const FontEntry& font : manifest().fonts) {
        const auto bytes = packfiles::readBytes(ROOT / font.path);
        const std::string text(bytes.begin(), bytes.end());
        std::smatch m;
        ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(scaleW=(\d+) scaleH=(\d+))"))) << font.path;
        // Both numbers are taken out now because the next search overwrites m. The matches point
        // into text, which must therefore outlive them.
        const int pageW = std::stoi(m[1]), pageH = std::stoi(m[2]);
        // The backslash before the last quote is needed: a bare quote after the bracket would end
        // the raw string there.
        ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(page id=0 file="([^"]+)\")"))) << font.path;
        const auto page = packfiles::imageSize(packfiles::readHead((ROOT / font.path).parent_path() / m[1].str()));
        ASSERT_TRUE(page) << font.path << ": no page picture";
        EXPECT_EQ(*page, std::pair(pageW, pageH));
        EXPECT_NE(text.find("info face=\"" + font.face + "\""), std::string::npos);

        std::set<int> ids;
        // The fields must stand in this order with single spaces. A glyph line written otherwise
        // is not collected, and its character is then reported as lacking.
        const std::regex glyph(R"(char id=(\d+) x=(\d+) y=(\d+) width=(\d+) height=(\d+))");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), glyph); it != std::sregex_iterator(); ++it) {
            const auto& g = *it;
            ids.insert(std::stoi(g[1]));
            EXPECT_LE(std::stoi(g[2]) + std::stoi(g[4]), pageW) << "char " << g[1];
            EXPECT_LE(std::stoi(g[3]) + std::stoi(g[5]), pageH) << "char " << g[1];
        }
        // The printable ASCII characters, from space to tilde.
        for (int id = 32; id <= 126; ++id) EXPECT_TRUE(ids.count(id)) << font.path << " lacks char " << id;
        // The letters å, ä, ö, Å, Ä and Ö by their code points.
        for (int id : {229, 228, 246, 197, 196, 214}) EXPECT_TRUE(ids.count(id)) << font.path << " lacks char " << id;
    }
}

TEST(GeneratedPack, ParticleFilesDescribeEmittersWithTheirTextureBeside) {
    for (const ParticleEntry& particle : manifest().particles) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file((ROOT / particle.path).c_str())) << particle.path;
        const pugi::xml_node config = doc.child("particleEmitterConfig");
        ASSERT_TRUE(config) << particle.path;
        // The default of -1 matters: an absent emitterType would otherwise read as 0, which is a
        // valid type.
        const int type = config.child("emitterType").attribute("value").as_int(-1);
        EXPECT_TRUE(type == 0 || type == 1) << particle.path;
        // Absent values read as 0, so this check and the next also catch a missing element.
        EXPECT_GT(config.child("maxParticles").attribute("value").as_int(), 0) << particle.path;
        EXPECT_GT(config.child("particleLifeSpan").attribute("value").as_double(), 0.0) << particle.path;
        const std::string texture = config.child("texture").attribute("name").as_string();
        EXPECT_TRUE(packfiles::imageSize(packfiles::readHead((ROOT / particle.path).parent_path() / texture)))
            << particle.path << " names " << texture;
    }
}

TEST(GeneratedPack, StaysUnderItsSizeBudget) {
    std::uintmax_t bytes = 0;
    // Counts whatever lies in the folder, including files the manifest does not list.
    for (const auto& entry : fs::recursive_directory_iterator(ROOT))
        if (entry.is_regular_file()) bytes += entry.file_size();
    // Decimal megabytes: the total must stay below 150,000,000 bytes.
    EXPECT_LT(bytes, 150u * 1000 * 1000);
}
