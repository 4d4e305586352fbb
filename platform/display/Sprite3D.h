#pragma once

#include <memory>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Painter.h"
#include "platform/display/Sprite3DMath.h"
#include "platform/tween/Tween.h"

namespace platform {

// A container that can turn about the x and y axes and stand at a depth z, seen in perspective by the stage's
// camera (Stage::focalLength, over the stage's centre). Its children lie flat in its plane and are projected
// corner by corner, images and quads over a small grid so textures do not bend on a turn. Hit tests and bounds
// follow the projection; clips and masks of objects inside a turned sprite are not applied. While it is not
// turned and at depth 0 it draws exactly like a Sprite.
class Sprite3D : public DisplayObjectContainer {
public:
    // Where the camera stands for a sprite that is not on a stage.
    static constexpr float OFF_STAGE_FOCAL_LENGTH = 1000.0f;

    float z() const { return _z; }
    void setZ(float v) { _z = v; }
    float pivotZ() const { return _pivotZ; }
    void setPivotZ(float v) { _pivotZ = v; }
    // Radians, kept in -PI..PI like rotation, which is the turn about z.
    float rotationX() const { return _rotationX; }
    void setRotationX(float radians) { _rotationX = normalizeAngle(radians); }
    float rotationY() const { return _rotationY; }
    void setRotationY(float radians) { _rotationY = normalizeAngle(radians); }
    float rotationZ() const { return rotation(); }
    void setRotationZ(float radians) { setRotation(radians); }

    // Whether it is turned or off the stage plane (then skew is not applied).
    bool is3D() const { return _rotationX != 0.0f || _rotationY != 0.0f || _z != 0.0f || _pivotZ != 0.0f; }
    // Own units to the parent's, in space.
    Matrix3D transformationMatrix3D() const;
    // The stage's camera in this sprite's own units: z < 0 means its front (the side it shows unturned) faces it.
    Vector3D cameraPosition() const;
    bool isFrontFacing() const { return cameraPosition().z < 0.0f; }

    DisplayObject* hitTest(Point local) override;
    Rectangle getBounds(const DisplayObject* targetSpace) override;
    void render(Painter& painter) override;
    // Its children may be drawn in perspective, so it never claims to cover anything.
    bool coversOpaquely(const Matrix&, const Rectangle&) override { return false; }

private:
    // From own units to the flat frame the painter's matrix maps to pixels (the 2D local frame).
    struct Projection {
        Matrix3D toFlat;
        Vector3D camera;  // in the flat frame
    };
    Projection projection() const;
    void renderTree(Painter& painter, DisplayObject& object, const Matrix3D& toFlat, const Vector3D& camera,
                    const Matrix& flatToPixels, float alpha, BlendMode blend);
    void renderGrid(Painter& painter, const Texture* texture, const Rectangle& rect, const Rectangle& uv,
                    VertexColor color, const Matrix3D& toFlat, const Vector3D& camera, const Matrix& flatToPixels);

    float _z = 0.0f;
    float _pivotZ = 0.0f;
    float _rotationX = 0.0f;
    float _rotationY = 0.0f;
    // Reused every frame.
    std::vector<Vertex> _vertices;
    std::vector<int> _indices;
};

namespace tweens {
// Radians; kept in -PI..PI at every step.
TweenProperty rotationX(const std::shared_ptr<Sprite3D>& sprite, float end);
TweenProperty rotationY(const std::shared_ptr<Sprite3D>& sprite, float end);
TweenProperty z(const std::shared_ptr<Sprite3D>& sprite, float end);
}  // namespace tweens

}  // namespace platform
