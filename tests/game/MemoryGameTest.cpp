/*
 * Plays the three-card memory game on a real host with scripted touches and a stepped clock.
 * Questions come from level 0's deck, made with a fixed random value so that the right card is
 * known. The tests follow the cycle: startGame() deals with touch locked, the cards come to rest
 * and unlock, a press and lift answers, and after a pause the next question comes or the play
 * ends. Signals are written down in order, with times, and compared with what the cards show. The
 * last part covers the result cards, which share the renderer and tween engine.
 */
#include "application/states/game/MemoryGame.h"

#include <cmath>
#include <optional>

#include "platform/core/Random.h"
#include "platform/display/Image.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/image/Bitmap.h"
#include "platform/tween/TweenEngine.h"

#include "CoreFixture.h"
#include "application/MobileAssetPathHelper.h"
#include "application/framework/GameServices.h"
#include "application/framework/sound/SoundHandler.h"
#include "application/states/game/BuildTodayMemoryCardTripletDataList.h"
#include "application/states/game/GetTodayRoomItemPositions.h"
#include "application/states/game/MemoryCardSprite3D.h"
#include "application/states/game/ScoreCardSprite3D.h"

namespace {

// Gives the same number for each draw, so the deck and the place of the right card are the same in
// each run.
class ConstantRandom final : public platform::Random {
public:
    explicit ConstantRandom(double value) : value(value) {}
    double next() override { return value; }
    double value;
};

// One answerSignal with the time it came. For a wrong answer uid is 0 and card is -1.
struct Answer {
    bool right;
    unsigned uid;
    std::string type;
    int question;
    int card;
    double at;
};

class MemoryGameTest : public coretest::CoreTest {
protected:
    // Some tests call TearDown() and SetUp() again for each case, so the records are cleared here
    // and not only by construction.
    void SetUp() override {
        CoreTest::SetUp();
        answers.clear();
        events.clear();
        startedAt.reset();
        startHost(640, 480, 1.0);
        AssetStore& store = AssetStore::getInstance();
        store.setFinishLoadsInFrame(true);
        store.assetPathHelper = std::make_unique<MobileAssetPathHelper>(1.0, DUVA_SHARE_DIR);
        // Each atlas needs its picture and its XML, as the regions are named only in the XML.
        for (const char* atlas : {"gamestate", "memory_cards0", "memory_cards5", "memory_cards18"}) {
            for (const char* ext : {".png", ".xml"})
                store.stateAssetsManager->enqueue(
                    store.assetPathHelper->addPath(std::string("textures/game/{0}x/") + atlas + ext));
        }
        for (const char* sound : {MemoryGame::RIGHT_SOUND, MemoryGame::WRONG_SOUND})
            store.stateAssetsManager->enqueue(
                store.assetPathHelper->addPath(std::string("audio/game/sfx/") + sound + ".mp3"));
        bool loaded = false;
        store.whenLoaded(store.loadStateAssets("GameState"), [&] { loaded = true; });
        // Frames are pumped until the load reports back; the limit turns a stuck load into a
        // failure.
        for (int i = 0; i < 600 && !loaded; ++i) frames();
        ASSERT_TRUE(loaded);
        // A plain pointer to what the AssetStore owns. It is fetched anew in each SetUp(), because
        // the store may hold another manager by then.
        assets = store.stateAssetsManager.get();
        for (const char* sound : {MemoryGame::RIGHT_SOUND, MemoryGame::WRONG_SOUND})
            SoundHandler::getInstance().addSound(sound, assets->getSound(sound));
    }
    void TearDown() override {
        // There is no game when loading failed or when a test has just torn the fixture down
        // itself. Resetting the pointer is what makes a second call do nothing.
        if (game) {
            game->destroy();
            game->removeFromParent(true);
            game.reset();
        }
        CoreTest::TearDown();
    }

