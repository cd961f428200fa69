/*
 * Looks shader programs up by key and builds the two built-in sprite programs when they are first
 * asked for. Other keys must be added with addProgram() beforehand, or the lookup gives null.
 */
#include "engine/render/ProgramCache.h"

namespace engine {

ProgramCache& ProgramCache::getInstance() {
    static auto* cache = new ProgramCache();  // lives as long as the GL context
    return *cache;
}

void ProgramCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (program)
        programs_[key] = program;
}

ShaderProgram* ProgramCache::getProgram(const std::string& key) {
    auto it = programs_.find(key);
    if (it != programs_.end())
        return it->second.get();
    ShaderProgram* program = nullptr;
    if (key == kSpriteProgram) {
        program = ShaderProgram::create(ShaderProgram::standardVertexSource(),
                                        ShaderProgram::standardFragmentSource(), key);
    } else if (key == kUntintedSpriteProgram) {
        program = ShaderProgram::create(ShaderProgram::untintedVertexSource(),
                                        ShaderProgram::untintedFragmentSource(), key);
    }
    // A null program is not stored, so an unknown key adds no entry and a later call for the same
    // key tries again.
    addProgram(program, key);
    return program;
}

void ProgramCache::removeProgram(const std::string& key) {
    programs_.erase(key);
}

}  // namespace engine
