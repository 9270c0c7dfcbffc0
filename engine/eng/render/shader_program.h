// A GLSL ES 1.00 program. Every program reads the attributes a_position (vec2, design points),
// a_texCoord (vec2) and a_color (vec4, premultiplied), and the uniforms u_mvp (mat4) and
// u_texture (sampler2D, unit 0).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "eng/object.h"

namespace eng {

class ShaderProgram : public Object {
 public:
  // Attribute slots bound before linking.
  static constexpr unsigned kPositionSlot = 0;
  static constexpr unsigned kTexCoordSlot = 1;
  static constexpr unsigned kColorSlot = 2;

  // Compiles and links the two sources (needs a current GL context); null, with one log line
  // holding the compiler's message, when either fails. Autoreleased.
  static ShaderProgram* createFromSources(const std::string& vertex, const std::string& fragment,
                                          const std::string& name);
  // The same with the sources read through FileUtils; a missing file is logged and gives null.
  static ShaderProgram* createFromFiles(const std::string& vertexFile, const std::string& fragmentFile);

  ShaderProgram();
  ~ShaderProgram() override;
  // GL program name.
  unsigned glName() const { return program_; }
  // Name it was made under (file names or a built-in name).
  const std::string& name() const { return name_; }
  // Location of u_mvp and u_texture (-1 when the program does not use one).
  int mvpLocation() const { return mvp_; }
  int textureLocation() const { return texture_; }
  // Location of any uniform, -1 when absent.
  int uniformLocation(const std::string& uniform) const;
  // Sets a float, vec2 or vec4 uniform of the program (e.g. "u_time"); a name the program lacks
  // is ignored. Quads drawn from now on use the new value (it ends the batch in progress).
  void setUniform(const std::string& uniform, float x);
  void setUniform(const std::string& uniform, float x, float y);
  void setUniform(const std::string& uniform, float x, float y, float z, float w);
  // Counts setUniform calls (the renderer re-applies the values when it changes).
  std::uint64_t uniformVersion() const { return version_; }
  // A stored uniform value.
  struct Value {
    int location;
    int count;
    float v[4];
  };
  const std::vector<Value>& uniformValues() const { return values_; }
  // Sends values to GL (their program must be in use).
  static void applyUniforms(const Value* values, std::size_t count);
  // After the GL context was lost and a new one made current: every live program is compiled and
  // linked again from its sources (its old name died with the old context), keeping its uniform
  // values. Main thread.
  static void rebuildAll();

 private:
  bool build(const std::string& vertex, const std::string& fragment, const std::string& name);

  void store(const std::string& uniform, int count, const float* v);

  std::vector<Value> values_;
  // The uniform of each value, by name (locations may differ after a rebuild).
  std::vector<std::string> valueNames_;
  std::string vertexSource_;
  std::string fragmentSource_;
  std::uint64_t version_;
  unsigned program_;
  int mvp_;
  int texture_;
  std::string name_;
};

}  // namespace eng
