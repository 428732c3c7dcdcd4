/*
 * Adds a black layer the size of the window, at opacity 128 of 255, on entry and removes every
 * child on exit, so entering again does not pile one layer on another.
 */
#include "Classes/PopupLoading.h"

#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/NodeCreate.h"

PopupLoading* PopupLoading::create() {
    return glanport::createInitialized<PopupLoading>();
}

void PopupLoading::onEnter() {
    ZelkPopupScene::onEnter();
    glanport::Layer* dim = glanport::Layer::create();
    dim->setColor(glanport::Color3B::black());
    dim->setOpacity(kDimOpacity);
    dim->setContentSize(glanport::Director::getInstance()->getWinSize());
    addChild(dim);
}

void PopupLoading::onExit() {
    ZelkPopupScene::onExit();
    removeAllChildren();
}