    // Level 0's deck with every draw at u, cut to its first questions.
    void makeGame(double u, std::size_t questions = 12) {
        ConstantRandom random(u);
        UserData::getInstance().setCurrentLevel(0);
        BuildTodayMemoryCardTripletDataList builder(GameConstants::getInstance(), UserData::getInstance(), random);
        std::vector<MemoryCardTripletData> deck =
            builder.todayCardInGameList(GetTodayRoomItemPositions::roomItemPositions(0));
        // Cuts the deck to the wanted number of questions. The second argument fills up a deck
        // that is too short, and it is read in either case, so the deck must not be empty.
        deck.resize(questions, deck.front());
        game = std::make_shared<MemoryGame>(GameServices::of(*host), *assets, SoundHandler::getInstance(), 0, 640.0f,
                                            480.0f);
        game->setMemoryCardTripletDataList(deck);
        host->stage().addChild(game);
        // The listeners are added before startGame(), so no signal of the first deal is missed.
        // They write into the fixture, which outlives the game.
        game->answerSignal.add([this](bool right, unsigned uid, const std::string& type, int q, int card) {
            answers.push_back({right, uid, type, q, card, now()});
            events.push_back("answer");
        });
        game->gameOverSignal.add([this](bool done) { events.push_back(done ? "over:true" : "over:false"); });
        game->gameStartedSignal.add([this] {
            startedAt = now();
            events.push_back("started");
        });
    }
    // The deal of question 0, until it can be answered.
    void startAndDeal() {
        game->startGame();
        // The deal takes about 1.65 s. The assertion below leaves only this helper, so a failed
        // deal lets the test run on and fail further down.
        seconds(1.7);
        ASSERT_TRUE(startedAt);
    }
    // Centre of card i on the stage (the cards rest there).
    static platform::Point centre(unsigned i) { return {160.0f + 150.0f * float(i), 240.0f}; }
    // Each of these runs a frame after its touch, so a test can read the outcome on the next line.
    void press(platform::Point p) { touch(platform::Host::TouchKind::Press, p); }
    void move(platform::Point p) { touch(platform::Host::TouchKind::Move, p); }
    void release(platform::Point p) { touch(platform::Host::TouchKind::Release, p); }
    void touch(platform::Host::TouchKind kind, platform::Point p) {
        // The touch is only queued here; the frame after it is what delivers it.
        host->queueTouch(kind, p.x, p.y);
        frames();
    }
    void tapCard(unsigned i) {
        press(centre(i));
        release(centre(i));
    }
    const MemoryCardTripletData& question(unsigned q) const { return game->memoryCardTripletDataList()[q]; }
    // Tells which question a card is showing by comparing texture objects. q must be a question of
    // the deck.
    bool showsPictureOf(unsigned card, unsigned q) const {
        return game->card(card)->iconImage()->texture() ==
               assets->getTexture(question(q).getCardData(card).textureName);
    }
    // Seconds until the pred holds, at most limit.
    template <typename Pred>
    std::optional<double> timeUntil(Pred pred, double limit = 3.0) {
        // The condition is tried before each frame, so one that already holds gives 0. The answer
        // is exact to one frame, and the default limit of 3 s makes 180 tries before it gives up
        // with nullopt.
        const double from = now();
        for (int i = 0; i < int(limit * 60); ++i) {
            if (pred()) return now() - from;
            frames();
        }
        return std::nullopt;
    }

    AssetManagerExtended* assets = nullptr;
    std::shared_ptr<MemoryGame> game;
    std::vector<Answer> answers;
    std::vector<std::string> events;
    std::optional<double> startedAt;
};

TEST_F(MemoryGameTest, DealsFromBelowTheStageToRestFaceUp) {
    makeGame(0.0);
    EXPECT_FALSE(game->visible());
    const double start = now();
    game->startGame();
    EXPECT_TRUE(game->visible());
    EXPECT_TRUE(game->touchLocked());
    // The long focal length is set on the stage itself, by startGame().
    EXPECT_FLOAT_EQ(host->stage().focalLength(), 5000.0f);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_FALSE(game->card(i)->visible());
        // All three cards wait at one point, in the middle and 115 units below the lower edge of
        // the 480 unit stage, already carrying the first question's pictures.
        EXPECT_FLOAT_EQ(game->cardPositionX(i), 320.0f);
        EXPECT_FLOAT_EQ(game->cardPositionY(i), 480.0f + 115.0f);
        EXPECT_TRUE(showsPictureOf(i, 0));
    }
    // The cards set off one after another: the first is on its way while the third still waits out
    // of sight.
    seconds(0.25);
    EXPECT_TRUE(game->card(0)->visible());
    EXPECT_FALSE(game->card(2)->visible());
    // 1.6 s after the start the deal is not over, and 0.1 s later it is. The measured 1.65 s lies
    // between, with about two frames of tolerance.
    seconds(1.35);
    EXPECT_FALSE(startedAt);
    seconds(0.1);
    ASSERT_TRUE(startedAt);
    EXPECT_NEAR(*startedAt - start, 1.65, 0.04);
    EXPECT_FALSE(game->touchLocked());
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        EXPECT_FLOAT_EQ(game->cardPositionX(i), centre(i).x);
        EXPECT_FLOAT_EQ(game->cardPositionY(i), centre(i).y);
        EXPECT_NEAR(game->card(i)->rotation(), 0.0f, 1e-5f);
        // concealed() is true for a card that shows its picture and false for one that shows its
        // back. The two lines below pin this down.
        EXPECT_TRUE(game->card(i)->concealed());
        EXPECT_TRUE(game->card(i)->pictureFace()->visible());
        EXPECT_FALSE(game->card(i)->backSide()->visible());
    }
    EXPECT_EQ(events, std::vector<std::string>{"started"});
}

