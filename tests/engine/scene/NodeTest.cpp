/*
 * Checks a scene node's draw order, coordinate conversions and parent links on bare nodes, with no
 * window or renderer. Nodes come from Node::create() and are not released by hand: the fixture
 * drains the current autorelease pool after each test, so a node a test still needs after removal
 * must be retained.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"

using namespace engine;

class NodeTest : public ::testing::Test {
  protected:
    void TearDown() override { AutoreleasePool::current().drain(); }
};

TEST_F(NodeTest, EqualZKeepsTheOrderOfArrival) {
    Node* parent = Node::create();
    std::vector<Node*> made;
    // Tags record arrival, 0 to 4. Sorting by z gives tag 3 (z -1), then 1 and 4 (z 0), then 0 and
    // 2 (z 3).
    for (int z : {3, 0, 3, -1, 0}) {
        Node* child = Node::create();
        child->setTag(static_cast<int>(made.size()));
        parent->addChild(child, z);
        made.push_back(child);
    }
    parent->sortChildren();
    std::vector<int> order;
    for (Node* child : parent->getChildren())
        order.push_back(child->getTag());
    EXPECT_EQ(order, (std::vector<int>{3, 1, 4, 0, 2}));
    EXPECT_EQ(parent->getChildByTag(2), made[2]);
}

TEST_F(NodeTest, BoundingBoxAndConversionsFollowAnchorScaleAndClockwiseRotation) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    Node* node = Node::create();
    node->setContentSize({40, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10, 10);
    parent->addChild(node);
    // The anchor sits at half the size, so the corner is at 10 - 20 = -10 and 10 - 10 = 0.
    EXPECT_EQ(node->getBoundingBox(), Rect(-10, 0, 40, 20));
    EXPECT_EQ(node->convertToWorldSpace({0, 0}), Vec2(90, 50));
    EXPECT_EQ(node->convertToNodeSpace({110, 60}), Vec2(20, 10));
    EXPECT_EQ(node->convertToNodeSpaceAR({110, 60}), Vec2(0, 0));

    node->setScale(2);
    EXPECT_EQ(node->getBoundingBox(), Rect(-30, -10, 80, 40));
    node->setScale(1);
    node->setRotation(90);  // clockwise: the node's +x now points down
    // The point lies 10 right of the anchor, which is at world (110, 60); turned clockwise it lies
    // 10 below.
    EXPECT_TRUE(node->convertToWorldSpace({30, 10}).equalsWithin({110, 50}, 1e-4f));
    Rect turned = node->getBoundingBox();
    EXPECT_NEAR(turned.size.width, 20, 1e-4);
    EXPECT_NEAR(turned.size.height, 40, 1e-4);
}

TEST_F(NodeTest, RemovingAChildReleasesItAndItsParentPointer) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child, 0, 7);
    // Keeps the child usable after its parent lets go of it.
    child->retain();
    parent->removeChildByTag(7);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->referenceCount(), 2u);  // ours and its creation's pending autorelease
    Node* other = Node::create();
    other->addChild(child);
    parent->addChild(child);  // already has a parent: refused
    EXPECT_EQ(child->getParent(), other);
    child->release();
}
