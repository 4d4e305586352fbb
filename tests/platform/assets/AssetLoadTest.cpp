/*
 * Exercises the queue-then-load cycle of AssetManager against real files in a temporary install
 * folder. Each test writes its files, enqueues them, starts a load with a callback and then pumps
 * update() until the callback has seen 1.0, because results and progress reach the test only
 * through those frames. A ProgressLog keeps the ratios, and the stepping clock, where a test sets
 * it, holds the manager to one file a frame so that counts and orders are predictable. The later
 * tests cut loads short by overlap, purge or destruction and check which callbacks still run.
 */
#include <algorithm>
#include <chrono>
#include <pugixml.hpp>
#include <thread>

#include "platform/sound/SoundData.h"

#include "AssetTestFolder.h"

using platform::AssetManager;

namespace assettest {
namespace {

class AssetLoad : public AssetTestFolder {
protected:
    // The base makes the folders first: _root is empty until it has run, so the manager can only
    // be given its root afterwards.
    void SetUp() override {
        AssetTestFolder::SetUp();
        _manager.setRoot(_root);
    }
    // The purge comes before the base teardown, while the folder and the trace sink that the load
    // may still be using exist.
    void TearDown() override {
        _manager.purge();
        AssetTestFolder::TearDown();
    }

    // n small XML files "xml/file<i>.xml", each with its index in the root element.
    void enqueueXmlFiles(int n, const std::string& stem = "file") {
        // With n = 4 and the default stem this queues xml/file0.xml to xml/file3.xml, which tests
        // then look up as file0 to file3. Nothing is loaded until loadQueue is called.
        for (int i = 0; i < n; ++i) {
            std::string path = "xml/" + stem + std::to_string(i) + ".xml";
            write(path, "<data index=\"" + std::to_string(i) + "\"/>");
            _manager.enqueue(path);
        }
    }

