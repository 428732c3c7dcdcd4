#pragma once

#include <string>

#include "engine/menu/MenuItemSprite.h"

namespace glanport {

// A sprite menu item made from picture files; an empty selected or disabled file name means none.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile, Ref* target,
                                 SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Ref* target, SEL_MenuHandler selector);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, Callback callback);

    // Fails (logged) when the normal picture cannot be loaded.
    bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                       const std::string& disabledFile);
};

}  // namespace glanport
