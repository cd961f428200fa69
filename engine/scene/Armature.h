#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ArmatureBone.h"
#include "engine/scene/ArmatureDefinition.h"
#include "engine/scene/ArmatureLibrary.h"
#include "engine/scene/ArmaturePlayer.h"
#include "engine/scene/Node.h"

namespace engine {

// A skeletal animation: bones with pictures, moved by key-framed movements.
//
// Register the file first, then create armatures by name:
//   ArmatureLibrary::getInstance()->addArmatureFileInfo("puppet/puppet.ExportJson");
//   Armature* a = Armature::create("puppet");
//   a->getAnimation()->play(0);
//   a->getAnimation()->setMovementEventCallFunc([](Armature*, MovementEventType, const
//   std::string&) {});
// The armature must be on stage for time to pass and events to arrive.
//
// The armature file (JSON, UTF-8):
//
//   {
//     "format": "engine-armature", "version": 1,       // both required
//     "armatures": [ {
//       "name": "puppet",                               // required, unique in the file
//       "bones": [                                      // drawn in list order unless "z" says
//         { "name": "body",                             // required, unique
//           "parent": "",                               // "" or absent = root; else an earlier
//           bone "picture": "puppet/body.png",               // below the asset root; "" = none
//           "x": 0, "y": 0,                             // origin from the parent's origin
//                                                       //   (armature origin for roots), points, y
//                                                       up
//           "rotation": 0,                              // degrees, positive clockwise
//           "scaleX": 1, "scaleY": 1,
//           "pivotX": 0.5, "pivotY": 0.5,               // where the picture hangs on the origin,
//                                                       //   normalised, (0, 0) = its lower-left
//           "z": 0 }                                    // whole number; lower is drawn first
//       ],
//       "movements": [
//         { "name": "hello",                            // required, unique in the armature
//           "duration": 2.0,                            // seconds, >= 0
//           "loop": false,
//           "tracks": {                                 // per bone name (the bone must exist)
//             "body": [                                 // key frames, sorted by time when read
//               { "time": 0.0,                          // seconds, >= 0
//                 "x": 0, "y": 0, "rotation": 0,        // added to the rest pose
//                 "scaleX": 1, "scaleY": 1,             // multiply the rest pose
//                 "opacity": 255,                       // absolute, 0..255 (clamped)
//                 "tween": "linear" } ] } }             // to the next key: "linear",
//       ] } ]                                           //   "easeInOut" or "step"
//   }
//
// Every field but the marked ones may be left out: numbers take their neutral
// value (0, 1 for scales, 0.5 for pivots, 255 for opacity), "loop" false, lists
// empty. Before its first key frame a track holds the first one's values, after
// its last the last one's; a bone without a track keeps its rest pose. A file
// with anything else wrong (bad JSON, a wrong type, a non-finite number, an
// unknown parent or tween...) is refused whole with one log line.
//
// Bone placement: a bone's transform is its parent's transform, then a move to
// its origin, its rotation and its scale; its picture is drawn there with the
// pivot on the origin. The armature's own origin is its position (content size
// zero, anchor (0, 0)); opacity and colour cascade to the bones.
// Ownership: the armature retains its bones (children) and shares its
// definition with the library.
class Armature : public Node {
  public:
    // An armature of the registered armature `name`; an empty armature (no bones,
    // no movements) with a log line when no such armature is registered.
    static Armature* create(const std::string& name);

    ArmaturePlayer* getAnimation() const { return player_.get(); }
    const std::string& getArmatureName() const { return name_; }
    // The bone named `name`, or null.
    ArmatureBone* getBone(const std::string& name) const;
    // Bones in file order.
    const std::vector<ArmatureBone*>& getBones() const { return bones_; }
    // The definition played (null for an empty armature).
    const ArmatureDefinition* getDefinition() const { return definition_.get(); }

    // Gives each bone (in file order) its pose and places every bone.
    void applyPoses(const std::vector<BonePose>& poses);

    void onEnter() override;
    void update(float dt) override;

    Armature() = default;

  private:
    bool initWithName(const std::string& name);

    std::string name_;
    std::shared_ptr<const ArmatureDefinition> definition_;
    std::vector<ArmatureBone*> bones_;  // children, in file order
    std::unique_ptr<ArmaturePlayer> player_;
};

}  // namespace engine
