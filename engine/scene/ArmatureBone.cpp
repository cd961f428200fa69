/*
 * Builds a bone node and its optional picture from a definition, and turns the bone's current pose
 * into opacity and a local transform. The transform used for drawing is a separate value, set from
 * outside, which visit() slips in between the parent's transform and the normal node drawing.
 */
#include "engine/scene/ArmatureBone.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

ArmatureBone* ArmatureBone::create(const BoneDefinition& definition) {
    auto* bone = new ArmatureBone();
    bone->initWithDefinition(definition);
    bone->autorelease();
    return bone;
}

bool ArmatureBone::initWithDefinition(const BoneDefinition& definition) {
    Node::init();
    definition_ = definition;
    setName(definition.name);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    if (!definition.picture.empty()) {
        display_ = Sprite::create(definition.picture);  // an empty sprite (logged) when missing
        display_->setAnchorPoint({definition.pivotX, definition.pivotY});
        display_->setPosition(0, 0);
        addChild(display_);
    }
    // Applies the neutral pose, so opacity starts at 255.
    setPose({});
    return true;
}

void ArmatureBone::setPose(const BonePose& pose) {
    pose_ = pose;
    // Clamping would let NaN through to the rounding, so a non-finite opacity counts as fully
    // opaque. 300 becomes 255, 99.6 becomes 100.
    float opacity = std::isfinite(pose.opacity) ? std::clamp(pose.opacity, 0.f, 255.f) : 255.f;
    setOpacity(static_cast<uint8_t>(std::lround(opacity)));
}

AffineTransform ArmatureBone::localTransform() const {
    const BoneDefinition& rest = definition_;
    // A rest x of 10 with a pose x of 5 gives 15; a rest scale of 2 with a pose scale of 0.5 gives
    // 1.
    return AffineTransform::translation(rest.x + pose_.x, rest.y + pose_.y)
        .concat(AffineTransform::rotation(rest.rotation + pose_.rotation))
        .concat(AffineTransform::scaling(rest.scaleX * pose_.scaleX, rest.scaleY * pose_.scaleY));
}

void ArmatureBone::visit(Renderer* renderer, const AffineTransform& parentTransform,
                         uint8_t parentOpacity, Color3B parentColor) {
    Node::visit(renderer, parentTransform.concat(armatureTransform_), parentOpacity, parentColor);
}

}  // namespace engine
