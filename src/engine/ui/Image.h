// A UI picture (or, without a picture, a solid-colour panel) filling its rectangle.
#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced };

    const SpriteRef& sprite() const { return sprite_; }
    void SetSprite(SpriteRef s) {
        if (s == sprite_) return;
        sprite_ = std::move(s);
        MarkDirty();
    }
    Type type = Type::Simple;
    // Keeps the picture's proportions inside the rectangle (centred), as for tile pictures.
    bool preserveAspect = false;
    // Sliced: whether the middle piece is drawn.
    bool fillCenter = true;

    // Sizes the rectangle to the picture's pixel size (one pixel per canvas unit).
    void SetNativeSize();
    // The local rectangle the picture covers (the whole rectangle, or the aspect-kept part of it).
    Rect DrawRect() const;

    void Draw(const UIDrawContext& ctx) override;

private:
    void DrawSliced(const UIDrawContext& ctx, Texture& tex, Rect local, Color c) const;

    SpriteRef sprite_;
};

// A plain coloured rectangle: an image without a picture, named for what scenes use it as.
using Panel = Image;

}  // namespace engine
