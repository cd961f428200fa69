/*
 * Builds a node tree from a registered definition and places its bones from a list of poses.
 * Creation adds one child per bone definition, in file order, so an index means the same bone in
 * the definition, in bones_ and in a pose list. Scheduled updates go on to the player.
 */
#include "engine/scene/Armature.h"

#include "engine/base/Log.h"

namespace engine {

Armature* Armature::create(const std::string& name) {
    auto* armature = new Armature();
    armature->initWithName(name);
    armature->autorelease();
    return armature;
}

bool Armature::initWithName(const std::string& name) {
    Node::init();
    name_ = name;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Made before the lookup, so an armature whose name is unknown still has a player.
    player_ = std::make_unique<ArmaturePlayer>(this);
    definition_ = ArmatureLibrary::getInstance()->getArmature(name);
    if (!definition_) {
        logWarning("Armature: no armature named %s is registered; the armature is empty",
                   name.c_str());
    } else {
        for (const BoneDefinition& bone : definition_->bones) {
            ArmatureBone* node = ArmatureBone::create(bone);
            addChild(node, bone.z);
            bones_.push_back(node);
        }
        applyPoses(std::vector<BonePose>(bones_.size()));
    }
    scheduleUpdate();
    return true;
}

ArmatureBone* Armature::getBone(const std::string& name) const {
    for (ArmatureBone* bone : bones_) {
        if (bone->getDefinition().name == name)
            return bone;
    }
    return nullptr;
}

void Armature::applyPoses(const std::vector<BonePose>& poses) {
    for (size_t i = 0; i < bones_.size(); ++i) {
        ArmatureBone* bone = bones_[i];
        // Bones past the end of a short list keep their last pose, but are still placed again
        // below, since a parent may have moved.
        if (i < poses.size())
            bone->setPose(poses[i]);
        int parent = bone->getDefinition().parentIndex;  // always an earlier bone
        AffineTransform local = bone->localTransform();
        bone->setArmatureTransform(
            parent >= 0 ? bones_[static_cast<size_t>(parent)]->getArmatureTransform().concat(local)
                        : local);
    }
}

void Armature::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // again, in case a cleanup took it away while off stage
}

void Armature::update(float dt) {
    player_->update(dt);
}

}  // namespace engine
