/*
 * Compiles and links GLSL programs, remembers the uniform values set on them, and rebuilds them
 * all after a lost context. Both create functions end in build, which keeps the sources and name
 * so that rebuildAll can run it again. setUniform sends nothing to GL: store records the value and
 * moves version_, and applyUniforms sends values later, while their program is in use. Each object
 * is in the live list from constructor to destructor, which is how rebuildAll finds it.
 */
#include "eng/render/shader_program.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <span>
#include <vector>

#include "eng/file_utils.h"
#include "eng/log.h"

namespace eng {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // The length includes the terminating zero, so 1 means an empty message.
  if (length <= 1) return "no message";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  std::string s(text.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == '\0')) s.pop_back();
  // Inner line breaks become spaces, which keeps the message on one log line.
  for (char& c : s) {
    if (c == '\n') c = ' ';
  }
  return s;
}

// Compiled shader name, or 0 with one log line.
GLuint compile(GLenum type, const std::string& source, const std::string& name) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log("shader: %s shader of \"%s\" failed to compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
        name.c_str(), infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Every live program, for rebuildAll().
std::vector<ShaderProgram*>& livePrograms() {
  // The list is never freed, so a program destroyed during static destruction can still take
  // itself off it.
  static auto* live = new std::vector<ShaderProgram*>();
  return *live;
}

}  // namespace

ShaderProgram* ShaderProgram::createFromSources(const std::string& vertex, const std::string& fragment,
                                                const std::string& name) {
  auto* p = new ShaderProgram();
  if (!p->build(vertex, fragment, name)) {
    // Nothing else refers to the object yet, and program_ is still 0, so the destructor only takes
    // it off the live list.
    delete p;
    return nullptr;
  }
  p->autorelease();
  return p;
}

ShaderProgram* ShaderProgram::createFromFiles(const std::string& vertexFile, const std::string& fragmentFile) {
  auto& files = FileUtils::instance();
  std::string name = vertexFile + "+" + fragmentFile;
  for (const std::string* f : {&vertexFile, &fragmentFile}) {
    if (!files.isFileExist(*f)) {
      log("shader: cannot read \"%s\"", f->c_str());
      return nullptr;
    }
  }
  return createFromSources(files.getStringFromFile(vertexFile), files.getStringFromFile(fragmentFile), name);
}

ShaderProgram::ShaderProgram() : version_(0), program_(0), mvp_(-1), texture_(-1) { livePrograms().push_back(this); }

ShaderProgram::~ShaderProgram() {
  std::erase(livePrograms(), this);
  if (program_) glDeleteProgram(program_);
}

void ShaderProgram::rebuildAll() {
  for (ShaderProgram* p : livePrograms()) {
    // The old name means nothing in the new context. Zeroing it first means that after a failed
    // build uniformLocation gives -1 and the destructor deletes nothing.
    p->program_ = 0;
    if (!p->build(p->vertexSource_, p->fragmentSource_, p->name_)) continue;
    // values_ and valueNames_ run in parallel, so entry i of one belongs to entry i of the other.
    for (std::size_t i = 0; i < p->values_.size(); ++i) p->values_[i].location = p->uniformLocation(p->valueNames_[i]);
    // Moves the version so that the kept values count as changed and are sent to the new program.
    ++p->version_;
  }
}

int ShaderProgram::uniformLocation(const std::string& uniform) const {
  return program_ ? glGetUniformLocation(program_, uniform.c_str()) : -1;
}

void ShaderProgram::store(const std::string& uniform, int count, const float* v) {
  int location = uniformLocation(uniform);
  // An unknown uniform, or one the linker dropped as unused, leaves the version alone.
  if (location < 0) return;
  auto it = std::find_if(values_.begin(), values_.end(), [&](const Value& e) { return e.location == location; });
  if (it == values_.end()) {
    it = values_.insert(values_.end(), Value{location, count, {0, 0, 0, 0}});
    // Appended together with the value above, to keep both vectors the same length and order.
    valueNames_.push_back(uniform);
  }
  it->count = count;
  std::copy(v, v + count, it->v);
  // Moves even when the new value equals the old one.
  ++version_;
}

void ShaderProgram::setUniform(const std::string& uniform, float x) { store(uniform, 1, &x); }

void ShaderProgram::setUniform(const std::string& uniform, float x, float y) {
  const float v[2] = {x, y};
  store(uniform, 2, v);
}

void ShaderProgram::setUniform(const std::string& uniform, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  store(uniform, 4, v);
}

void ShaderProgram::applyUniforms(const Value* values, std::size_t count) {
  for (const Value& e : std::span(values, count)) {
    // The setUniform overloads produce just these counts; an entry with another count would be
    // skipped.
    if (e.count == 1) glUniform1f(e.location, e.v[0]);
    if (e.count == 2) glUniform2f(e.location, e.v[0], e.v[1]);
    if (e.count == 4) glUniform4f(e.location, e.v[0], e.v[1], e.v[2], e.v[3]);
  }
}

bool ShaderProgram::build(const std::string& vertex, const std::string& fragment, const std::string& name) {
  // rebuildAll passes the object's own members, so comparing addresses avoids assigning a string
  // to itself.
  if (&name != &name_) name_ = name;
  if (&vertex != &vertexSource_) vertexSource_ = vertex;
  if (&fragment != &fragmentSource_) fragmentSource_ = fragment;
  GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
  if (!vs) return false;
  GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
  if (!fs) {
    glDeleteShader(vs);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  // Slots take effect at the next link, so they are bound before it. Fixed slots let one vertex
  // layout serve every program.
  glBindAttribLocation(program, kPositionSlot, "a_position");
  glBindAttribLocation(program, kTexCoordSlot, "a_texCoord");
  glBindAttribLocation(program, kColorSlot, "a_color");
  glLinkProgram(program);
  // GL only marks attached shaders for deletion; they go when the program does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    log("shader: \"%s\" failed to link: %s", name.c_str(), infoLog(program, true).c_str());
    glDeleteProgram(program);
    return false;
  }
  // The GL names and locations are stored only after a successful link, so a failed build leaves
  // them as they were.
  program_ = program;
  mvp_ = glGetUniformLocation(program, "u_mvp");
  texture_ = glGetUniformLocation(program, "u_texture");
  return true;
}

}  // namespace eng
