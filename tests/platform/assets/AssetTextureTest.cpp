/*
 * Checks what becomes of pictures once they are textures: names, regions, scale, colour, hooks,
 * fonts and the upload of large files. The tests share one renderer on a hidden window, since
 * textures need a GPU, while each has its own manager at scale 2. A test writes PNG and XML files,
 * runs them through loadQueued and then inspects the textures or draws them back into a bitmap to
 * compare pixels. Drawing back is what proves that the upload itself worked, as the manager's own
 * records can't show it.
 */
#include <SDL.h>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/assets/TextureAtlas.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/Texture.h"
#include "platform/image/Bitmap.h"

#include "AssetTestFolder.h"

using platform::AssetManager;
using platform::Rectangle;
using platform::Texture;

namespace assettest {
namespace {

void expectRect(const Rectangle& actual, const Rectangle& expected, const std::string& what) {
    EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
    EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
    EXPECT_FLOAT_EQ(actual.width, expected.width) << what;
    EXPECT_FLOAT_EQ(actual.height, expected.height) << what;
}

// One hidden window and GPU renderer for the whole run, never torn down, and the GL library held loaded while
// the renderer recreates the window for its backend: an unloaded driver leaves the leak checker unable to tell
// the driver's one-time allocations from ours.
struct RenderContext {
    SDL_Window* window = nullptr;
    std::unique_ptr<platform::Renderer> renderer;

    RenderContext() {
        // Each step that fails leaves the renderer null, which the fixture's setup turns into a
        // test failure instead of a crash.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_LoadLibrary(nullptr);
        window = SDL_CreateWindow("assets", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) renderer = platform::Renderer::create(window);
    }
};

platform::Renderer* sharedRenderer() {
    // Held by pointer, so no destructor runs at exit. The static is set up once: a renderer that
    // could not be created stays null for later tests too.
    static RenderContext* context = new RenderContext;
    return context->renderer.get();
}

// Textures are made through the renderer.
class AssetTextures : public AssetTestFolder {
protected:
    void SetUp() override {
        AssetTestFolder::SetUp();
        _renderer = sharedRenderer();
        // A failed assertion leaves SetUp here and skips the test body, but TearDown still runs,
        // so it must cope with a manager that never got its root.
        ASSERT_NE(_renderer, nullptr) << "no GPU renderer: " << SDL_GetError();
        _manager.setRoot(_root);
    }
    void TearDown() override {
        _manager.purge();
        AssetTestFolder::TearDown();
    }

    void loadQueued() {
        ProgressLog log;
        _manager.loadQueue(log.callback());
        // The assertion only leaves this helper. A test goes on after a load that timed out and
        // then fails on its own checks.
        ASSERT_TRUE(pumpUntil(_manager, [&] { return log.complete(); }));
    }

    // A 64 × 32 pixel sheet with regions listed out of name order, two of them trimmed.
    void writeAtlas(const std::string& folder) {
        writePng(folder + "/sheet.png", 64, 32, 0x20C040FF);
        write(folder + "/sheet.xml", R"(<TextureAtlas imagePath="sheet.png">
  <SubTexture name="moods/happy/mood_happy002" x="20" y="0" width="20" height="30"
              frameX="-6" frameY="0" frameWidth="40" frameHeight="40"/>
  <SubTexture name="moods/happy/mood_happy001" x="0" y="0" width="20" height="30"
              frameX="-4" frameY="-2" frameWidth="40" frameHeight="40"/>
  <SubTexture name="moods/happy2/mood_happy2001" x="0" y="30" width="2" height="2"/>
  <SubTexture name="btn_d" x="40" y="0" width="24" height="16"/>
  <SubTexture name="btn_b" x="40" y="16" width="24" height="16"/>
</TextureAtlas>)");
    }

