// Feeds arbitrary bytes to the armature file reader and, when it accepts them,
// samples every movement's tracks at awkward times. Whatever the input, reading
// must succeed or fail cleanly, without crashing, leaking or undefined
// behaviour (the build runs it under AddressSanitizer and
// UndefinedBehaviorSanitizer).

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/scene/ArmatureDefinition.h"
#include "engine/scene/ArmatureLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto armatures = engine::parseArmatureFile(text, error);
    if (armatures) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        for (const engine::ArmatureDefinition& armature : *armatures) {
            for (const engine::MovementDefinition& movement : armature.movements) {
                const float d = movement.duration;
                for (const engine::BoneDefinition& bone : armature.bones) {
                    for (float t : {-1.f, 0.f, d / 3, d, d * 2, nan})
                        movement.sample(bone.name, t);
                }
            }
        }
    }
    // The registry takes the same path and must forget it all again.
    engine::ArmatureLibrary::getInstance()->addArmaturesFromString(text, "fuzz input");
    engine::ArmatureLibrary::getInstance()->clear();
    return 0;
}
