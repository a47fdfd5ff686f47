// Lazy texture loading for pictures.
#include "engine/ui/Sprite.h"

namespace engine {

// Wraps a ready texture, or a loader that runs on the first Resolve. FromTexture sets tried_, so
// Resolve just hands back what was given, while FromFile stores the path and loads nothing yet.
std::shared_ptr<Sprite> Sprite::FromTexture(std::string name, std::shared_ptr<Texture> texture) {
    auto s = std::make_shared<Sprite>();
    s->name = std::move(name);
    if (texture) s->pixelSize = {static_cast<float>(texture->width), static_cast<float>(texture->height)};
    s->texture_ = std::move(texture);
    s->tried_ = true;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromFile(std::string filePath) {
    // Copied first, because filePath itself is moved into the loader.
    std::string name = filePath;
    return std::make_shared<Sprite>(std::move(name),
                                    [path = std::move(filePath)](Renderer& r) { return r.LoadPicture(path); });
}

Texture* Sprite::Resolve(Renderer& renderer) {
    if (!tried_) {
        // Set before loading so that a failed load is not repeated on later draws.
        tried_ = true;
        if (loader_) texture_ = loader_(renderer);
        if (texture_ && pixelSize == Vec2{})
            pixelSize = {static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
    }
    return texture_.get();
}

Rect Sprite::SourceRect() const {
    if (source.width > 0 && source.height > 0) return source;
    if (texture_) return {0, 0, static_cast<float>(texture_->width), static_cast<float>(texture_->height)};
    // Before the texture exists the declared size stands in, which is zero if none was given.
    return {0, 0, pixelSize.x, pixelSize.y};
}

}  // namespace engine
