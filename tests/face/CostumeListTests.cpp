/*
 * Checks the endless costume strip of face select in two layers. The first tests call the strip's
 * static formula on plain numbers: an offset and a slot give a costume and an x, with no scene
 * needed. The fixture tests then open face select on stored costume data, move the scroll view or
 * send touches, and read back which costume is drawn where, which one is worn, and which sounds
 * and popups came. Stored data has to be set before the scene opens, and taps are aimed at the
 * place where an item currently lies, so scrolling comes before the centre is taken.
 */
#include <set>
#include <string>
#include <vector>

#include "Classes/face/CostumeList.h"
#include "Classes/face/CostumeListItem.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/face/PopupReward.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/Device.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkScrollView.h"
#include "tests/face/FaceSceneTestSupport.h"

namespace facetest {
namespace {

using glanport::Node;
using glanport::Vec2;

// ---- the slot formula, for any offset ----

TEST(CostumeListSlots, OpeningWithTheFirstIndexPutsThatCostumeInSlotZeroAtTheViewsLeftEdge) {
    // The list covers a negative start, the last index, the wrap at 12 and more than one turn
    // either way, since the strip has no first or last costume.
    for (int firstIndex : {-2, 0, 5, 11, 12, 13, -14, 25}) {
        SCOPED_TRACE(firstIndex);
        const float offset = CostumeList::openingOffset(firstIndex);
        // C++ keeps the sign of the dividend in %, so 12 is added and the remainder taken again:
        // -14 % 12 is -2, plus 12 is 10, and 25 gives 1.
        EXPECT_EQ(CostumeList::costumeInSlot(offset, 0), ((firstIndex % 12) + 12) % 12);
        EXPECT_FLOAT_EQ(CostumeList::slotX(offset, 0) + offset, 0.0f) << "slot 0 at the view's left edge";
    }
    // The selected costume 0 opens with first index -2: costume 10 first, costume 0 in the middle slot.
    const float opening = CostumeList::openingOffset(-2);
    // Slots count on from the first index and wrap after 11: -2 stands for 10, -1 for 11, then 0.
    EXPECT_EQ(CostumeList::costumeInSlot(opening, 0), 10);
    EXPECT_EQ(CostumeList::costumeInSlot(opening, 1), 11);
    EXPECT_EQ(CostumeList::costumeInSlot(opening, 2), 0);
}

TEST(CostumeListSlots, OneItemWidthMovesEveryCostumeOneSlotAndTwelveWidthsComeBackToTheSameSlots) {
    const float w = CostumeList::kItemWidth;
    // Offsets on and off an item border, near the start and very far out, so a formula that only
    // works within the first turn, or for whole widths, is caught.
    for (float offset : {CostumeList::openingOffset(-2), CostumeList::openingOffset(7) - 50.0f, -3000.0f,
                         -1000000.0f, -500.5f}) {
        SCOPED_TRACE(offset);
        // Stops at slot 10, because the right-hand side reads slot + 1 and the slots run from 0 to
        // 11.
        for (int slot = 0; slot < 11; ++slot) {
            // Scrolling left by one width: what was in slot i + 1 is now in slot i, at the same view
            // position.
            EXPECT_EQ(CostumeList::costumeInSlot(offset - w, slot),
                      CostumeList::costumeInSlot(offset, slot + 1));
            // slotX is a position in the scrolled content, so adding the offset turns it into a
            // position in the view. The expected value is the old view position of the next slot,
            // moved left by one width.
            EXPECT_FLOAT_EQ(CostumeList::slotX(offset - w, slot) + (offset - w),
                            CostumeList::slotX(offset, slot + 1) + offset - w);
        }
        // A full turn forwards, one backwards and ten at once: twelve costumes times one width
        // each, so nothing may appear to change.
        for (float shift : {12 * w, -12 * w, 120 * w}) {
            for (int slot = 0; slot < 12; ++slot) {
                EXPECT_EQ(CostumeList::costumeInSlot(offset + shift, slot),
                          CostumeList::costumeInSlot(offset, slot));
                EXPECT_FLOAT_EQ(CostumeList::slotX(offset + shift, slot) + offset + shift,
                                CostumeList::slotX(offset, slot) + offset);
            }
        }
        // Slot 0 lies between 159 points left of and 54 points right of the view's left edge, and the twelve
        // slots hold the twelve costumes.
        for (float step = 0; step < w; step += 17.5f) {
            // Moves through one item width in steps of 17.5 points, up to 210. Slot 0 may drift
            // over a range of 159 + 54 = 213 points before the next costume takes its place.
            const float x = CostumeList::slotX(offset - step, 0) + offset - step;
            EXPECT_GE(x, -159.0f);
            EXPECT_LE(x, 54.0f);
            std::set<int> costumes;
            for (int slot = 0; slot < 12; ++slot) {
                costumes.insert(CostumeList::costumeInSlot(offset - step, slot));
            }
            // The set drops duplicates, so a costume shown in two slots would leave fewer than
            // twelve entries.
            EXPECT_EQ(costumes.size(), 12u);
        }
    }
}

// ---- the strip in face select ----

class CostumeListTest : public FaceSceneTest {
protected:
    // Opens face select with the given costume worn and the given ones earned. The data is written
    // first because the strip is built from it.
    FaceSelect* open(int selectedCostume, const std::set<int>& earned) {
        data()->setSelectedCostumeIdx(selectedCostume);
        for (int costume : earned) {
            data()->setGotCostumeIdx(costume);
        }
        return openFaceSelect();
    }

