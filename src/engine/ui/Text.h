// A UI text: a UTF-8 string drawn in its rectangle with a size, colour, alignment and wrapping.
#pragma once

#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string_view utf8);
    float fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float size);
    bool bold() const { return bold_; }
    void SetBold(bool bold);
    float lineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float spacing);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    // Wrap at the rectangle's width; otherwise lines run past it.
    bool wrap() const { return wrap_; }
    void SetWrap(bool wrap);

    // Size the text needs in canvas units, unwrapped (width) and wrapped at the rectangle (height).
    float preferredWidth() const;
    float preferredHeight() const;

    void Draw(const UIDrawContext& ctx) override;
    // How many times the texture was made; drawing unchanged text must not make it again.
    int renderCount() const { return renderCount_; }

private:
    TextStyle StyleAt(float pixelsPerUnit) const;
    Vec2 Measure(float wrapUnits) const;
    void Invalidate() {
        texture_.reset();
        MarkDirty();
    }

    std::string text_;
    float fontSize_ = 36;
    bool bold_ = false;
    float lineSpacing_ = 1;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;

    std::shared_ptr<Texture> texture_;
    float texturePixelSize_ = 0;
    float textureWrapPixels_ = 0;
    int renderCount_ = 0;
};

}  // namespace engine
