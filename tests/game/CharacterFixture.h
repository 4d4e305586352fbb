#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/Random.h"
#include "platform/display/Stage.h"
#include "platform/store/KeyValueStore.h"

#include "CoreFixture.h"
#include "application/data/ClothesData.h"
#include "application/data/GameConstants.h"
#include "application/framework/GameServices.h"
#include "application/states/character/Character.h"

namespace charactertest {

// The main asset set loaded on a 640 x 480 headless host, the player store fresh in a temporary folder.
class CharacterTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        startHost();
        loadMainAssets();
        const GameServices real = GameServices::of(*host);
        services.emplace(
            GameServices{real.tweens, real.clock, real.sound, real.stage, real.renderer, random, real.time, real.host});
    }
    void TearDown() override {
        for (auto& avatar : made)
            if (avatar) avatar->destroy();
        made.clear();
        services.reset();
        CoreTest::TearDown();
    }

    // A new avatar on the stage at (0, 0), destroyed after the test.
    std::shared_ptr<Character> makeAvatar() {
        auto avatar = std::make_shared<Character>(*services);
        host->stage().addChild(avatar);
        made.push_back(avatar);
        return avatar;
    }

    // Replaces the player store on disk with data, read afresh by the next use of UserData.
    void writeStore(const nlohmann::json& data) {
        UserData::resetInstanceForTests();
        {
            platform::KeyValueStore store(UserData::STORE_NAME, *clock, folder / "data");
            store.data() = data;
            ASSERT_EQ(store.flush(), platform::KeyValueStore::FlushStatus::Written);
        }
        UserData::configure(*clock, folder / "data");
    }

    // The first catalogue row worn in that slot.
    static const ClothesData& firstOfType(int slot, int skip = 0) {
        for (const ClothesData& row : GameConstants::getInstance().CLOTHES_LIBRARY)
            if (row.type == slot && skip-- == 0) return row;
        throw std::logic_error("no clothes of that slot");
    }

    // Every rest between mood runs lasts 8 x value seconds.
    struct FixedRandom final : platform::Random {
        double value = 0.5;
        double next() override { return value; }
    } random;
    std::optional<GameServices> services;
    std::vector<std::shared_ptr<Character>> made;
};

}  // namespace charactertest
