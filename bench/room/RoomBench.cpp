// The room's costs on a headless 1024 x 768 host at scale factor 2: rebuilding and writing a caravan of 60
// records, tracking a held item among 60 standing items, the depth sort of 60, loading the caravan room's
// files, the caravan's drag move, drop save and postcard picture, and a frame of a large caravan (up to 4,096
// records, and up to 1,024 windows over one sky) to show its cost stays linear in the number of records.
#include <benchmark/benchmark.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Trace.h"
#include "platform/device/DeviceFacts.h"
#include "platform/display/Quad.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"
#include "platform/host/Host.h"
#include "platform/image/Bitmap.h"

#include "../AllocationCount.h"
#include "application/data/GameConstants.h"
#include "application/data/UserData.h"
#include "application/framework/GameServices.h"
#include "application/framework/assets/AssetStore.h"
#include "application/framework/assets/Assets.h"
#include "application/setup/AppSetup.h"
#include "application/states/caravan/CaravanRoom.h"
#include "application/states/caravan/FurnitureRoomLayer.h"
#include "application/states/caravan/MaterialFloorLayer.h"
#include "application/states/caravan/MaterialWallsLayer.h"
#include "application/states/caravan/Room.h"
#include "application/states/character/Character.h"
#include "bench/HeadlessHostConfig.h"
#include "bench/support/BenchWorld.h"

namespace {

using nlohmann::json;

// Sets up one kind of world, a headless host with its services, user store and loaded files, and
// runs the room's operations in it. Helpers make JSON records, a room rebuilds itself from them,
// and each benchmark then repeats one operation: rebuild, track, sort, load, drag, save, capture
// or draw. Rooms are put on the world's stage, so each benchmark destroys and removes its own
// before it returns. Clock and host move together in frame(), which also drives loading.
constexpr double STEP = 1.0 / 60.0;

// The {0} is a placeholder: loadRoomFiles passes each name through addPath before queueing it.
const std::vector<std::string> ROOM_FILES = {
    "textures/room/{0}x/furniture.png",     "textures/room/{0}x/furniture.xml", "images/room/{0}x/sky_day.jpg",
    "images/room/{0}x/shadow_multiply.jpg", "images/room/{0}x/floor_24.jpg",    "images/room/{0}x/wall_24_0.jpg",
    "images/room/{0}x/wall_24_1.png",       "images/room/{0}x/wall_24_2.png",
};

// One host, the store in a temporary folder, the main set and the room's files loaded.
struct World {
    std::shared_ptr<platform::ManualClock> clock;
    std::unique_ptr<platform::Host> host;
    std::filesystem::path folder;