// A right answer sends the cards away and deals the next question after 1.0 s when card 2 was pressed and 1.35 s
// otherwise; a wrong one turns the cards face down and up again in place, with the next pictures.
TEST_F(MemoryGameTest, AnswersPaceTheNextQuestion) {
    struct Case {
        double u;  // the correct card: slot 0 at u 0, slot 2 at u 0.75
        unsigned pressed;
        bool right;
        double nextAfter;  // seconds from the lift until card 2 starts the next question
    };
    for (const Case& c :
         {Case{0.75, 2, true, 1.0}, Case{0.0, 0, true, 1.35}, Case{0.0, 2, false, 1.1}, Case{0.75, 0, false, 1.02}}) {
        SCOPED_TRACE("card " + std::to_string(c.pressed) + (c.right ? " right" : " wrong"));
        // Each case begins with a new host and game, so running tweens, answers and clock times of
        // the last one cannot leak in.
        TearDown();
        SetUp();
        makeGame(c.u, 2);
        startAndDeal();
        press(centre(c.pressed));
        // A card shrinks to 0.8 while it is held and goes back to full size on the lift.
        EXPECT_FLOAT_EQ(game->card(c.pressed)->scaleX(), 0.8f);
        host->queueTouch(platform::Host::TouchKind::Release, centre(c.pressed).x, centre(c.pressed).y);
        frames();
        ASSERT_EQ(answers.size(), 1u);
        const Answer& a = answers[0];
        EXPECT_EQ(a.right, c.right);
        // Only a right answer names the card and its item. A wrong one gives 0 and -1, but the
        // type and the question number are filled in both times.
        EXPECT_EQ(a.uid, c.right ? question(0).correctId() : 0u);
        EXPECT_EQ(a.type, question(0).type);
        EXPECT_EQ(a.question, 0);
        EXPECT_EQ(a.card, c.right ? int(c.pressed) : -1);
        EXPECT_TRUE(game->touchLocked());
        EXPECT_FLOAT_EQ(game->card(c.pressed)->scaleX(), 1.0f);
        // The next question starts when card 2 takes its pictures.
        const std::optional<double> next = timeUntil([&] { return showsPictureOf(2, 1) && !showsPictureOf(2, 0); });
        ASSERT_TRUE(next);
        // The watch started one frame after the lift was delivered, so that frame is added to
        // count from the lift.
        EXPECT_NEAR(*next + 1.0 / 60.0, c.nextAfter, 0.04);
        if (c.right) {
            EXPECT_FLOAT_EQ(game->cardPositionY(2), 480.0f + 115.0f);  // back to the start, hidden
            EXPECT_FALSE(game->card(2)->visible());
        } else {
            EXPECT_FLOAT_EQ(game->cardPositionY(2), 240.0f);  // the cards stay where they are
            EXPECT_FALSE(game->card(2)->concealed());         // face down while the pictures change
        }
        const std::optional<double> ready = timeUntil([&] { return !game->touchLocked(); });
        ASSERT_TRUE(ready);
        // Counted from the start of the next question. After a right answer the cards are dealt
        // anew, which takes the full 1.65 s; after a wrong one they only turn up again, which
        // takes 1 s.
        EXPECT_NEAR(*ready, c.right ? 1.65 : 1.0, 0.04);
        EXPECT_TRUE(game->card(2)->concealed());
    }
}

