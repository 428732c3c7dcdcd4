/*
 * Sends raw touch phases through the dispatcher to a menu on a running scene and checks the result
 * in two ways: by the senders its callback received and by the colour drawn where the item stands.
 * The fixture gives the normal, selected and disabled pictures different colours, so one pixel
 * tells the item's state. The menu has to be on the scene and a frame stepped before touches reach
 * it, which SetUp takes care of.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/sprite/Sprite.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

class GLMenu : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        writeSolidPng("button.png", 16, 16, Color4B(0, 0, 255, 255));
        writeSolidPng("button_on.png", 16, 16, Color4B(0, 255, 0, 255));
        writeSolidPng("button_off.png", 16, 16, Color4B(90, 90, 90, 255));
        // The callback only records its sender, so the length of _senders is the number of
        // activations and its content shows who was passed.
        _item = MenuItemImage::create("button.png", "button_on.png", "button_off.png",
                                      [this](Ref* sender) { _senders.push_back(sender); });
        ASSERT_NE(_item, nullptr);
        _item->setPosition(32, 32);  // covers 24..40 in both axes
        Scene* scene = runNewScene();
        scene->addChild(Menu::create({_item}));
        stepFrame();  // the menu enters and registers
    }

    // Positions in design points; the window is as many pixels, with y growing downwards.
    static void touch(void (TouchDispatcher::*phase)(int, float, float), float x, float y) {
        (director()->getTouchDispatcher()->*phase)(1, x, static_cast<float>(kSize) - y);
    }

    // Reads the item's centre from a freshly drawn frame: blue is normal, green selected, grey
    // disabled.
    Color4B shownAtItem() { return pixelAt(drawAndRead(), 32, 32); }

    // The fixture takes no reference of its own, so do not use the item once it has left its menu.
    MenuItemImage* _item = nullptr;
    std::vector<Ref*> _senders;
};

// The press only selects; activation waits for the release, so _senders is still empty in between.
TEST_F(GLMenu, ATapOnTheItemActivatesItOnceWithItselfAsSender) {
    touch(&TouchDispatcher::touchesBegan, 30, 30);
    EXPECT_TRUE(_item->isSelected());
    EXPECT_TRUE(colorNear(shownAtItem(), Color4B(0, 255, 0, 255), 0));
    EXPECT_TRUE(_senders.empty());
    touch(&TouchDispatcher::touchesEnded, 30, 30);
    EXPECT_EQ(_senders, std::vector<Ref*>({_item}));
    EXPECT_FALSE(_item->isSelected());
    EXPECT_TRUE(colorNear(shownAtItem(), Color4B(0, 0, 255, 255), 0));
}

// The item covers 24..40, so (50, 50) is off it and (26, 38) is on it. Where the finger is at
// release decides, not where it has been.
TEST_F(GLMenu, ReleasingAfterSlidingOffDoesNothingAndSlidingBackCounts) {
    touch(&TouchDispatcher::touchesBegan, 30, 30);
    touch(&TouchDispatcher::touchesMoved, 50, 50);
    EXPECT_FALSE(_item->isSelected());
    touch(&TouchDispatcher::touchesEnded, 50, 50);
    EXPECT_TRUE(_senders.empty());

    // A second press after the abandoned one also proves that nothing of the first is left behind.
    touch(&TouchDispatcher::touchesBegan, 30, 30);
    touch(&TouchDispatcher::touchesMoved, 50, 50);
    touch(&TouchDispatcher::touchesMoved, 26, 38);
    EXPECT_TRUE(_item->isSelected());
    touch(&TouchDispatcher::touchesEnded, 26, 38);
    EXPECT_EQ(_senders.size(), 1u);
}

// The menu has to forget its held item when that item is removed, or the release would activate a
// node that is no longer there.
TEST_F(GLMenu, AnItemRemovedWhileHeldIsNeverActivated) {
    touch(&TouchDispatcher::touchesBegan, 30, 30);
    _item->removeFromParent();
    touch(&TouchDispatcher::touchesEnded, 30, 30);
    EXPECT_TRUE(_senders.empty());
}

// A touch is claimed on the press or not at all, so sliding onto the item later neither selects
// nor activates it.
TEST_F(GLMenu, ATouchBesideTheItemIsNotClaimed) {
    touch(&TouchDispatcher::touchesBegan, 10, 10);
    touch(&TouchDispatcher::touchesMoved, 30, 30);
    touch(&TouchDispatcher::touchesEnded, 30, 30);
    EXPECT_TRUE(_senders.empty());
    EXPECT_FALSE(_item->isSelected());
}

TEST_F(GLMenu, ADisabledItemShowsItsDisabledPictureAndIgnoresTaps) {
    _item->setEnabled(false);
    EXPECT_TRUE(colorNear(shownAtItem(), Color4B(90, 90, 90, 255), 0));
    touch(&TouchDispatcher::touchesBegan, 30, 30);
    touch(&TouchDispatcher::touchesEnded, 30, 30);
    EXPECT_TRUE(_senders.empty());
}

// The classic target and selector form: the handler is a member of the owner.
struct Owner : Ref {
    void onClick(Ref* sender) { clicked.push_back(sender); }
    std::vector<Ref*> clicked;
};

TEST_F(GLMenu, TargetAndSelectorReceiveTheSender) {
    // Lives on the stack, so the menu that targets it is taken off the scene before the test
    // returns.
    Owner owner;
    Sprite* picture = Sprite::create("button.png", true);
    ASSERT_NE(picture, nullptr);
    // The selected and disabled pictures may be null; the normal one is enough for a working item.
    MenuItemSprite* item =
        MenuItemSprite::create(picture, nullptr, nullptr, &owner, menu_selector(Owner::onClick));
    ASSERT_NE(item, nullptr);
    // Here the item covers 0..16 by 48..64, clear of the fixture's item, whose _senders must stay
    // empty.
    item->setPosition(8, 56);
    Menu* menu = Menu::create({item});
    // The scene is already running, so the menu takes touches as soon as it is added, with no
    // frame in between.
    director()->getRunningScene()->addChild(menu);
    touch(&TouchDispatcher::touchesBegan, 8, 56);
    touch(&TouchDispatcher::touchesEnded, 8, 56);
    EXPECT_EQ(owner.clicked, std::vector<Ref*>({item}));
    EXPECT_TRUE(_senders.empty());
    menu->removeFromParent();
}

}  // namespace
