#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

// A linked GLSL ES 1.00 program.
//
// Every program takes the sprite vertex layout: attributes a_position (world
// points), a_color (premultiplied, 0..1) and a_texCoord (from the picture's
// top-left); uniforms u_projection (mat4) and u_texture (unit 0). The standard
// vertex shader applies only the projection and passes v_fragmentColor and
// v_texCoord to the fragment shader.
class ShaderProgram : public Ref {
  public:
    // The standard sprite vertex shader's source.
    static const char* standardVertexSource();
    // The standard sprite fragment shader: v_fragmentColor * texture.
    static const char* standardFragmentSource();
    // The sprite program for quads whose colour is all white and opaque (the
    // renderer picks it for such batches): the texture alone, no colour varying.
    static const char* untintedVertexSource();
    static const char* untintedFragmentSource();

    // Compiles and links; on failure logs the key and the driver's info log and returns null.
    static ShaderProgram* create(const std::string& vertexSource, const std::string& fragmentSource,
                                 const std::string& key);
    // A program of the standard vertex shader and `fragmentSource`.
    static ShaderProgram* createWithFragment(const std::string& fragmentSource,
                                             const std::string& key);

    unsigned getProgram() const { return program_; }
    const std::string& getKey() const { return key_; }
    // Location of a uniform (cached); -1 when the program has none of that name.
    int getUniformLocation(const std::string& name);
    // True when the vertex shader is the standard or the untinted one, which
    // place each corner by the projection alone (so a quad's place on the
    // surface is known without running the shader).
    bool placesByProjection() const { return placesByProjection_; }

    static constexpr unsigned kAttributePosition = 0;
    static constexpr unsigned kAttributeColor = 1;
    static constexpr unsigned kAttributeTexCoord = 2;

  private:
    ShaderProgram() = default;
    ~ShaderProgram() override;
    unsigned program_ = 0;
    std::string key_;
    bool placesByProjection_ = false;
    std::map<std::string, int> uniforms_;
};

}  // namespace engine
