#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

// Shader programs by key. Ownership: retains the programs it holds.
class ProgramCache {
  public:
    static ProgramCache& getInstance();
    static constexpr const char* kSpriteProgram = "engine.sprite";
    // The sprite program without the colour multiply, for untinted quads.
    static constexpr const char* kUntintedSpriteProgram = "engine.sprite.untinted";

    // Stores `program` under `key`, replacing any program there.
    void addProgram(ShaderProgram* program, const std::string& key);
    // The program under `key`, or null. The sprite programs are built on first use.
    ShaderProgram* getProgram(const std::string& key);
    void removeProgram(const std::string& key);

  private:
    std::map<std::string, RefPtr<ShaderProgram>> programs_;
};

}  // namespace engine
