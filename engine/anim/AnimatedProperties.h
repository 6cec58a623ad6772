#pragma once
// What animation clips and colour tweens change on things that draw: their
// tint and their sprite. Sprite renderers and UI images implement it; the
// animator and the tween module find it on a target object by dynamic_cast,
// so neither needs to know how anything draws. An object with no such
// component simply ignores colour and sprite changes.

#include "engine/core/Color.h"

#include <functional>
#include <string_view>

namespace eng {

class GameObject;

class AnimatedProperties {
public:
    virtual ~AnimatedProperties() = default;

    virtual Color animatedColor() const = 0;
    virtual void setAnimatedColor(Color color) = 0;
    // A sprite by the name the game knows it by. Things that show no sprite
    // (a text) may ignore it.
    virtual void setAnimatedSprite(std::string_view spriteName) = 0;
};

// The first component of object that implements it, or nullptr.
AnimatedProperties* findAnimatedProperties(const GameObject& object);
// Every such component of object, in component order.
void forEachAnimatedProperties(const GameObject& object,
                               const std::function<void(AnimatedProperties&)>& fn);

} // namespace eng
