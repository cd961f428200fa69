/*
 * Reads armature files into definitions and samples their movements at a given time.
 * parseArmatureFile checks the header, then readArmature reads the bones before the movements,
 * because tracks are checked against the bone names. One Reader is passed down through all of it
 * and writes the first problem into the caller's error string; a false result at any level ends
 * the whole parse, so no partial list comes out. The reading also sets up what later code relies
 * on: parents come before their children, and key frames are sorted by time.
 */
#include "engine/scene/ArmatureDefinition.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace engine {

using Json = nlohmann::json;

// --- Poses ----------------------------------------------------------------------------------

BonePose BonePose::lerp(const BonePose& from, const BonePose& to, float t) {
    // Plain number mixing, for rotation too: halfway from 350 to 10 degrees is 180, so the bone
    // turns back the long way and does not pass through 0.
    auto mix = [t](float a, float b) { return a + (b - a) * t; };
    return {
        mix(from.x, to.x),           mix(from.y, to.y),           mix(from.rotation, to.rotation),
        mix(from.scaleX, to.scaleX), mix(from.scaleY, to.scaleY), mix(from.opacity, to.opacity)};
}

BonePose MovementDefinition::sample(const std::string& bone, float time) const {
    auto it = tracks.find(bone);
    if (it == tracks.end() || it->second.empty())
        return {};
    const std::vector<KeyFrame>& keys = it->second;
    // This test and the next leave only times strictly between the first and last key, so the
    // search below finds a key that has another before it. A NaN let through would make the search
    // return end().
    if (!(time > keys.front().time))  // also catches NaN
        return keys.front().pose;
    if (time >= keys.back().time)
        return keys.back().pose;
    // Finds the first key later than time. With keys at 0, 1 and 2, time 1 gives the key at 2, so
    // the segment starts at 1 with t = 0. Where two keys share a time, the one listed later in the
    // file starts the segment, which allows a sudden jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const KeyFrame& key) { return t < key.time; });
    const KeyFrame& from = *(next - 1);
    const KeyFrame& to = *next;
    float span = to.time - from.time;
    float t = span > 0 ? (time - from.time) / span : 1;
    // The tween of the key being left shapes the segment; that of the last key has no effect, as
    // its time returns early above.
    switch (from.tween) {
        case Tween::Step:
            t = 0;
            break;
        case Tween::EaseInOut:
            // Starts and ends with zero speed: t = 0.25 becomes 0.15625, while 0, 0.5 and 1 stay
            // as they are.
            t = t * t * (3 - 2 * t);
            break;
        case Tween::Linear:
            break;
    }
    return BonePose::lerp(from.pose, to.pose, t);
}

