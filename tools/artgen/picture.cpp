/*
 * Owns a Cairo surface with its context, reads its pixels back, and supplies the colour, path and
 * light helpers that draw on such a context. Path helpers only append to the current path; a fill
 * or stroke helper then uses it up, while softShadow puts it back for the drawing that follows.
 * Cairo's saved state does not include the path, so SavedState protects the source, transform and
 * line settings but not a path in progress.
 */
#include "picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace artgen {

// The surface is created from the clamped members, not the arguments, so a 0 x 5 request gives a 1
// x 5 picture. This relies on width_ and height_ being declared before surface_ and cr_.
Picture::Picture(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width_, height_)),
      cr_(cairo_create(surface_)) {}

// The context holds its own reference to the surface, so the pixels are freed only once both are
// released.
Picture::~Picture() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

eng::Image Picture::image() const {
  // Pending drawing must reach memory before the pixels are read directly.
  cairo_surface_flush(surface_);
  eng::Image out;
  out.width = width_;
  out.height = height_;
  out.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  // Rows are stepped by the stride, which may be larger than width * 4 because Cairo can pad them.
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    std::uint8_t* to = out.pixels.data() + static_cast<std::size_t>(y) * width_ * 4;
    for (int x = 0; x < width_; ++x, to += 4) {
      const std::uint32_t p = row[x];
      const unsigned a = p >> 24;
      // Leaves early because the conversion below divides by alpha.
      if (a == 0) {
        to[0] = to[1] = to[2] = to[3] = 0;
        continue;
      }
      // Cairo keeps colour multiplied by alpha; the files store it straight.
      auto straight = [a](unsigned c) { return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a)); };
      // Each pixel is a native 32-bit word with alpha in the top byte, then red, green and blue.
      // With alpha 128 a stored 64 becomes (64 * 255 + 64) / 128 = 128.
      to[0] = straight((p >> 16) & 0xFF);
      to[1] = straight((p >> 8) & 0xFF);
      to[2] = straight(p & 0xFF);
      to[3] = static_cast<std::uint8_t>(a);
    }
  }
  return out;
}

void Picture::paste(const Picture& other, PixelRect from, int x, int y) {
  SavedState keep(cr_);
  // With the default operator, transparent source pixels would leave the old content showing;
  // SOURCE overwrites it with transparency too.
  cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
  // Places the other picture's origin so that the region lands on the target: from.x 10 pasted at
  // x 50 puts the origin at 40.
  cairo_set_source_surface(cr_, other.surface_, x - from.x, y - from.y);
  cairo_rectangle(cr_, x, y, from.width, from.height);
  cairo_fill(cr_);
}

std::optional<PixelRect> Picture::inkBounds() const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  // The limits start inverted, so the first inked pixel sets all four, and right stays -1 when
  // there is none. A lone pixel at (3, 5) gives {3, 5, 1, 1}.
  int left = width_, right = -1, top = height_, bottom = -1;
  for (int y = 0; y < height_; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < width_; ++x) {
      if ((row[x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

// Below 1 the channels are scaled towards black; above 1 they cover that part of the way to white,
// which 2 reaches. A channel of 100 at factor 1.5 becomes 100 + 155 * 0.5, rounded to 178.
Rgba shade(Rgba c, double factor) {
  auto ch = [&](std::uint8_t v) {
    double t = factor < 1 ? v * factor : v + (255 - v) * (factor - 1);
    return static_cast<std::uint8_t>(std::clamp(std::lround(t), 0L, 255L));
  };
  return {ch(c.r), ch(c.g), ch(c.b), c.a};
}

// Scales the alpha already there rather than setting it: 200 with a = 0.5 gives 100.
Rgba withAlpha(Rgba c, double a) {
  c.a = static_cast<std::uint8_t>(std::clamp(std::lround(c.a * a), 0L, 255L));
  return c;
}

// Alpha is mixed like the other channels; 100 to 200 at t = 0.25 gives 125.
Rgba mix(Rgba a, Rgba b, double t) {
  auto ch = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::clamp(std::lround(x + (y - x) * t), 0L, 255L));
  };
  return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), ch(a.a, b.a)};
}

double lightness(Rgba c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }

