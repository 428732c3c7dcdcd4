/*
 * Keeps up to three picture nodes as children of a menu item and shows one at a time. The image
 * setters go through replaceImage, and changes of selection or enabling go through the overrides;
 * both paths end in updateShownImage, which picks the picture from the current flags.
 */
#include "engine/menu/MenuItemSprite.h"

#include "base/Log.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selectedNode, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = createInitializedWith<MenuItemSprite>(
        [&](MenuItemSprite* made) { return made->initWithNodes(normal, selectedNode, disabled); });
    if (item) {
        item->setTarget(target, selector);
    }
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selectedNode, Node* disabled, Callback callback) {
    MenuItemSprite* item = createInitializedWith<MenuItemSprite>(
        [&](MenuItemSprite* made) { return made->initWithNodes(normal, selectedNode, disabled); });
    if (item) {
        item->setCallback(std::move(callback));
    }
    return item;
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selectedNode, Node* disabled) {
    if (!MenuItem::init()) {
        return false;
    }
    // Checked before any child is added, so a refused item stays empty.
    if (!normal) {
        log(LogPriority::Error, "MenuItemSprite", "a menu item needs a normal image");
        return false;
    }
    setNormalImage(normal);
    setSelectedImage(selectedNode);
    setDisabledImage(disabled);
    return true;
}

// Setting the node already in the slot must do nothing, as removing it first could destroy the
// very node about to be added.
void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    if (image == slot) {
        return;
    }
    if (slot) {
        removeChild(slot, true);
    }
    slot = image;
    if (image) {
        // With anchor and position at zero, the picture's lower left corner sits on the item's
        // origin, so the content size covers it.
        image->setAnchorPoint(Vec2::zero());
        image->setPosition(Vec2::zero());
        addChild(image);
    }
    updateShownImage();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(_normal, image);
    // The normal picture alone sets the touch area; clearing it leaves the last size in place.
    if (_normal) {
        setContentSize(_normal->getContentSize());
    }
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(_selectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(_disabled, image);
}

void MenuItemSprite::selected() {
    // The base call comes first because updateShownImage reads the flag it sets.
    MenuItem::selected();
    updateShownImage();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateShownImage();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateShownImage();
}

// Disabled wins over selected: an item that is both, with no disabled picture, shows the normal
// one and not the selected one.
void MenuItemSprite::updateShownImage() {
    Node* shown = _normal;
    if (!isEnabled() && _disabled) {
        shown = _disabled;
    } else if (isEnabled() && isSelected() && _selectedImage) {
        shown = _selectedImage;
    }
    for (Node* image : {_normal, _selectedImage, _disabled}) {
        if (image) {
            image->setVisible(image == shown);
        }
    }
}

}  // namespace glanport
