#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What an armature file describes, read by ArmatureLibrary (the file format is
// documented in Armature.h). Plain data, no GL: the loader can be fuzzed alone.

// A bone's rest pose and picture.
struct BoneDefinition {
    std::string name;
    std::string parent;    // "" for a root bone
    int parentIndex = -1;  // index of the parent in the bone list (always earlier), -1 for roots
    std::string picture;   // below the asset root; "" = no picture
    float x = 0, y = 0;    // origin relative to the parent bone's origin, points, y up
    float rotation = 0;    // degrees, positive clockwise
    float scaleX = 1, scaleY = 1;
    float pivotX = 0.5f, pivotY = 0.5f;  // where the picture hangs on the origin, normalised
    int z = 0;
};

enum class Tween { Linear, EaseInOut, Step };

// A bone's offsets from its rest pose: x, y and rotation are added, the scales
// multiply, the opacity (0..255) is absolute.
struct BonePose {
    float x = 0, y = 0, rotation = 0;
    float scaleX = 1, scaleY = 1;
    float opacity = 255;
    // The pose `t` (0..1) of the way from `from` to `to`.
    static BonePose lerp(const BonePose& from, const BonePose& to, float t);
};

struct KeyFrame {
    float time = 0;  // seconds from the movement's start
    BonePose pose;
    Tween tween = Tween::Linear;  // how the values move on to the next key frame
};

struct MovementDefinition {
    std::string name;
    float duration = 0;  // seconds
    bool loop = false;
    std::map<std::string, std::vector<KeyFrame>> tracks;  // by bone name, sorted by time

    // The pose of `bone` at `time` seconds: the neutral pose without a track,
    // the first (last) key frame's before (after) the track, else tweened.
    BonePose sample(const std::string& bone, float time) const;
};

struct ArmatureDefinition {
    std::string name;
    std::vector<BoneDefinition> bones;  // parents before children
    std::vector<MovementDefinition> movements;

    // Index of the movement named `name`, or -1.
    int movementIndex(const std::string& name) const;
};

// Reads every armature of an armature file's text. On any error returns nothing
// and sets `error` to a short description (the file is used whole or not at all).
std::optional<std::vector<ArmatureDefinition>> parseArmatureFile(std::string_view text,
                                                                 std::string& error);

}  // namespace engine
