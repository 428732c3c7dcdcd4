/*
 * Drives face select through taps, Back and host answers, then checks the scene, the stored user
 * data, the photo files and the calls the host recorded. Photos and the selected slot are stored
 * before the scene is opened, because the scene shows what it finds then. The camera and the
 * removal both wait for an answer from the host, so those tests check the state before the answer
 * as well as after it. Routes such as "game|04|02" passed at creation decide the music and where
 * the check button leads. The camera factory of the fixture records each request and returns no
 * scene, so face select keeps running.
 */
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/face/CharacterFace.h"
#include "Classes/face/CostumeList.h"
#include "Classes/face/CostumeListItem.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/face/PopupReward.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameWord.h"
#include "Classes/menu/MainMenuScene.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "tests/face/FaceSceneTestSupport.h"

namespace facetest {
namespace {

using glanport::Node;

// The helpers look nodes up again on each call, since removing a photo takes away the slot's face
// set and a kept pointer would dangle. Those that search inside the face set return null for an
// empty slot, while the placeholder sits in the layout and is found in both states.
class FaceSelectTest : public FaceSceneTest {
protected:
    static Node* placeholder(FaceSelect* scene, int slot) {
        return named(scene->getLayout(), "blank" + std::to_string(slot));
    }
    static Node* cover(FaceSelect* scene, int slot) {
        Node* set = scene->getFaceSet(slot);
        return set != nullptr ? named(set, "spCover") : nullptr;
    }
    static Node* removeButton(FaceSelect* scene, int slot) {
        Node* set = scene->getFaceSet(slot);
        return set != nullptr ? named(set, "btnRemove") : nullptr;
    }
    static Node* photo(FaceSelect* scene, int slot) {
        Node* set = scene->getFaceSet(slot);
        return set != nullptr ? named(set, FaceSelect::kTagFace) : nullptr;
    }
    glanport::TextureCache& textures() { return _renderer->getTextureCache(); }
    // Looks under the resolved path and under the path as given, since a texture may be stored
    // under either. A photo counts as gone from memory when neither key finds it.
    bool photoTextureCached(int slot) {
        const std::string path = data()->getFacePath(slot);
        return textures().getTextureForKey(glanport::FileUtils::getInstance()->fullPathForFilename(path)) !=
                   nullptr ||
               textures().getTextureForKey(path) != nullptr;
    }
};

TEST_F(FaceSelectTest, SlotsShowTheirPhotosAndAPhotoWhoseFileHasGoneShowsAnEmptySlot) {
    givePhoto(1);
    givePhoto(2);
    givePhoto(3);
    // The slot stays marked available while its file is missing, so the slot has to go by the file
    // and not by the flag alone.
    std::filesystem::remove(data()->getFacePath(2));
    data()->setFaceIdx(3);
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    struct Expected {
        int slot;
        bool photo;
    };
    for (const Expected e : {Expected{1, true}, Expected{2, false}, Expected{3, true}}) {
        SCOPED_TRACE(e.slot);
        ASSERT_NE(placeholder(scene, e.slot), nullptr);
        EXPECT_EQ(placeholder(scene, e.slot)->isVisible(), !e.photo);
        EXPECT_EQ(scene->getFaceSet(e.slot) != nullptr, e.photo);
        if (e.photo) {
            ASSERT_NE(photo(scene, e.slot), nullptr);
            EXPECT_EQ(photo(scene, e.slot)->getTag(), e.slot);
            EXPECT_EQ(named(scene->getFaceSet(e.slot), "spSample"), nullptr) << "the photo takes its place";
            EXPECT_EQ(cover(scene, e.slot)->isVisible(), e.slot == 3) << "only the selected slot is marked";
            EXPECT_FALSE(removeButton(scene, e.slot)->isVisible());
        }
    }
    // Slot 3 was stored as selected and its photo exists, so the scene takes the index over
    // unchanged.
    EXPECT_EQ(scene->getFaceIdx(), 3);
    EXPECT_EQ(scene->getMode(), "select");
    EXPECT_FALSE(named(scene->getLayout(), "btnBack")->isVisible());
    EXPECT_NE(named(scene, FaceSelect::kTagClipLayer), nullptr);
}

TEST_F(FaceSelectTest, TappingAPhotoSelectsItsSlotAndDressesTheStripInIt) {
    givePhoto(1);
    givePhoto(2);
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    // No wait is needed before this tap, as it is the first one in the scene.
    tapNode(photo(scene, 2));
    EXPECT_EQ(scene->getFaceIdx(), 2);
    EXPECT_EQ(data()->getFaceIdx(), 2);
    EXPECT_TRUE(cover(scene, 2)->isVisible());
    EXPECT_FALSE(cover(scene, 1)->isVisible());
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{FaceSelect::kButtonSound});
    // The bear comes with the app: its character now wears the photo of slot 2, once.
    CostumeListItem* bear = scene->getCostumeList()->getItem(0);
    ASSERT_TRUE(bear->isEarned());
    std::vector<Node*> faces;
    ZelkUtil::findAllChildsByTag(bear->getCharacter(), CharacterFace::kTagWornFace, faces);
    // Exactly one worn face means the photo replaced the earlier face; two would mean it was laid
    // over it.
    ASSERT_EQ(faces.size(), 1u);
    auto* worn = dynamic_cast<glanport::Sprite*>(faces[0]);
    ASSERT_NE(worn, nullptr);
    // The cache returns one texture object per key, so equal pointers show that the character
    // draws the file of slot 2 and not a lookalike.
    EXPECT_EQ(worn->getTexture(),
              textures().getTextureForKey(
                  glanport::FileUtils::getInstance()->fullPathForFilename(data()->getFacePath(2))));
}

TEST_F(FaceSelectTest, RemovingTheSelectedSlot3WithPhotosIn1And3LeavesNothingSelectedAndDeletesTheFile) {
    givePhoto(1);
    givePhoto(3);
    data()->setFaceIdx(3);
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    // Proves that the texture is cached before the removal; without this the later check that it
    // has gone would pass for a photo that was never loaded.
    ASSERT_TRUE(photoTextureCached(3));
    ASSERT_TRUE(tapNode("btnTrash"));
    EXPECT_EQ(scene->getMode(), "trash");
    // The tap on the trash button has just started the double-click guard, and the next tap would
    // be dropped without the wait.
    waitASecond();
    tapNode(removeButton(scene, 3));
    ASSERT_FALSE(lastMessageBoxSeq(FaceSelect::kRemoveBoxTag).empty()) << "the removal is asked first";
    EXPECT_TRUE(photoFileExists(3)) << "nothing goes before the answer";

    // Button 0 confirms the removal and button 1 cancels it. The answer is sent with the sequence
    // id of the box last shown under this tag.
    answerMessageBox(FaceSelect::kRemoveBoxTag, 0);
    step();
    // Index 0 means that no slot is selected. Slot 1 still has a photo, yet the selection does not
    // move to it.
    EXPECT_EQ(scene->getFaceIdx(), 0);
    EXPECT_EQ(data()->getFaceIdx(), 0);
    EXPECT_FALSE(data()->getFaceAvailable(3));
    EXPECT_EQ(scene->getFaceSet(3), nullptr);
    EXPECT_TRUE(placeholder(scene, 3)->isVisible());
    EXPECT_FALSE(cover(scene, 1)->isVisible()) << "slot 1 stays unselected";
    EXPECT_FALSE(photoFileExists(3)) << "the child's photo is gone";
    EXPECT_FALSE(photoTextureCached(3)) << "no copy of it stays in memory";
    EXPECT_TRUE(photoFileExists(1));
    EXPECT_NE(scene->getFaceSet(1), nullptr);
    EXPECT_FALSE(data()->isCustomFace());
    // The strip's characters are back to the default face.
    CostumeListItem* bear = scene->getCostumeList()->getItem(0);
    std::vector<Node*> faces;
    ZelkUtil::findAllChildsByTag(bear->getCharacter(), CharacterFace::kTagWornFace, faces);
    // The count shows that the removed photo's face was replaced and not just covered by the
    // default one.
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(dynamic_cast<glanport::Sprite*>(faces[0])->getTexture(),
              textures().getTextureForKey(
                  glanport::FileUtils::getInstance()->fullPathForFilename(CharacterFace::kDefaultFace)));
}

TEST_F(FaceSelectTest, CancellingTheRemovalKeepsThePhoto) {
    givePhoto(2);
    data()->setFaceIdx(2);
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    // Calling the handler directly is not a tap, so the tap on the remove button is the first one
    // and needs no wait.
    scene->onClickTrash(nullptr);
    tapNode(removeButton(scene, 2));
    answerMessageBox(FaceSelect::kRemoveBoxTag, 1);
    step();
    EXPECT_TRUE(photoFileExists(2));
    EXPECT_NE(scene->getFaceSet(2), nullptr);
    EXPECT_EQ(scene->getFaceIdx(), 2);
    EXPECT_TRUE(data()->getFaceAvailable(2));
}

TEST_F(FaceSelectTest, AnEmptySlotAsksForTheCameraOnceAndAfterAGrantGoesStraightToTheCamera) {
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    // The tap on slot 2 sends the permission request and the slot is remembered until the answer,
    // which is why the recorded camera request below names slot 2.
    tapNode(placeholder(scene, 2));
    EXPECT_EQ(permissionRequests(), 1u);
    EXPECT_TRUE(_cameraAsks.empty()) << "not before the answer";
    answerPermission(FaceSelect::kCameraRequestId, true);
    EXPECT_TRUE(scene->isCameraAllowed());
    using Ask = std::pair<int, std::string>;
    // Each entry holds the slot and the route the scene was opened with, so the camera can be told
    // where the child came from.
    EXPECT_EQ(_cameraAsks, (std::vector<Ask>{{2, "main"}}));

    waitASecond();
    // Face select is still running here because the factory returned null. With the permission
    // granted, the camera is asked for during the tap, with no host answer in between.
    tapNode(placeholder(scene, 3));
    EXPECT_EQ(permissionRequests(), 1u) << "the second tap does not ask again";
    EXPECT_EQ(_cameraAsks, (std::vector<Ask>{{2, "main"}, {3, "main"}}));
    const std::vector<std::string> effects = sounds("playEffect");
    // Two taps give two button sounds; the permission answer adds none.
    EXPECT_EQ(std::count(effects.begin(), effects.end(), FaceSelect::kButtonSound), 2);
}

TEST_F(FaceSelectTest, ARefusedCameraLeavesTheSceneAsItWasAndSaysSo) {
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    tapNode(placeholder(scene, 1));
    answerPermission(FaceSelect::kCameraRequestId, false);
    step();
    EXPECT_FALSE(scene->isCameraAllowed());
    EXPECT_TRUE(_cameraAsks.empty());
    EXPECT_EQ(runningScene(), scene);
    const std::vector<std::string> boxes = callsStartingWith("KivGameMsgBox.showMsgBox(");
    ASSERT_EQ(boxes.size(), 1u);
    // The tag is the last argument of the recorded call, so cutting at the last comma turns a call
    // ending in "x, 0)" into ", 0)", whatever the message says.
    EXPECT_EQ(boxes[0].substr(boxes[0].rfind(',')), ", 0)") << boxes[0];
    // A later tap asks again: the permission was not given.
    waitASecond();
    tapNode(placeholder(scene, 1));
    EXPECT_EQ(permissionRequests(), 2u);
}

TEST_F(FaceSelectTest, TrashModeShowsRemoveButtonsIgnoresCostumeTapsAndBackReturnsToSelectMode) {
    givePhoto(1);
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    Node* layout = scene->getLayout();
    auto* background = dynamic_cast<glanport::Sprite*>(named(layout, "spBG"));
    ASSERT_NE(background, nullptr);
    // Kept so that leaving trash mode can be checked to bring back this very texture.
    glanport::Texture2D* selectBackground = background->getTexture();

    ASSERT_TRUE(tapNode("btnTrash"));
    EXPECT_EQ(scene->getMode(), "trash");
    EXPECT_TRUE(named(layout, "btnBack")->isVisible());
    EXPECT_FALSE(named(layout, "btnTrash")->isVisible());
    EXPECT_FALSE(named(layout, "btnCheck")->isVisible());
    EXPECT_TRUE(removeButton(scene, 1)->isVisible());
    EXPECT_FALSE(named(layout, "spLeftShadow")->isVisible());
    EXPECT_FALSE(named(layout, "spRightShadow")->isVisible());
    EXPECT_TRUE(named(layout, "spDeleteBG")->isVisible());
    EXPECT_NE(background->getTexture(), selectBackground);
    EXPECT_EQ(background->getTexture(),
              textures().getTextureForKey(
                  glanport::FileUtils::getInstance()->fullPathForFilename(FaceSelect::kDeleteBackground)));

    // Both calls bypass the touch handling, so it is the scene's own mode check that has to ignore
    // them. The same listHandler call after the return to select mode does store the index.
    scene->listHandler(3);
    scene->showRewardPopup();
    EXPECT_TRUE(callsStartingWith("KivGameProperty.setInt(\"selectedcostumeidx\"").empty());
    // Gives a hint that was wrongly opened a chance to show up before the scene is searched.
    step();
    std::vector<PopupReward*> popups;
    ZelkUtil::findAllChildsByClass(scene, popups, 1, false);
    EXPECT_TRUE(popups.empty()) << "no hint in trash mode";

    // Back is consumed by the mode change: it returns true, yet the scene stays.
    EXPECT_TRUE(pressBack());
    step();
    EXPECT_EQ(scene->getMode(), "select");
    EXPECT_EQ(runningScene(), scene) << "Back only leaves trash mode";
    EXPECT_FALSE(named(layout, "btnBack")->isVisible());
    EXPECT_TRUE(named(layout, "btnTrash")->isVisible());
    EXPECT_TRUE(named(layout, "btnCheck")->isVisible());
    EXPECT_FALSE(removeButton(scene, 1)->isVisible());
    EXPECT_TRUE(named(layout, "spLeftShadow")->isVisible());
    EXPECT_FALSE(named(layout, "spDeleteBG")->isVisible());
    EXPECT_EQ(background->getTexture(), selectBackground);

    scene->listHandler(3);
    // The host's record covers the whole test, so a single entry also confirms that the call in
    // trash mode stored nothing.
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"selectedcostumeidx\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"selectedcostumeidx\", 3)"});
}

