/*
 * Reads one layout full of drawing classes while the Director has no renderer, and checks which
 * nodes are still built and with which values. The test stops at once if a renderer is set,
 * because the expected log lines and the null texture depend on its absence. Nodes are then
 * fetched from the owner by the member names in the document and cast to the expected class, so a
 * node that is missing or of another class shows up as null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/layer/LayerColor.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/sprite/Sprite.h"
#include "tests/engine/LayoutTestSupport.h"

namespace glanport::layouttest {
namespace {

// Without a renderer, as in the fuzz target and on a host that has not made its surface yet: classes that
// need no texture read as usual, pictures are logged and left out, labels cannot be made.
using LayoutDrawingClassTest = LayoutTest;

TEST_F(LayoutDrawingClassTest, WithoutARendererPicturesAreLeftOutAndLabelsSkipped) {
    ASSERT_EQ(Director::getInstance()->getRenderer(), nullptr);
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node", "children": [
        {"class": "Sprite", "member": "sprite", "properties": {"picture": "star.png", "flipX": true}},
        {"class": "Label", "properties": {"text": "Aa"}},
        {"class": "LayerColor", "member": "layer", "properties": {"size": [10, 20], "color": [1, 2, 3]}},
        {"class": "Menu", "member": "menu", "properties": {"enabled": false},
         "children": [{"class": "MenuItemImage", "member": "item", "properties": {"normal": "b.png"}}]},
        {"class": "ParticleSystem", "member": "sparks", "properties": {"totalParticles": 5, "emissionRate": 60}}
    ]}})J");
    ASSERT_NE(root, nullptr);
    // Five children are listed and the label is lost, which leaves four. The menu item does not
    // count here, as it hangs below the menu.
    EXPECT_EQ(root->getChildrenCount(), 4u);
    EXPECT_TRUE(logged("no renderer to load picture \"star.png\" with"));
    EXPECT_TRUE(logged("node of class \"Label\" could not be made"));

    auto* sprite = dynamic_cast<Sprite*>(memberNode(*owner, "sprite"));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    // Losing the picture must not cost the other properties of the same node.
    EXPECT_TRUE(sprite->isFlipX());

    auto* layer = dynamic_cast<LayerColor*>(memberNode(*owner, "layer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(10, 20));
    EXPECT_EQ(layer->getColor(), Color3B(1, 2, 3));
    // The document sets no opacity, so this is the value the layer starts with.
    EXPECT_EQ(layer->getOpacity(), 255);

    auto* menu = dynamic_cast<Menu*>(memberNode(*owner, "menu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isEnabled());
    auto* item = dynamic_cast<MenuItemImage*>(memberNode(*owner, "item"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getParent(), menu);

    auto* sparks = dynamic_cast<ParticleSystem*>(memberNode(*owner, "sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getTotalParticles(), 5);
    sparks->update(1.0f);
    // One second at 60 particles a second would give 60, but totalParticles caps it at 5. The
    // simulation runs without a texture.
    EXPECT_EQ(sparks->getParticleCount(), 5u);
}

}  // namespace
}  // namespace glanport::layouttest