    // Where an item's touch area is drawn, in the design space.
    static Vec2 centreOf(CostumeListItem* item) {
        return glanport::NodeFinder::worldCentre(item->getTouchArea());
    }

    // One finger going down at one point, moving to another and lifting there, all with touch id 0
    // and no frame in between. The dispatcher takes view coordinates, so both design points are
    // converted first.
    static void touch(const Vec2& from, const Vec2& to) {
        glanport::GLView* view = glanport::Director::getInstance()->getOpenGLView();
        const Vec2 a = view->convertDesignToView(from);
        const Vec2 b = view->convertDesignToView(to);
        glanport::TouchDispatcher* touches = glanport::Director::getInstance()->getTouchDispatcher();
        touches->touchesBegan(0, a.x, a.y);
        touches->touchesMoved(0, b.x, b.y);
        touches->touchesEnded(0, b.x, b.y);
    }

    static std::vector<PopupReward*> popups(FaceSelect* scene) {
        std::vector<PopupReward*> found;
        ZelkUtil::findAllChildsByClass(scene, found, 1, false);
        return found;
    }

    // The costume drawn at a view x (design points from the strip's left edge).
    static int costumeAt(CostumeList* list, float x) {
        // Item positions are in the scrolled content; the content offset brings them into the
        // view. The left edge counts as inside and the right edge does not, so a point on a border
        // belongs to one item. Gives -1 where no costume is drawn.
        for (CostumeListItem* item : list->getItems()) {
            const float left = item->getPosition().x + list->getScrollView()->getContentOffset().x;
            if (x >= left && x < left + CostumeListItem::kWidth) {
                return item->getIndex();
            }
        }
        return -1;
    }
};

TEST_F(CostumeListTest, TheSelectedCostumeOpensInTheMiddleOfTheVisibleSlots) {
    FaceSelect* scene = open(0, {});
    ASSERT_NE(scene, nullptr);
    CostumeList* list = scene->getCostumeList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->getItems().size(), 12u);
    EXPECT_EQ(list->getFirstIndex(), -2);
    // Each probe lies 10 points inside a slot 213 wide, here x = 10, 223, 436 and 862. With first
    // index -2 the five slots show 10, 11, 0, 1, 2.
    EXPECT_EQ(costumeAt(list, 10), 10);
    EXPECT_EQ(costumeAt(list, 213 + 10), 11);
    EXPECT_EQ(costumeAt(list, 2 * 213 + 10), 0);
    EXPECT_EQ(costumeAt(list, 4 * 213 + 10), 2);
    CostumeListItem* bear = list->getItem(0);
    EXPECT_TRUE(bear->isEarned()) << "the bear comes with the app";
    EXPECT_TRUE(bear->getOnFrame()->isVisible());
    EXPECT_FALSE(bear->getOffFrame()->isVisible());
    EXPECT_EQ(runningTimeline(bear->getCharacter()), "Default Timeline") << "the chosen one walks";
    EXPECT_EQ(list->getItem(1)->getCharacter(), nullptr) << "costume 1 is locked";
    for (CostumeListItem* item : list->getItems()) {
        EXPECT_TRUE(item->getTouchArea()->hasTagStr("costume" + std::to_string(item->getIndex())))
            << "a script taps a costume by its name";
    }
    // Costume 3 is outside the five slots in view at this offset, yet its item exists and shows
    // the locked state like the others.
    CostumeListItem* locked = list->getItem(3);
    EXPECT_FALSE(locked->isEarned());
    EXPECT_EQ(locked->getCharacter(), nullptr);
    EXPECT_TRUE(locked->getOffFrame()->isVisible());
}

TEST_F(CostumeListTest, ScrollingTheViewMovesEveryCostumeOneSlotPerItemWidth) {
    // Costume 4 in the middle slot means first index 4 - 2 = 2, hence 2 to 6 in view.
    FaceSelect* scene = open(4, {});
    ASSERT_NE(scene, nullptr);
    CostumeList* list = scene->getCostumeList();
    ZelkScrollView* view = list->getScrollView();
    const float start = view->getContentOffset().x;
    std::vector<int> before;
    for (int slot = 0; slot < 5; ++slot) {
        before.push_back(costumeAt(list, slot * 213.0f + 100));
    }
    EXPECT_EQ(before, (std::vector<int>{2, 3, 4, 5, 6}));
    // The positions are read straight after the offset is set, with no frame between, so the items
    // have to be placed anew while the view scrolls and not on the next step.
    view->setContentOffset(Vec2(start - 213, 0), false);
    for (int slot = 0; slot < 4; ++slot) {
        EXPECT_EQ(costumeAt(list, slot * 213.0f + 100), before[static_cast<size_t>(slot) + 1]) << slot;
    }
    // Twelve widths are 2556 points, one full turn from the opening offset, so the same five
    // costumes are back in their slots.
    view->setContentOffset(Vec2(start + 12 * 213, 0), false);
    for (int slot = 0; slot < 5; ++slot) {
        EXPECT_EQ(costumeAt(list, slot * 213.0f + 100), before[static_cast<size_t>(slot)]) << slot;
    }
}

TEST_F(CostumeListTest, TappingAnEarnedCostumeWearsItAndALockedOneOpensTheHint) {
    FaceSelect* scene = open(0, {5});
    ASSERT_NE(scene, nullptr);
    CostumeList* list = scene->getCostumeList();
    // Costumes 3 to 7 in view: 4 (locked) in slot 1, 5 (earned) in slot 2.
    list->getScrollView()->setContentOffset(Vec2(CostumeList::openingOffset(3), 0), false);
    step();
    // The centre is taken only after the scroll; one read earlier would point to where the item
    // used to be.
    CostumeListItem* earned = list->getItem(5);
    tapAt(centreOf(earned));
    EXPECT_EQ(data()->getSelectedCostumeIdx(), 5);
    EXPECT_TRUE(earned->getOnFrame()->isVisible());
    // Only one costume is worn at a time: the choice has to take the lit frame off the old item as
    // well as put it on the new one.
    EXPECT_FALSE(list->getItem(0)->getOnFrame()->isVisible());
    EXPECT_TRUE(list->getItem(0)->getOffFrame()->isVisible());
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{FaceSelect::kButtonSound});
    EXPECT_TRUE(popups(scene).empty());

