#pragma once

#include <map>
#include <string>
#include <variant>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace engine {

class Renderer;

// The uniform values of one shader program, shared by every sprite that uses
// the program: setting a value here changes it for all of them.
//
// Changing a value first draws what is already queued, so quads queued
// earlier keep the values they were queued with.
// Ownership: retains its program and the textures given to it; the states
// live in a per-program table until forget() or purge(), and sprites retain
// the state they draw with.
class ProgramState : public Ref {
  public:
    // The one state of `program`, made on first use.
    static ProgramState* forProgram(ShaderProgram* program);
    // Forgets every state (their programs may then be released).
    static void purge();
    // The renderer whose queue holds quads that point at states (the director's;
    // not owned). Changing a value or forgetting a state flushes it first.
    static void setRenderer(Renderer* renderer);
    // Forgets the state of `program` (a program that is no longer wanted): it
    // lives on only while sprites still draw with it. Draws what is queued first.
    static void forget(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }
    void setUniformInt(const std::string& name, int value);
    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec4(const std::string& name, float x, float y, float z, float w);
    // Binds `texture` to its own texture unit (1, 2, ... in order of first use).
    void setUniformTexture(const std::string& name, Texture* texture);

    // Makes the program current with these values and `projection`.
    void apply(const Mat4& projection);

  private:
    struct Vec4 {
        float x, y, z, w;
    };
    struct TextureSlot {
        RefPtr<Texture> texture;
        int unit;
    };
    using Value = std::variant<int, float, Vec2, Vec4, TextureSlot>;

    explicit ProgramState(ShaderProgram* program) : program_(program) {}
    void set(const std::string& name, Value value);

    RefPtr<ShaderProgram> program_;
    std::map<std::string, Value> uniforms_;
    int nextUnit_ = 1;
};

}  // namespace engine
