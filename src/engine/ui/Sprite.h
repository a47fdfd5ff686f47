// A picture that UI images and sprite renderers draw: a texture (or a way to load one) and its slicing.
#pragma once

#include "engine/core/Math.h"
#include "engine/platform/Renderer.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Pictures are compared by identity (the editor finds a palette picture in the catalogue), so they are
// shared as SpriteRef. The texture is made on first draw, so scenes can be built without a renderer.
class Sprite {
public:
    using Loader = std::function<std::shared_ptr<Texture>(Renderer&)>;

    Sprite() = default;
    Sprite(std::string name, Loader loader, Vec2 pixelSize = {})
        : name(std::move(name)), pixelSize(pixelSize), loader_(std::move(loader)) {}
    static std::shared_ptr<Sprite> FromTexture(std::string name, std::shared_ptr<Texture> texture);
    static std::shared_ptr<Sprite> FromFile(std::string filePath);

    std::string name;
    Vec2 pixelSize;  // size in texture pixels; known after the first load when not given
    Rect source;     // part of the texture in pixels, y down; empty means the whole texture
    // Nine-slice borders in texture pixels (left, bottom, right, top); all zero: not sliced.
    float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }

    // The texture, loaded once; nullptr when the load failed (the loader logged why) or no loader.
    Texture* Resolve(Renderer& renderer);
    Rect SourceRect() const;

private:
    Loader loader_;
    std::shared_ptr<Texture> texture_;
    bool tried_ = false;
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
