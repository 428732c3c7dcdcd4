/*
 * Keeps the current model-view matrix at the back of a vector. A push duplicates it, so the
 * matching pop undoes every change made in between; the projection lies outside the stack and is
 * unaffected.
 */
#include "engine/renderer/MatrixStack.h"

#include "base/Log.h"

namespace glanport {

void MatrixStack::pushModelView() {
    _modelView.push_back(_modelView.back());
}

void MatrixStack::popModelView() {
    if (_modelView.size() <= 1) {
        log(LogPriority::Error, "GL", "MatrixStack: pop without a matching push ignored");
        return;
    }
    _modelView.pop_back();
}

void MatrixStack::loadModelView(const Mat4& matrix) {
    _modelView.back() = matrix;
}

void MatrixStack::multiplyModelView(const Mat4& matrix) {
    _modelView.back() = _modelView.back() * matrix;
}

void MatrixStack::setOrthographicProjection2D(const Size& designSize) {
    // A zero width or height would divide by zero in Mat4::orthographic; the previous projection
    // stays in force.
    if (designSize.width <= 0.0f || designSize.height <= 0.0f) {
        log(LogPriority::Error, "GL", "MatrixStack: 2D projection for empty size %gx%g ignored",
            static_cast<double>(designSize.width), static_cast<double>(designSize.height));
        return;
    }
    // The symmetric depth range gives z no offset: z = 512 maps to -0.5.
    _projection = Mat4::orthographic(0.0f, designSize.width, 0.0f, designSize.height, -1024.0f, 1024.0f);
}

}  // namespace glanport
