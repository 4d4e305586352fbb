/*
 * Checks that a tree search looks at the starting object first, then at each child's whole subtree
 * in turn, and returns the first match or null.
 */
#include "platform/display/TreeSearch.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Quad.h"

using namespace platform;

namespace {

std::shared_ptr<Quad> quad(const std::string& name) {
    auto q = std::make_shared<Quad>(10.0f, 10.0f);
    q->setName(name);
    return q;
}

std::shared_ptr<Sprite> sprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    return s;
}

// root ── deep ── x (hidden branch holds the first x)
//      └─ x       (a quad, shown)
struct Tree {
    // Two objects share the name "x" at different depths, so the result shows the order: going
    // level by level would find the shallow one first. They also differ in type, which lets the
    // search by type tell them apart.
    std::shared_ptr<Sprite> root = sprite("root");
    std::shared_ptr<Sprite> deep = sprite("deep");
    std::shared_ptr<Sprite> deepX = sprite("x");
    std::shared_ptr<Quad> shallowX = quad("x");
    Tree() {
        deep->addChild(deepX);
        root->addChild(deep);
        root->addChild(shallowX);
    }
};

TEST(TreeSearch, DepthFirstWithTheObjectBeforeItsChildrenAndHiddenBranchesSkippedWhenAsked) {
    Tree tree;
    EXPECT_EQ(findNamed(*tree.root, "root"), tree.root.get());
    EXPECT_EQ(findNamed(*tree.root, "x"), tree.deepX.get());  // the earlier child's subtree comes first
    EXPECT_EQ(findNamed(*tree.root, "none"), nullptr);

    tree.deep->setVisible(false);
    EXPECT_EQ(findNamed(*tree.root, "x"), tree.deepX.get());
    EXPECT_EQ(findNamed(*tree.root, "x", ShownObject{}), tree.shallowX.get());
    // The starting object must pass the filter too, so hiding the root hides the shown quad below
    // it.
    tree.root->setVisible(false);
    EXPECT_EQ(findNamed(*tree.root, "x", ShownObject{}), nullptr);

    EXPECT_EQ(findOfType<Quad>(*tree.root), tree.shallowX.get());
    EXPECT_EQ(findOfType<Quad>(*tree.deep), nullptr);
}

}  // namespace