    waitASecond();
    tapAt(centreOf(list->getItem(4)));
    step();
    // The list was empty after the first tap, so this one popup comes from the locked costume.
    EXPECT_EQ(popups(scene).size(), 1u);
    EXPECT_EQ(data()->getSelectedCostumeIdx(), 5) << "a locked costume is not worn";
}

TEST_F(CostumeListTest, AFingerThatMovesMoreThanEightPointsDoesNotSelect) {
    FaceSelect* scene = open(0, {1});
    ASSERT_NE(scene, nullptr);
    CostumeList* list = scene->getCostumeList();
    CostumeListItem* item = list->getItem(1);
    // On this 1280 x 720 test screen a design point is a pixel; 8 points are 160 / 72 x 8 = 17.8 pixels.
    const float slop = static_cast<float>(glanport::Device::getDPI()) / 72.0f * 8.0f;
    const Vec2 at = centreOf(item);
    // About 17.8 + 3 = 20.8 pixels of movement, past the limit: no costume, no sound, and the item
    // is not left pressed.
    touch(at, at + Vec2(0, slop + 3));
    EXPECT_EQ(data()->getSelectedCostumeIdx(), 0);
    EXPECT_FALSE(item->isPressed());
    EXPECT_TRUE(sounds("playEffect").empty());
    // About 14.8 pixels, inside the limit, on the same item and from the same start, so the
    // distance alone makes the difference.
    touch(at, at + Vec2(0, slop - 3));
    EXPECT_EQ(data()->getSelectedCostumeIdx(), 1) << "a small wobble is still a tap";
}

TEST_F(CostumeListTest, ItemsOutsideTheViewTakeNoTaps) {
    openFaceScreen(kPhone);
    // Costume 6 is earned on purpose: if the tap did reach it, the selection would change from 0
    // to 6 and the test would notice.
    FaceSelect* scene = open(0, {6});
    ASSERT_NE(scene, nullptr);
    CostumeList* list = scene->getCostumeList();
    // Costume 6 lies just right of the view's five slots; on a wide screen it is still drawn inside the
    // window, but the view clips it and it must not answer.
    list->getScrollView()->setContentOffset(Vec2(CostumeList::openingOffset(1), 0), false);
    step();
    CostumeListItem* outside = list->getItem(6);
    const glanport::Rect view = list->getScrollView()->getViewRect();
    const Vec2 at = centreOf(outside);
    // Both conditions have to hold for the test to mean something: the point is outside the
    // clipped view but still within the window, where a finger could really land.
    ASSERT_FALSE(view.containsPoint(at));
    ASSERT_LT(at.x, windowSize().width);
    tapAt(at);
    EXPECT_EQ(data()->getSelectedCostumeIdx(), 0);
    EXPECT_FALSE(outside->isPressed());
}

TEST_F(CostumeListTest, TapsAreIgnoredWhenFaceSelectIsNotTheRunningScene) {
    // The item is made on its own, with no list around it, and put into a plain scene. The
    // RetainPtr holds a reference of its own, so the item can still be read after the tap.
    const glanport::RetainPtr<CostumeListItem> item(CostumeListItem::create(0));
    ASSERT_NE(item.get(), nullptr);
    glanport::Scene* other = glanport::Scene::create();
    other->addChild(item.get());
    run(other);
    tapAt(glanport::NodeFinder::worldCentre(item->getTouchArea()));
    EXPECT_TRUE(sounds("playEffect").empty());
    EXPECT_FALSE(item->isPressed());
}

}  // namespace
}  // namespace facetest