    // The texture drawn on its own, read back.
    std::uint32_t firstPixel(const std::shared_ptr<Texture>& texture) {
        // Drawing at the texture's own scale maps one texture pixel to one bitmap pixel, so
        // nothing is blended by resizing. A failed draw gives 0, which no test expects as a
        // colour.
        auto image = std::make_shared<platform::Image>(texture);
        auto pixels = _renderer->drawToBitmap(*image, texture->scale());
        return pixels && !pixels->empty() ? pixels->getPixel(0, 0) : 0;
    }

    platform::Renderer* _renderer = nullptr;
    AssetManager _manager{2.0f};
};

TEST_F(AssetTextures, AtlasRegionsKeepSlashedNamesAndTrimmedFramesInEitherOrder) {
    writeAtlas("textures/main/2x");
    // The region list and its picture are decoded separately and can arrive in either order, so
    // both orders must end in the same atlas.
    for (bool listFirst : {true, false}) {
        SCOPED_TRACE(listFirst ? "list enqueued first" : "picture enqueued first");
        if (listFirst) _manager.enqueue("textures/main/2x/sheet.xml");
        _manager.enqueue("textures/main/2x/sheet.png");
        if (!listFirst) _manager.enqueue("textures/main/2x/sheet.xml");
        loadQueued();

        auto atlas = _manager.getTextureAtlas("sheet");
        ASSERT_TRUE(atlas);
        EXPECT_EQ(atlas->numRegions(), 5u);
        // The sheet itself is no picture of its own once its regions are known.
        EXPECT_FALSE(_manager.hasTexture("sheet"));

        // At scale 2 the file's pixels are halved into units.
        auto trimmed = _manager.getTexture("moods/happy/mood_happy001");
        ASSERT_TRUE(trimmed);
        EXPECT_EQ(trimmed, atlas->getTexture("moods/happy/mood_happy001"));
        // Regions share the sheet's pixels on the GPU and differ only in the rectangle they show.
        EXPECT_EQ(trimmed->source(), atlas->texture()->source());
        // The list gives 0, 0, 20, 30 in pixels, which halves to 0, 0, 10, 15.
        expectRect(trimmed->region(), {0, 0, 10, 15}, "trimmed region");
        ASSERT_TRUE(trimmed->frame());
        // The frame is halved as well: -4, -2, 40, 40 becomes -2, -1, 20, 20. The negative offset
        // says that the trimmed picture sits 2 units right and 1 down within its frame.
        expectRect(*trimmed->frame(), {-2, -1, 20, 20}, "frame");
        // The width for layout is that of the frame, with the trimmed border included, while the
        // native width is only that of the region.
        EXPECT_FLOAT_EQ(trimmed->width(), 20.0f);
        EXPECT_FLOAT_EQ(trimmed->nativeWidth(), 10.0f);

        auto plain = _manager.getTexture("btn_d");
        // From 40, 0, 24, 16 in the file. Without frame attributes the region has no frame at all,
        // rather than one of equal size.
        expectRect(plain->region(), {20, 0, 12, 8}, "untrimmed region");
        EXPECT_FALSE(plain->frame());
        EXPECT_EQ(firstPixel(atlas->texture()), 0x20C040FFu);
        // Emptying the manager keeps the first round's atlas from satisfying the checks of the
        // second.
        _manager.purge();
        EXPECT_FALSE(_manager.getTextureAtlas("sheet"));
    }
}

TEST_F(AssetTextures, PrefixLookUpMergesPicturesAndRegionsInNameOrder) {
    writeAtlas("textures");
    writePng("images/btn_a.png", 4, 4, 0xFFFFFFFF);
    writePng("images/btn_c.png", 4, 4, 0xFFFFFFFF);
    // The files are enqueued out of name order on purpose, so the sorted result can't come from
    // the order of loading.
    _manager.enqueue("images/btn_c.png");
    _manager.enqueue("textures/sheet.png");
    _manager.enqueue("textures/sheet.xml");
    _manager.enqueue("images/btn_a.png");
    loadQueued();

    // a and c are pictures of their own, b and d regions of the sheet. The lookup must interleave
    // them by name instead of listing one kind after the other.
    const std::vector<std::string> buttons = {"btn_a", "btn_b", "btn_c", "btn_d"};
    EXPECT_EQ(_manager.getTextureNames("btn_"), buttons);
    auto textures = _manager.getTextures("btn_");
    ASSERT_EQ(textures.size(), buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(textures[i], _manager.getTexture(buttons[i])) << i;
    // Pictures and regions alike keep the name they were loaded under, so tools can say what an image shows.
    for (std::size_t i = 0; i < buttons.size(); ++i) EXPECT_EQ(textures[i]->name(), buttons[i]) << i;

    // A frame sequence: only its own frames, in frame order, not those of a mood whose name extends it.
    const std::vector<std::string> frames = {"moods/happy/mood_happy001", "moods/happy/mood_happy002"};
    // The slash at the end of the prefix keeps out moods/happy2/mood_happy2001, which
    // "moods/happy" alone would match. The file lists 002 before 001, so the order comes from
    // sorting.
    EXPECT_EQ(_manager.getTextureNames("moods/happy/"), frames);
    EXPECT_EQ(_manager.getTextureAtlas("sheet")->getNames("moods/happy/"), frames);
    EXPECT_EQ(_manager.getTextures("moods/happy/").front(), _manager.getTexture(frames[0]));
    // Five regions and two pictures; the sheet itself is not counted.
    EXPECT_EQ(_manager.getTextureNames().size(), 7u);
}

TEST_F(AssetTextures, MissingTextureIsAMagentaPlaceholderTracedOncePerName) {
    auto first = _manager.getTexture("btn_nowhere");
    auto again = _manager.getTexture("btn_nowhere");
    auto other = _manager.getTexture("btn_elsewhere");
    ASSERT_TRUE(first);
    // All missing names share one placeholder, so identity does not tell them apart. Callers that
    // need to know whether a texture exists use hasTexture, which stays false.
    EXPECT_EQ(again, first);
    EXPECT_GT(first->width(), 0.0f);
    EXPECT_EQ(firstPixel(first), 0xFF00FFFFu);
    EXPECT_EQ(other, first);
    EXPECT_EQ(first->name(), "(missing)");
    EXPECT_FALSE(_manager.hasTexture("btn_nowhere"));
    // Three lookups under two names leave two lines: the repeated name is traced only the first
    // time.
    EXPECT_EQ(tracesWith("missing texture").size(), 2u);
    EXPECT_EQ(tracesWith("btn_nowhere").size(), 1u);
}

TEST_F(AssetTextures, OnlyWantedPicturesReachTheHookStraightAndTexturesHoldTheirColour) {
    writePng("images/main/2x/btn_avatar_alpha.png", 8, 8, 0xC0302080);
    writePng("images/main/2x/background.png", 8, 8, 0x3050C080);
    std::vector<std::string> seen;
    std::uint32_t hookedPixel = 0;
    // The second function chooses by path which pictures the hook gets. Both files are half
    // transparent, alpha 0x80, because premultiplying would leave the colours of an opaque picture
    // unchanged.
    _manager.setBitmapHook(
        [&](const std::string& url, const std::string&, std::shared_ptr<platform::Bitmap> b) {
            seen.push_back(url);
            hookedPixel = b->getPixel(7, 7);
        },
        [](const std::string& url) { return url.find("btn_avatar_alpha") != std::string::npos; });
    _manager.enqueue("images/main/2x/btn_avatar_alpha.png");
    _manager.enqueue("images/main/2x/background.png");
    loadQueued();

    EXPECT_EQ(seen, std::vector<std::string>{"images/main/2x/btn_avatar_alpha.png"});
    // The kept copy is as decoded, not premultiplied as its texture is.
    EXPECT_EQ(hookedPixel, 0xC0302080u);
    for (const auto& [name, rgba] :
         {std::pair{"btn_avatar_alpha", 0xC0302080u}, std::pair{"background", 0x3050C080u}}) {
        const std::uint32_t pixel = firstPixel(_manager.getTexture(name));
        // Each of the four channels is compared by itself. Premultiplying and dividing again loses
        // a little: 0xC0 = 192 at alpha 128 is stored as 96 and comes back as 191, hence the
        // tolerance of 2.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(int((pixel >> shift) & 0xFF), int((rgba >> shift) & 0xFF), 2) << name << std::hex << pixel;
    }
}

TEST_F(AssetTextures, PicturesReachTheHookAndTakeTheirTextureScale) {
    writePng("images/main/2x/btn_avatar_alpha.png", 46, 46, 0xC03020FF);
    writePng("textures/room/1x/furniture.png", 40, 20, 0x3050C0FF);
    std::vector<std::string> seen;
    std::uint32_t hookedPixel = 0;
    // With no function to choose, the hook gets each picture along with its asset name, in the
    // order they were enqueued.
    _manager.setBitmapHook([&](const std::string& url, const std::string& name, std::shared_ptr<platform::Bitmap> b) {
        seen.push_back(url + " as " + name);
        if (name == "btn_avatar_alpha") hookedPixel = b->getPixel(45, 45);
    });
    _manager.enqueue("images/main/2x/btn_avatar_alpha.png");
    // The scale given here overrides the manager's 2 for this file: 40 pixels stay 40 units, while
    // the 46 pixels of the icon become 23.
    _manager.enqueueWithName("textures/room/1x/furniture.png", "furniture", 1.0f);
    loadQueued();

    EXPECT_EQ(seen, (std::vector<std::string>{"images/main/2x/btn_avatar_alpha.png as btn_avatar_alpha",
                                              "textures/room/1x/furniture.png as furniture"}));
    EXPECT_EQ(hookedPixel, 0xC03020FFu);

    auto icon = _manager.getTexture("btn_avatar_alpha");
    EXPECT_FLOAT_EQ(icon->width(), 23.0f);
    EXPECT_EQ(firstPixel(icon), 0xC03020FFu);
    EXPECT_FLOAT_EQ(_manager.getTexture("furniture")->width(), 40.0f);

    _manager.removeTexture("furniture");
    EXPECT_FALSE(_manager.hasTexture("furniture"));
    // Asking hasTexture about the removed picture must not count as a missing texture, unlike
    // getTexture on an unknown name.
    EXPECT_TRUE(tracesWith("missing texture").empty());
}

TEST_F(AssetTextures, ALargePictureIsUploadedInStripsOverFramesAndKeepsItsTurn) {
    // Three strips, each with a colour of its own and its last row marked, so a strip out of place shows.
    const int width = 512;
    // A row takes 512 * 4 = 2048 bytes, so this is the number of whole rows that fit into one
    // strip.
    const int strip = static_cast<int>(AssetManager::STRIP_BYTES / (width * 4));
    // Two full strips and a short third of 76 rows, so the upload must also handle a remainder.
    const int height = 2 * strip + 76;
    platform::Bitmap picture(width, height, 0x2060A0FF);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (y >= strip && y < 2 * strip) picture.setPixel(x, y, 0xA06020FF);
    for (int x = 0; x < width; ++x) picture.setPixel(x, height - 1, 0x20A060FF);
    std::filesystem::create_directories(_root / "images");
    ASSERT_TRUE(picture.savePng(_root / "images/big.png"));
    write("xml/after.xml", "<after/>");

    SteppingClock oneStepAFrame;
    _manager.setClock(&oneStepAFrame);
    _manager.enqueue("images/big.png");
    _manager.enqueue("xml/after.xml");
    ProgressLog log;
    _manager.loadQueue(log.callback());
    // Decoded before the first frame, so the frames counted are the upload's.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    int frames = 0;
    // The limit ends the loop if the load never completes; the assertion after it then fails
    // instead of the test hanging.
    while (!log.complete() && frames < 1000) {
        _manager.update();
        ++frames;
        // A file enqueued later never lands before the picture, however much sooner it decodes.
        if (_manager.getXml("after")) {
            EXPECT_TRUE(_manager.hasTexture("big")) << "frame " << frames;
        }
    }
    ASSERT_TRUE(log.complete());
    // Made, three strips, then the two files taken: no frame does it all.
    EXPECT_GE(frames, 5);

    auto texture = _manager.getTexture("big");
    auto image = std::make_shared<platform::Image>(texture);
    auto pixels = _renderer->drawToBitmap(*image, texture->scale());
    ASSERT_TRUE(pixels);
    ASSERT_EQ(pixels->height(), height);
    // The rows lie on both sides of each strip border, where a strip shifted by a single row would
    // show the wrong colour. The last row proves that the short strip was uploaded to its end.
    for (const auto& [y, rgba] :
         {std::pair{0, 0x2060A0FFu}, std::pair{strip - 1, 0x2060A0FFu}, std::pair{strip, 0xA06020FFu},
          std::pair{2 * strip - 1, 0xA06020FFu}, std::pair{2 * strip, 0x2060A0FFu}, std::pair{height - 1, 0x20A060FFu}})
        EXPECT_EQ(pixels->getPixel(width / 2, y), rgba) << "row " << y;
}

TEST_F(AssetTextures, APictureWhoseHeaderPromisesMoreThanItsBodyHoldsLeavesNoTextureBehind) {
    // A well-formed header of 512 x 512, so its texture may be made ahead while the body fails to decode.
    std::vector<std::uint8_t> bytes = {0x89, 'P', 'N', 'G',  '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D',
                                       'R',  0,   0,   0x02, 0,    0,    0,    0x02, 0, 8, 6, 0,  0,   0};
    // The 29 bytes above end with the header's fields, with 00 00 02 00 = 512 for both width and
    // height. Filler up to 4096 bytes takes the place of the picture data, so decoding can't
    // succeed.
    bytes.resize(4096, 0x5A);
    writeBytes("images/broken.png", bytes);
    writePng("images/fine.png", 8, 8, 0x3050C0FF);
    const std::int64_t before = platform::TextureSource::liveCount();
    _manager.enqueue("images/broken.png");
    _manager.enqueue("images/fine.png");
    loadQueued();

    EXPECT_FALSE(_manager.hasTexture("broken"));
    EXPECT_TRUE(_manager.hasTexture("fine"));
    EXPECT_EQ(tracesWith("images/broken.png").size(), 1u);
    // Only the good picture may add a live texture source. One made ahead for the broken file and
    // then forgotten would make this before + 2.
    EXPECT_EQ(platform::TextureSource::liveCount(), before + 1);
}

TEST_F(AssetTextures, FontGetsItsPagePicture) {
    // The font is enqueued before its page picture and names it by file, so the link has to be
    // made even when the font is read first. Both are called "populaire" without a clash, as fonts
    // and textures are looked up separately.
    write("fonts/1.5x/populaire.fnt", "info face=\"Populaire\" size=36\npage id=0 file=\"populaire.png\"\n");
    writePng("fonts/1.5x/populaire.png", 8, 8, 0xFFFFFFFF);
    _manager.enqueue("fonts/1.5x/populaire.fnt");
    _manager.enqueue("fonts/1.5x/populaire.png");
    loadQueued();

    auto font = _manager.getFontData("Populaire");
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->texture);
    // The font holds the very texture the manager gives out, not a second copy of it.
    EXPECT_EQ(font->texture, _manager.getTexture("populaire"));
}

}  // namespace
}  // namespace assettest