    World() {
        // An empty sink swallows trace text, so printing it does not add to the measured times.
        platform::setTraceSink([](std::string_view) {});
        folder = std::filesystem::temp_directory_path() / "room-bench";
        // The folder name is fixed, so a run that was cut short may have left its saves here. They
        // are removed before the store is set up, or this run would start from them.
        std::filesystem::remove_all(folder);
        clock = std::make_shared<platform::ManualClock>(platform::LocalDateTime{2015, 12, 10, 12, 0, 0, 0});
        platform::HostConfig config = headlessHostConfig(1024, 768, clock);
        host = std::make_unique<platform::Host>(config);
        host->setStageSize(640.0f, 480.0f);
        GameServices::install(*host);
        UserData::configure(*clock, folder);
        // Set before any asset is requested, so the main set and the room's files are loaded with
        // the same factor in place.
        GameConstants::getInstance().scaleFactor = 2.0;
        AssetStore& store = AssetStore::getInstance();
        store.setFinishLoadsInFrame(true);
        wait(store.loadMainAssets(Assets::mainList(), Assets::keepFlags()));
        loadRoomFiles();
    }
    ~World() {
        AppSetup::shutdownServices();
        host.reset();
        std::filesystem::remove_all(folder);
    }
    void frame() {
        clock->advance(STEP);
        host->advanceFrame(STEP);
    }
    // Runs frames until the load reports back, at most 600 of them, and returns either way. The
    // callback writes to a local of this function.
    void wait(AssetStore::LoadId id) {
        bool done = false;
        platform::Connection c = AssetStore::getInstance().whenLoaded(id, [&done] { done = true; });
        for (int i = 0; i < 600 && !done; ++i) frame();
    }
    // Clears the state manager first, so each call loads the files again from nothing. The
    // file-loading benchmark depends on that, as it only calls this in a loop.
    void loadRoomFiles() {
        AssetStore& store = AssetStore::getInstance();
        store.clearStateManager();
        for (const std::string& file : ROOM_FILES)
            store.stateAssetsManager->enqueue(store.assetPathHelper->addPath(file));
        wait(store.loadStateAssets("CaravanState"));
    }
    // The room goes on the shared stage with floor and walls already set up. The caller has to
    // destroy it and take it off again.
    std::shared_ptr<Room> makeRoom() {
        auto room = std::make_shared<Room>(GameServices::of(*host));
        room->materialFloor().setUp(24);
        room->materialWalls().setUp({24, 24, 24});
        host->stage().addChild(room);
        return room;
    }
};

World& world() { return bench::world<World>(); }

// For records placed by a plain x and y, at scale 1. Standing items use yPos and zPos instead.
json flat(int id, const char* type, double x, double y) {
    return {{"id", id}, {"type", type}, {"x", x}, {"y", y}, {"scale", 1}};
}
// The scale is worked out from yPos by the layer's own rule, so the record agrees with the depth
// it stands at.
json standing(int id, double x, double yPos, double zPos) {
    return {{"id", id},     {"type", "ROOM"}, {"x", x},
            {"yPos", yPos}, {"zPos", zPos},   {"scale", FurnitureRoomLayer::scaleOf(yPos)}};
}

// A full caravan of 60 records: rugs, windows, wall items, stickers, standing furniture in rows, ceiling items.
json sixtyRecords() {
    const GameConstants& catalogue = GameConstants::getInstance();
    std::vector<int> room, floor, wall, ceiling;
    // Sorts the catalogue by type. The last branch takes whatever is not ROOM, FLOOR or WALL, so a
    // new type would end up among the ceiling items.
    for (const FurnitureData& row : catalogue.FURNITURE_LIBRARY) {
        if (row.type == "ROOM")
            room.push_back(row.libraryUID);
        else if (row.type == "FLOOR")
            floor.push_back(row.libraryUID);
        else if (row.type == "WALL")
            wall.push_back(row.libraryUID);
        else
            ceiling.push_back(row.libraryUID);
    }
    // The counts are 6 + 4 + 8 + 4 + 1 + 32 + 5 = 60 placed records, and the four material records
    // at the end make the array 64 long. Indices wrap by the size of each list, so the catalogue
    // needs at least one item of each kind.
    json list = json::array();
    for (int i = 0; i < 6; ++i) list.push_back(flat(floor[i % floor.size()], "FLOOR", 120 + 80 * i, 440.25));
    for (int i = 0; i < 4; ++i) list.push_back(flat(i, "WINDOW", 140 + 130 * i, 250));
    for (int i = 0; i < 8; ++i) list.push_back(flat(wall[i % wall.size()], "WALL", 120 + 60 * i, 200.5));
    for (int i = 0; i < 4; ++i) list.push_back(flat(i, "STICKER", 150 + 100 * i, 320));
    list.push_back({{"id", 0}, {"type", "CHARACTER"}, {"x", 600}, {"yPos", 420}, {"zPos", 0}, {"scale", 0.92}});
    // Item 5 stands at x 195, yPos 375 and zPos 12.5. The last two items, 30 and 31, start again
    // at yPos 360 and 363.
    for (int i = 0; i < 32; ++i)
        list.push_back(standing(room[i % room.size()], 120 + 15 * i, 360 + 3 * (i % 30), (i % 4) * 12.5));
    for (int i = 0; i < 5; ++i) list.push_back(flat(ceiling[i % ceiling.size()], "CEILING", 150 + 90 * i, 220));
    list.push_back({{"id", 24}, {"type", "FLOOR_MATERIAL"}});
    for (int side = 0; side < 3; ++side) list.push_back({{"side", side}, {"id", 24}, {"type", "WALL_MATERIAL"}});
    return list;
}

void emptyRoom(Room& room) {
    for (int i = 0; i < FurnitureLayer::NUM_LAYERS; ++i) room.layer(i).removeAll();
}

void BM_RebuildAndWrite60Records(benchmark::State& state) {
    World& w = world();
    auto room = w.makeRoom();
    const json list = sixtyRecords();
    std::size_t written = 0;
    for (auto _ : state) {
        // Emptying is part of the measured time. Without it, each rebuild would begin with the
        // previous iteration's items still in the layers.
        emptyRoom(*room);
        room->reCreateScene(list);
        written = room->records().size();
        benchmark::DoNotOptimize(written);
    }
    state.counters["records"] = static_cast<double>(written);
    room->destroy();
    room->removeFromParent(true);
}
BENCHMARK(BM_RebuildAndWrite60Records)->Unit(benchmark::kMillisecond);

void BM_StandingTrackItemAmong60(benchmark::State& state) {
    World& w = world();
    auto room = w.makeRoom();
    json list = json::array();
    // Two ids alternate, over twenty depths: item 21 is at x 289 and yPos 364. With the held item
    // made below, that is 60.
    for (int i = 0; i < 59; ++i) list.push_back(standing(i % 2 == 0 ? 0 : 4, 100 + 9 * i, 360 + (i % 20) * 4, 0));
    room->reCreateScene(list);
    FurnitureRoomLayer& layer = room->roomLayer();
    ImageExtendedPtr held = layer.createCurrentImage(4, "ROOM");
    int step = 0;
    for (auto _ : state) {
        // x runs from 100 to 599 and y from 300 to 449, one unit a step. They wrap at different
        // lengths, so a pair comes back only after 1500 steps.
        const double x = 100 + (step % 500), y = 300 + (step % 150);
        held->placeX(x);
        held->placeY(y);
        layer.trackItem(x, y, *held);
        ++step;
    }
    // Tracking may leave a marker in the layer, so it is taken out before the room is destroyed.
    layer.removeMarker();
    room->destroy();
    room->removeFromParent(true);
}
BENCHMARK(BM_StandingTrackItemAmong60)->Unit(benchmark::kMicrosecond);

void BM_DepthSortOf60(benchmark::State& state) {
    World& w = world();
    auto room = w.makeRoom();
    json list = json::array();
    // Depths run down from 452 in a scattered order: item 15 gets 452 - 105 % 102 = 449. As 7 and
    // 102 share no factor, no two of these items have the same depth.
    for (int i = 0; i < 59; ++i) list.push_back(standing(i % 2 == 0 ? 0 : 4, 100 + 9 * i, 452 - (i * 7) % 102, 0));
    room->reCreateScene(list);
    FurnitureRoomLayer& layer = room->roomLayer();
    for (auto _ : state) {
        // Reversed first, so every pass has sorting to do.
        state.PauseTiming();
        // A copy, because setChildIndex reorders the live list during the loop. Moving each child
        // to the front in turn reverses them: A, B, C becomes C, B, A.
        std::vector<platform::DisplayObjectPtr> children = layer.children();
        for (int i = 0; i < static_cast<int>(children.size()); ++i) layer.setChildIndex(children[i].get(), 0);
        state.ResumeTiming();
        layer.depthSortingItems();
    }
    room->destroy();
    room->removeFromParent(true);
}
BENCHMARK(BM_DepthSortOf60)->Unit(benchmark::kMicrosecond);

void BM_CaravanRoomFilesAt2x(benchmark::State& state) {
    World& w = world();
    for (auto _ : state) w.loadRoomFiles();
}
// Fixed at five iterations, since each one loads the full set of files again.
BENCHMARK(BM_CaravanRoomFilesAt2x)->Unit(benchmark::kMillisecond)->Iterations(5);

// A caravan of 60 records at full scale at the stage's origin, taking touches.
std::shared_ptr<CaravanRoom> makeCaravan(World& w, std::shared_ptr<platform::Sprite>& interactive) {
    auto room = std::make_shared<CaravanRoom>(GameServices::of(*w.host));
    w.host->stage().addChild(room);
    // Handed back through the reference parameter, because the caller has to pass it to
    // dropCaravan along with the room.
    interactive = std::make_shared<platform::Sprite>();
    w.host->stage().addChild(interactive);
    room->setInteractiveContainer(interactive);
    room->reCreateScene(sixtyRecords());
    room->setEnabled(true);
    return room;
}

// Takes both objects off the shared stage, then runs one frame, so the next benchmark starts after
// a frame without them.
void dropCaravan(World& w, const std::shared_ptr<CaravanRoom>& room, const std::shared_ptr<platform::Sprite>& layer) {
    room->destroy();
    room->removeFromParent(true);
    layer->removeFromParent(true);
    w.frame();
}

void BM_CaravanDragMoveAmong60(benchmark::State& state) {
    World& w = world();
    std::shared_ptr<platform::Sprite> interactive;
    auto room = makeCaravan(w, interactive);
    // Needs at least eleven items in the standing layer; sixtyRecords puts 32 pieces of furniture
    // there.
    const ImageExtendedPtr held = room->roomLayer().itemList().at(10);
    platform::TouchEvent event;
    event.touches.resize(1);
    platform::Touch& touch = event.touches[0];
    touch.id = 7;
    touch.target = held.get();
    // Runs from the touched item through its layer and the room up to the stage, target first.
    touch.chain = {held.get(), &room->roomLayer(), room.get(), &w.host->stage()};
    touch.globalX = held->x();
    touch.globalY = held->y() - 10.0f;
    // Sent before the phase is set to Moved, so the room has met this touch, in the phase a new
    // Touch starts with, before the first move arrives.
    room->onTouch.dispatch(event);
    touch.phase = platform::TouchPhase::Moved;
    // Warm up, so the first move's one-time work (the marker's first tint) is not counted.
    room->onTouch.dispatch(event);
    // Read after the warm-up move, so what follows counts only the moves in the loop and their
    // dispatch.
    const long before = allocationCount();
    int step = 0;
    for (auto _ : state) {
        touch.globalX = static_cast<float>(100 + step % 500);
        touch.globalY = static_cast<float>(300 + step % 180);
        room->onTouch.dispatch(event);
        ++step;
    }
    const long moves = allocationCount() - before;
    // The touch signal's own dispatch (a copy of its listener list) is the display list's, not the room's.
    platform::Signal<platform::TouchEvent&> bare;
    // The signal needs one listener, or there would be no list entry to copy and the comparison
    // would come out too low.
    platform::Connection noop = bare.add([](platform::TouchEvent&) {});
    const long signalBefore = allocationCount();
    // Exactly as many dispatches as the loop made, so the subtraction cancels the signal's share:
    // if a dispatch allocates once and the room does not, 1000 steps give 1000 - 1000 = 0. The
    // counter is a total for the run, not a value per move.
    for (int i = 0; i < step; ++i) bare.dispatch(event);
    const long signalOnly = allocationCount() - signalBefore;
    noop.disconnect();
    state.counters["room_allocations"] = static_cast<double>(moves - signalOnly);
    // Ends the drag as a cancelled touch before the room is destroyed, so the room is not torn
    // down with an item still held.
    touch.phase = platform::TouchPhase::Ended;
    touch.cancelled = true;
    room->onTouch.dispatch(event);
    dropCaravan(w, room, interactive);
}
BENCHMARK(BM_CaravanDragMoveAmong60)->Unit(benchmark::kMicrosecond);

void BM_CaravanDropSave60FourPlayers(benchmark::State& state) {
    World& w = world();
    UserData& players = UserData::getInstance();
    while (players.numberOfUsers() < 4) players.addUser();
    std::shared_ptr<platform::Sprite> interactive;
    auto room = makeCaravan(w, interactive);
    for (auto _ : state) room->saveToDisk();
    // Read back from the user data after the saves, so it shows how many records were stored and
    // not how many were asked for.
    state.counters["records"] = static_cast<double>(players.caravanList().size());
    dropCaravan(w, room, interactive);
}
BENCHMARK(BM_CaravanDropSave60FourPlayers)->Unit(benchmark::kMillisecond);

// The postcard's picture: the border drawn over the stage, the stage rendered at its pixel size and made a
// texture again.
void BM_PostcardPictureAt1024x768(benchmark::State& state) {
    World& w = world();
    std::shared_ptr<platform::Sprite> interactive;
    auto room = makeCaravan(w, interactive);
    // One frame before the loop, so work done only on the room's first drawing stays out of the
    // measured captures.
    w.frame();
    platform::Stage& stage = w.host->stage();
    platform::Renderer& renderer = GameServices::of(*w.host).renderer;
    int width = 0;
    for (auto _ : state) {
        // Making the four strips is part of the measured work. None of them is positioned, so they
        // all sit at the stage's origin.
        std::vector<std::shared_ptr<platform::Quad>> border = {
            std::make_shared<platform::Quad>(640.0f, 9.0f, 0xE8E4DF),
            std::make_shared<platform::Quad>(640.0f, 9.0f, 0xE8E4DF),
            std::make_shared<platform::Quad>(9.0f, 480.0f, 0xE8E4DF),
            std::make_shared<platform::Quad>(9.0f, 480.0f, 0xE8E4DF)};
        for (const auto& quad : border) stage.addChild(quad);
        // With 640 stage units across 1024 pixels the scale is 1.6, which gives a picture 640 *
        // 1.6 = 1024 pixels wide.
        std::shared_ptr<platform::Bitmap> bitmap = renderer.captureStage(stage.contentScaleX());
        // Without this, each iteration would add four more quads to the stage and the captures
        // would grow slower.
        for (const auto& quad : border) quad->removeFromParent(true);
        auto texture = platform::Texture::fromBitmap(*bitmap, 2.0f);
        width = bitmap->width();
        benchmark::DoNotOptimize(texture);
    }
    state.counters["pixels_wide"] = width;
    dropCaravan(w, room, interactive);
}
BENCHMARK(BM_PostcardPictureAt1024x768)->Unit(benchmark::kMillisecond);

// A stored caravan of n records (standing furniture, rugs, wall items, stickers, ceiling items and windows, all
// valid), drawn zoomed in: a large room must cost no more than linear time a frame.
json largeCaravan(int n) {
    json list = sixtyRecords();
    // Drops the floor and the three wall materials from the end, leaving the 60 placed records.
    // They are added again after the filling, so they appear once.
    list.erase(list.end() - 4, list.end());
    json items = json::array();
    // The character is left out of the records to be repeated, so the room keeps just one. That
    // leaves 59.
    for (const json& record : list)
        if (record["type"] != "CHARACTER") items.push_back(record);
    // Starts at 60, so a request for 64 adds four records, and one for 60 or fewer adds none.
    // Record 60 copies item 60 % 59 = 1 and gets x = 80 + 2220 % 480 = 380.
    for (int i = static_cast<int>(list.size()); i < n; ++i) {
        json record = items[static_cast<std::size_t>(i) % items.size()];
        // Only x changes. Height, depth and scale stay as they were in the source record, so they
        // still fit together.
        record["x"] = 80.0 + (i * 37) % 480;
        list.push_back(std::move(record));
    }
    list.push_back({{"id", 24}, {"type", "FLOOR_MATERIAL"}});
    for (int side = 0; side < 3; ++side) list.push_back({{"side", side}, {"id", 24}, {"type", "WALL_MATERIAL"}});
    return list;
}

// n windows spread over the wall, each overlapping its neighbours: the sky shows through all of their glass.
json windowWall(int n) {
    json list = json::array();
    // Window 10 is at x = 150 + 530 % 450 = 230 and y = 200 + 310 % 140 = 230. The ids go round
    // after 24.
    for (int i = 0; i < n; ++i) list.push_back(flat(i % 24, "WINDOW", 150 + (i * 53) % 450, 200 + (i * 31) % 140));
    return list;
}

// Frames of a caravan room built from the records; the counter is the last frame's draw calls.
void frameOfRoom(benchmark::State& state, const json& records) {
    World& w = world();
    auto room = std::make_shared<CaravanRoom>(GameServices::of(*w.host));
    w.host->stage().addChild(room);
    room->reCreateScene(records);
    // The first frame after the rebuild is run outside the loop, so one-time work does not count
    // as the cost of a normal frame.
    w.frame();
    platform::Renderer& renderer = GameServices::of(*w.host).renderer;
    for (auto _ : state) w.frame();
    state.counters["draw_calls"] = renderer.drawCallsLastFrame();
    // Gives the library the record count behind this timing, which Complexity() needs to fit a
    // growth curve over the sizes.
    state.SetComplexityN(state.range(0));
    room->destroy();
    room->removeFromParent(true);
    w.frame();
}

void BM_CaravanFrameOfWindowWall(benchmark::State& state) {
    frameOfRoom(state, windowWall(static_cast<int>(state.range(0))));
}
// Runs with 16, 64, 256 and 1024 windows.
BENCHMARK(BM_CaravanFrameOfWindowWall)
    ->RangeMultiplier(4)
    ->Range(16, 1024)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_CaravanFrameOfLargeRoom(benchmark::State& state) {
    frameOfRoom(state, largeCaravan(static_cast<int>(state.range(0))));
}
// Runs with 64, 256, 1024 and 4096 records. The four material records come on top, so the largest
// list has 4100 entries.
BENCHMARK(BM_CaravanFrameOfLargeRoom)->RangeMultiplier(4)->Range(64, 4096)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
