/*
 * Sends touches through a Stage to a Button and checks its state, its texture and its onTriggered
 * events. The button sits in a panel on the stage, and listeners on all three log their own name
 * in heard and the object they were handed in from. The two lists show how far an event bubbled
 * and who raised it. A touch has to begin and end over the button to trigger it.
 */
#include "platform/display/Button.h"

#include <string>
#include <vector>

#include "platform/display/Image.h"
#include "platform/display/Stage.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

class Buttons : public RenderFixture {
protected:
    void SetUp() override {
        up = solidTexture(40, 20, 0x00FF00FF);
        down = solidTexture(40, 20, 0x008000FF);
        disabled = solidTexture(40, 20, 0x808080FF);
        panel = std::make_shared<Sprite>();
        panel->setName("panel");
        stage->addChild(panel);
        button = std::make_shared<Button>(up, down, disabled);
        button->setName("button");
        // With 40 x 20 textures the button covers x 100 to 140 and y 100 to 120, which the touch
        // points below rely on.
        button->setPosition(100, 100);
        panel->addChild(button);
        // The casts give the list one element type, since the three pointers are of different
        // classes.
        for (DisplayObject* o : {static_cast<DisplayObject*>(button.get()), static_cast<DisplayObject*>(panel.get()),
                                 static_cast<DisplayObject*>(stage.get())}) {
            // The raw pointer is captured on purpose: a shared one, stored in the object's own
            // signal, would keep the object alive for good.
            o->onTriggered.add([this, o](DisplayObject* b) {
                heard.push_back(o->name());
                from.push_back(b);
            });
        }
        // Naming the stage after adding the listeners works because they read the name when
        // called.
        stage->setName("stage");
    }
    const std::shared_ptr<Texture>& shown() {
        // Relies on the button's inner tree: its first child is a container whose first child is
        // the image. The casts are unchecked, so this must follow any change to that tree.
        return static_cast<Image&>(*static_cast<DisplayObjectContainer&>(*button->getChildAt(0)).getChildAt(0))
            .texture();
    }
    void touch(TouchPhase phase, float x, float y) { stage->processTouch(1, phase, x, y, 0); }

    std::shared_ptr<Texture> up, down, disabled;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(300, 300);
    std::shared_ptr<Sprite> panel;
    std::shared_ptr<Button> button;
    std::vector<std::string> heard;
    std::vector<DisplayObject*> from;
};

TEST_F(Buttons, ReleaseInsideTriggersAndBubbles) {
    touch(TouchPhase::Began, 110, 110);
    EXPECT_EQ(button->state(), Button::State::Down);
    EXPECT_EQ(shown(), down);
    EXPECT_TRUE(heard.empty());
    touch(TouchPhase::Ended, 112, 111);
    EXPECT_EQ(button->state(), Button::State::Up);
    EXPECT_EQ(shown(), up);
    EXPECT_EQ(heard, (std::vector<std::string>{"button", "panel", "stage"}));
    // Bubbling passes on the button itself, not the object that is being notified.
    EXPECT_EQ(from, (std::vector<DisplayObject*>(3, button.get())));
}

TEST_F(Buttons, DownOnlyWhileTheTouchIsOverIt) {
    struct Step {
        TouchPhase phase;
        float x, y;
        Button::State state;
    };
    // The points lie close to the edge: 139,119 is just inside and 141 just past the right side at
    // 140. Coming back presses the button again.
    const Step steps[] = {
        {TouchPhase::Began, 110, 110, Button::State::Down}, {TouchPhase::Moved, 200, 110, Button::State::Up},
        {TouchPhase::Moved, 139, 119, Button::State::Down}, {TouchPhase::Moved, 141, 110, Button::State::Up},
        {TouchPhase::Ended, 141, 110, Button::State::Up},
    };
    for (const Step& s : steps) {
        touch(s.phase, s.x, s.y);
        EXPECT_EQ(button->state(), s.state) << s.x << "," << s.y;
    }
    EXPECT_TRUE(heard.empty()) << "released outside";
}

TEST_F(Buttons, PressedLookShrinksAboutTheCentreWithoutADownTexture) {
    auto plain = std::make_shared<Button>(up);
    plain->setPosition(0, 0);
    stage->addChild(plain);
    stage->processTouch(2, TouchPhase::Began, 20, 10, 0);
    EXPECT_FLOAT_EQ(plain->scaleWhenDown(), 0.9f);
    Rectangle r = plain->getBounds(stage.get());
    // 40 * 0.9 = 36, which leaves 2 on each side. The height of 18 runs from 1 to 19, so its
    // centre stays at 10.
    EXPECT_NEAR(r.x, 2, 1e-4);
    EXPECT_NEAR(r.width, 36, 1e-4);
    EXPECT_NEAR(r.y + r.height / 2, 10, 1e-4);
    // Still over the button at the unpressed edge.
    stage->processTouch(2, TouchPhase::Ended, 39, 19, 0);
    // x 39 is past the shrunken edge at 38 and still triggers. The panel is not heard because this
    // button hangs directly on the stage.
    EXPECT_EQ(heard, (std::vector<std::string>{"stage"}));
}

TEST_F(Buttons, DisabledShowsItsTextureAndRaisesNothing) {
    button->setEnabled(false);
    EXPECT_EQ(shown(), disabled);
    touch(TouchPhase::Began, 110, 110);
    touch(TouchPhase::Ended, 110, 110);
    EXPECT_EQ(button->state(), Button::State::Disabled);
    EXPECT_TRUE(heard.empty());
    button->setEnabled(true);
    EXPECT_EQ(shown(), up);
}

TEST_F(Buttons, FocusLossDoesNotTrigger) {
    touch(TouchPhase::Began, 110, 110);
    // Ends the press without counting as a release over the button.
    stage->cancelTouches();
    EXPECT_EQ(button->state(), Button::State::Up);
    EXPECT_TRUE(heard.empty());
}

TEST_F(Buttons, HandlerMayRemoveItsOwnScreen) {
    // Added after the fixture's listener, so the panel logs its name before it goes. Resetting
    // both members drops the test's own references during the dispatch.
    panel->onTriggered.add([this](DisplayObject*) {
        panel->removeFromParent(true);
        panel.reset();
        button.reset();
    });
    touch(TouchPhase::Began, 110, 110);
    touch(TouchPhase::Ended, 110, 110);
    // The stage still hears it: the chain was held for the whole dispatch.
    EXPECT_EQ(heard.back(), "stage");
    EXPECT_EQ(stage->numChildren(), 0);
}

}  // namespace