    AssetManager _manager{1.0f};
    SteppingClock _steppingClock;
};

TEST_F(AssetLoad, ProgressRisesAndEndsAtExactlyOneOnce) {
    // Without this clock several files could be taken within one frame, and the exact list of
    // ratios below would depend on the machine's speed.
    _manager.setClock(&_steppingClock);
    enqueueXmlFiles(4);
    EXPECT_EQ(_manager.numQueuedAssets(), 4u);
    ProgressLog log;
    _manager.loadQueue(log.callback());
    // Starting a load moves the whole queue into it, so the count drops to zero while isLoading is
    // already true.
    EXPECT_EQ(_manager.numQueuedAssets(), 0u);
    EXPECT_TRUE(_manager.isLoading());

    ASSERT_TRUE(pumpUntil(_manager, [&] { return log.complete(); }));
    // Extra frames after the end give a second, wrong completion the chance to show up in the log.
    pumpFrames(_manager, 5);

    // One file a frame: every intermediate ratio shows up, rising, below 1.
    EXPECT_EQ(log.ratios, (std::vector<double>{0.25, 0.5, 0.75, 1.0}));
    EXPECT_FALSE(_manager.isLoading());
    for (int i = 0; i < 4; ++i) {
        auto xml = _manager.getXml("file" + std::to_string(i));
        ASSERT_TRUE(xml) << i;
        EXPECT_EQ(xml->child("data").attribute("index").as_int(), i);
    }
}

TEST_F(AssetLoad, EmptyQueueCompletesOnTheNextUpdateNotInsideTheCall) {
    ProgressLog log;
    _manager.loadQueue(log.callback());
    // An empty load has nothing to wait for, yet its callback must not run inside loadQueue:
    // callers may not have finished their own setup at that point. The load counts as running
    // until the next update reports 1.0.
    EXPECT_TRUE(log.ratios.empty());
    EXPECT_TRUE(_manager.isLoading());
    _manager.update();
    EXPECT_EQ(log.ratios, (std::vector<double>{1.0}));
    EXPECT_FALSE(_manager.isLoading());
}

TEST_F(AssetLoad, FailingFilesAreTracedAndTheLoadStillEnds) {
    write("good.xml", "<ok/>");
    // This resolves to the folder beside the root, so the file really exists. The cases that lead
    // to it therefore fail because of where it lies, not because it is missing.
    write("../outside/secret.xml", "<secret/>");
    write("broken.xml", "<unclosed>");
    write("noise.mp3", "this is no sound");
    write("noise.png", "this is no picture");
    // The link sits inside the root but points out of it, so a check on the text of the path alone
    // would let linked/secret.xml through.
    std::filesystem::create_directory_symlink(_outside, _root / "linked");

    struct Case {
        std::string path;
        std::string name;
    };
    // Three cases share the name "secret" and two share "noise", so the traces are told apart by
    // path and not by name.
    const std::vector<Case> bad = {
        {"missing.xml", "missing"},
        {"../outside/secret.xml", "secret"},
        {(_outside / "secret.xml").string(), "secret"},
        {"linked/secret.xml", "secret"},
        {"broken.xml", "broken"},
        {"noise.mp3", "noise"},
        {"noise.png", "noise"},
    };
    for (const Case& c : bad) _manager.enqueue(c.path);
    _manager.enqueue("good.xml");

    ProgressLog log;
    _manager.loadQueue(log.callback());
    ASSERT_TRUE(pumpUntil(_manager, [&] { return log.complete(); }));
    // These frames come before the completion count, so a load that reported its end twice would
    // be caught.
    pumpFrames(_manager, 3);

    EXPECT_EQ(log.completions(), 1);
    EXPECT_EQ(log.ratios.back(), 1.0);
    EXPECT_TRUE(_manager.getXml("good"));
    for (const Case& c : bad) {
        EXPECT_FALSE(_manager.getXml(c.name)) << c.path;
        EXPECT_FALSE(_manager.getSound(c.name)) << c.path;
        EXPECT_FALSE(_manager.hasTexture(c.name)) << c.path;
        // The colon after the path pins the match to the line about that file. The path is
        // compared with forward slashes, and exactly one line is expected: a failure is neither
        // silent nor repeated.
        EXPECT_EQ(tracesWith(std::filesystem::path(c.path).generic_string() + ":").size(), 1u) << c.path;
    }
    // The three are the path with "..", the absolute path and the one through the link.
    EXPECT_EQ(tracesWith("outside the install directory").size(), 3u);
}

TEST_F(AssetLoad, EachKindLandsUnderItsName) {
    write("fx/game/stars.pex", "<particleEmitterConfig><maxParticles value=\"40\"/></particleEmitterConfig>");
    write("fonts/1.5x/populaire.fnt",
          "info face=\"Populaire\" size=36\ncommon lineHeight=40 base=30 scaleW=64 scaleH=64 pages=1\n"
          "page id=0 file=\"populaire.png\"\nchars count=0\n");
    writeBytes("data/table.bin", {1, 2, 3});
    // The content is a WAV under an .mp3 name, and the spaces and underscores in the file name
    // must survive into the asset name.
    writeWav("audio/calendar/Timline_ master_2.mp3", 0.5);
    write("xml/a.xml", "<renamed/>");

    _manager.enqueue("fx/game/stars.pex");
    _manager.enqueue("fonts/1.5x/populaire.fnt");
    _manager.enqueue("data/table.bin");
    _manager.enqueue("audio/calendar/Timline_ master_2.mp3");
    // The name given here replaces the default one: the document is found as "other" and not as
    // "a".
    _manager.enqueueWithName("xml/a.xml", "other");
    ProgressLog log;
    _manager.loadQueue(log.callback());
    ASSERT_TRUE(pumpUntil(_manager, [&] { return log.complete(); }));

    auto pex = _manager.getXml("stars");
    ASSERT_TRUE(pex);
    EXPECT_EQ(pex->child("particleEmitterConfig").child("maxParticles").attribute("value").as_int(), 40);

    auto font = _manager.getFontData("populaire");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->face, "Populaire");
    EXPECT_EQ(font->pageName, "populaire");
    EXPECT_NE(font->text.find("lineHeight=40"), std::string::npos);
    // A font answers to its file name and to the face named inside it, here differing only in the
    // capital letter, and both lookups give the same font.
    EXPECT_EQ(_manager.getFontData("Populaire"), font);

    auto bytes = _manager.getByteArray("table");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{1, 2, 3}));

    auto sound = _manager.getSound("Timline_ master_2");
    ASSERT_TRUE(sound);
    // Half a second at 22050 Hz is 11025 samples; the tolerance leaves room for rounding and
    // resampling in the decoder.
    EXPECT_NEAR(sound->lengthSeconds(), 0.5, 0.05);

    EXPECT_TRUE(_manager.getXml("other"));
    EXPECT_FALSE(_manager.getXml("a"));

    _manager.removeSound("Timline_ master_2");
    EXPECT_FALSE(_manager.getSound("Timline_ master_2"));
}

TEST_F(AssetLoad, OverlappingLoadsEachGetTheirOwnCompletion) {
    _manager.setClock(&_steppingClock);
    enqueueXmlFiles(3, "first");
    ProgressLog first, second, chained;
    _manager.loadQueue(first.callback());
    // One frame takes at most one of the three files, so the first load is still under way when
    // the second one starts.
    _manager.update();

    enqueueXmlFiles(2, "second");
    // Comparing with 1.0 exactly works because the last ratio is exactly one, never a rounded
    // neighbour. The callback adds to the queue and starts a load while the manager is still
    // inside update().
    _manager.loadQueue([&](double ratio) {
        second.ratios.push_back(ratio);
        // Starting a load from a completion is how screens chain their loading.
        if (ratio == 1.0) {
            enqueueXmlFiles(1, "chained");
            _manager.loadQueue(chained.callback());
        }
    });
    // The chained load starts only when the second one ends, so waiting for it covers the second
    // as well.
    ASSERT_TRUE(pumpUntil(_manager, [&] { return chained.complete(); }));
    pumpFrames(_manager, 3);

    EXPECT_EQ(first.completions(), 1);
    EXPECT_EQ(second.completions(), 1);
    EXPECT_EQ(chained.completions(), 1);
    for (const ProgressLog* log : {&first, &second, &chained})
        EXPECT_TRUE(std::is_sorted(log->ratios.begin(), log->ratios.end()));
    EXPECT_TRUE(_manager.getXml("first2"));
    EXPECT_TRUE(_manager.getXml("second1"));
    EXPECT_TRUE(_manager.getXml("chained0"));
    EXPECT_FALSE(_manager.isLoading());
}

