/*
 * Keeps one set of uniform values per shader program and sends it to GL when apply() runs. Queued
 * quads refer to the shared state instead of copying its values, so set() draws the queue before
 * changing one. The states live in a table that holds a reference to each, and callers get plain
 * pointers into it.
 */
#include "engine/render/ProgramState.h"

#include <unordered_map>

#include "engine/render/Renderer.h"
#include "engine/render/internal/GL.h"

namespace engine {

namespace {
// Null until setRenderer() is called; flushQueued() then does nothing.
Renderer* queueRenderer = nullptr;

// Draws what is queued, so queued quads keep the values they were queued with.
void flushQueued() {
    if (queueRenderer)
        queueRenderer->flush();
}

std::unordered_map<ShaderProgram*, RefPtr<ProgramState>>& states() {
    static auto* table = new std::unordered_map<ShaderProgram*, RefPtr<ProgramState>>();
    return *table;
}
}  // namespace

ProgramState* ProgramState::forProgram(ShaderProgram* program) {
    if (!program)
        return nullptr;
    auto it = states().find(program);
    if (it != states().end())
        return it->second.get();
    auto* state = new ProgramState(program);
    states()[program] = state;
    // The table's RefPtr took its own reference, so the creator's is given up and erasing the
    // entry can free the state.
    state->release();  // the table holds it
    return state;
}

void ProgramState::setRenderer(Renderer* renderer) {
    queueRenderer = renderer;
}

void ProgramState::purge() {
    states().clear();
}

void ProgramState::forget(ShaderProgram* program) {
    auto it = states().find(program);
    if (it == states().end())
        return;
    flushQueued();  // queued quads point at the state
    states().erase(it);
}

void ProgramState::set(const std::string& name, Value value) {
    // Must come before the assignment, or quads already queued would be drawn with the new value.
    flushQueued();
    uniforms_[name] = std::move(value);
}

void ProgramState::setUniformInt(const std::string& name, int value) {
    set(name, value);
}

void ProgramState::setUniformFloat(const std::string& name, float value) {
    set(name, value);
}

void ProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    set(name, value);
}

void ProgramState::setUniformVec4(const std::string& name, float x, float y, float z, float w) {
    set(name, Vec4{x, y, z, w});
}

void ProgramState::setUniformTexture(const std::string& name, Texture* texture) {
    // A name that already holds a texture keeps its unit, so changing the texture repeatedly does
    // not use up units.
    auto it = uniforms_.find(name);
    int unit = it != uniforms_.end() && std::holds_alternative<TextureSlot>(it->second)
                   ? std::get<TextureSlot>(it->second).unit
                   : nextUnit_++;
    set(name, TextureSlot{texture, unit});
}

void ProgramState::apply(const Mat4& projection) {
    ShaderProgram* program = program_.get();
    glUseProgram(program->getProgram());
    glUniformMatrix4fv(program->getUniformLocation("u_projection"), 1, GL_FALSE, projection.data());
    // Unit 0 is for the texture of the quads themselves.
    glUniform1i(program->getUniformLocation("u_texture"), 0);
    for (const auto& [name, value] : uniforms_) {
        int location = program->getUniformLocation(name);
        // The program has no such uniform; skipping it also avoids binding a texture for nothing.
        if (location < 0)
            continue;
        if (const int* i = std::get_if<int>(&value)) {
            glUniform1i(location, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            glUniform1f(location, *f);
        } else if (const Vec2* v = std::get_if<Vec2>(&value)) {
            glUniform2f(location, v->x, v->y);
        } else if (const Vec4* w = std::get_if<Vec4>(&value)) {
            glUniform4f(location, w->x, w->y, w->z, w->w);
        } else if (const TextureSlot* slot = std::get_if<TextureSlot>(&value)) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot->unit));
            // A null texture unbinds the unit, so a texture bound there earlier is not sampled.
            glBindTexture(GL_TEXTURE_2D, slot->texture ? slot->texture->getName() : 0);
            glUniform1i(location, slot->unit);
            // Later glBindTexture calls act on the active unit, so unit 0 is made active again.
            glActiveTexture(GL_TEXTURE0);
        }
    }
}

}  // namespace engine
