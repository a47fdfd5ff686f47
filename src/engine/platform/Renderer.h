// What the engine draws with: pictures and text as textures, drawn as rectangles in window pixels.
// The SDL backend draws to a window, the headless one to an offscreen surface or to nothing.
#pragma once

#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A picture or a rendered text owned by the renderer that made it. Shared by whoever draws it.
class Texture {
public:
    virtual ~Texture() = default;
    int width = 0;   // pixels
    int height = 0;  // pixels
};

struct TextStyle {
    float pixelSize = 32;    // font size in output pixels
    bool bold = false;
    float lineSpacing = 1;   // multiple of the font's line height
    enum class Align { Left, Center, Right } align = Align::Left;
};

// Window pixel space: origin at the top-left of the output, y grows downwards.
class Renderer {
public:
    virtual ~Renderer() = default;

    virtual Vec2 OutputSize() const = 0;  // pixels

    // nullptr (with one log line) when the file cannot be read.
    virtual std::shared_ptr<Texture> LoadPicture(const std::string& filePath) = 0;
    // Text in white (tint it when drawing). Lines break at '\n' and, when wrapWidth > 0, at that width.
    virtual std::shared_ptr<Texture> RenderText(std::string_view utf8, const TextStyle& style, float wrapWidth) = 0;
    // Size the text would take, in pixels, without making a texture.
    virtual Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float wrapWidth) = 0;

    virtual void BeginFrame(Color clear) = 0;
    // Draws `src` (texture pixels) of a texture into `dst` (output pixels), rotated by angleDegrees
    // clockwise on screen about the centre of dst, tinted (colour and alpha multiply).
    virtual void Draw(const Texture& texture, const Rect& src, const Rect& dst, float angleDegrees, Color tint) = 0;
    virtual void FillRect(const Rect& dst, Color color) = 0;
    // Limits drawing to `clip` (output pixels); nullptr removes the limit.
    virtual void SetClip(const Rect* clip) = 0;
    virtual void EndFrame() = 0;

    // Writes the last finished frame as PNG; false (with one log line) on failure.
    virtual bool SaveScreenshot(const std::string& pngPath) = 0;
    // Output pixels per picture pixel at which pictures are mostly shown (the canvas scale); a renderer
    // may keep pictures no larger than that (but as large as each is drawn) to save memory.
    virtual void SetPictureScale(float /*outputPixelsPerPicturePixel*/) {}
};

}  // namespace engine
