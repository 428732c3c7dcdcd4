#pragma once

#include "engine/menu/MenuItem.h"

namespace glanport {

// A menu item shown by one of three nodes: the normal one, the one while a finger is on it and the one
// while disabled. A missing selected or disabled node falls back to the normal one.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selectedNode, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    static MenuItemSprite* create(Node* normal, Node* selectedNode, Node* disabled, Callback callback);

    // Fails (logged) without a normal node.
    bool initWithNodes(Node* normal, Node* selectedNode, Node* disabled);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void updateShownImage();

    // Children of the item, so the tree owns them.
    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

}  // namespace glanport
