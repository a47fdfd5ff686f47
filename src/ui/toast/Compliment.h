// The praise badge ("Great", "Awesome" ...) that pops up through its animation, one at a time.
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

class Compliment : public engine::Component {
public:
    enum class Type : int { Threehit = 0, Fourhit = 1, GoodJob = 2, Great = 3, Welldone = 4, Excellent = 5, Awesome = 6 };

    // The animator has a trigger "show" and rests in "Idle"; the object's own unless set.
    engine::Handle<engine::Animator> anim;
    engine::Handle<engine::Image> sRenderer;
    std::vector<engine::SpriteRef> sprites;  // by Type
    // The words written on the badge's banner, by Type; the label is left alone where none is given.
    engine::Handle<engine::Text> label;
    std::vector<std::string> words;

    // Nothing happens while the previous praise is still animating.
    void Show(Type kind);
    void ShowRandom();

protected:
    void Awake() override;

private:
    bool IsIdle() const;
    void ShowIndex(size_t index);
};