TEST_F(AssetLoad, PurgeDuringLoadRunsNoCallbackAndDropsLateResults) {
    // A file a frame, so the first frame cannot end the load however soon the workers finish.
    _manager.setClock(&_steppingClock);
    // Together with the eight XML files this makes 32 files, far more than the single frame before
    // the purge can take.
    for (int i = 0; i < 24; ++i) {
        writePng("images/big" + std::to_string(i) + ".png", 256, 256, 0x336699FF);
        _manager.enqueue("images/big" + std::to_string(i) + ".png");
    }
    enqueueXmlFiles(8, "old");
    ProgressLog purged, other;
    _manager.loadQueue(purged.callback());
    _manager.update();
    _manager.loadQueue(other.callback());  // empty, to be reported on the next update
    _manager.purge();
    EXPECT_FALSE(_manager.isLoading());
    EXPECT_EQ(_manager.numQueuedAssets(), 0u);

    // A new load right away must not count or keep what the workers finish of the old one.
    write("xml/fresh.xml", "<fresh/>");
    _manager.enqueue("xml/fresh.xml");
    ProgressLog fresh;
    _manager.loadQueue(fresh.callback());
    ASSERT_TRUE(pumpUntil(_manager, [&] { return fresh.complete(); }));
    // Fifty frames of at least a millisecond each let the workers finish old pictures, whose late
    // results would then turn up in the checks below.
    pumpFrames(_manager, 50);

    // The first frame may already have reported 1/32, so only completions are ruled out here. The
    // other load had no frame at all, so its log must be empty. The fresh load has one file and
    // reports just 1/1; an old file counted in would change that list.
    EXPECT_EQ(purged.completions(), 0);
    EXPECT_TRUE(other.ratios.empty());
    EXPECT_EQ(fresh.ratios, (std::vector<double>{1.0}));
    EXPECT_TRUE(_manager.getXml("fresh"));
    for (int i = 0; i < 8; ++i) EXPECT_FALSE(_manager.getXml("old" + std::to_string(i)));
    EXPECT_TRUE(_manager.getTextureNames().empty());
}

TEST_F(AssetLoad, PurgeInsideACallbackStopsEveryLoad) {
    _manager.setClock(&_steppingClock);
    enqueueXmlFiles(4, "a");
    ProgressLog after;
    int calls = 0;
    _manager.loadQueue([&](double) {
        ++calls;
        // This runs at the first ratio, 1/4, while update() is still handling the load that is
        // being purged. Neither the rest of this load nor the one queued behind it may report
        // after that.
        _manager.purge();
    });
    enqueueXmlFiles(2, "b");
    _manager.loadQueue(after.callback());
    pumpFrames(_manager, 40);

    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(after.ratios.empty());
    EXPECT_FALSE(_manager.isLoading());
    EXPECT_FALSE(_manager.getXml("a0"));
}

TEST_F(AssetLoad, DestroyingTheManagerWhileFilesDecodeIsSafe) {
    // A manager of its own, not the fixture's, so that the test can destroy it in the middle of a
    // load.
    auto manager = std::make_unique<AssetManager>(2.0f);
    manager->setRoot(_root);
    for (int i = 0; i < 16; ++i) {
        writePng("images/p" + std::to_string(i) + ".png", 256, 256, 0x884422FF);
        manager->enqueue("images/p" + std::to_string(i) + ".png");
    }
    bool called = false;
    manager->loadQueue([&](double) { called = true; });
    manager->update();
    // A loaded machine may finish some files within that frame; what matters is that nothing reports afterwards.
    called = false;
    manager.reset();
    // The wait gives any worker still running the time to report, which would set the flag again.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(called);
}

// Only the last extension is cut, so images/a.b.jpg gives "a.b", and a name without a dot stays
// whole. The function is static and needs neither a manager nor files, hence no fixture.
TEST(AssetNames, DefaultNameIsTheFileNameWithoutFolderAndExtension) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"textures/main/2x/new_main.png", "new_main"},
        {"fonts/1.5x/populaire.fnt", "populaire"},
        {"audio/calendar/Timline_ master_2.mp3", "Timline_ master_2"},
        {"images/a.b.jpg", "a.b"},
        {"plain", "plain"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(AssetManager::defaultName(path), name) << path;
}

}  // namespace
}  // namespace assettest