// The first match wins, and -1 means none. readMovement also uses it to find a name already taken.
int ArmatureDefinition::movementIndex(const std::string& wanted) const {
    for (size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

// --- Reading --------------------------------------------------------------------------------

namespace {

// Reads fields of JSON objects, remembering the first problem with where it was.
class Reader {
  public:
    // Keeps a reference to the caller's string, and an empty string stands for "no problem so
    // far", so it must be empty when reading starts.
    explicit Reader(std::string& error) : error_(error) {}
    bool ok() const { return error_.empty(); }
    // Always returns false, so a reader can report and give up in one return statement. Later
    // problems do not replace the first.
    bool fail(const std::string& where, const std::string& problem) {
        if (error_.empty())
            error_ = where + ": " + problem;
        return false;
    }

    // An optional finite number (kept at `value` when absent).
    bool number(const Json& object, const char* key, float& value, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end())
            return true;
        if (!it->is_number())
            return fail(where + "." + key, "not a number");
        // Checked as a double before narrowing, so a value too large for a float never reaches the
        // cast. On failure `value` is left as it was.
        double v = it->get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e9)
            return fail(where + "." + key, "out of range");
        value = static_cast<float>(v);
        return true;
    }
    // Only presence and type are checked: an empty string passes even when required, and callers
    // that need more test it themselves.
    bool text(const Json& object, const char* key, std::string& value, const std::string& where,
              bool required) {
        auto it = object.find(key);
        if (it == object.end())
            return required ? fail(where + "." + key, "missing") : true;
        if (!it->is_string())
            return fail(where + "." + key, "not a string");
        value = it->get_ref<const std::string&>();
        return true;
    }
    bool flag(const Json& object, const char* key, bool& value, const std::string& where) {
        auto it = object.find(key);
        if (it == object.end())
            return true;
        if (!it->is_boolean())
            return fail(where + "." + key, "not true or false");
        value = it->get<bool>();
        return true;
    }
    // The array under `key` (null when absent; an error when it is something else).
    const Json* array(const Json& object, const char* key, const std::string& where) {
        // Null covers both an absent key and a wrong type; only the second records an error, so
        // callers tell them apart with ok(). The pointer leads into the parsed document and lives
        // no longer than that.
        auto it = object.find(key);
        if (it == object.end())
            return nullptr;
        if (!it->is_array()) {
            fail(where + "." + key, "not a list");
            return nullptr;
        }
        return &*it;
    }

  private:
    std::string& error_;
};

// Absent fields keep what the pose already holds, and the chain stops at the first bad one.
bool readPose(Reader& r, const Json& j, BonePose& pose, const std::string& where) {
    return r.number(j, "x", pose.x, where) && r.number(j, "y", pose.y, where) &&
           r.number(j, "rotation", pose.rotation, where) &&
           r.number(j, "scaleX", pose.scaleX, where) && r.number(j, "scaleY", pose.scaleY, where) &&
           r.number(j, "opacity", pose.opacity, where);
}

// `earlier`: the index of every bone read before, by name.
bool readBone(Reader& r, const Json& j, const std::map<std::string, int>& earlier,
              BoneDefinition& bone, const std::string& where) {
    if (!j.is_object())
        return r.fail(where, "not an object");
    // Read as a float because number() yields nothing else, then made an int once it is known to
    // be whole: 2 passes, 1.5 is refused.
    float z = 0;
    if (!r.text(j, "name", bone.name, where, true) ||
        !r.text(j, "parent", bone.parent, where, false) ||
        !r.text(j, "picture", bone.picture, where, false) || !r.number(j, "x", bone.x, where) ||
        !r.number(j, "y", bone.y, where) || !r.number(j, "rotation", bone.rotation, where) ||
        !r.number(j, "scaleX", bone.scaleX, where) || !r.number(j, "scaleY", bone.scaleY, where) ||
        !r.number(j, "pivotX", bone.pivotX, where) || !r.number(j, "pivotY", bone.pivotY, where) ||
        !r.number(j, "z", z, where)) {
        return false;
    }
    if (bone.name.empty())
        return r.fail(where + ".name", "empty");
    if (z != std::floor(z) || std::fabs(z) > 1e6f)
        return r.fail(where + ".z", "not a whole number in range");
    bone.z = static_cast<int>(z);
    if (earlier.count(bone.name))
        return r.fail(where + ".name", "\"" + bone.name + "\" is used twice");
    // An empty parent never matches, since empty bone names are refused above, so a root keeps its
    // default index. Accepting only earlier bones rules out cycles and lets Armature::applyPoses
    // place the bones in a single pass.
    if (auto parent = earlier.find(bone.parent); parent != earlier.end())
        bone.parentIndex = parent->second;
    if (!bone.parent.empty() && bone.parentIndex < 0)
        return r.fail(where + ".parent", "\"" + bone.parent + "\" is not an earlier bone");
    return true;
}

bool readKeyFrame(Reader& r, const Json& j, KeyFrame& key, const std::string& where) {
    if (!j.is_object())
        return r.fail(where, "not an object");
    std::string tween = "linear";
    if (!r.number(j, "time", key.time, where) || !readPose(r, j, key.pose, where) ||
        !r.text(j, "tween", tween, where, false)) {
        return false;
    }
    if (key.time < 0)
        return r.fail(where + ".time", "negative");
    // Opacity is clamped where other bad values are refused: 300 becomes 255 and -5 becomes 0.
    key.pose.opacity = std::clamp(key.pose.opacity, 0.f, 255.f);
    if (tween == "linear") {
        key.tween = Tween::Linear;
    } else if (tween == "easeInOut") {
        key.tween = Tween::EaseInOut;
    } else if (tween == "step") {
        key.tween = Tween::Step;
    } else {
        return r.fail(where + ".tween", "unknown tween \"" + tween + "\"");
    }
    return true;
}

bool readMovement(Reader& r, const Json& j, const ArmatureDefinition& armature,
                  const std::map<std::string, int>& boneIndex, MovementDefinition& movement,
                  const std::string& where) {
    if (!j.is_object())
        return r.fail(where, "not an object");
    if (!r.text(j, "name", movement.name, where, true) ||
        !r.number(j, "duration", movement.duration, where) ||
        !r.flag(j, "loop", movement.loop, where)) {
        return false;
    }
    if (movement.duration < 0)
        return r.fail(where + ".duration", "negative");
    // The movement being read is not in the list yet, so a match can only be an earlier one.
    if (armature.movementIndex(movement.name) >= 0)
        return r.fail(where + ".name", "\"" + movement.name + "\" is used twice");
    auto tracks = j.find("tracks");
    if (tracks == j.end())
        return true;
    if (!tracks->is_object())
        return r.fail(where + ".tracks", "not an object");
    for (const auto& [bone, keys] : tracks->items()) {
        std::string at = where + ".tracks." + bone;
        // sample would silently ignore a track for an unknown bone, so a misspelt name is reported
        // here.
        if (!boneIndex.count(bone))
            return r.fail(at, "no such bone");
        if (!keys.is_array())
            return r.fail(at, "not a list");
        // An empty list still creates a track, which sample treats like a missing one.
        std::vector<KeyFrame>& track = movement.tracks[bone];
        for (size_t i = 0; i < keys.size(); ++i) {
            KeyFrame key;
            if (!readKeyFrame(r, keys[i], key, at + "[" + std::to_string(i) + "]"))
                return false;
            track.push_back(key);
        }
        // sample searches by time and needs this order. The sort is stable so that keys with equal
        // times stay in file order, which decides the one that starts the next segment.
        std::stable_sort(track.begin(), track.end(),
                         [](const KeyFrame& a, const KeyFrame& b) { return a.time < b.time; });
    }
    return true;
}

bool readArmature(Reader& r, const Json& j, ArmatureDefinition& armature,
                  const std::string& where) {
    if (!j.is_object())
        return r.fail(where, "not an object");
    if (!r.text(j, "name", armature.name, where, true))
        return false;
    if (armature.name.empty())
        return r.fail(where + ".name", "empty");
    std::map<std::string, int> boneIndex;
    if (const Json* bones = r.array(j, "bones", where)) {
        for (size_t i = 0; i < bones->size(); ++i) {
            BoneDefinition bone;
            if (!readBone(r, (*bones)[i], boneIndex, bone,
                          where + ".bones[" + std::to_string(i) + "]"))
                return false;
            // Entered only after readBone succeeded, so a bone cannot name itself as parent. The
            // index equals the bone's place in armature.bones, because a bad bone ends the read
            // instead of being skipped.
            boneIndex[bone.name] = static_cast<int>(i);
            armature.bones.push_back(std::move(bone));
        }
    }
    if (const Json* movements = r.array(j, "movements", where)) {
        for (size_t i = 0; i < movements->size(); ++i) {
            MovementDefinition movement;
            if (!readMovement(r, (*movements)[i], armature, boneIndex, movement,
                              where + ".movements[" + std::to_string(i) + "]"))
                return false;
            armature.movements.push_back(std::move(movement));
        }
    }
    // Not simply true: if "bones" or "movements" is not a list, array() returned null and its loop
    // was skipped, and only the recorded error shows it.
    return r.ok();
}

}  // namespace