TEST_F(FaceSelectTest, InSelectModeBackLeavesForTheHomeScreen) {
    // The scene change gives up the director's hold on face select; the RetainPtr keeps the object
    // alive until the test ends.
    const glanport::RetainPtr<FaceSelect> scene(openFaceSelect());
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_TRUE(pressBack());
    finishSceneChange();
    EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
}

TEST_F(FaceSelectTest, OpenedFromAGameItPlaysThatGamesMusic) {
    struct Case {
        const char* from;
        const char* music;
    };
    // The second field picks the music: 03 arcade, 04 bridge, 05 mole and 06 roller, with the
    // first field matched in either case. A word route, an unknown number such as 09 or a route
    // without further fields plays nothing.
    const Case cases[] = {
        {"game|04|02", "sound/bridge/bgm_game2.mp3"},
        {"game|03|00", "sound/arcade/bgm_game1.mp3"},
        {"GAME|05|01", "sound/mole/bgm_game3.mp3"},
        {"game|06|05", "sound/roller/bgm_game4.mp3"},
        {"word|01|05", nullptr},
        {"main", nullptr},
        {"game|09|00", nullptr},
        {"game", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        openFaceScreen(kScreen720);
        clearSounds();
        // The scene is created here and not through openFaceSelect, which clears the recorded
        // sounds after running the scene and would lose the music call.
        FaceSelect* scene = FaceSelect::create(0, 0, c.from);
        ASSERT_NE(scene, nullptr);
        run(scene);
        step();
        const std::vector<std::string> music = sounds("playBackgroundMusic");
        if (c.music != nullptr) {
            EXPECT_EQ(music, std::vector<std::string>{c.music});
        } else {
            EXPECT_TRUE(music.empty());
        }
    }
}

TEST_F(FaceSelectTest, CheckFromAWordRouteOpensTheNextLessonsWordGame) {
    const glanport::RetainPtr<FaceSelect> scene(openFaceSelect("word|01|05"));
    ASSERT_NE(scene.get(), nullptr);
    ASSERT_TRUE(tapNode("btnCheck"));
    finishSceneChange();
    auto* game = dynamic_cast<GameWord*>(runningScene());
    ASSERT_NE(game, nullptr);
    // Lesson 05 of the route plus one gives index 6. The empty origin shows that the route is not
    // passed on to the new game.
    EXPECT_EQ(game->getIndex(), 6);
    EXPECT_EQ(game->getOrigin(), "");
}

TEST_F(FaceSelectTest, CheckFromTheLastWordLessonWrapsToTheFirst) {
    const glanport::RetainPtr<FaceSelect> scene(openFaceSelect("word|01|23"));
    ASSERT_NE(scene.get(), nullptr);
    scene->onClickCheck(nullptr);
    finishSceneChange();
    auto* game = dynamic_cast<GameWord*>(runningScene());
    ASSERT_NE(game, nullptr);
    // Indexes run from 0 to 23, so 23 + 1 wraps to 0.
    EXPECT_EQ(game->getIndex(), 0);
}

TEST_F(FaceSelectTest, CheckFromAGameRouteAsksForTheNextLessonsGame) {
    const GameBaseScene::GameId next = GameBaseScene::nextGame({GameBaseScene::kKindBridge, 2});
    // If the next game equalled the current one, the comparison below could not tell moving on
    // from staying.
    ASSERT_FALSE(next == (GameBaseScene::GameId{GameBaseScene::kKindBridge, 2}));
    const glanport::RetainPtr<FaceSelect> scene(openFaceSelect("game|04|02"));
    ASSERT_NE(scene.get(), nullptr);
    scene->onClickCheck(nullptr);
    finishSceneChange();
    if (auto* game = dynamic_cast<GameBaseScene*>(runningScene())) {
        EXPECT_EQ(game->getGameId(), next);
        EXPECT_EQ(game->getOrigin(), "");
    } else {
        // While that game's class is not in the build the child goes home instead of being stuck.
        EXPECT_TRUE(
            logged("::create(" + std::to_string(next.index) + "): this game is not part of the build"));
        EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
    }
}

TEST_F(FaceSelectTest, ARouteThatNamesNoGameGoesHome) {
    // The three routes fail in different ways: a game number that is no number, a missing lesson
    // field and an unknown first field.
    for (const char* from : {"game|xx|01", "word|01", "party|01|02"}) {
        SCOPED_TRACE(from);
        // The pass before ended on the home screen, so each route starts on a fresh one.
        openFaceScreen(kScreen720);
        const glanport::RetainPtr<FaceSelect> scene(openFaceSelect(from));
        ASSERT_NE(scene.get(), nullptr);
        scene->onClickCheck(nullptr);
        finishSceneChange();
        EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
        EXPECT_TRUE(logged("names no game"));
    }
}

TEST_F(FaceSelectTest, LeavingDropsThePendingAnswers) {
    givePhoto(1);
    {
        const glanport::RetainPtr<FaceSelect> scene(openFaceSelect());
        ASSERT_NE(scene.get(), nullptr);
        // Leaves a permission request open, and the tap on the remove button below leaves a
        // removal question open, so two answers are pending when the scene is replaced.
        tapNode(placeholder(scene.get(), 2));
        scene->onClickTrash(nullptr);
        waitASecond();
        tapNode(removeButton(scene.get(), 1));
        // The replacement takes effect during the steps that follow, and the block then drops the
        // test's own reference to face select.
        glanport::Director::getInstance()->replaceScene(glanport::Scene::create());
        step(2);
    }
    // Both answers would have an effect if they still arrived: the grant would ask for the camera
    // of slot 2 and button 0 would delete the photo of slot 1.
    answerPermission(FaceSelect::kCameraRequestId, true);
    answerMessageBox(FaceSelect::kRemoveBoxTag, 0);
    EXPECT_TRUE(_cameraAsks.empty());
    EXPECT_TRUE(photoFileExists(1));
}

TEST_F(FaceSelectTest, WithoutItsLayoutThereIsNoSceneAndTheHomeScreenStays) {
    glanport::testsupport::TemporaryDirectory empty;
    glanport::FileUtils* files = glanport::FileUtils::getInstance();
    files->setResourceRoot(empty.path());
    // The search paths are replaced along with the root, so the layout cannot be found through an
    // older path.
    files->setSearchPaths({empty.path()});
    EXPECT_EQ(FaceSelect::create(), nullptr);
    EXPECT_TRUE(logged("no face select without facechange/ui.ccbi"));
}

// ---- the costume hint ----

TEST_F(FaceSelectTest, ALockedCostumeOpensTheHintWhichGrowsInAndCloses) {
    FaceSelect* scene = openFaceSelect();
    ASSERT_NE(scene, nullptr);
    scene->showRewardPopup();
    // Long enough for the hint to finish growing, so its holder has reached scale 1 when it is
    // measured.
    stepSeconds(0.5f);
    std::vector<PopupReward*> popups;
    ZelkUtil::findAllChildsByClass(scene, popups, 1, false);
    ASSERT_EQ(popups.size(), 1u);
    PopupReward* popup = popups[0];
    EXPECT_EQ(popup->getScene(), scene);
    ASSERT_NE(popup->getLayout(), nullptr);
    EXPECT_FLOAT_EQ(popup->getHolder()->getScale(), 1.0f);
    // The layout is fitted by height to 768 units: a window 720 high gives 720 / 768 = 0.9375. The
    // growing is done on the holder, so the two scales do not mix.
    EXPECT_FLOAT_EQ(popup->getLayout()->getScale(), windowSize().height / 768.0f);
    EXPECT_EQ(popup->getHolder()->getPosition(),
              glanport::Vec2(windowSize().width / 2, windowSize().height / 2));
    ASSERT_TRUE(tapNode("btnClose"));
    step(2);
    popups.clear();
    ZelkUtil::findAllChildsByClass(scene, popups, 1, false);
    EXPECT_TRUE(popups.empty());
    // The one sound comes from the close button, as the hint was opened by a direct call.
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{FaceSelect::kButtonSound});

    // Opened a second time to close it with Back, which has to reach the hint before the scene, or
    // face select would leave for the home screen.
    scene->showRewardPopup();
    stepSeconds(0.5f);
    EXPECT_TRUE(pressBack());
    step(2);
    popups.clear();
    ZelkUtil::findAllChildsByClass(scene, popups, 1, false);
    EXPECT_TRUE(popups.empty());
    EXPECT_EQ(runningScene(), scene) << "Back closed the hint, not the scene";
}

}  // namespace
}  // namespace facetest
