#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ArmatureDefinition.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite;

// One bone of an armature: a child of the Armature node that shows the bone's
// picture (if any) hanging on the bone origin by its pivot.
//
// The bone's place is its transform in the armature's space, worked out by the
// armature from the bone's rest pose, its animated pose and its parent bones;
// the bone's own node position, rotation and scale stay neutral. Bones are
// drawn in the armature's child order (by "z", then file order), whatever their
// parents. Its opacity is the pose's opacity and cascades to the picture.
// Ownership: the armature retains its bones, a bone its picture sprite.
class ArmatureBone : public Node {
  public:
    static ArmatureBone* create(const BoneDefinition& definition);

    const BoneDefinition& getDefinition() const { return definition_; }
    // The picture sprite (a child), or null for a bone without picture.
    Sprite* getDisplay() const { return display_; }
    // The current offsets from the rest pose.
    const BonePose& getPose() const { return pose_; }
    void setPose(const BonePose& pose);
    // Rest pose combined with the current pose, relative to the parent bone.
    AffineTransform localTransform() const;
    // Where the bone lies in the armature's space (set by the armature).
    const AffineTransform& getArmatureTransform() const { return armatureTransform_; }
    void setArmatureTransform(const AffineTransform& transform) { armatureTransform_ = transform; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform,
               uint8_t parentOpacity = 255, Color3B parentColor = Color3B::WHITE) override;
    using Node::visit;

    ArmatureBone() = default;

  private:
    bool initWithDefinition(const BoneDefinition& definition);

    BoneDefinition definition_;
    BonePose pose_;
    AffineTransform armatureTransform_;
    Sprite* display_ = nullptr;  // a child
};

}  // namespace engine
