/*
 * Stores a finger's positions in frame pixels and converts them to design points on each read;
 * create() seeds the first position through setTouchInfo().
 */
#include "engine/input/Touch.h"

#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"

namespace glanport {

Touch* Touch::create(int id, float x, float y) {
    auto* touch = new Touch();
    touch->setTouchInfo(id, x, y);
    touch->autorelease();
    return touch;
}

Vec2 Touch::getLocation() const {
    return viewToDesign(_point);
}

Vec2 Touch::getPreviousLocation() const {
    return viewToDesign(_previousPoint);
}

Vec2 Touch::getStartLocation() const {
    return viewToDesign(_startPoint);
}

Vec2 Touch::getDelta() const {
    return getLocation() - getPreviousLocation();
}

void Touch::setTouchInfo(int id, float x, float y) {
    _id = id;
    _previousPoint = _point;
    _point = Vec2(x, y);
    // On the first report the previous point is overwritten with the current one, so getDelta()
    // starts at zero; a report at (10, 20) followed by one at (15, 20) leaves (10, 20) as
    // previous.
    if (!_startCaptured) {
        _startCaptured = true;
        _startPoint = _point;
        _previousPoint = _point;
    }
}

Vec2 Touch::viewToDesign(const Vec2& framePixel) {
    GLView* view = Director::getInstance()->getOpenGLView();
    return view ? view->convertViewToDesign(framePixel) : framePixel;
}

}  // namespace glanport
