// Panels, buttons, tabs, gauges, icons and text frames.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "painters.h"

namespace artgen {

namespace {

constexpr Rgba kGold{255, 202, 40, 255};
constexpr Rgba kInk{255, 255, 255, 255};

// A sixteenth of the shorter side, held between 1.5 and 5 pixels: 20 gives 1.5, 48 gives 3, and 80
// or more gives 5. drawPlate insets its face by this, and callers use it to stay clear of the rim,
// so both must use the same rule.
double rimOf(double w, double h) { return std::clamp(std::min(w, h) / 16, 1.5, 5.0); }

// A missing or empty parameter leaves *shape untouched, so the caller must put the default there
// first; paintInterface starts from the shape of the manifest's kind word.
bool readShape(const FrameDesc& f, Shape* shape, std::string* error) {
  const std::string s = f.param("shape");
  if (s.empty()) return true;
  if (s == "rect")
    *shape = Shape::Rect;
  else if (s == "round")
    *shape = Shape::Round;
  else if (s == "circle")
    *shape = Shape::Circle;
  else {
    *error = frameError(f, "shape is rect, round or circle");
    return false;
  }
  return true;
}

void paintPanel(const FrameDesc& f, cairo_t* cr, PaintKit& kit, Shape shape) {
  const double w = f.width, h = f.height;
  drawPlate(cr, shape, 0, 0, w, h, f.fill, true);
  // Large panels get an inner border, as dialogs and boxes have.
  if (w >= 160 && h >= 120 && shape != Shape::Circle) {
    // At this size rimOf is at its cap of 5, so the border runs 13 pixels in from each side; the
    // smallest panel that gets one, 160 by 120, leaves it 134 by 94.
    const double in = rimOf(w, h) * 2.6;
    shapePath(cr, shape, in, in, w - 2 * in, h - 2 * in);
    setSource(cr, withAlpha(shade(f.fill, 1.45), 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
  }
  if (!f.caption.empty()) {
    const double m = std::max(3.0, std::min(w, h) * 0.1);
    kit.text.drawText(cr, m, m, w - 2 * m, h - 2 * m, f.caption, captionStyle(std::min(h * 0.42, 44.0)));
  }
}

// The plate is h - drop high in both states and only its top moves. At h = 66 drop is 3: normally
// the plate spans 0 to 63 above a shadow spanning 3 to 66, and pressed it spans 3 to 66 and hides
// the shadow. A state other than pressed or off is drawn as normal.
void paintButton(const FrameDesc& f, cairo_t* cr, PaintKit& kit, Shape shape, const std::string& state) {
  const double w = f.width, h = f.height;
  const bool pressed = state == "pressed";
  Rgba fill = f.fill;
  if (state == "off") fill = mix(fill, Rgba{128, 128, 128, fill.a}, 0.7);
  // The button stands on its own shadow; pressed, it sinks onto it.
  const double drop = std::clamp(h / 22, 1.5, 4.0);
  shapePath(cr, shape, 0, drop, w, h - drop);
  setSource(cr, Rgba{0, 0, 0, static_cast<std::uint8_t>(90 * fill.a / 255)});
  cairo_fill(cr);
  const double top = pressed ? drop : 0;
  drawPlate(cr, shape, 0, top, w, h - drop, fill, !pressed);
  // Gloss over the upper half.
  if (!pressed) {
    // The clip holds the gloss inside the rim, and this scope ends it before the caption is drawn.
    // The ellipse ends at 0.4 h, so the lower part stays matt.
    SavedState keep(cr);
    const double r = rimOf(w, h);
    shapePath(cr, shape, r, top + r, w - 2 * r, h - drop - 2 * r);
    cairo_clip(cr);
    ellipse(cr, -w * 0.1, -h * 0.55, w * 1.2, h * 0.95);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
    cairo_fill(cr);
  }
  if (!f.caption.empty()) {
    const double m = std::max(3.0, std::min(w, h) * 0.12);
    TextStyle style = captionStyle(std::min(h * 0.42, 40.0));
    if (state == "off") style.ink = Rgba{215, 215, 215, 255};
    // The box starts from top, so the caption sinks with a pressed plate; 0.8 m above and 0.8 m
    // below make up the 1.6 m taken from the height.
    kit.text.drawText(cr, m, top + m * 0.8, w - 2 * m, h - drop - 1.6 * m, f.caption, style);
  }
}

// A tab sticks out of the panel it opens: square on the side it joins, round on the others.
bool paintTab(const FrameDesc& f, cairo_t* cr, PaintKit& kit, std::string* error) {
  const double w = f.width, h = f.height;
  const std::string side = f.param("side", "right");
  if (side != "left" && side != "right") {
    *error = frameError(f, "side is left or right");
    return false;
  }
  {
    SavedState keep(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    // The plate is half a width longer than the frame and hangs out on the joined side, where the
    // clip cuts off its rounded corners. For a left tab 40 wide it spans -20 to 40: the left edge
    // is cut square and the right corners stay round.
    const double over = w * 0.5;
    drawPlate(cr, Shape::Round, side == "left" ? -over : 0, 0, w + over, h, f.fill, true);
  }
  if (!f.caption.empty()) {
    const double m = std::max(3.0, w * 0.16);
    TextStyle style = captionStyle(28);
    if (h > w * 1.4)
      kit.text.drawTextUpwards(cr, m, m, w - 2 * m, h - 2 * m, f.caption, style);
    else
      kit.text.drawText(cr, m, m, w - 2 * m, h - 2 * m, f.caption, style);
  }
  return true;
}

// The part parameter has no default, so a gauge without one is an error. A square frame counts as
// lying, since upright needs h > w.
bool paintGauge(const FrameDesc& f, cairo_t* cr, std::string* error) {
  const double w = f.width, h = f.height;
  const std::string part = f.param("part");
  const bool upright = h > w;
  if (part == "back") {
    drawPlate(cr, Shape::Round, 0, 0, w, h, f.fill, true);
    // The trough the fill runs in: a third in from the sides, the track's ends from the ends.
    const double sx = upright ? w * 0.3 : std::max(2.0, h * 0.2), sy = upright ? std::max(2.0, h * 0.055) : h * 0.2;
    // An upright track of 40 by 200 has sx = 12 and sy = 11, so the trough is 16 by 178 and the
    // radius of 8 makes its ends half circles.
    roundedRect(cr, sx, sy, w - 2 * sx, h - 2 * sy, std::min(w - 2 * sx, h - 2 * sy) / 2);
    fillAndStroke(cr, shade(f.fill, 0.35), Rgba{0, 0, 0, 120}, 1.5);
    if (upright) {
      // Notches every tenth of the track.
      for (int i = 1; i < 10; ++i) {
        // The notches divide the trough's height, not the frame's, and leave out both ends. On a
        // track 200 high the first is at 11 + 17.8 = 28.8. They collect in one path that is
        // stroked after the loop.
        const double y = sy + (h - 2 * sy) * i / 10.0;
        cairo_move_to(cr, w - sx + 1, y);
        cairo_line_to(cr, w - sx * 0.45, y);
      }
      setSource(cr, withAlpha(shade(f.fill, 1.6), 0.7));
      cairo_set_line_width(cr, 1.5);
      cairo_stroke(cr);
    }
    return true;
  }
  if (part == "fill") {
    cairo_pattern_t* p = upright ? cairo_pattern_create_linear(0, 0, w, 0) : cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, shade(f.fill, 0.7));
    addStop(p, 0.35, shade(f.fill, 1.45));
    addStop(p, 0.6, f.fill);
    addStop(p, 1, shade(f.fill, 0.65));
    roundedRect(cr, 0, 0, w, h, std::min(w, h) / 2);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // cairo_set_source took its own reference, so this releases just the one from creation;
    // without it each fill would leak a pattern.
    cairo_pattern_destroy(p);
    return true;
  }
  if (part == "marker") {
    // A pointer at the track's left, pointing in.
    cairo_move_to(cr, 0.5, 0.5);
    cairo_line_to(cr, w - 0.5, h / 2);
    cairo_line_to(cr, 0.5, h - 0.5);
    cairo_close_path(cr);
    fillAndStroke(cr, f.fill, shade(f.fill, 0.3), 1);
    return true;
  }
  *error = frameError(f, "a gauge part is back, fill or marker");
  return false;
}

// ---- Icons ----

void disc(cairo_t* cr, double w, double h, Rgba fill) {
  const double r = std::min(w, h) / 2 - 1;
  cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
  gradientFillAndStroke(cr, 0, h / 2 - r, 0, h / 2 + r, {{0, shade(fill, 1.35)}, {1, shade(fill, 0.8)}},
                        shade(fill, 0.4), std::max(1.0, r / 9));
}

void outlineFill(cairo_t* cr, Rgba fill, double width) { fillAndStroke(cr, fill, shade(fill, 0.3), width); }

void iconStar(cairo_t* cr, double w, double h, Rgba fill) {
  const double r = std::min(w, h) / 2 - 1;
  starPath(cr, w / 2, h / 2 + r * 0.06, r, 0.48, 5);
  gradientFillAndStroke(cr, 0, 0, 0, h, {{0, shade(fill, 1.5)}, {1, shade(fill, 0.8)}}, shade(fill, 0.35),
                        std::max(1.2, r / 8));
}

// A monster's head: round, two eyes, a pair of horns for a boss.
void iconMonster(cairo_t* cr, double w, double h, Rgba fill, bool boss) {
  const double cx = w / 2, r = std::min(w, h) * 0.42, cy = h / 2 + r * 0.1;
  if (boss) {
    for (int s = -1; s <= 1; s += 2) {
      cairo_move_to(cr, cx + s * r * 0.45, cy - r * 0.6);
      cairo_line_to(cr, cx + s * r * 1.05, cy - r * 1.15);
      cairo_line_to(cr, cx + s * r * 0.85, cy - r * 0.35);
      cairo_close_path(cr);
      outlineFill(cr, Rgba{255, 236, 179, 255}, 1);
    }
  }
  ellipse(cr, cx - r * 1.15, cy - r, r * 2.3, r * 1.9);
  outlineFill(cr, fill, std::max(1.0, r / 7));
  for (int s = -1; s <= 1; s += 2) {
    cairo_arc(cr, cx + s * r * 0.42, cy - r * 0.15, r * 0.26, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_arc(cr, cx + s * r * 0.38, cy - r * 0.1, r * 0.13, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 0.1, 0.05, 0.05);
    cairo_fill(cr);
  }
}

// Drawn on a grid of 100 units to the shorter side, as the rocket, swirl and heart are. Line
// widths are in these units as well: in a 50-pixel box the scale is 0.5 and the outline of 4 comes
// out 2 pixels wide.
void iconWrench(cairo_t* cr, double w, double h) {
  SavedState keep(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, -M_PI / 4);
  const double s = std::min(w, h) / 100;
  cairo_scale(cr, s, s);
  cairo_rectangle(cr, -7, -20, 14, 58);
  cairo_arc(cr, 0, -26, 17, 0, 2 * M_PI);
  outlineFill(cr, Rgba{207, 216, 220, 255}, 4);
  cairo_rectangle(cr, -6, -46, 12, 20);
  cairo_set_source_rgb(cr, 0.26, 0.63, 0.28);
  cairo_fill(cr);
}

void iconRocket(cairo_t* cr, double w, double h) {
  SavedState keep(cr);
  const double s = std::min(w, h) / 100;
  cairo_translate(cr, w / 2, h / 2);
  cairo_rotate(cr, M_PI / 4);
  cairo_scale(cr, s, s);
  // Flame, fins, body, window.
  cairo_move_to(cr, -9, 28);
  cairo_curve_to(cr, -6, 44, 0, 50, 0, 50);
  cairo_curve_to(cr, 0, 50, 6, 44, 9, 28);
  cairo_close_path(cr);
  outlineFill(cr, Rgba{255, 167, 38, 255}, 2);
  // One trapezium makes both fins: it is 48 wide at its foot, and the body painted over it next
  // hides the middle 24.
  cairo_move_to(cr, -12, 10);
  cairo_line_to(cr, -24, 30);
  cairo_line_to(cr, 24, 30);
  cairo_line_to(cr, 12, 10);
  cairo_close_path(cr);
  outlineFill(cr, Rgba{198, 40, 40, 255}, 3);
  cairo_move_to(cr, 0, -44);
  cairo_curve_to(cr, 18, -28, 15, 10, 12, 30);
  cairo_line_to(cr, -12, 30);
  cairo_curve_to(cr, -15, 10, -18, -28, 0, -44);
  cairo_close_path(cr);
  outlineFill(cr, Rgba{236, 239, 241, 255}, 3);
  cairo_arc(cr, 0, -8, 7, 0, 2 * M_PI);
  outlineFill(cr, Rgba{79, 195, 247, 255}, 2.5);
}

void iconSwirl(cairo_t* cr, double w, double h) {
  const double s = std::min(w, h) / 100;
  SavedState keep(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, s, s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 3; ++i) {
    const double y = -22 + i * 22;
    cairo_move_to(cr, -36 + i * 6, y);
    cairo_curve_to(cr, 0, y - 14, 26, y + 10, 14, y + 2);
    cairo_curve_to(cr, 6, y - 4, 12, y - 14, 24, y - 10);
  }
  cairo_set_source_rgb(cr, 0.05, 0.3, 0.45);
  cairo_set_line_width(cr, 11);
  // The same path is stroked twice: dark at 11, then light at 6, which leaves a dark edge of 2.5
  // units on both sides. The path must be preserved here or the second stroke would have nothing
  // to draw.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.88, 0.97, 1);
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
}

void iconWheel(cairo_t* cr, double w, double h, int segments) {
  // The margin left outside the radius makes room for the rim and studs, which straddle the
  // circle. At 400 pixels it is 10, with half the rim taking 5.3 and a stud 6.8; at 40 pixels it
  // is 1.5, just a stud's radius.
  const double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - std::max(1.5, std::min(w, h) / 40);
  static constexpr Rgba kColours[] = {{229, 57, 53, 255},  {30, 136, 229, 255}, {67, 160, 71, 255}, {251, 140, 0, 255},
                                      {142, 36, 170, 255}, {253, 216, 53, 255}, {0, 172, 193, 255}, {216, 27, 96, 255}};
  for (int i = 0; i < segments; ++i) {
    // Cairo's angles grow clockwise on screen, and -pi/2 puts the first segment's start at the
    // top: with 8 segments it runs from -90 to -45 degrees.
    const double a0 = -M_PI / 2 + 2 * M_PI * i / segments, a1 = -M_PI / 2 + 2 * M_PI * (i + 1) / segments;
    // cairo_arc draws a line from the current point to its start, so beginning at the centre is
    // what makes a wedge.
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r, a0, a1);
    cairo_close_path(cr);
    setSource(cr, kColours[i % 8]);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_set_line_width(cr, std::max(1.0, r / 60));
    cairo_stroke(cr);
  }
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.36, 0.25, 0.2);
  cairo_set_line_width(cr, std::max(2.0, r / 18));
  cairo_stroke(cr);
  // Studs on the rim and the hub.
  for (int i = 0; i < segments; ++i) {
    const double a = -M_PI / 2 + 2 * M_PI * i / segments;
    cairo_arc(cr, cx + r * std::cos(a), cy + r * std::sin(a), std::max(1.5, r / 28), 0, 2 * M_PI);
    setSource(cr, kGold);
    cairo_fill(cr);
  }
  cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
  outlineFill(cr, kGold, std::max(1.0, r / 60));
}

void iconHeart(cairo_t* cr, double w, double h, Rgba fill) {
  const double s = std::min(w, h) / 100;
  SavedState keep(cr);
  cairo_translate(cr, w / 2, h / 2 + 4 * s);
  cairo_scale(cr, s, s);
  cairo_move_to(cr, 0, 40);
  // Two curves mirrored in x run from the tip at (0, 40) to the notch at (0, -24) and back; a
  // change to one needs the same change with opposite signs of x in the other.
  cairo_curve_to(cr, -60, 0, -46, -52, 0, -24);
  cairo_curve_to(cr, 46, -52, 60, 0, 0, 40);
  cairo_close_path(cr);
  gradientFillAndStroke(cr, 0, -45, 0, 40, {{0, shade(fill, 1.4)}, {1, shade(fill, 0.8)}}, shade(fill, 0.35), 4);
  ellipse(cr, -30, -28, 18, 12);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
  cairo_fill(cr);
}

void iconCoin(cairo_t* cr, double w, double h, Rgba fill) {
  disc(cr, w, h, fill);
  const double r = std::min(w, h) / 2;
  cairo_arc(cr, w / 2, h / 2, r * 0.62, 0, 2 * M_PI);
  setSource(cr, shade(fill, 0.7));
  cairo_set_line_width(cr, std::max(1.0, r / 8));
  cairo_stroke(cr);
}

// Head and shoulders of a person, for a missing photo.
void iconPhoto(cairo_t* cr, double w, double h, Rgba fill) {
  drawPlate(cr, Shape::Rect, 0, 0, w, h, fill, false);
  SavedState keep(cr);
  cairo_rectangle(cr, 2, 2, w - 4, h - 4);
  cairo_clip(cr);
  cairo_arc(cr, w / 2, h * 0.4, std::min(w, h) * 0.2, 0, 2 * M_PI);
  setSource(cr, shade(fill, 1.6));
  cairo_fill(cr);
  ellipse(cr, w * 0.16, h * 0.66, w * 0.68, h * 0.6);
  cairo_fill(cr);
}

// A pointing hand, finger up, for "tap here".
void iconFinger(cairo_t* cr, double w, double h, Rgba fill) {
  const double s = std::min(w / 64, h / 88);
  SavedState keep(cr);
  cairo_translate(cr, (w - 64 * s) / 2, (h - 88 * s) / 2);
  cairo_scale(cr, s, s);
  roundedRect(cr, 24, 4, 14, 46, 7);
  roundedRect(cr, 12, 40, 44, 40, 14);
  roundedRect(cr, 36, 30, 12, 26, 6);
  roundedRect(cr, 46, 34, 11, 24, 5.5);
  roundedRect(cr, 6, 44, 12, 22, 6);
  // The five boxes are one path. Stroking first and filling afterwards covers the outlines' inner
  // halves and the lines where boxes overlap, so one joined hand remains with an edge 2.5 units
  // wide. The other order would show each box.
  setSource(cr, shade(fill, 0.45));
  cairo_set_line_width(cr, 5);
  cairo_stroke_preserve(cr);
  setSource(cr, fill);
  cairo_fill(cr);
  cairo_arc(cr, 31, 10, 4, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
  cairo_fill(cr);
}

// The roulette's pointer: a pin with its tip down.
void iconPointer(cairo_t* cr, double w, double h, Rgba fill) {
  cairo_move_to(cr, w / 2, h - 1.5);
  cairo_line_to(cr, 2, h * 0.35);
  // An end angle below the start gets a full turn added by cairo, so this runs from the left over
  // the top to the right. The radius comes from the width, so the head fits while 0.35 h is at
  // least w / 2 - 2: a 60 by 90 frame has 31.5 against 28.
  cairo_arc(cr, w / 2, h * 0.35, w / 2 - 2, M_PI, 0);
  cairo_close_path(cr);
  outlineFill(cr, fill, 2.5);
  cairo_arc(cr, w / 2, h * 0.33, w * 0.16, 0, 2 * M_PI);
  setSource(cr, kGold);
  cairo_fill(cr);
}

// A marker over a lane: an arrow pointing down.
void iconArrow(cairo_t* cr, double w, double h, Rgba fill) {
  cairo_move_to(cr, w * 0.3, 1.5);
  cairo_line_to(cr, w * 0.7, 1.5);
  cairo_line_to(cr, w * 0.7, h * 0.5);
  cairo_line_to(cr, w - 1.5, h * 0.5);
  cairo_line_to(cr, w / 2, h - 1.5);
  cairo_line_to(cr, 1.5, h * 0.5);
  cairo_line_to(cr, w * 0.3, h * 0.5);
  cairo_close_path(cr);
  outlineFill(cr, fill, 2);
}

// The checks run in a fixed order: element names, then count, then the symbols drawn here, then
// SVG drawings. An element returns at once, so count and badge have no effect on it.
bool paintIcon(const FrameDesc& f, cairo_t* cr, PaintKit& kit, std::string* error) {
  const double w = f.width, h = f.height;
  const std::string symbol = f.param("symbol");
  static const std::map<std::string, std::string> kElements = {
      {"fire", "flame"}, {"water", "drop"}, {"wind", "leaf"}, {"earth", "crystal"}};
  if (auto it = kElements.find(symbol); it != kElements.end()) {
    disc(cr, w, h, shade(f.fill, 0.6));
    return kit.svg.draw(cr, it->second, w * 0.14, h * 0.14, w * 0.72, h * 0.72, {}, error) ||
           (*error = frameError(f, *error), false);
  }
  // count=N draws the symbol N times side by side (a row of stars), each in an equal part.
  const int count = std::max(1, f.number("count", 1));
  if (count > 1) {
    FrameDesc one = f;
    one.width = f.width / count;
    // With count still set, the recursive call would split again without end.
    one.params.erase("count");
    one.params.erase("badge");
    for (int i = 0; i < count; ++i) {
      SavedState keep(cr);
      // Each pass starts from the unshifted state, so the offset is counted from the frame's left
      // edge and does not add up.
      cairo_translate(cr, one.width * i, 0);
      if (!paintIcon(one, cr, kit, error)) return false;
    }
    return true;
  }
  if (symbol == "star")
    iconStar(cr, w, h, f.fill);
  else if (symbol == "monster" || symbol == "boss")
    iconMonster(cr, w, h, f.fill, symbol == "boss");
  else if (symbol == "repair" || symbol == "rocket" || symbol == "gust" || symbol == "wheel") {
    drawPlate(cr, Shape::Round, 0, 0, w, h, f.fill, true);
    const double m = std::min(w, h) * 0.12;
    cairo_translate(cr, m, m);
    if (symbol == "repair")
      iconWrench(cr, w - 2 * m, h - 2 * m);
    else if (symbol == "rocket")
      iconRocket(cr, w - 2 * m, h - 2 * m);
    else if (symbol == "gust")
      iconSwirl(cr, w - 2 * m, h - 2 * m);
    else
      iconWheel(cr, w - 2 * m, h - 2 * m, 8);
  } else if (symbol == "wheel-board") {
    iconWheel(cr, w, h, 8);
  } else if (symbol == "heart")
    iconHeart(cr, w, h, f.fill);
  else if (symbol == "coin")
    iconCoin(cr, w, h, f.fill);
  else if (symbol == "photo")
    iconPhoto(cr, w, h, f.fill);
  else if (symbol == "finger")
    iconFinger(cr, w, h, f.fill);
  else if (symbol == "pointer")
    iconPointer(cr, w, h, f.fill);
  else if (symbol == "arrow")
    iconArrow(cr, w, h, f.fill);
  else if (kit.svg.has(symbol)) {
    // Any other drawing of resources/art/svg, in the frame's colour, fitted to the frame.
    if (!kit.svg.draw(cr, symbol, 1, 1, w - 2, h - 2, drawingColours(f.fill), error)) {
      *error = frameError(f, *error);
      return false;
    }
  } else {
    *error = frameError(f, "no icon \"" + symbol + "\"");
    return false;
  }
  if (const std::string badge = f.param("badge"); !badge.empty()) {
    const double r = std::clamp(std::min(w, h) * 0.16, 5.0, 14.0);
    drawBadge(cr, kit.text, w - r - 1, r + 1, r, badge, Rgba{40, 40, 40, 230});
  }
  return true;
}

bool paintText(const FrameDesc& f, cairo_t* cr, PaintKit& kit, std::string* error) {
  if (f.caption.empty()) {
    *error = frameError(f, "a text frame needs its text");
    return false;
  }
  const double w = f.width, h = f.height;
  const std::string style = f.param("style", "label");
  TextStyle s;
  // The ink and outline come from the fill, and the banner then replaces the outline with a fixed
  // dark one. For a frame 100 high the size limit is 62 for a banner and 75 for a label, while
  // plain stays at 40 at any height.
  s.ink = f.fill;
  s.outline = shade(f.fill, 0.22);
  if (style == "banner") {
    // Large letters with a heavy outline, as the battle's calls.
    s.outline = Rgba{40, 18, 10, 255};
    s.outlineWidth = 5;
    s.weight = 1.6;
    s.maxSize = h * 0.62;
  } else if (style == "label") {
    s.outlineWidth = 3;
    s.weight = 0.9;
    s.maxSize = h * 0.75;
  } else if (style == "plain") {
    s.outlineWidth = 0;
    s.weight = 0;
    s.shadow = false;
    s.maxSize = 40;
  } else {
    *error = frameError(f, "a text style is banner, label or plain");
    return false;
  }
  const double m = std::max(2.0, std::min(w, h) * 0.06);
  kit.text.drawText(cr, m, m, w - 2 * m, h - 2 * m, f.caption, s);
  return true;
}

}  // namespace

// Paints the whole shape in a dark tone, then a graded face inset by rimOf, so the dark part left
// showing is the rim. Raised and sunken plates differ in the gradient's ends and in whether the
// bevel is light or shadow.
void drawPlate(cairo_t* cr, Shape shape, double x, double y, double w, double h, Rgba fill, bool raised) {
  const double rim = rimOf(w, h);
  SavedState keep(cr);
  shapePath(cr, shape, x + 0.5, y + 0.5, w - 1, h - 1);
  setSource(cr, shade(fill, 0.42));
  cairo_fill(cr);
  const double ix = x + rim, iy = y + rim, iw = w - 2 * rim, ih = h - 2 * rim;
  // Up to 3 pixels of width or height the rims of 1.5 meet and no face is left, so the plate stays
  // a plain dark shape.
  if (iw <= 0 || ih <= 0) return;
  shapePath(cr, shape, ix, iy, iw, ih);
  cairo_pattern_t* p = cairo_pattern_create_linear(0, iy, 0, iy + ih);
  // Lit from above: lighter at the top, the fill itself across the middle, darker below.
  addStop(p, 0, shade(fill, raised ? 1.28 : 0.78));
  addStop(p, 0.4, fill);
  addStop(p, 0.6, fill);
  addStop(p, 1, shade(fill, raised ? 0.78 : 1.12));
  cairo_set_source(cr, p);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(p);
  // A bevel: light along the upper edge when raised, shadow when sunken.
  cairo_clip(cr);
  // Even-odd keeps what lies in just one of the two figures. Together with the clip already set to
  // the face, that leaves the face above 0.45 of its height. The rectangle overhangs the sides and
  // bottom so that no strip there escapes it. cairo_clip consumes the path, which is why the shape
  // is built again before and after.
  shapePath(cr, shape, ix, iy, iw, ih);
  cairo_rectangle(cr, ix - rim, iy + ih * 0.45, iw + 2 * rim, ih);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  shapePath(cr, shape, ix, iy, iw, ih);
  if (raised)
    cairo_set_source_rgba(cr, 1, 1, 1, 0.35 * fill.a / 255.0);
  else
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3 * fill.a / 255.0);
  cairo_set_line_width(cr, std::max(1.5, rim * 1.1));
  cairo_stroke(cr);
}

// Makes a drawing's four tones from one fill, so a frame's colour tints the whole drawing.
// paintIcon passes this for SVG symbols, while its element icons pass an empty set instead.
SvgColours drawingColours(Rgba fill) {
  SvgColours c;
  c.body = fill;
  c.shade = shade(fill, 0.72);
  c.light = shade(fill, 1.55);
  c.line = shade(fill, 0.28);
  return c;
}

// The shared look of panel, button, tab and reward captions: a change here reaches them all. The
// callers work maxSize out from their box, except paintTab, which passes 28.
TextStyle captionStyle(double maxSize) {
  TextStyle s;
  s.ink = kInk;
  s.outline = Rgba{38, 24, 18, 255};
  s.outlineWidth = 3.5;
  s.weight = 0.9;
  s.maxSize = maxSize;
  return s;
}

void drawBadge(cairo_t* cr, TextPainter& text, double cx, double cy, double r, const std::string& label, Rgba colour) {
  SavedState keep(cr);
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  setSource(cr, colour);
  cairo_fill_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  TextStyle s;
  s.outlineWidth = 0;
  s.weight = 0.6;
  s.shadow = false;
  s.maxSize = r * 1.3;
  s.minSize = 4;
  text.drawText(cr, cx - r * 0.85, cy - r * 0.8, r * 1.7, r * 1.6, label, s);
}

// The weekly and kill reward panels: a panel with its title in a band at the top (the caption's
// first line) and, each in its place, the words for the numbers the popup writes on it (the
// caption's next lines), with a coin beside each coin count (and the weekly one's star). Places are in pixels from the
// top-left corner of the popups' 586 x 800 panel, scaled to the frame's size.
bool paintRewardPanel(const FrameDesc& f, cairo_t* cr, PaintKit& kit, Shape shape, const std::string& style,
                      std::string* error) {
  struct Box {
    double x, y, w, h;
  };
  // The labels stand in the order of the caption's lines after the title, so adding one also
  // raises the number of lines a caption must have.
  struct Layout {
    const char* style;
    std::vector<Box> labels, coins, stars;
  };
  static const Layout kLayouts[] = {
      // The best score (its number at 428-478, ending at x 393), then the reward (543-573, ending at 373).
      // A star over them, in the panel's open top.
      {"weekly-reward", {{60, 374, 466, 44}, {60, 494, 466, 40}}, {{382, 540, 34, 34}}, {{213, 172, 160, 160}}},
      // What the cells are (over their view, 223-573), then the total (588-618, ending at 373).
      {"kill-reward", {{60, 150, 466, 40}, {110, 586, 220, 34}}, {{382, 585, 34, 34}}, {}},
  };
  const Layout* layout = nullptr;
  for (const Layout& l : kLayouts)
    if (style == l.style) layout = &l;
  if (!layout) {
    *error = frameError(f, "a panel style is weekly-reward or kill-reward");
    return false;
  }
  const std::vector<std::string> lines = splitLines(f.caption);
  // An exact match is needed, since lines[0] and lines[i + 1] are read below without a check.
  // weekly-reward has two labels and so takes three lines.
  if (lines.size() != 1 + layout->labels.size()) {
    *error =
        frameError(f, "a " + style + " caption is its title and " + std::to_string(layout->labels.size()) + " lines");
    return false;
  }
  const double w = f.width, h = f.height, sx = w / 586, sy = h / 800;
  drawPlate(cr, shape, 0, 0, w, h, f.fill, true);
  // The band keeps clear of where paintPanel would put an inner border: at full size it starts 13
  // + 12 = 25 pixels in, which leaves it 536 wide.
  const double in = rimOf(w, h) * 2.6 + 12 * sx;
  drawPlate(cr, Shape::Round, in, 52 * sy, w - 2 * in, 80 * sy, shade(f.fill, 0.55), false);
  kit.text.drawText(cr, in + 12 * sx, 58 * sy, w - 2 * (in + 12 * sx), 68 * sy, lines[0], captionStyle(44 * sy));
  for (std::size_t i = 0; i < layout->labels.size(); ++i) {
    const Box& b = layout->labels[i];
    kit.text.drawText(cr, b.x * sx, b.y * sy, b.w * sx, b.h * sy, lines[i + 1], captionStyle(b.h * sy * 0.8));
  }
  for (const Box& c : layout->coins) {
    SavedState keep(cr);
    cairo_translate(cr, c.x * sx, c.y * sy);
    iconCoin(cr, c.w * sx, c.h * sy, kGold);
  }
  for (const Box& star : layout->stars) {
    SavedState keep(cr);
    cairo_translate(cr, star.x * sx, star.y * sy);
    iconStar(cr, star.w * sx, star.h * sy, kGold);
  }
  return true;
}

// The shape starts as the one the manifest's kind word gives, and a shape parameter may replace
// it. It is read ahead of the switch for each kind, though only panels and buttons use the result.
bool paintInterface(const FrameDesc& f, Picture& picture, PaintKit& kit, std::string* error) {
  cairo_t* cr = picture.cr();
  Shape shape = f.shape;
  if (!readShape(f, &shape, error)) return false;
  switch (f.kind) {
    case Kind::Panel:
      if (const std::string style = f.param("style"); !style.empty())
        return paintRewardPanel(f, cr, kit, shape, style, error);
      paintPanel(f, cr, kit, shape);
      return true;
    case Kind::Button: {
      const std::string state = f.param("state", "normal");
      // Checked here because paintButton takes any unknown state for normal.
      if (state != "normal" && state != "pressed" && state != "off") {
        *error = frameError(f, "a button state is normal, pressed or off");
        return false;
      }
      paintButton(f, cr, kit, shape, state);
      return true;
    }
    case Kind::Tab:
      return paintTab(f, cr, kit, error);
    case Kind::Gauge:
      return paintGauge(f, cr, error);
    case Kind::Icon:
      return paintIcon(f, cr, kit, error);
    case Kind::Text:
      return paintText(f, cr, kit, error);
    default:
      *error = frameError(f, "not an interface frame");
      return false;
  }
}

}  // namespace artgen
