/*
 * Renders named SVG files through librsvg, recoloured for each call. draw takes the file text from
 * sources_, or reads it from disk the first time, parses it into a new handle, lays a generated
 * style sheet over it and renders into the caller's box. Failures end in false and a message.
 */
#include "svg_art.h"

#include <librsvg/rsvg.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace artgen {

namespace {

std::string hex(Rgba c) {
  char text[32];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// Three decimals of the 0 to 1 range: alpha 128 gives 0.502.
std::string opacity(Rgba c) {
  char text[16];
  std::snprintf(text, sizeof text, "%.3f", c.a / 255.0);
  return text;
}

// A user style sheet that sets the classes' colours over the file's own (which are author
// styles: only important declarations win over them).
std::string styleSheet(const SvgColours& c) {
  std::string css;
  auto rule = [&css](const char* cls, const std::optional<Rgba>& colour, const char* property) {
    // No rule at all for a missing colour, so the file's own value stays in force.
    if (!colour) return;
    css += std::string(".") + cls + " { " + property + ": " + hex(*colour) + " !important; " + property +
           "-opacity: " + opacity(*colour) + " !important; }\n";
  };
  rule("body", c.body, "fill");
  rule("shade", c.shade, "fill");
  rule("light", c.light, "fill");
  rule("accent", c.accent, "fill");
  rule("line", c.line, "stroke");
  return css;
}

}  // namespace

SvgArt::SvgArt(std::string folder) : folder_(std::move(folder)) {}

SvgArt::~SvgArt() = default;

// Asks the disk, not sources_, so a drawing already read can still be drawn after its file has
// gone.
bool SvgArt::has(const std::string& name) const { return std::filesystem::exists(folder_ + "/" + name + ".svg"); }

bool SvgArt::draw(cairo_t* cr, const std::string& name, double x, double y, double w, double h,
                  const SvgColours& colours, std::string* error) {
  auto it = sources_.find(name);
  if (it == sources_.end()) {
    std::ifstream in(folder_ + "/" + name + ".svg", std::ios::binary);
    if (!in) {
      *error = "no drawing \"" + name + ".svg\" in " + folder_;
      return false;
    }
    std::stringstream all;
    all << in.rdbuf();
    it = sources_.emplace(name, all.str()).first;
  }
  // Only the text is kept between calls. The handle is parsed anew because the style sheet is set
  // on it, and one call's colours must not reach the next.
  GError* failure = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(it->second.data()), it->second.size(), &failure);
  if (!handle) {
    *error = "\"" + name + ".svg\" is no SVG: " + (failure ? failure->message : "?");
    if (failure) g_error_free(failure);
    return false;
  }
  const std::string css = styleSheet(colours);
  // The style sheet has to be in place before rendering. If setting it fails, rendering is skipped
  // and failure still holds the first reason.
  bool ok = rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(css.data()), css.size(), &failure);
  const RsvgRectangle viewport{x, y, w, h};
  if (ok) ok = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  if (!ok) {
    *error = "cannot draw \"" + name + ".svg\": " + (failure ? failure->message : "?");
    if (failure) g_error_free(failure);
  }
  g_object_unref(handle);
  return ok;
}

}  // namespace artgen
