// The avatar's pictures as the avatar stacks them on its canvas: hair is drawn over the face, so no hair style may
// hide the eyes.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

#include "PackFiles.h"
#include "tools/assetpack/Manifest.h"
#include "tools/assetpack/PackGenerator.h"
#include "tools/assetpack/ShapePainter.h"
#include "tools/assetpack/TextRenderer.h"

using namespace assetpack;

namespace {

constexpr int SCALE = 2;

const std::map<std::string, const RegionEntry*>& regions() {
    // The map below points into this manifest, so it has to be static too and stand first.
    static const Manifest m = Manifest::load(packfiles::buildManifest());
    static const std::map<std::string, const RegionEntry*> byName = [] {
        std::map<std::string, const RegionEntry*> out;
        // emplace() keeps the first region when a name occurs again in a later atlas.
        for (const AtlasEntry& atlas : m.atlases)
            for (const RegionEntry& r : atlas.regions) out.emplace(r.name, &r);
        return out;
    }();
    return byName;
}

// A region drawn at SCALE, with its place on the avatar's canvas in pixels.
struct Placed {
    Canvas canvas;
    int x, y;
    // Takes a point of the avatar's canvas and moves it into the picture. Outside the picture it
    // gives 0, as nothing is drawn there, so callers need not know how far the picture reaches.
    int alphaAt(int cx, int cy) const {
        const int lx = cx - x, ly = cy - y;
        if (lx < 0 || ly < 0 || lx >= canvas.width() || ly >= canvas.height()) return 0;
        return canvas.at(lx, ly)[3];
    }
};

Placed draw(const RegionEntry& r) {
    // The painter is built with the text renderer, so that comes first; being static, one pair
    // serves the whole run.
    static TextRenderer text;
    static ShapePainter shapes{text, PackOptions{}.names};
    // A very thin region would round to no pixels: a width of 0.2 gives 0.4, which rounds to 0 and
    // is raised to 1.
    const int w = std::max(1, static_cast<int>(std::lround(r.w * SCALE)));
    const int h = std::max(1, static_cast<int>(std::lround(r.h * SCALE)));
    Placed p{Canvas(w, h), 0, 0};
    shapes.paint(p.canvas, {0, 0, w, h}, r.paint, SCALE);
    // The place is the negated trim offset in pixels: an offset of -12 puts the picture 24 pixels
    // from the canvas edge. Without a trim it stays at the origin.
    if (r.trim)
        p.x = static_cast<int>(std::lround(-(*r.trim)[0] * SCALE)),
        p.y = static_cast<int>(std::lround(-(*r.trim)[1] * SCALE));
    return p;
}

// Finds the eye pixels once on the standard face, then looks at the same canvas points in each
// hair picture.
TEST(AvatarArt, NoHairStyleCoversTheEyes) {
    const auto& all = regions();
    const auto face = all.find("moods/standard/mood_standard001");
    ASSERT_NE(face, all.end());
    const Placed mood = draw(*face->second);
    // The eyes: the face's dark pixels in its upper half.
    std::vector<std::pair<int, int>> eyes;
    for (int y = 0; y < mood.canvas.height() / 2; ++y)
        for (int x = 0; x < mood.canvas.width(); ++x) {
            const std::uint8_t* p = mood.canvas.at(x, y);
            // Nearly opaque with little red counts as dark. The mood's own place is added so that
            // the points are in canvas pixels, as alphaAt() expects.
            if (p[3] > 200 && p[0] < 100) eyes.emplace_back(mood.x + x, mood.y + y);
        }
    // Without eye pixels no hair could cover one, and the test would pass while checking nothing.
    ASSERT_GT(eyes.size(), 20u) << "the standard face has eyes";

    int styles = 0;
    std::ostringstream faults;
    for (const auto& [name, region] : all) {
        if (name.rfind("hair/hair_", 0) != 0) continue;
        ++styles;
        const Placed hair = draw(*region);
        const auto covered = std::count_if(eyes.begin(), eyes.end(),
                                           [&](const auto& e) { return hair.alphaAt(e.first, e.second) > 24; });
        // Collected rather than asserted here, so one run names each style at fault.
        if (covered) faults << " " << name << " (" << covered << " of " << eyes.size() << " eye pixels)";
    }
    EXPECT_EQ(styles, 24) << "12 styles, each with its form under a hat";
    EXPECT_EQ(faults.str(), "");
}

}  // namespace
