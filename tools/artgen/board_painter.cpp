// Board pieces and the cells under them.
//
// A piece is its kind's silhouette (an SVG drawing) in its kind's colour, so that kinds differ in
// shape as well as in colour. Its frames follow the board's numbering: 1 still, 2 to 5 the ready
// loop (a pulsing golden halo), 6 the shot (the piece burning bright as it flies); 9 to 14 the
// same for a square of four cells, framed in gold.
#include <algorithm>
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {

constexpr Rgba kGold{255, 213, 79, 255};

SvgColours coloursOf(Rgba fill, bool bright) {
  SvgColours c;
  c.body = bright ? shade(fill, 1.3) : fill;
  c.shade = shade(fill, bright ? 0.95 : 0.7);
  c.light = shade(fill, bright ? 1.85 : 1.6);
  c.line = shade(fill, bright ? 0.45 : 0.3);
  return c;
}

void halo(cairo_t* cr, double cx, double cy, double r, double strength) {
  glow(cr, cx, cy, r, withAlpha(kGold, 0.85 * strength));
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 0.93, 0.55, 0.9 * strength);
  cairo_set_line_width(cr, std::max(1.5, r * 0.07));
  cairo_stroke(cr);
}

}  // namespace

bool paintPiece(const FrameDesc& f, Picture& picture, PaintKit& kit, std::string* error) {
  cairo_t* cr = picture.cr();
  const double w = f.width, h = f.height, side = std::min(w, h);
  if (f.kind == Kind::Tile) {
    const std::string style = f.param("style", "cell");
    if (style == "cell") {
      // A recessed slot of the board in the kind's pale colour.
      const double in = std::max(1.5, side * 0.03);
      roundedRect(cr, in, in, w - 2 * in, h - 2 * in, side * 0.14);
      gradientFillAndStroke(cr, 0, 0, 0, h, {{0, shade(f.fill, 0.82)}, {0.25, f.fill}, {1, shade(f.fill, 1.12)}},
                            withAlpha(shade(f.fill, 0.55), 0.9), std::max(1.0, side * 0.025));
      return true;
    }
    if (style == "glass") {
      // The pane over every piece: clear, with a rim and a sheen at the top.
      const double in = std::max(1.5, side * 0.03);
      roundedRect(cr, in, in, w - 2 * in, h - 2 * in, side * 0.14);
      setSource(cr, withAlpha(f.fill, 1.6));
      cairo_set_line_width(cr, std::max(1.0, side * 0.022));
      cairo_stroke(cr);
      SavedState keep(cr);
      roundedRect(cr, in, in, w - 2 * in, h - 2 * in, side * 0.14);
      cairo_clip(cr);
      ellipse(cr, -w * 0.2, -h * 0.62, w * 1.4, h * 0.85);
      setSource(cr, withAlpha(f.fill, 0.55));
      cairo_fill(cr);
      return true;
    }
    *error = frameError(f, "a tile style is cell or glass");
    return false;
  }

  const std::string art = f.param("art");
  const int step = f.number("step", 0);
  const bool square = step >= 9;
  const int pose = square ? step - 8 : step;
  if (art.empty() || pose < 1 || pose > 6) {
    *error = frameError(f, "a piece needs art= and step= 1 to 6 or 9 to 14");
    return false;
  }
  const double cx = w / 2, cy = h / 2;
  double size = side * (square ? 0.74 : 0.8);
  const bool shot = pose == 6;
  if (pose >= 2 && pose <= 5) {
    // The ready loop breathes in and out over its four frames.
    static constexpr double kPulse[] = {0.0, 0.55, 1.0, 0.55};
    const double t = kPulse[pose - 2];
    halo(cr, cx, cy, side * (0.47 + 0.03 * t), 0.6 + 0.4 * t);
    size *= 1.0 + 0.06 * t;
  }
  if (shot) {
    glow(cr, cx, cy, side * 0.5, withAlpha(shade(f.fill, 1.5), 0.9));
    glow(cr, cx, cy, side * 0.3, Rgba{255, 255, 255, 200});
  }
  if (square) {
    // A square of four is one large piece in a golden frame.
    const double in = side * 0.05;
    roundedRect(cr, in, in, w - 2 * in, h - 2 * in, side * 0.16);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.0, 0.8);
    cairo_set_line_width(cr, side * 0.05);
    cairo_stroke_preserve(cr);
    setSource(cr, kGold);
    cairo_set_line_width(cr, side * 0.028);
    cairo_stroke(cr);
  }
  const double x = cx - size / 2, y = cy - size / 2;
  if (!shot) {
    // A soft shadow under the piece lifts it from its cell.
    SvgColours dark;
    dark.body = dark.shade = dark.light = dark.accent = Rgba{0, 0, 0, 70};
    dark.line = Rgba{0, 0, 0, 70};
    if (!kit.svg.draw(cr, art, x + side * 0.02, y + side * 0.045, size, size, dark, error)) {
      *error = frameError(f, *error);
      return false;
    }
  }
  if (!kit.svg.draw(cr, art, x, y, size, size, coloursOf(f.fill, shot), error)) {
    *error = frameError(f, *error);
    return false;
  }
  if (shot) {
    sparkle(cr, cx - size * 0.28, cy - size * 0.3, side * 0.12, Rgba{255, 255, 255, 230});
    sparkle(cr, cx + size * 0.32, cy + size * 0.22, side * 0.08, Rgba{255, 255, 255, 200});
  }
  return true;
}

}  // namespace artgen
