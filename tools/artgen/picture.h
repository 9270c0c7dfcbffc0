// A picture drawn with Cairo: an image surface (premultiplied ARGB in memory) with its drawing
// context, and the colour and path helpers the painters share.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <optional>
#include <utility>

#include "eng/image/image.h"
#include "manifest.h"

namespace artgen {

// A rectangle of pixels, top-left origin.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
};

class Picture {
 public:
  // A transparent width x height picture (at least 1 x 1).
  Picture(int width, int height);
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The drawing context, with its state saved and restored around each painter.
  cairo_t* cr() const { return cr_; }
  cairo_surface_t* surface() const { return surface_; }

  // Straight-alpha RGBA, rows from the top, as the sheet files store it.
  eng::Image image() const;
  // Copies the region `from` of another picture to (x, y), replacing what is there.
  void paste(const Picture& other, PixelRect from, int x, int y);
  // The smallest rectangle holding every pixel that is not fully transparent; nothing when the
  // picture is empty.
  std::optional<PixelRect> inkBounds() const;

 private:
  int width_, height_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// Saves the context's state and restores it when it goes.
class SavedState {
 public:
  explicit SavedState(cairo_t* cr) : cr_(cr) { cairo_save(cr_); }
  ~SavedState() { cairo_restore(cr_); }
  SavedState(const SavedState&) = delete;
  SavedState& operator=(const SavedState&) = delete;

 private:
  cairo_t* cr_;
};

// ---- Colours ----
// A darker (factor below 1) or lighter (above 1: towards white) shade; alpha kept.
Rgba shade(Rgba c, double factor);
// The colour with its alpha multiplied by a (0..1).
Rgba withAlpha(Rgba c, double a);
// Linear mix of two colours, t = 0 gives a.
Rgba mix(Rgba a, Rgba b, double t);
// Perceived lightness 0..255 (the greyscale value of the colour).
double lightness(Rgba c);
void setSource(cairo_t* cr, Rgba c);
// Adds a colour stop of c to a gradient.
void addStop(cairo_pattern_t* pattern, double offset, Rgba c);

// Fills the current path with fill and draws its outline in line, width pixels wide, with round
// joins; the path is used up.
void fillAndStroke(cairo_t* cr, Rgba fill, Rgba line, double width);
// Fills the current path with a gradient: colour stops (offset 0..1, colour) along the line from
// (x0, y0) to (x1, y1); with no path, the whole clip.
void gradientFill(cairo_t* cr, double x0, double y0, double x1, double y1,
                  std::initializer_list<std::pair<double, Rgba>> stops);
// Fill and outline with a gradient for the fill: colour stops (offset 0..1, colour) along the line from
// (x0, y0) to (x1, y1).
void gradientFillAndStroke(cairo_t* cr, double x0, double y0, double x1, double y1,
                           std::initializer_list<std::pair<double, Rgba>> stops, Rgba line, double width);

// ---- Paths ----
// A rectangle with corners of radius r (0: square corners).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
// An ellipse filling the box.
void ellipse(cairo_t* cr, double x, double y, double w, double h);
// The outline of a panel: its shape over the box.
void shapePath(cairo_t* cr, Shape shape, double x, double y, double w, double h);
// A star of `points` tips around (cx, cy), outer radius r, inner radius r * inner.
void starPath(cairo_t* cr, double cx, double cy, double r, double inner, int points, double turn = 0);

// ---- Light ----
// A round glow of colour c fading from the centre to radius r.
void glow(cairo_t* cr, double cx, double cy, double r, Rgba c);
// A four-pointed sparkle of size r.
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgba c);
// A soft shadow under the current path, offset by (dx, dy), of the given darkness; the path is
// kept.
void softShadow(cairo_t* cr, double dx, double dy, double darkness);

// A repeatable pseudo-random sequence (the output must be the same on every run).
class Noise {
 public:
  explicit Noise(unsigned seed) : state_(seed * 2654435761u + 12345u) {}
  // 0..1
  double next();
  // lo..hi
  double range(double lo, double hi) { return lo + (hi - lo) * next(); }

 private:
  unsigned state_;
};

}  // namespace artgen