void setSource(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

void addStop(cairo_pattern_t* pattern, double offset, Rgba c) {
  cairo_pattern_add_color_stop_rgba(pattern, offset, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

// The stroke is centred on the path, so half of width covers the edge of the fill. The source,
// width and join stay set on the context afterwards.
void fillAndStroke(cairo_t* cr, Rgba fill, Rgba line, double width) {
  setSource(cr, fill);
  cairo_fill_preserve(cr);
  setSource(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void gradientFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<std::pair<double, Rgba>> stops) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [offset, colour] : stops) addStop(p, offset, colour);
  cairo_set_source(cr, p);
  // The current point stands for "there is a path", so the caller must build its path before the
  // call.
  if (cairo_has_current_point(cr))
    cairo_fill(cr);
  else
    cairo_paint(cr);
  // Drops only this function's reference; the context keeps the pattern as its source.
  cairo_pattern_destroy(p);
}

void gradientFillAndStroke(cairo_t* cr, double x0, double y0, double x1, double y1,
                           std::initializer_list<std::pair<double, Rgba>> stops, Rgba line, double width) {
  cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
  for (const auto& [offset, colour] : stops) addStop(p, offset, colour);
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  setSource(cr, line);
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Caps the radius at half the shorter side so that opposite corners cannot overlap: a 100 x 20
  // box with r 30 gets r 10 and half-round ends.
  r = std::min({r, w / 2, h / 2});
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  // Without a new sub-path, the first arc would be joined by a line to the previous current point.
  // The straight sides come from Cairo joining each arc to the one before.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

// Draws a unit circle under a scaled transform, which is restored before returning so that a later
// stroke has an even width. Both w and h must be non-zero, as Cairo rejects a zero scale.
void ellipse(cairo_t* cr, double x, double y, double w, double h) {
  SavedState keep(cr);
  cairo_translate(cr, x + w / 2, y + h / 2);
  cairo_scale(cr, w / 2, h / 2);
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
}

void shapePath(cairo_t* cr, Shape shape, double x, double y, double w, double h) {
  switch (shape) {
    case Shape::Rect:
      roundedRect(cr, x, y, w, h, std::min(w, h) * 0.04);
      break;
    case Shape::Round:
      // The 26 pixel cap takes over once the shorter side passes about 118.
      roundedRect(cr, x, y, w, h, std::min(std::min(w, h) * 0.22, 26.0));
      break;
    case Shape::Circle:
      ellipse(cr, x, y, w, h);
      break;
  }
}

// Walks points * 2 corners, outer and inner by turns, from the top: 5 tips give 10 corners 36
// degrees apart. The turn is in radians.
void starPath(cairo_t* cr, double cx, double cy, double r, double inner, int points, double turn) {
  cairo_new_sub_path(cr);
  for (int i = 0; i < points * 2; ++i) {
    double a = -M_PI / 2 + turn + i * M_PI / points;
    double rr = i % 2 ? r * inner : r;
    if (i == 0)
      cairo_move_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    else
      cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
  }
  cairo_close_path(cr);
}

// Fills whatever path is pending along with the disc, so it should be called with none. An alpha
// of 200 falls to 90 at 0.45 of the radius and to 0 at the edge.
void glow(cairo_t* cr, double cx, double cy, double r, Rgba c) {
  if (r <= 0) return;
  SavedState keep(cr);
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  addStop(p, 0, c);
  addStop(p, 0.45, withAlpha(c, 0.45));
  addStop(p, 1, withAlpha(c, 0));
  cairo_set_source(cr, p);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgba c) {
  if (r <= 0) return;
  SavedState keep(cr);
  glow(cr, cx, cy, r * 0.7, withAlpha(c, 0.5));
  setSource(cr, c);
  cairo_move_to(cr, cx, cy - r);
  // Both control points sit close to the centre, which pulls each side inwards and leaves four
  // thin tips.
  cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
  cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
  cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
  cairo_close_path(cr);
  cairo_fill(cr);
}

void softShadow(cairo_t* cr, double dx, double dy, double darkness) {
  cairo_path_t* path = cairo_copy_path(cr);
  {
    SavedState keep(cr);
    cairo_new_path(cr);
    cairo_translate(cr, dx, dy);
    cairo_append_path(cr, path);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Widening strokes of falling strength stand in for a blur.
    for (int i = 3; i >= 1; --i) {
      cairo_set_source_rgba(cr, 0, 0, 0, darkness * 0.22);
      cairo_set_line_width(cr, i * 2.5);
      cairo_stroke_preserve(cr);
    }
    cairo_set_source_rgba(cr, 0, 0, 0, darkness * 0.5);
    cairo_fill(cr);
  }
  // Runs after the offset is undone, so the copied path returns to its original place.
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// Unsigned wrap-around is part of the sequence. The low 8 bits, the least random in such a
// generator, are dropped, and dividing by 2^24 keeps the result below 1. An added or removed call
// shifts every later value.
double Noise::next() {
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<double>((state_ >> 8) & 0xFFFFFF) / static_cast<double>(0x1000000);
}

}  // namespace artgen