TEST_F(MemoryGameTest, ALiftAnswersForTheCardThePressBeganOn) {
    makeGame(0.0, 2);
    startAndDeal();
    // The press begins on card 1, passes over card 0, which is the right one, and is lifted off
    // the cards near the top. It still counts as card 1 and is therefore wrong.
    press(centre(1));
    move(centre(0));
    move({320, 20});
    release({320, 20});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].right);
    EXPECT_FLOAT_EQ(game->card(1)->scaleX(), 1.0f);
}

TEST_F(MemoryGameTest, TouchesOutsideTheAnsweringTimeAnswerNothing) {
    makeGame(0.0, 3);
    // Pressed during the deal, lifted once the cards are ready.
    game->startGame();
    // 1 s into the deal touch is still locked. The finger stays down until 1.8 s, when the cards
    // are ready, but a press that was not taken cannot answer by its lift.
    seconds(1.0);
    press(centre(0));
    seconds(0.8);
    EXPECT_FALSE(game->touchLocked());
    release(centre(0));
    EXPECT_TRUE(answers.empty());

    // Pressed while the play takes answers, lifted after the time ran out.
    press(centre(0));
    // Locking lets go of the card that is held: it returns to full size at once and the lift after
    // it is ignored.
    game->lockPlay();
    EXPECT_FLOAT_EQ(game->card(0)->scaleX(), 1.0f);
    release(centre(0));
    EXPECT_TRUE(answers.empty());
    tapCard(0);
    EXPECT_TRUE(answers.empty());
}

