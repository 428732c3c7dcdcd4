/*
 * Builds sprite menu items from picture file names. The create methods go through initWithFiles,
 * which turns the names into sprites and hands them to initWithNodes. The handler is attached only
 * after that has succeeded.
 */
#include "engine/menu/MenuItemImage.h"

#include "engine/scene/NodeCreate.h"
#include "engine/sprite/Sprite.h"

namespace glanport {

namespace {

// Null stands for no picture. initWithNodes accepts that for the selected and disabled pictures
// but not for the normal one.
Node* spriteOrNull(const std::string& file) {
    return file.empty() ? nullptr : Sprite::create(file, true);
}

}  // namespace

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     Ref* target, SEL_MenuHandler selector) {
    return create(normalFile, selectedFile, "", target, selector);
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Ref* target, SEL_MenuHandler selector) {
    MenuItemImage* item = createInitializedWith<MenuItemImage>(
        [&](MenuItemImage* made) { return made->initWithFiles(normalFile, selectedFile, disabledFile); });
    // A failed initWithFiles leaves no item here, so the caller gets null and no handler is set.
    if (item) {
        item->setTarget(target, selector);
    }
    return item;
}

MenuItemImage* MenuItemImage::create(const std::string& normalFile, const std::string& selectedFile,
                                     const std::string& disabledFile, Callback callback) {
    MenuItemImage* item = createInitializedWith<MenuItemImage>(
        [&](MenuItemImage* made) { return made->initWithFiles(normalFile, selectedFile, disabledFile); });
    if (item) {
        item->setCallback(std::move(callback));
    }
    return item;
}

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile) {
    // A normal sprite that is null is not caught here; initWithNodes logs it and refuses the item.
    return initWithNodes(spriteOrNull(normalFile), spriteOrNull(selectedFile), spriteOrNull(disabledFile));
}

}  // namespace glanport
