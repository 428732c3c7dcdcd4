/*
 * Swaps the face on a character layout by looking up its tagged window, mask and sample, loading
 * the right picture and fitting it into the mask. The old face is taken off only after the new
 * sprite has loaded, so a failed call leaves the character as it was.
 */
#include "Classes/face/CharacterFace.h"

#include <string>
#include <vector>

#include "Classes/app/UserDataManager.h"
#include "base/Log.h"
#include "engine/sprite/Sprite.h"
#include "framework/ZelkUtil.h"

using glanport::Node;

namespace {

constexpr const char* kTag = "CharacterFace";

Node* faceNode(Node* root, const char* name) {
    Node* found = root != nullptr ? ZelkUtil::findFirstChildByTag(root, name, true) : nullptr;
    if (found == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "the character has no \"%s\"", name);
    }
    return found;
}

}  // namespace

glanport::Sprite* CharacterFace::wear(Node* character, bool removeSample) {
    Node* face = faceNode(character, "spFace");
    Node* mask = face != nullptr ? faceNode(face, "spMask") : nullptr;
    Node* sample = face != nullptr ? faceNode(face, "spSample") : nullptr;
    if (mask == nullptr || sample == nullptr) {
        return nullptr;
    }
    UserDataManager* data = UserDataManager::it();
    const std::string picture = data->isCustomFace() ? data->getFacePath(data->getFaceIdx()) : kDefaultFace;
    glanport::Sprite* sprite = glanport::Sprite::create(picture);
    if (sprite == nullptr || sprite->getContentSize().height <= 0) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot show the face picture %s", picture.c_str());
        return nullptr;
    }
    // The matches are gathered first and removed afterwards, so the child list isn't altered while
    // it is being searched.
    std::vector<Node*> earlier;
    ZelkUtil::findAllChildsByTag(mask, kTagWornFace, earlier, 1, false);
    for (Node* old : earlier) {
        old->removeFromParent();
    }
    // Takes over the sample's drawn height and keeps the picture's proportions: a sample 200 high
    // at scale Y 0.5 and a picture 400 high give 100 / 400 = 0.25.
    sprite->setScale(sample->getContentSize().height * sample->getScaleY() / sprite->getContentSize().height);
    sprite->setPosition(ZelkUtil::getCenterOfContentSize(mask));
    sprite->addTagStr(kTagWornFace);
    mask->addChild(sprite);
    if (removeSample) {
        sample->removeFromParent();
    } else {
        sample->setVisible(false);
    }
    return sprite;
}
