/*
 * Tests decoding files before any load asks for them. DecodeAhead is given a list of jobs, and
 * take hands a result over when the asked job matches in file and options. The first test calls
 * take directly; the second gives the object to an AssetManager and checks that an ordinary load
 * uses it.
 */
#include "platform/assets/DecodeAhead.h"

#include <memory>
#include <pugixml.hpp>

#include "platform/image/Bitmap.h"

#include "AssetTestFolder.h"

using platform::AssetJob;
using platform::AssetKind;
using platform::AssetManager;
using platform::DecodeAhead;

namespace assettest {
namespace {

class DecodeAheadTest : public AssetTestFolder {
protected:
    // Builds a job as a load would ask for it, with the full path below the root. The name and
    // sequence keep their defaults, since matching does not depend on them.
    AssetJob job(const std::string& path, bool keepStraight = false) const {
        AssetJob out;
        out.path = _root / path;
        out.url = out.path.generic_string();
        out.kind = platform::assetKindOf(path);
        out.keepStraight = keepStraight;
        out.directory = platform::InstallDirectory(_root);
        return out;
    }
};

TEST_F(DecodeAheadTest, TakesOnlyAJobForTheSameFileOnceAndAsTheAskerNamesIt) {
    writePng("images/icon.png", 4, 2, 0x80402080);
    write("xml/a.xml", "<a/>");
    writeWav("audio/click.mp3", 0.2);
    DecodeAhead ahead({job("images/icon.png", true), job("xml/a.xml"), job("audio/click.mp3")});

    struct Miss {
        const char* why;
        AssetJob asked;
    };
    const Miss misses[] = {
        {"no straight copy kept", job("images/icon.png", false)},
        {"another file", job("xml/b.xml")},
        {"a sound, whose decoder needs the audio device", job("audio/click.mp3")},
    };
    for (const Miss& miss : misses) EXPECT_FALSE(ahead.take(miss.asked)) << miss.why;

    AssetJob asked = job("images/icon.png", true);
    // Neither value was known when decoding began. The result must carry those of the asker, or it
    // would land under the wrong name or out of turn.
    asked.sequence = 7;
    asked.name = "avatar";
    std::optional<platform::DecodedAsset> picture = ahead.take(asked);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->job.sequence, 7u);
    EXPECT_EQ(picture->job.name, "avatar");
    ASSERT_TRUE(picture->bitmap && picture->straight && picture->drawn);
    // The texture's copy is premultiplied, the kept one as the file has it.
    EXPECT_EQ(picture->straight->getPixel(0, 0), 0x80402080u);
    // At alpha 0x80 the premultiplied colour is about half the original, so the two copies must
    // differ.
    EXPECT_NE(picture->bitmap->getPixel(0, 0), 0x80402080u);
    EXPECT_FALSE(ahead.take(asked)) << "taken twice";
    // The misses and the picture taken before leave the other results in place.
    EXPECT_TRUE(ahead.take(job("xml/a.xml")));
}

TEST_F(DecodeAheadTest, ALoadTakesWhatMatchesDecodesTheRestAndLetsTheFilesGo) {
    write("xml/ahead.xml", "<data from=\"ahead\"/>");
    write("xml/late.xml", "<data from=\"late\"/>");
    write("xml/unasked.xml", "<data/>");
    AssetManager manager(1.0f);
    manager.setRoot(_root);
    auto ahead = std::make_shared<DecodeAhead>(std::vector<AssetJob>{job("xml/ahead.xml"), job("xml/unasked.xml")});
    const std::weak_ptr<DecodeAhead> watch = ahead;
    // The manager now holds the only strong reference; the weak one lets the test see when it is
    // dropped.
    manager.useDecodedAhead(std::move(ahead));

    // Nothing was prepared for this file, so the load decodes it itself, while the next one
    // matches by path despite its new name.
    manager.enqueue(_root / "xml/late.xml");
    manager.enqueueWithName(_root / "xml/ahead.xml", "renamed");
    ProgressLog log;
    manager.loadQueue(log.callback());
    ASSERT_TRUE(pumpUntil(manager, [&] { return log.complete(); }));

    EXPECT_EQ(log.completions(), 1);
    ASSERT_TRUE(manager.getXml("renamed"));
    EXPECT_STREQ(manager.getXml("renamed")->child("data").attribute("from").as_string(), "ahead");
    ASSERT_TRUE(manager.getXml("late"));
    EXPECT_FALSE(manager.getXml("ahead"));
    EXPECT_FALSE(manager.getXml("unasked"));
    // The result nobody asked for must not keep the object alive: it goes when the load ends.
    EXPECT_TRUE(watch.expired()) << "what was decoded ahead outlives the load";
}

}  // namespace
}  // namespace assettest
