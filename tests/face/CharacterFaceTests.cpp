/*
 * Checks that the photo chosen as the child's face appears on the characters of the home screen,
 * the completion screen and the costume popup, and that the default face steps in when the photo
 * file is gone. The fixture finds the worn faces by their tag and compares texture pointers with
 * the one cached for the expected image file. That comparison works because a sprite showing the
 * file uses the cached texture itself.
 */
#include <string>
#include <vector>

#include "Classes/face/CharacterFace.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameWord.h"
#include "Classes/game/PopupCostume.h"
#include "Classes/menu/MainMenuScene.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "tests/face/FaceSceneTestSupport.h"

namespace facetest {
namespace {

using glanport::Node;

// Once the child has chosen a photo, every character of the app wears it.
class CharacterFaceTest : public FaceSceneTest {
protected:
    // The cache is keyed by full path, hence the lookup through FileUtils. Ask again after a new
    // screen is opened, since textures belong to that screen's renderer.
    glanport::Texture2D* textureOf(const std::string& path) {
        return _renderer->getTextureCache().getTextureForKey(
            glanport::FileUtils::getInstance()->fullPathForFilename(path));
    }
    // The faces a character wears (one is right), as the textures they show.
    static std::vector<glanport::Texture2D*> wornFaces(Node* character) {
        std::vector<Node*> found;
        // Collects all matches instead of stopping at the first, so an old face left under a new
        // one shows up as a second entry.
        ZelkUtil::findAllChildsByTag(character, CharacterFace::kTagWornFace, found);
        std::vector<glanport::Texture2D*> textures;
        for (Node* face : found) {
            auto* sprite = dynamic_cast<glanport::Sprite*>(face);
            // A tagged node that is not a sprite is still entered, as null, so the number of faces
            // stays right.
            textures.push_back(sprite != nullptr ? sprite->getTexture() : nullptr);
        }
        return textures;
    }
};

TEST_F(CharacterFaceTest, TheChosenPhotoIsWornOnTheHomeScreenTheCompletionScreenAndTheCostumeReward) {
    // Storing the photo and choosing it are separate steps; the slot given to both must be the
    // same.
    givePhoto(2);
    data()->setFaceIdx(2);
    const std::string photo = data()->getFacePath(2);

    {
        // Held only while this screen's renderer lives.
        const glanport::RetainPtr<MainMenuScene> home(MainMenuScene::create(0, false));
        ASSERT_NE(home.get(), nullptr);
        run(home.get());
        ASSERT_EQ(home->getCharacters().size(), 2u);
        for (Node* walker : home->getCharacters()) {
            EXPECT_EQ(wornFaces(walker), std::vector<glanport::Texture2D*>{textureOf(photo)}) << "a walker";
        }
    }

    // Opens a fresh screen for the game. The home scene had to be released first, which is why it
    // sits in a block of its own.
    openFaceScreen(kScreen720);
    GameBaseScene* game = GameBaseScene::create(GameBaseScene::kKindWord, 0, "main");
    ASSERT_NE(game, nullptr);
    run(game);
    ASSERT_NE(game->getCompletionNode(), nullptr);
    EXPECT_EQ(wornFaces(game->getCompletionNode()), std::vector<glanport::Texture2D*>{textureOf(photo)})
        << "the completion screen";

    PopupCostume* popup = PopupCostume::create(game);
    ASSERT_NE(popup, nullptr);
    popup->showPopup(game, 500);
    // Gives the popup half a second of frames to build and show its rewards before they are
    // searched.
    stepSeconds(0.5f);
    // The rewards are tagged "character0" to "character2", and each must wear exactly one face.
    for (int slot = 0; slot < 3; ++slot) {
        Node* character = ZelkUtil::findFirstChildByTag(popup, "character" + std::to_string(slot), false);
        ASSERT_NE(character, nullptr);
        EXPECT_EQ(wornFaces(character), std::vector<glanport::Texture2D*>{textureOf(photo)})
            << "reward " << slot;
    }
}

TEST_F(CharacterFaceTest, WithoutAPhotoOrWithItsFileGoneTheDefaultFaceIsWornAndDressingAgainReplacesTheFace) {
    givePhoto(1);
    data()->setFaceIdx(1);
    Node* character = ZelkUtil::loadLayout("character/c_cat.ccbi", ZelkScene::create());
    ASSERT_NE(character, nullptr);
    // Keeps the character alive for the whole test, as it is never added to a running scene that
    // would hold it.
    const glanport::RetainPtr<Node> keep(character);
    ASSERT_NE(CharacterFace::wear(character, false), nullptr);
    EXPECT_EQ(wornFaces(character), std::vector<glanport::Texture2D*>{textureOf(data()->getFacePath(1))});

    // The slot stays chosen while its file disappears. Dressing again must look at the file, not
    // at the texture that is still cached from the first time.
    std::filesystem::remove(data()->getFacePath(1));
    ASSERT_NE(CharacterFace::wear(character, false), nullptr);
    EXPECT_EQ(wornFaces(character), std::vector<glanport::Texture2D*>{textureOf(CharacterFace::kDefaultFace)})
        << "the photo that went is not left underneath";
    // The sample face that comes with the layout must be hidden, or it would show along with the
    // worn one.
    EXPECT_FALSE(ZelkUtil::findFirstChildByTag(character, "spSample", true)->isVisible());

    // A bare node has no "spFace" to put a face in, so wear() returns null and logs the reason
    // instead of failing.
    EXPECT_EQ(CharacterFace::wear(Node::create(), false), nullptr) << "no face window: nothing to dress";
    EXPECT_TRUE(logged("the character has no \"spFace\""));
}

}  // namespace
}  // namespace facetest
