#include <cstdint>
#include <memory>
#include <ostream>

#include "platform/core/Signal.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Texture.h"
#include "platform/sound/SoundData.h"
#include "platform/sound/SoundManager.h"

#include "GameScenarioFixture.h"

namespace {

using scenario::GameScenarioTest;

// What the game holds between switches.
struct Held {
    std::int64_t gpuTextures = 0, textures = 0, objects = 0, decodedSounds = 0, sounds = 0, slots = 0;
};

std::ostream& operator<<(std::ostream& out, const Held& h) {
    return out << "gpu textures " << h.gpuTextures << ", textures " << h.textures << ", display objects " << h.objects
               << ", decoded sounds " << h.decodedSounds << ", sounds " << h.sounds << ", slots " << h.slots;
}

class ManySwitchesScenarioTest : public GameScenarioTest {
protected:
    Held held() {
        return {platform::TextureSource::liveCount(),
                platform::Texture::liveCount(),
                platform::DisplayObject::liveCount(),
                platform::SoundData::liveCount(),
                static_cast<std::int64_t>(host->soundManager().soundCount()),
                platform::liveSignalSlots()};
    }
    // Start to calendar and back by the screens' own buttons; whether both switches completed.
    bool roundTrip() {
        for (const char* target : {"CalendarState", "StartState"}) {
            std::weak_ptr<platform::DisplayObject> left = host->activeScreen()->displayObject();
            if (!tapRoad(target) || !runUntil([&] { return onScreen(target); })) return false;
            // The screen left is gone, with all it drew, once the switch ends.
            if (!left.expired()) {
                ADD_FAILURE() << "the screen left for " << target << " outlived the switch";
                return false;
            }
        }
        return true;
    }
};

TEST_F(ManySwitchesScenarioTest, ManyRoundTripsHoldNoMoreThanTwo) {
    constexpr int TRIPS = 20;
    // Room for a lazily made cache, far below one screen's worth per trip.
    constexpr std::int64_t MARGIN = 2;
    launch();
    ASSERT_TRUE(runUntil([&] { return onScreen("StartState"); }));
    for (int trip = 0; trip < 2; ++trip) ASSERT_TRUE(roundTrip());
    const Held second = held();
    for (int trip = 2; trip < TRIPS; ++trip) ASSERT_TRUE(roundTrip()) << "trip " << trip + 1;
    const Held last = held();
    SCOPED_TRACE(testing::Message() << "after 2 trips: " << second << "\nafter " << TRIPS << ": " << last);
    EXPECT_LE(last.gpuTextures, second.gpuTextures + MARGIN);
    EXPECT_LE(last.textures, second.textures + MARGIN);
    EXPECT_LE(last.objects, second.objects + MARGIN);
    EXPECT_LE(last.decodedSounds, second.decodedSounds + MARGIN);
    EXPECT_LE(last.sounds, second.sounds + MARGIN);
    EXPECT_LE(last.slots, second.slots + MARGIN);
}

}  // namespace