std::optional<std::vector<ArmatureDefinition>> parseArmatureFile(std::string_view text,
                                                                 std::string& error) {
    // A message left from an earlier call would make ok() false and keep new problems from being
    // recorded.
    error.clear();
    // With exceptions turned off, bad JSON comes back as a discarded value instead of a throw.
    Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    Reader r(error);
    if (!root.is_object()) {
        r.fail("file", "not an object");
        return std::nullopt;
    }
    std::string format;
    // number() does not insist on the key, so a file without a version keeps 0 and is refused by
    // the comparison with 1 below.
    float version = 0;
    if (!r.text(root, "format", format, "file", true) ||
        !r.number(root, "version", version, "file"))
        return std::nullopt;
    if (format != "engine-armature") {
        r.fail("file.format", "not \"engine-armature\"");
        return std::nullopt;
    }
    if (version != 1) {
        r.fail("file.version", "only version 1 is known");
        return std::nullopt;
    }
    const Json* list = r.array(root, "armatures", "file");
    if (!list) {
        // Still ok means the key was absent; otherwise array() has already recorded that it is not
        // a list.
        if (r.ok())
            r.fail("file.armatures", "missing");
        return std::nullopt;
    }
    // An empty "armatures" list is valid and gives an empty vector, which callers must tell apart
    // from nullopt.
    std::vector<ArmatureDefinition> armatures;
    std::set<std::string> names;
    for (size_t i = 0; i < list->size(); ++i) {
        ArmatureDefinition armature;
        std::string where = "armatures[" + std::to_string(i) + "]";
        if (!readArmature(r, (*list)[i], armature, where))
            return std::nullopt;
        if (!names.insert(armature.name).second) {
            r.fail(where + ".name", "\"" + armature.name + "\" is used twice");
            return std::nullopt;
        }
        armatures.push_back(std::move(armature));
    }
    return armatures;
}

}  // namespace engine
