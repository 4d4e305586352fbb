/*
 * Puts a container's flat plane into space and maps it onto the screen plane, which is z = 0 of
 * the sprite's 2D local frame. projection() is the shared base: it gives the matrix from own units
 * to that flat frame, and the camera in the same frame. Drawing goes forward through it, from
 * render down the tree in renderTree to renderGrid or an affine fit for a leaf. getBounds projects
 * corners the same way, and hitTest runs the mapping backwards along the camera's ray. While
 * is3D() is false, these three hand over to DisplayObjectContainer.
 */
#include "platform/display/Sprite3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/display/Image.h"
#include "platform/display/Painter.h"
#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/Texture.h"

namespace platform {

namespace {

// Closer to the camera than this (in the flat frame's units) a vertex cannot be projected sensibly.
constexpr float NEAR_PLANE = 1.0f;

// A nested Sprite3D brings its own turn and depth; an object of another type has its 2D matrix
// lifted into space.
Matrix3D matrixOf(const DisplayObject& object) {
    if (auto* sprite = dynamic_cast<const Sprite3D*>(&object)) return sprite->transformationMatrix3D();
    return Matrix3D::fromMatrix(object.localMatrix());
}

// The camera in the units of `space`: over the stage's centre, or over the root's origin off the stage.
Vector3D cameraIn(const DisplayObject& space) {
    // Each step puts the next parent's matrix on the left, so points pass through the innermost
    // object first. The loop stops before the root, whose own matrix is left out: the camera is
    // given in the root's units.
    Matrix3D toRoot;
    const DisplayObject* o = &space;
    for (; o->parent(); o = o->parent()) toRoot = matrixOf(*o) * toRoot;
    Vector3D camera{0.0f, 0.0f, -Sprite3D::OFF_STAGE_FOCAL_LENGTH};
    if (const Stage* stage = space.stage())
        camera = {stage->stageWidth() / 2.0f, stage->stageHeight() / 2.0f, -stage->focalLength()};
    // If some object on the way has a scale of 0, the inverse is all zeros and the camera comes
    // out at the origin.
    return toRoot.inverted().transform(camera);
}

// Where the line from the camera through p meets the plane z = 0; false behind or too near the camera.
bool project(const Vector3D& p, const Vector3D& camera, Point& out) {
    if (p.z - camera.z < NEAR_PLANE) return false;
    // With the camera at z = -1000, a point at z = 1000 gets s = -1000 / -2000 = 0.5 and moves
    // halfway towards the camera's axis. At z = 0 s is 1 and the point stays, at z = -500 it is 2.
    const float s = camera.z / (camera.z - p.z);
    out = {camera.x + (p.x - camera.x) * s, camera.y + (p.y - camera.y) * s};
    return true;
}

}  // namespace

Matrix3D Sprite3D::transformationMatrix3D() const {
    if (!is3D()) return Matrix3D::fromMatrix(localMatrix());
    // The geometric mean of both scales, 4 for scales of 2 and 8, as Matrix3D::fromMatrix does for
    // 2D matrices.
    const float depthScale = std::sqrt(std::fabs(scaleX() * scaleY()));
    // Read from the right: the pivot goes to the origin, then scaling, the turns about x, y and z,
    // and last the move to the position. Another order would turn the sprite about a different
    // point or axis.
    return Matrix3D::translation(x(), y(), _z) * Matrix3D::rotationZ(rotation()) * Matrix3D::rotationY(_rotationY) *
           Matrix3D::rotationX(_rotationX) * Matrix3D::scaling(scaleX(), scaleY(), depthScale) *
           Matrix3D::translation(-pivotX(), -pivotY(), -_pivotZ);
}

// The painter's matrix already holds the 2D local matrix, so that part is taken out again here. A
// sprite at (100, 0) with z = 500 and no turn, scale or pivot is left with a pure shift of 500 in
// depth.
Sprite3D::Projection Sprite3D::projection() const {
    const Matrix3D flatFromParent = Matrix3D::fromMatrix(localMatrix()).inverted();
    const Vector3D cameraInParent = parent() ? cameraIn(*parent()) : Vector3D{0.0f, 0.0f, -OFF_STAGE_FOCAL_LENGTH};
    return {flatFromParent * transformationMatrix3D(), flatFromParent.transform(cameraInParent)};
}

// Goes through the full 3D inverse, not the flat frame. With a scale of 0 the result is the
// origin, so isFrontFacing() is false then.
Vector3D Sprite3D::cameraPosition() const {
    const Vector3D cameraInParent = parent() ? cameraIn(*parent()) : Vector3D{0.0f, 0.0f, -OFF_STAGE_FOCAL_LENGTH};
    return transformationMatrix3D().inverted().transform(cameraInParent);
}

DisplayObject* Sprite3D::hitTest(Point local) {
    if (!is3D()) return DisplayObjectContainer::hitTest(local);
    if (!visible() || !touchable()) return nullptr;
    // local lies on the screen plane in the flat frame: follow the camera's ray through it onto our own plane.
    const Projection p = projection();
    // Undoing the projection's matrix brings the camera and the touched point into own units,
    // where the children's plane is simply z = 0.
    const Matrix3D fromFlat = p.toFlat.inverted();
    const Vector3D camera = fromFlat.transform(p.camera);
    const Vector3D onScreen = fromFlat.transform(local.x, local.y, 0.0f);
    const float dz = onScreen.z - camera.z;
    if (std::fabs(dz) < 1e-6f) return nullptr;  // seen edge-on
    // The ray is camera + t * (onScreen - camera), and t is where its z becomes 0. With the camera
    // at z = -1000 and onScreen at z = 0, t = 1000 / 1000 = 1.
    const float t = -camera.z / dz;
    // A t of 0 or less puts the plane at or behind the camera. The negated test also turns away
    // NaN.
    if (!(t > 0.0f)) return nullptr;
    return DisplayObjectContainer::hitTest(
        {camera.x + t * (onScreen.x - camera.x), camera.y + t * (onScreen.y - camera.y)});
}

Rectangle Sprite3D::getBounds(const DisplayObject* targetSpace) {
    if (!is3D() || targetSpace == this) return DisplayObjectContainer::getBounds(targetSpace);
    // Asking for bounds in own space gives the flat rectangle before projection. Its four corners
    // are enough, since a rectangle wholly in front of the camera projects to a shape with
    // straight edges between them.
    Rectangle own = DisplayObjectContainer::getBounds(this);
    if (clipRect()) own = own.intersection(*clipRect());
    const Projection p = projection();
    const Matrix toTarget = getTransformationMatrix(targetSpace);
    float l = std::numeric_limits<float>::max(), t = l;
    float r = std::numeric_limits<float>::lowest(), b = r;
    const float xs[2] = {own.left(), own.right()}, ys[2] = {own.top(), own.bottom()};
    for (float x : xs) {
        for (float y : ys) {
            Point q;
            // A single corner too near the camera makes the projected shape meaningless, so the
            // unprojected bounds are returned instead.
            if (!project(p.toFlat.transform(x, y, 0.0f), p.camera, q))
                return DisplayObjectContainer::getBounds(targetSpace);
            const Point at = toTarget.transform(q);
            l = std::min(l, at.x);
            t = std::min(t, at.y);
            r = std::max(r, at.x);
            b = std::max(b, at.y);
        }
    }
    return {l, t, r - l, b - t};
}

void Sprite3D::render(Painter& painter) {
    if (!is3D()) {
        DisplayObjectContainer::render(painter);
        return;
    }
    const Projection p = projection();
    const Matrix flatToPixels = painter.state().matrix;
    const BlendMode blend = painter.state().blendMode;
    // Alpha starts at 1 because the painter's own alpha is multiplied in at the leaves; starting
    // from it here would count it twice.
    for (const auto& child : children()) renderTree(painter, *child, p.toFlat, p.camera, flatToPixels, 1.0f, blend);
}

// Walks containers itself instead of calling their render, so the whole subtree, nested Sprite3Ds
// included, shares one camera and one flat frame. Matrix, alpha and blend mode are passed down as
// arguments; the painter's state is touched only at a leaf.
void Sprite3D::renderTree(Painter& painter, DisplayObject& object, const Matrix3D& parentToFlat, const Vector3D& camera,
                          const Matrix& flatToPixels, float alpha, BlendMode blend) {
    if (!object.visible() || object.alpha() <= 0.0f || object.scaleX() == 0.0f || object.scaleY() == 0.0f ||
        object.isMask())
        return;
    const Matrix3D toFlat = parentToFlat * matrixOf(object);
    const float a = alpha * object.alpha();
    // Auto takes the blend mode of the nearest ancestor that set one, or else the painter's at the
    // start of render.
    const BlendMode b = object.blendMode() == BlendMode::Auto ? blend : object.blendMode();
    if (DisplayObjectContainer* container = object.asContainer()) {
        for (const auto& child : container->children()) renderTree(painter, *child, toFlat, camera, flatToPixels, a, b);
        return;
    }

    RenderState& state = painter.state();
    const RenderState saved = state;
    state.blendMode = b;
    if (auto* image = dynamic_cast<Image*>(&object)) {
        const Texture* texture = image->texture().get();
        const Rectangle size = image->localBounds();
        if (texture && texture->width() > 0.0f && texture->height() > 0.0f) {
            // As Image draws it: the stored pixels only, shifted inside a trimmed frame.
            const float sx = size.width / texture->width(), sy = size.height / texture->height();
            // For an image 200 wide on a texture 100 wide, sx is 2. A frame x of -10 then puts the
            // left edge at 20, and a native width of 80 is drawn 160 wide.
            float l = 0.0f, t = 0.0f;
            if (const auto& frame = texture->frame()) {
                l = -frame->x * sx;
                t = -frame->y * sy;
            }
            renderGrid(painter, texture, {l, t, texture->nativeWidth() * sx, texture->nativeHeight() * sy},
                       texture->uv(), Painter::vertexColor(image->color(), saved.alpha * a), toFlat, camera,
                       flatToPixels);
        }
    } else if (auto* quad = dynamic_cast<Quad*>(&object)) {
        renderGrid(painter, nullptr, quad->localBounds(), {0.0f, 0.0f, 1.0f, 1.0f},
                   Painter::vertexColor(quad->color(), saved.alpha * a), toFlat, camera, flatToPixels);
    } else {
        // Any other leaf draws itself through the projection's best flat fit about its middle.
        const Rectangle bounds = object.localBounds();
        const float cx = bounds.x + bounds.width / 2.0f, cy = bounds.y + bounds.height / 2.0f;
        // At least 1, so that the divisions below hold for empty bounds.
        const float hw = std::max(bounds.width / 2.0f, 1.0f), hh = std::max(bounds.height / 2.0f, 1.0f);
        Point o, ex, ey;
        if (project(toFlat.transform(cx, cy, 0.0f), camera, o) &&
            project(toFlat.transform(cx + hw, cy, 0.0f), camera, ex) &&
            project(toFlat.transform(cx, cy + hh, 0.0f), camera, ey)) {
            // The columns are the projected steps per unit, and the shift makes the middle land
            // exactly on o. With cx = hw = 50, o.x = 200, ex.x = 240 and no slant, a is 0.8 and tx
            // is 160, so x = 50 gives 200 again. If one of the three points cannot be projected,
            // the leaf is not drawn.
            Matrix fit;
            fit.a = (ex.x - o.x) / hw;
            fit.b = (ex.y - o.y) / hw;
            fit.c = (ey.x - o.x) / hh;
            fit.d = (ey.y - o.y) / hh;
            fit.tx = o.x - fit.a * cx - fit.c * cy;
            fit.ty = o.y - fit.b * cx - fit.d * cy;
            state.matrix = flatToPixels * fit;
            state.alpha = saved.alpha * a;
            object.render(painter);
        }
    }
    // Blend mode, matrix and alpha must not leak into the next sibling.
    state = saved;
}

void Sprite3D::renderGrid(Painter& painter, const Texture* texture, const Rectangle& rect, const Rectangle& uv,
                          VertexColor color, const Matrix3D& toFlat, const Vector3D& camera,
                          const Matrix& flatToPixels) {
    // Affine texturing is exact where the depth is even; the more the depth varies across the rectangle, the
    // finer the grid it is cut into.
    float nearest = std::numeric_limits<float>::max(), farthest = 0.0f;
    const float xs[2] = {rect.left(), rect.right()}, ys[2] = {rect.top(), rect.bottom()};
    for (float x : xs) {
        for (float y : ys) {
            const float depth = toFlat.transform(x, y, 0.0f).z - camera.z;
            // One corner too near drops the whole rectangle. Depth is linear across it, so the
            // corners bound every grid point, which is why the result of project is not checked
            // below.
            if (depth < NEAR_PLANE) return;
            nearest = std::min(nearest, depth);
            farthest = std::max(farthest, depth);
        }
    }
    // Depths of 1000 to 1001 give 1.001 and a single cell, 1000 to 1040 give 1.04 and 4 cells a
    // side, 1000 to 1200 give 1.2 and 8.
    const float spread = farthest / nearest;
    const int cells = spread < 1.002f ? 1 : spread < 1.05f ? 4 : 8;
    const int side = cells + 1;
    const auto numVertices = static_cast<std::size_t>(side * side);
    const auto numIndices = static_cast<std::size_t>(cells * cells * 6);
    // The buffers grow but do not shrink, so they may hold stale entries past the current grid;
    // drawTriangles is therefore given the counts, not the vector sizes.
    if (_vertices.size() < numVertices) _vertices.resize(numVertices);
    if (_indices.size() < numIndices) _indices.resize(numIndices);

    for (int j = 0; j <= cells; ++j) {
        const float fy = static_cast<float>(j) / static_cast<float>(cells);
        for (int i = 0; i <= cells; ++i) {
            const float fx = static_cast<float>(i) / static_cast<float>(cells);
            Point q;
            // The steps are even in the rectangle's own plane, not on screen, so each vertex gets
            // its exact texture position.
            project(toFlat.transform(rect.x + rect.width * fx, rect.y + rect.height * fy, 0.0f), camera, q);
            const Point pixel = flatToPixels.transform(q);
            _vertices[static_cast<std::size_t>(j * side + i)] = {
                pixel.x, pixel.y, color.r, color.g, color.b, color.a, uv.x + uv.width * fx, uv.y + uv.height * fy};
        }
    }
    int* index = _indices.data();
    for (int j = 0; j < cells; ++j) {
        for (int i = 0; i < cells; ++i) {
            // Vertices lie row by row: with 4 cells side is 5, and the cell at j = 1, i = 2 has
            // its corners at 7, 8, 12 and 13.
            const int topLeft = j * side + i;
            const int bottomLeft = topLeft + side;
            writeQuadIndices(index, topLeft, topLeft + 1, bottomLeft, bottomLeft + 1);
            index += 6;
        }
    }
    painter.drawTriangles(texture, _vertices.data(), static_cast<int>(numVertices), _indices.data(),
                          static_cast<int>(numIndices));
}

namespace tweens {

// The value goes through the setter and so wraps: writing 3.5 reads back as about -2.78.
TweenProperty rotationX(const std::shared_ptr<Sprite3D>& sprite, float end) {
    return TweenProperty::of(
        sprite, end, [](Sprite3D& s, float v) { s.setRotationX(v); }, [](Sprite3D& s) { return s.rotationX(); });
}

TweenProperty rotationY(const std::shared_ptr<Sprite3D>& sprite, float end) {
    return TweenProperty::of(
        sprite, end, [](Sprite3D& s, float v) { s.setRotationY(v); }, [](Sprite3D& s) { return s.rotationY(); });
}

// Unlike the angles, the depth is written as it is, without wrapping.
TweenProperty z(const std::shared_ptr<Sprite3D>& sprite, float end) {
    return TweenProperty::of(
        sprite, end, [](Sprite3D& s, float v) { s.setZ(v); }, [](Sprite3D& s) { return s.z(); });
}

}  // namespace tweens

}  // namespace platform
