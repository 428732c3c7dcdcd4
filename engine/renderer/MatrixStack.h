#pragma once

#include <vector>

#include "engine/base/Size.h"
#include "engine/renderer/Mat4.h"

namespace glanport {

// The model-view stack the node visit pushes and pops, and the projection beside it.
class MatrixStack {
public:
    MatrixStack() = default;

    void pushModelView();
    // Popping the last matrix would leave no current matrix; it is refused with a log line instead.
    void popModelView();
    void loadModelView(const Mat4& matrix);
    void loadIdentityModelView() { loadModelView(Mat4::identity()); }
    // current = current * matrix, so the matrix applies before everything already on the stack.
    void multiplyModelView(const Mat4& matrix);
    const Mat4& getModelView() const { return _modelView.back(); }
    size_t getModelViewDepth() const { return _modelView.size(); }

    void loadProjection(const Mat4& matrix) { _projection = matrix; }
    const Mat4& getProjection() const { return _projection; }
    // One design unit per unit, origin at the lower left; the depth range leaves room for z-ordered nodes.
    void setOrthographicProjection2D(const Size& designSize);

    Mat4 getModelViewProjection() const { return _projection * getModelView(); }

private:
    std::vector<Mat4> _modelView{Mat4::identity()};
    Mat4 _projection;
};

}  // namespace glanport
