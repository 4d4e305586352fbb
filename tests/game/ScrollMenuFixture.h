#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/display/Quad.h"

#include "WidgetHostFixture.h"
#include "application/components/progress/ScrollBackground.h"
#include "application/components/scrollmenu/ScrollMenu.h"

namespace widgettest {

// An entry of 50 x 60 units centred on its origin, as the game's entries are built.
class BoxItem final : public ScrollMenuItem {
public:
    explicit BoxItem(int itemId, float width = 50.0f, float height = 60.0f) {
        id = itemId;
        auto box = std::make_shared<platform::Quad>(width, height, 0x808080);
        box->setPosition(-width / 2.0f, -height / 2.0f);
        addChild(box);
        updateCachedBounds();
    }
    void destroy() override { ++destroyed; }
    int destroyed = 0;
};

// What the menu's four signals sent, in order.
struct Gestures {
    std::vector<std::string> log;
    std::vector<platform::Point> points;
    std::vector<bool> outside;
    // Whether each drop said a select follows.
    std::vector<bool> dropSelects;

    void listen(ScrollMenu& menu) {
        menu.onSelect.add([this](ScrollMenu::ItemPtr item) { log.push_back("select " + std::to_string(item->id)); });
        menu.onPick.add([this](ScrollMenu::ItemPtr item, platform::Point p) {
            log.push_back("pick " + std::to_string(item->id));
            points.push_back(p);
        });
        menu.onDrag.add([this](platform::Point p, bool out) {
            log.push_back("drag");
            points.push_back(p);
            outside.push_back(out);
        });
        menu.onDrop.add([this](ScrollMenu::ItemPtr item, platform::Point p, bool selects) {
            log.push_back("drop " + std::to_string(item->id));
            points.push_back(p);
            dropSelects.push_back(selects);
        });
    }
};

// A horizontal menu of 300 x 80 units at (20, 100) on the stage over a tiled background, with `count` entries
// of 50 units and a margin of 10: entry i has its origin at x = 60 i + 35 of the list, 40 down.
class ScrollMenuTest : public WidgetHostTest {
protected:
    static constexpr float MENU_X = 20.0f;
    static constexpr float MENU_Y = 100.0f;

    void build(int count, bool draggable = false) {
        menu = std::make_shared<ScrollMenu>(GameServices::of(*host), 300.0f, 80.0f);
        menu->setScrollVertical(false);
        menu->setBackground(std::make_shared<ScrollBackground>(host->tweenEngine(), solid(40, 80, 0x303030FF)));
        menu->setPosition(MENU_X, MENU_Y);
        for (int i = 0; i < count; ++i) {
            auto item = std::make_shared<BoxItem>(i);
            item->setY(40.0f);
            item->setDraggable(draggable);
            entries.push_back(item);
            menu->addItem(item);
        }
        host->stage().addChild(menu);
        menu->enable(true);
        gestures.listen(*menu);
    }
    // The stage point of an entry's origin as the list stands.
    platform::Point entryOnStage(int i) const {
        return {MENU_X + menu->position() + 60.0f * float(i) + 35.0f, MENU_Y + 40.0f};
    }
    // Ids of the entries on the display list.
    std::set<int> onList() const {
        std::set<int> ids;
        for (const auto& child : menu->list().children()) ids.insert(static_cast<ScrollMenuItem&>(*child).id);
        return ids;
    }
    // Ids of the entries that geometry puts in the 300-unit view.
    std::set<int> inView() const {
        std::set<int> ids;
        for (int i = 0; i < int(entries.size()); ++i) {
            const float near = 60.0f * float(i) + 10.0f + menu->position();
            if (near + 50.0f > 0.0f && near < 300.0f) ids.insert(i);
        }
        return ids;
    }

    std::shared_ptr<ScrollMenu> menu;
    std::vector<std::shared_ptr<BoxItem>> entries;
    Gestures gestures;
};

}  // namespace widgettest