TEST_F(MemoryGameTest, TheLastAnswerEndsThePlayTwice) {
    for (const bool right : {true, false}) {
        SCOPED_TRACE(right ? "right" : "wrong");
        TearDown();
        SetUp();
        makeGame(0.0, 1);
        startAndDeal();
        // With each draw at 0 the right card is card 0, so card 1 gives the wrong answer.
        tapCard(right ? 0 : 1);
        // The first gameOverSignal, with false, comes in the same frame as the answer and after
        // it. The second, with true, follows once the cards have finished.
        EXPECT_EQ(events, (std::vector<std::string>{"started", "answer", "over:false"}));
        EXPECT_TRUE(game->touchLocked());
        seconds(1.5);
        EXPECT_EQ(events, (std::vector<std::string>{"started", "answer", "over:false", "over:true"}));
        // Nothing more: touch stays locked after the last answer.
        tapCard(0);
        seconds(2.0);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(MemoryGameTest, AReplayDealsQuestionZeroAgain) {
    makeGame(0.0, 1);
    startAndDeal();
    tapCard(0);
    seconds(1.5);
    game->setVisible(false);
    // Cleared so that the check in startAndDeal() can pass only by a second start signal.
    startedAt.reset();
    startAndDeal();
    EXPECT_TRUE(showsPictureOf(0, 0));
    tapCard(0);
    ASSERT_EQ(answers.size(), 2u);
    // The count begins again, so the second answer belongs to question 0 as well.
    EXPECT_EQ(answers[1].question, 0);
}

TEST_F(MemoryGameTest, FocalLengthIsSetOnlyFromTheStage) {
    makeGame(0.0, 1);
    // This card is never added to the stage, so it has no stage to set and the 800 stays. The
    // game's own card is on the stage and puts its 5000 back.
    auto loose = std::make_shared<MemoryCardSprite3D>(GameServices::of(*host), *assets, 0);
    host->stage().setFocalLength(800.0f);
    loose->setFocalLength();
    EXPECT_NEAR(host->stage().focalLength(), 800.0f, 0.01f);
    game->card(0)->setFocalLength();
    EXPECT_NEAR(host->stage().focalLength(), 5000.0f, 0.5f);
    // No parent or fixture looks after this card, so the test has to end it itself.
    loose->destroy();
}

TEST_F(MemoryGameTest, DrawsThePicturesFaceUpAndTheBacksFaceDown) {
    makeGame(0.0, 2);
    startAndDeal();
    frames();
    std::shared_ptr<platform::Bitmap> up = host->renderer().captureStage(1.0f);
    ASSERT_TRUE(up);
    tapCard(1);  // wrong: face down in place
    // Card 0 is the right one here, so this answer is wrong. The pictures change after about 1.1 s
    // and the cards turn up during the second after that, so at 1.15 s they lie face down.
    seconds(1.15);
    frames();
    std::shared_ptr<platform::Bitmap> down = host->renderer().captureStage(1.0f);
    ASSERT_TRUE(down);
    // The pictures are saved for a person to look at only when DUVA_SHOTS names a folder.
    if (const char* dir = std::getenv("DUVA_SHOTS")) {
        up->savePng(std::filesystem::path(dir) / "cards-up.png");
        down->savePng(std::filesystem::path(dir) / "cards-down.png");
    }
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        // Inside each card, a corner of the background (up) and of the back (down); the two differ.
        const int x = int(centre(i).x) - 55, y = int(centre(i).y) - 40;
        // The mask leaves out the alpha in the lowest byte, so an empty, opaque black stage counts
        // as nothing drawn.
        EXPECT_NE(up->getPixel(x, y) & 0xFFFFFF00, 0u);
        EXPECT_NE(down->getPixel(x, y) & 0xFFFFFF00, 0u);
        EXPECT_NE(up->getPixel(x, y), down->getPixel(x, y));
        // 80 units above the middle is outside the card, where the stage must still be plain
        // black.
        EXPECT_EQ(up->getPixel(int(centre(i).x), 240 - 80), 0x000000FFu);  // nothing above the card
    }
}

TEST_F(MemoryGameTest, ResultCardsArriveByTheirKind) {
    const GameServices services = GameServices::of(*host);
    struct Case {
        int kind;
        bool faceUpAtEnd;
        double lastsFor;
    };
    // Only a half turn ends with the back showing. Each kind also has its own length, given here
    // in seconds.
    for (const Case& c :
         {Case{ScoreCardSprite3D::FULL_TURN, true, 1.45}, Case{ScoreCardSprite3D::TURNED_ON_START, true, 0.95},
          Case{ScoreCardSprite3D::HALF_TURN, false, 1.95}}) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        auto card = std::make_shared<ScoreCardSprite3D>(services, *assets, 0);
        EXPECT_FALSE(card->visible());
        EXPECT_FALSE(card->touchable());
        card->setUpTextures("FURNITURE", "furniture_card_0_0");
        card->setIndex(0);
        // Starts below the 480 unit stage and ends near its upper left corner.
        card->setStartPoint({320, 600});
        card->setEndPoint({100, 100});
        host->stage().addChild(card);
        EXPECT_NEAR(card->width(), ScoreCardSprite3D::CARD_SIZE, 0.01f);
        card->animateIn(c.kind);
        // The card stays hidden at first and appears between 0.05 s and 0.15 s, so it is not seen
        // waiting at its start point.
        seconds(0.05);
        EXPECT_FALSE(card->visible());
        seconds(0.1);
        EXPECT_TRUE(card->visible());
        // This brings the time to 0.1 s before the end, and the next step to 0.05 s after it. For
        // a full turn that is 1.35 s, still moving, and 1.5 s, at rest.
        seconds(c.lastsFor - 0.25);
        EXPECT_TRUE(host->tweenEngine().isTweening(card.get()));
        seconds(0.15);
        EXPECT_FALSE(host->tweenEngine().isTweening(card.get()));
        EXPECT_FLOAT_EQ(card->x(), 100.0f);
        EXPECT_EQ(card->concealed(), c.faceUpAtEnd);
        EXPECT_EQ(card->pictureFace()->visible(), c.faceUpAtEnd);
        // Ended and taken off the stage before the next kind arrives.
        card->destroy();
        card->removeFromParent(true);
    }
}

TEST_F(MemoryGameTest, DestroyLeavesNoTweenOrListener) {
    makeGame(0.0, 2);
    startAndDeal();
    // A right answer sets the cards moving and the next question waiting, so destroy() comes when
    // there is the most to stop.
    tapCard(0);
    std::vector<const void*> cards;
    // The addresses are taken before destroy() and are used only to ask the tween engine about
    // them.
    for (unsigned i = 0; i < 3; ++i) cards.push_back(game->card(i).get());
    game->destroy();
    for (const void* card : cards) EXPECT_FALSE(host->tweenEngine().isTweening(card));
    // Long enough for the next question to have been dealt. No second start and no end of play may
    // be reported.
    seconds(3.0);
    EXPECT_EQ(events, (std::vector<std::string>{"started", "answer"}));
}

}  // namespace
