// The interface of anything a tween can fade: a component with an alpha between 0 and 1.
#pragma once

namespace engine {

struct Fadeable {
    virtual float alpha() const = 0;
    virtual void SetAlpha(float) = 0;
    virtual ~Fadeable() = default;
};

}  // namespace engine
