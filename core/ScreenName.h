#pragma once

#include <string>

namespace engine {
class Scene;
}

// The name of the screen a scene shows: the class of its first child ("HomeLayer"),
// the name the round gives the screen and --trace prints; "Scene" for an empty one.
std::string screenName(engine::Scene* scene);
