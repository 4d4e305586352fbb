#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/Image.h"

namespace platform {
class RenderTexture;
}

// A night overlay that lets light through: an image of a render texture that is cleared to opaque black and then
// has each light drawn into it. Under a multiply blend the lights' own colours show the scene below.
class NightLights final : public platform::Image {
public:
    // Size in units, drawn at the asset scale factor (pixels per unit).
    NightLights(float width, float height, float scaleFactor);
    ~NightLights() override;

    // Appends a light and redraws.
    void addLight(const std::string& id, std::shared_ptr<platform::DisplayObject> light);
    // Takes every light of that id out; the last one taken, or null (also once the texture is gone).
    std::shared_ptr<platform::DisplayObject> removeLight(const std::string& id);
    // Redraws: opaque black, then the lights in list order, each at its own position, scale, rotation and alpha.
    void update();
    // Lets go of the lights, the render texture and the picture, whether or not a light was ever added.
    void destroy();

    bool hasTexture() const { return _renderTexture != nullptr; }
    std::size_t numLights() const { return _lights ? _lights->size() : 0; }
    int redraws() const { return _redraws; }

private:
    struct Light {
        std::string id;
        std::shared_ptr<platform::DisplayObject> object;
    };

    std::unique_ptr<platform::RenderTexture> _renderTexture;
    // Made with the first light.
    std::optional<std::vector<Light>> _lights;
    int _redraws = 0;
};
