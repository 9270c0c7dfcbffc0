// FreeType's library handle, shared by every open face.
#pragma once

namespace eng {

class FontLibrary {
 public:
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;
  // FT_Library, or null when FreeType failed to start.
  void* handle() const { return library_; }

 private:
  void* library_;
};

}  // namespace eng
