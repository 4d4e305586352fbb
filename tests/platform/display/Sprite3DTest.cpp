#include "platform/display/Sprite3D.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

struct FacingCase {
    const char* name;
    float x;  // the stage is 480 wide, so 240 is under the camera
    float rotationX, rotationY;
    float scaleX;
    float focalLength;  // 0: the stage's default
    bool front;
};

void PrintTo(const FacingCase& c, std::ostream* os) { *os << c.name; }

class Facing : public ::testing::TestWithParam<FacingCase> {};

TEST_P(Facing, CameraSideTest) {
    const FacingCase& c = GetParam();
    auto stage = std::make_shared<Stage>(480.0f, 320.0f);
    if (c.focalLength > 0.0f) stage->setFocalLength(c.focalLength);
    auto card = std::make_shared<Sprite3D>();
    card->addChild(std::make_shared<Quad>(100.0f, 140.0f));
    card->setPivot(50.0f, 70.0f);
    card->setPosition(c.x, 160.0f);
    card->setRotationX(c.rotationX);
    card->setRotationY(c.rotationY);
    card->setScaleX(c.scaleX);
    stage->addChild(card);
    EXPECT_EQ(card->isFrontFacing(), c.front) << "camera z " << card->cameraPosition().z;
}

constexpr float EPS = 0.01f;

INSTANTIATE_TEST_SUITE_P(Turns, Facing,
                         ::testing::Values(FacingCase{"Unturned", 240, 0, 0, 1, 0, true},
                                           FacingCase{"JustBeforeEdgeOn", 240, 0, PI / 2 - EPS, 1, 0, true},
                                           FacingCase{"JustPastEdgeOn", 240, 0, PI / 2 + EPS, 1, 0, false},
                                           FacingCase{"TurnedOver", 240, 0, PI, 1, 0, false},
                                           FacingCase{"TurnedTheOtherWay", 240, 0, -PI / 2 + EPS, 1, 0, true},
                                           FacingCase{"TippedOverAboutX", 240, PI - EPS, 0, 1, 0, false},
                                           FacingCase{"MirroredStillFacesFront", 240, 0, 0, -1, 0, true},
                                           // Left of the camera, a card turned almost edge-on already shows its back...
                                           FacingCase{"OffCentreSeesPastTheEdge", 40, 0, PI / 2 - 0.1f, 1, 0, false},
                                           // ... unless the camera is far away, as the game's 5000 units put it.
                                           FacingCase{"FarCameraSeesTheFront", 40, 0, PI / 2 - 0.1f, 1, 5000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Sprite3DStage, FocalLengthFollowsTheFieldOfView) {
    Stage stage(480.0f, 320.0f);
    EXPECT_NEAR(stage.focalLength(), 240.0f / std::tan(0.5f), 0.01f);
    stage.setFocalLength(5000.0f);
    EXPECT_NEAR(stage.focalLength(), 5000.0f, 0.5f);
    stage.setStageSize(960.0f, 640.0f);  // the angle is kept
    EXPECT_NEAR(stage.focalLength(), 10000.0f, 1.0f);
}

class Sprite3DRender : public RenderFixture {
protected:
    // A 64 x 64 stage with a 32 x 32 card centred on it: its left half red, its right half green.
    void SetUp() override {
        stage = std::make_shared<Stage>(64.0f, 64.0f);
        Bitmap face(32, 32, 0xFF0000FF);
        for (int y = 0; y < 32; ++y)
            for (int x = 16; x < 32; ++x) face.setPixel(x, y, 0x00FF00FF);
        image = std::make_shared<Image>(textureOf(face));
        image->setPosition(-16.0f, -16.0f);
        card = std::make_shared<Sprite3D>();
        card->addChild(image);
        card->setPosition(32.0f, 32.0f);
        stage->addChild(card);
    }
    std::shared_ptr<Bitmap> draw() {
        renderer().render(*stage, false);
        return renderer().readPixels();
    }
    static int columnHeight(const Bitmap& b, int x) {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            if (channels(b.getPixel(x, y)).a == 255 &&
                (channels(b.getPixel(x, y)).r > 128 || channels(b.getPixel(x, y)).g > 128))
                ++n;
        return n;
    }

    std::shared_ptr<Stage> stage;
    std::shared_ptr<Image> image;
    std::shared_ptr<Sprite3D> card;
};

constexpr Rgba RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLACK{0, 0, 0, 255};

TEST_F(Sprite3DRender, AFaceTurnsInPerspectiveAndShowsMirroredFromBehind) {
    auto flat = draw();
    EXPECT_TRUE(pixelNear(*flat, 20, 32, RED));
    EXPECT_TRUE(pixelNear(*flat, 44, 32, GREEN));
    EXPECT_TRUE(pixelNear(*flat, 14, 32, BLACK));

    card->setRotationY(PI);
    auto behind = draw();
    EXPECT_TRUE(pixelNear(*behind, 20, 32, GREEN));
    EXPECT_TRUE(pixelNear(*behind, 44, 32, RED));

    // Turned by 60 degrees the right edge comes nearer: it is taller than the left one, and the card's middle,
    // where the colours meet, stays under the camera as perspective (not an even stretch) puts it.
    card->setRotationY(PI / 3);
    auto turned = draw();
    EXPECT_TRUE(pixelNear(*turned, 22, 32, BLACK));
    EXPECT_TRUE(pixelNear(*turned, 45, 32, BLACK));
    EXPECT_TRUE(pixelNear(*turned, 31, 32, RED));
    EXPECT_TRUE(pixelNear(*turned, 33, 32, GREEN));
    EXPECT_GT(columnHeight(*turned, 41), columnHeight(*turned, 27) + 8);
}

TEST_F(Sprite3DRender, TouchesAndBoundsFollowTheProjection) {
    card->setRotationY(PI / 3);
    const Rectangle bounds = card->getBounds(stage.get());
    EXPECT_NEAR(bounds.left(), 25.5f, 1.0f);
    EXPECT_NEAR(bounds.right(), 42.5f, 1.0f);
    EXPECT_GT(bounds.height, 32.0f);  // the near edge is taller than the card
    EXPECT_EQ(stage->hitTest({41.0f, 32.0f}), image.get());
    EXPECT_EQ(stage->hitTest({41.0f, 50.0f}), image.get());  // below the flat card, inside the near edge
    EXPECT_EQ(stage->hitTest({22.0f, 32.0f}), stage.get());  // on the flat card, beside the turned one
}

TEST_F(Sprite3DRender, NestedContainersAndSpritesCompose) {
    // A half turn inside a half turn is a whole turn over; a plain container in between only moves things.
    card->removeChildren();
    auto inner = std::make_shared<Sprite3D>();
    auto holder = std::make_shared<Sprite>();
    holder->setPosition(-4.0f, 0.0f);
    image->setPosition(-12.0f, -16.0f);
    holder->addChild(image);
    inner->addChild(holder);
    card->addChild(inner);
    card->setRotationY(PI / 2);
    inner->setRotationY(PI / 2);
    EXPECT_FALSE(inner->isFrontFacing());
    auto pixels = draw();
    EXPECT_TRUE(pixelNear(*pixels, 20, 32, GREEN));
    EXPECT_TRUE(pixelNear(*pixels, 44, 32, RED));
    EXPECT_TRUE(pixelNear(*pixels, 14, 32, BLACK));
}

}  // namespace
