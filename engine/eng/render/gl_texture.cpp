/*
 * Creates, fills, deletes and reads back GL textures, and keeps the two counters by which other
 * code can tell that something drawn or cached is stale. Both uploadTexture overloads check the
 * pixel buffer first, then go through uploadPremultiplied to makeTexture, which leaves the new
 * texture bound. Creating or deleting a texture here moves the content counter, and a restored
 * context moves both counters. Apart from the counter functions, the work needs a current GL
 * context.
 */
#include "eng/render/gl_texture.h"

#include <GLES2/gl2.h>

#include <cstring>
#include <vector>

#include "eng/log.h"

namespace eng {

namespace {
std::uint64_t g_textureContent = 0;
std::uint64_t g_contextGeneration = 0;
}  // namespace

std::uint64_t textureContentVersion() { return g_textureContent; }
void noteTextureContentChanged() { ++g_textureContent; }
std::uint64_t glContextGeneration() { return g_contextGeneration; }
void noteGlContextRestored() {
  ++g_contextGeneration;
  ++g_textureContent;
}

unsigned makeTexture(int width, int height, const std::uint8_t* rgba) {
  noteTextureContentChanged();
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(GL_TEXTURE_2D, name);
  // Rows are tightly packed. With an alignment of 8 still set, GL would expect padding after each
  // row of an odd width.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // There are no mipmaps, so the default minifying filter would leave the texture incomplete.
  // GLES2 also requires clamping for sizes that are not powers of two.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  std::vector<std::uint8_t> transparent;
  if (!rgba) {
    // GL leaves the pixels undefined when given a null pointer, so zeros are sent instead.
    transparent.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    rgba = transparent.data();
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return name;
}

namespace {
bool uploadable(const Image& image) {
  // GL reads width * height * 4 bytes whatever the vector holds: a 3 x 2 image needs at least 24.
  if (!image.empty() && image.pixels.size() >= static_cast<std::size_t>(image.width) * image.height * 4) return true;
  log("texture: cannot upload an empty image");
  return false;
}

unsigned uploadPremultiplied(const Image* image) {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  if (image->width > maxSize || image->height > maxSize) {
    log("texture: %d x %d is larger than this GL allows (%d)", image->width, image->height, maxSize);
    return 0;
  }
  GLuint name = makeTexture(image->width, image->height, image->pixels.data());
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    log("texture: GL error 0x%04x uploading %d x %d", err, image->width, image->height);
    glDeleteTextures(1, &name);
    return 0;
  }
  return name;
}
}  // namespace

unsigned uploadTexture(const Image& source) {
  if (!uploadable(source)) return 0;
  if (source.premultiplied) return uploadPremultiplied(&source);
  // Premultiplying works in place, so the caller's const image is copied first.
  Image copy = source;
  return uploadTexture(std::move(copy));
}

unsigned uploadTexture(Image&& source) {
  if (!uploadable(source)) return 0;
  Image image = std::move(source);
  image.premultiply();
  return uploadPremultiplied(&image);
}

void deleteTexture(unsigned texture) {
  if (texture == 0) return;
  noteTextureContentChanged();
  GLuint name = texture;
  glDeleteTextures(1, &name);
}

Image readFramebuffer(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  image.premultiplied = true;
  std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * height);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.pixels.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // GL returns the bottom row first. With height 3, rows 0, 1, 2 come from rows 2, 1, 0.
    std::memcpy(image.pixels.data() + row * y, bottomUp.data() + row * (height - 1 - y), row);
  }
  return image;
}

}  // namespace eng
