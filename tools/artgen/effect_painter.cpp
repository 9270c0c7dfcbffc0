// Light, smoke, sparks and projectiles: effects, missiles and trails, drawn without text.
//
// An effect is one frame of an animation: frame= its number of frames= in all, counted from
// first= (1 unless the game counts otherwise). Each style draws the moment t = 0 .. 1 of its animation, from a
// seed that depends only on the style and the frame, so the files are the same on every run.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "painters.h"

namespace artgen {

namespace {

constexpr Rgba kWhite{255, 255, 255, 255};

// What a style painter gets to draw one frame. Most motion follows t, which paintEffect keeps
// within 0 to 1. frame counts from 1 at the animation's first frame and serves styles that change
// in steps or seed their noise with it.
struct Moment {
  double w, h;  // the frame
  double t;     // 0 at the first frame, 1 at the last
  int frame;    // its number
  Rgba fill;
};

// Rises quickly, holds, then fades: the strength of a burst at t.
double envelope(double t, double in = 0.15, double out = 0.45) {
  // With the default in of 0.15, t = 0.05 gives a third of full strength. The result is 0 at t =
  // 0, so whatever is scaled by it does not show on the first frame.
  if (t < in) return t / in;
  if (t > 1 - out) return std::max(0.0, (1 - t) / out);
  return 1;
}

// Adds one closed tongue to the current path without painting it, so that several can share a
// single fill. y grows downwards: base is the foot, the tip is height above it, and lean moves
// only the tip sideways.
void flameTongue(cairo_t* cr, double x, double base, double width, double height, double lean) {
  cairo_move_to(cr, x - width / 2, base);
  cairo_curve_to(cr, x - width / 2, base - height * 0.5, x + lean - width * 0.15, base - height * 0.7, x + lean,
                 base - height);
  cairo_curve_to(cr, x + lean + width * 0.15, base - height * 0.7, x + width / 2, base - height * 0.5, x + width / 2,
                 base);
  cairo_close_path(cr);
}

void fire(cairo_t* cr, const Moment& m) {
  // The seed follows the frame, so heights and sparks jump from frame to frame, unlike the styles
  // with a fixed seed, whose parts keep their identity through the animation.
  Noise n(static_cast<unsigned>(m.frame) * 7 + 1);
  const double base = m.h * 0.86, phase = m.t * 2 * M_PI;
  glow(cr, m.w / 2, base - m.h * 0.2, m.w * 0.45, Rgba{255, 112, 67, 120});
  // Layer 0 is the wide orange flame; layer 1 is drawn over it narrower and at 0.6 of the height
  // as the hot core.
  for (int layer = 0; layer < 2; ++layer) {
    for (int i = 0; i < 5; ++i) {
      const double x = m.w * (0.22 + 0.14 * i);
      // The middle tongue, i == 2, is stretched by 1.35 to give the fire a peak.
      const double height = m.h * (0.32 + 0.18 * std::sin(phase * 2 + i * 1.7) * 0.5 + 0.12 * n.next()) *
                            (i == 2 ? 1.35 : 1.0) * (layer ? 0.6 : 1.0);
      flameTongue(cr, x, base, m.w * (layer ? 0.1 : 0.17), height, m.w * 0.05 * std::sin(phase + i));
    }
    cairo_pattern_t* p = cairo_pattern_create_linear(0, base, 0, base - m.h * 0.6);
    if (layer == 0) {
      addStop(p, 0, Rgba{255, 87, 34, 235});
      addStop(p, 1, Rgba{255, 193, 7, 120});
    } else {
      addStop(p, 0, Rgba{255, 236, 179, 240});
      addStop(p, 1, Rgba{255, 255, 255, 140});
    }
    cairo_set_source(cr, p);
    // The five tongues are filled at once under one gradient. The fill also empties the path, so
    // the next layer does not paint these tongues again.
    cairo_fill(cr);
    // The context holds its own reference to the source pattern, so this releases only the one
    // taken at creation.
    cairo_pattern_destroy(p);
  }
  for (int i = 0; i < 4; ++i)
    sparkle(cr, m.w * n.range(0.2, 0.8), base - m.h * n.range(0.45, 0.8), m.w * 0.035, Rgba{255, 224, 130, 220});
}

void water(cairo_t* cr, const Moment& m) {
  // The fixed seed gives each bubble the same speed, start and column in every frame; only m.t
  // moves it. Adding or reordering a draw from n changes the bubbles that follow.
  Noise n(5);
  // A ring of spray at the feet and bubbles climbing.
  const double ring = 0.5 + 0.5 * std::sin(m.t * 2 * M_PI);
  ellipse(cr, m.w * (0.2 - 0.08 * ring), m.h * 0.74, m.w * (0.6 + 0.16 * ring), m.h * 0.16);
  cairo_set_source_rgba(cr, 0.56, 0.8, 0.98, 0.55);
  cairo_set_line_width(cr, m.w * 0.03);
  cairo_stroke(cr);
  for (int i = 0; i < 9; ++i) {
    const double speed = n.range(0.6, 1.2), start = n.next(), x = m.w * n.range(0.2, 0.8);
    // The remainder sends a bubble that reaches the top back to the bottom: start 0.7, speed 1 and
    // t 0.5 give 1.2, hence 0.2 of the climb.
    const double p = std::fmod(start + m.t * speed, 1.0);
    // The climb runs from 0.85 to 0.15 of the height, and the bubble doubles its radius on the
    // way, from 0.6 to 1.2 of its drawn size.
    const double y = m.h * (0.85 - 0.7 * p), r = m.w * n.range(0.035, 0.075) * (0.6 + p * 0.6);
    cairo_arc(cr, x + std::sin((p + start) * 9) * m.w * 0.03, y, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 0.7, 0.88, 1.0, 0.35 * (1 - p) + 0.15);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.1, 0.45, 0.85, 0.8 * (1 - p) + 0.1);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.28, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.8 * (1 - p));
    cairo_fill(cr);
  }
}

void wind(cairo_t* cr, const Moment& m) {
  // Arcs of air whirling round the target.
  const double turn = m.t * 2 * M_PI;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 4; ++i) {
    // Outer arcs turn faster: the four make 1, 1.3, 1.6 and 1.9 turns over the animation.
    const double r = m.w * (0.16 + 0.08 * i), a = turn * (1 + 0.3 * i) + i * 1.3;
    // cairo_arc draws a line from any current point to its start, so the path has to be empty
    // here.
    cairo_new_path(cr);
    cairo_arc(cr, m.w / 2, m.h * 0.58, r, a, a + 2.2);
    cairo_set_source_rgba(cr, 0.2, 0.55, 0.2, 0.45);
    cairo_set_line_width(cr, m.w * 0.05);
    // The path is kept for the second, thinner stroke; what shows of this wide one is a dark rim
    // on both sides.
    cairo_stroke_preserve(cr);
    cairo_set_source_rgba(cr, 0.85, 1.0, 0.8, 0.85);
    cairo_set_line_width(cr, m.w * 0.022);
    cairo_stroke(cr);
  }
  Noise n(9);
  for (int i = 0; i < 3; ++i) {
    const double a = turn * 1.4 + i * 2.1, r = m.w * n.range(0.2, 0.38);
    // Each leaf moves and turns the context, so the state has to be put back before the next leaf,
    // or the transforms would add up.
    SavedState keep(cr);
    // The 0.8 flattens the leaf's orbit, as if the circle were seen at a slant.
    cairo_translate(cr, m.w / 2 + r * std::cos(a), m.h * 0.58 + r * std::sin(a) * 0.8);
    cairo_rotate(cr, a);
    ellipse(cr, -m.w * 0.05, -m.w * 0.02, m.w * 0.1, m.w * 0.04);
    cairo_set_source_rgba(cr, 0.4, 0.75, 0.3, 0.9);
    cairo_fill(cr);
  }
}

void earth(cairo_t* cr, const Moment& m) {
  Noise n(13);
  // Stones falling on the target and a cloud of dust at its feet.
  glow(cr, m.w / 2, m.h * 0.85, m.w * 0.45, Rgba{188, 143, 90, 110});
  for (int i = 0; i < 6; ++i) {
    const double start = n.next(), x = m.w * n.range(0.2, 0.8), r = m.w * n.range(0.05, 0.1);
    // Over the animation t adds exactly one whole fall, so a stone ends where it began and the
    // loop closes.
    const double p = std::fmod(start + m.t, 1.0);
    // Squaring p makes the stone speed up: halfway through it is at 0.1 + 0.75 * 0.25, about 0.29
    // of the height, and at the end at 0.85.
    const double y = m.h * (0.1 + 0.75 * p * p);
    SavedState keep(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, p * 4 + i);
    cairo_move_to(cr, -r, -r * 0.3);
    cairo_line_to(cr, -r * 0.2, -r);
    cairo_line_to(cr, r * 0.9, -r * 0.5);
    cairo_line_to(cr, r, r * 0.5);
    cairo_line_to(cr, -r * 0.3, r);
    cairo_close_path(cr);
    fillAndStroke(cr, Rgba{140, 97, 56, 255}, Rgba{71, 46, 26, 255}, 1.5);
  }
}

void dark(cairo_t* cr, const Moment& m) {
  Noise n(17);
  const double turn = m.t * 2 * M_PI;
  // The puffs lie on a spiral, 0.9 radians apart with radii from 0.14 to 0.35 of the width, and
  // the whole spiral makes one turn.
  for (int i = 0; i < 7; ++i) {
    const double a = turn + i * 0.9, r = m.w * (0.14 + 0.035 * i);
    const double x = m.w / 2 + std::cos(a) * r, y = m.h * 0.55 + std::sin(a) * r * 0.6;
    glow(cr, x, y, m.w * n.range(0.16, 0.24), Rgba{74, 20, 140, 150});
  }
  // Painted after the puffs, so the middle stays darkest wherever they overlap it.
  glow(cr, m.w / 2, m.h * 0.55, m.w * 0.25, Rgba{20, 0, 30, 160});
  for (int i = 0; i < 3; ++i)
    sparkle(cr, m.w / 2 + std::cos(turn * 2 + i * 2.1) * m.w * 0.3,
            m.h * 0.55 + std::sin(turn * 2 + i * 2.1) * m.h * 0.2, m.w * 0.04, Rgba{206, 147, 216, 230});
}

// core colours the flash and edge the fireball around it; the smoke and the sparks have colours of
// their own. Sizes follow the shorter side, so the burst stays round in a frame that is not
// square.
void explosion(cairo_t* cr, const Moment& m, Rgba core, Rgba edge) {
  Noise n(21);
  const double cx = m.w / 2, cy = m.h / 2, side = std::min(m.w, m.h);
  // The cube makes the burst fast at first: at t = 0.5 it has already made 0.875 of its growth.
  // The fading starts at t = 0.45.
  const double grow = 1 - std::pow(1 - m.t, 3), fade = envelope(m.t, 0.08, 0.55);
  // Smoke behind, then the fireball, then the flash at its heart.
  for (int i = 0; i < 6; ++i) {
    const double a = i * M_PI / 3 + 0.4, d = side * 0.22 * grow;
    glow(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, side * (0.18 + 0.2 * grow),
         Rgba{90, 80, 75, static_cast<std::uint8_t>(150 * fade)});
  }
  glow(cr, cx, cy, side * (0.2 + 0.32 * grow), withAlpha(edge, fade));
  // The flash grows with the fireball but is also cut down to 0.4 of that size by the end, so the
  // heart dies first.
  glow(cr, cx, cy, side * (0.12 + 0.2 * grow) * (1 - m.t * 0.6), withAlpha(core, fade));
  // Sparks flying out.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 10; ++i) {
    // The fixed seed keeps each spark on its own direction from frame to frame. Its outer end
    // starts at 0.1 of the side and reaches at most 0.48, which stays inside the frame.
    const double a = n.range(0, 2 * M_PI), d0 = side * 0.1 + side * 0.38 * grow * n.range(0.6, 1.0);
    const double d1 = d0 - side * 0.08;
    cairo_move_to(cr, cx + std::cos(a) * d1, cy + std::sin(a) * d1);
    cairo_line_to(cr, cx + std::cos(a) * d0, cy + std::sin(a) * d0);
  }
  setSource(cr, withAlpha(Rgba{255, 241, 118, 255}, fade));
  cairo_set_line_width(cr, side * 0.025);
  // Ten separate segments, each begun by a move, are drawn by this one stroke.
  cairo_stroke(cr);
}

// Particles climb and fade over a soft glow. With crosses set, the even ones are plus signs and
// the odd ones sparkles; otherwise all are sparkles. The two modes use different seeds, so their
// layouts differ.
void rising(cairo_t* cr, const Moment& m, Rgba colour, bool crosses) {
  Noise n(crosses ? 31 : 37);
  const double fade = envelope(m.t, 0.1, 0.35);
  glow(cr, m.w / 2, m.h * 0.65, std::min(m.w, m.h) * 0.45, withAlpha(colour, 0.45 * fade));
  for (int i = 0; i < 7; ++i) {
    const double x = m.w * n.range(0.18, 0.82), start = n.range(0, 0.5), speed = n.range(0.6, 1.0);
    // A particle waits at the bottom until t passes half its start, then climbs and stops at the
    // top. With start 0.4, speed 1 and t 0.5 it has made (0.5 - 0.2) * 1.6 = 0.48 of the way.
    const double p = std::clamp((m.t - start * 0.5) * speed * 1.6, 0.0, 1.0);
    const double y = m.h * (0.85 - 0.65 * p), s = std::min(m.w, m.h) * n.range(0.05, 0.08);
    const double a = fade * (1 - p * 0.7);
    if (crosses && i % 2 == 0) {
      cairo_rectangle(cr, x - s * 0.3, y - s, s * 0.6, s * 2);
      cairo_rectangle(cr, x - s, y - s * 0.3, s * 2, s * 0.6);
      setSource(cr, withAlpha(shade(colour, 0.55), a));
      cairo_set_line_width(cr, 2.5);
      cairo_stroke_preserve(cr);
      setSource(cr, withAlpha(shade(colour, 1.5), a));
      // Filling after the stroke covers the outline's lines where the two bars cross, so the sign
      // reads as one shape.
      cairo_fill(cr);
    } else {
      sparkle(cr, x, y, s * 1.2, withAlpha(shade(colour, 1.7), a));
    }
  }
}

void impact(cairo_t* cr, const Moment& m) {
  const double cx = m.w / 2, cy = m.h / 2, side = std::min(m.w, m.h);
  // The root opens the star quickly, from 0.4 to full size, while the fade starts slowly: at t =
  // 0.5 the strength is still 0.75, and at t = 1 nothing is left.
  const double grow = 0.4 + 0.6 * std::sqrt(m.t), fade = 1 - m.t * m.t;
  glow(cr, cx, cy, side * 0.45 * grow, withAlpha(m.fill, fade));
  starPath(cr, cx, cy, side * 0.45 * grow, 0.35, 8, m.t);
  setSource(cr, withAlpha(kWhite, 0.9 * fade));
  cairo_fill(cr);
}

void ring(cairo_t* cr, const Moment& m) {
  // The flash of a group that is set: a golden ring opening out of the cell.
  const double cx = m.w / 2, cy = m.h / 2, side = std::min(m.w, m.h);
  const double grow = 0.28 + 0.2 * m.t, fade = 1 - m.t * 0.75;
  glow(cr, cx, cy, side * 0.5, withAlpha(m.fill, 0.9 * fade));
  cairo_arc(cr, cx, cy, side * grow, 0, 2 * M_PI);
  cairo_set_source_rgba(cr, 1, 0.95, 0.6, fade);
  // The ring thins as it opens. At t = 1 its radius is 0.48 and its width 0.04 of the side, so its
  // outer edge just touches the frame.
  cairo_set_line_width(cr, side * (0.09 - 0.05 * m.t));
  cairo_stroke(cr);
}

void glint(cairo_t* cr, const Moment& m) {
  // A band of light sweeping over the piece; the last frame leaves a spark at its shoulder.
  const double side = std::min(m.w, m.h);
  SavedState keep(cr);
  cairo_arc(cr, m.w / 2, m.h / 2, side * 0.4, 0, 2 * M_PI);
  cairo_clip(cr);
  // This style steps by frame number, not by t: the band starts at -0.3, 0.25 and 0.8 of the side
  // on frames 1 to 3, running along the diagonal. From frame 4 on there is no band.
  if (m.frame < 4) {
    const double at = -side * 0.3 + side * 0.55 * (m.frame - 1);
    cairo_new_path(cr);
    gradientFill(cr, at, at, at + side * 0.35, at + side * 0.35,
                 {{0, Rgba{255, 255, 255, 0}}, {0.5, Rgba{255, 255, 255, 150}}, {1, Rgba{255, 255, 255, 0}}});
  }
  // The spark may reach past the clipped disc, so the clip has to go before it is drawn.
  cairo_reset_clip(cr);
  sparkle(cr, m.w * 0.3, m.h * 0.28, side * (m.frame < 4 ? 0.05 * m.frame : 0.07), Rgba{255, 255, 255, 210});
}

void heart(cairo_t* cr, const Moment& m) {
  // A heart that cracks and falls apart.
  const double s = std::min(m.w, m.h) / 100;
  // The halves stay together through frame 2, then move 6 units more each frame: 6 on frame 3, 12
  // on frame 4. From frame 4 on they are also paler.
  const double apart = std::max(0.0, (m.frame - 2) * 6.0), fade = m.frame >= 4 ? 0.6 : 1.0;
  for (int half = 0; half < 2; ++half) {
    SavedState keep(cr);
    cairo_translate(cr, m.w / 2 + (half ? 1 : -1) * apart * s, m.h / 2 + 4 * s + apart * s * 0.5);
    cairo_rotate(cr, (half ? 1 : -1) * apart * 0.02);
    // From here on the shape is in units of a hundredth of the shorter side, with the origin near
    // the heart's middle.
    cairo_scale(cr, s, s);
    cairo_move_to(cr, 0, 40);
    if (half == 0) {
      cairo_curve_to(cr, -60, 0, -46, -52, 0, -24);
    } else {
      cairo_move_to(cr, 0, -24);
      cairo_curve_to(cr, 46, -52, 60, 0, 0, 40);
    }
    if (m.frame >= 2) {
      cairo_line_to(cr, 6, 22);
      cairo_line_to(cr, -6, 8);
      cairo_line_to(cr, 4, -6);
    }
    cairo_line_to(cr, 0, half ? 40 : -24);
    cairo_close_path(cr);
    gradientFillAndStroke(cr, 0, -45, 0, 40,
                          {{0, withAlpha(shade(m.fill, 1.4), fade)}, {1, withAlpha(shade(m.fill, 0.8), fade)}},
                          withAlpha(shade(m.fill, 0.35), fade), 4);
  }
}

void beam(cairo_t* cr, const Moment& m) {
  // A column of green light over a lane, with sparks climbing it.
  const double fade = envelope(m.t, 0.2, 0.4);
  cairo_new_path(cr);
  // The gradient runs across the lane, clear at both sides and strongest in the middle, so the
  // column has no hard edges.
  gradientFill(cr, 0, 0, m.w, 0,
               {{0, withAlpha(m.fill, 0)}, {0.5, withAlpha(m.fill, 0.8 * fade)}, {1, withAlpha(m.fill, 0)}});
  Moment inner = m;
  rising(cr, inner, shade(m.fill, 1.2), true);
}

void wideBlast(cairo_t* cr, const Moment& m) {
  // A row of explosions across the field.
  for (int i = 0; i < 5; ++i) {
    SavedState keep(cr);
    const double cell = m.w / 5;
    cairo_translate(cr, cell * i + (i % 2 ? cell * 0.1 : 0), (i % 2) * m.h * 0.1);
    // Each cell runs 0.08 ahead of its left neighbour, so the row goes off from right to left: at
    // t = 0.5 the cells stand at 0.4, 0.48, 0.56, 0.64 and 0.72. The height of 0.9 leaves room for
    // the odd cells, which sit a tenth lower.
    Moment one{cell, m.h * 0.9, std::clamp(m.t + 0.08 * i - 0.1, 0.0, 1.0), m.frame + i, m.fill};
    explosion(cr, one, Rgba{255, 249, 196, 255}, Rgba{255, 112, 67, 230});
  }
}

void gust(cairo_t* cr, const Moment& m) {
  // Streaks of air blowing up the field.
  Noise n(41);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 14; ++i) {
    const double x = m.w * n.next(), y = m.h * n.range(0.1, 0.9), len = m.h * n.range(0.15, 0.35);
    cairo_move_to(cr, x, y + len / 2);
    // The control points lie on opposite sides of x, which bends the streak into a slight S.
    cairo_curve_to(cr, x + m.w * 0.03, y + len / 6, x - m.w * 0.03, y - len / 6, x, y - len / 2);
    cairo_set_source_rgba(cr, 1, 1, 1, n.range(0.35, 0.7));
    cairo_set_line_width(cr, n.range(3, 8));
    cairo_stroke(cr);
  }
  cairo_new_path(cr);
  gradientFill(cr, 0, 0, 0, m.h, {{0, withAlpha(m.fill, 0)}, {0.5, withAlpha(m.fill, 0.5)}, {1, withAlpha(m.fill, 0)}});
}

void marker(cairo_t* cr, const Moment& m) {
  // An arrow bobbing over a lane to pick.
  const double bob = std::sin(m.t * 2 * M_PI) * m.h * 0.06;
  // The bob moves the top between 0.02 and 0.14 of the height. The arrow is 0.8 high, so its tip
  // stays above 0.94 and inside the frame.
  const double w = m.w, h = m.h * 0.8, top = m.h * 0.08 + bob;
  cairo_move_to(cr, w * 0.3, top);
  cairo_line_to(cr, w * 0.7, top);
  cairo_line_to(cr, w * 0.7, top + h * 0.5);
  // The 1.5 pixel inset leaves room for the outline, which reaches one pixel outside the path.
  cairo_line_to(cr, w - 1.5, top + h * 0.5);
  cairo_line_to(cr, w / 2, top + h);
  cairo_line_to(cr, 1.5, top + h * 0.5);
  cairo_line_to(cr, w * 0.3, top + h * 0.5);
  cairo_close_path(cr);
  fillAndStroke(cr, m.fill, shade(m.fill, 0.35), 2);
}

using Painter = std::function<void(cairo_t*, const Moment&)>;

void waterfall(cairo_t* cr, const Moment& m) {
  // A sheet of falling water in the fill's colour: streaks that move down a third of the frame
  // each frame, foam at the foot.
  Noise n(11);
  const double w = m.w, h = m.h;
  cairo_rectangle(cr, w * 0.12, 0, w * 0.76, h * 0.9);
  gradientFill(cr, 0, 0, w, 0,
               {{0, withAlpha(shade(m.fill, 0.75), 0.8)}, {0.5, m.fill}, {1, withAlpha(shade(m.fill, 0.75), 0.8)}});
  SavedState keep(cr);
  cairo_rectangle(cr, w * 0.12, 0, w * 0.76, h * 0.9);
  cairo_clip(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 9; ++i) {
    const double x = w * n.range(0.18, 0.82), len = h * n.range(0.15, 0.3), start = n.next();
    // A streak starts wholly above the frame, at -len, and wraps at 1.2 h - len. As len is at most
    // 0.3 h, it is by then below the clip's edge at 0.9 h, so the jump back is never seen.
    const double y = std::fmod(start + m.t * 0.66, 1.0) * h * 1.2 - len;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x, y + len);
    cairo_set_source_rgba(cr, 1, 1, 1, n.range(0.45, 0.8));
    cairo_set_line_width(cr, w * n.range(0.03, 0.06));
    cairo_stroke(cr);
  }
  // The foam sits on the clip's lower edge and would lose its lower half if the clip stayed.
  cairo_reset_clip(cr);
  for (int i = 0; i < 5; ++i) {
    const double x = w * (0.16 + 0.17 * i), r = w * (0.1 + 0.04 * std::sin((m.t + i) * 2.1));
    cairo_arc(cr, x, h * 0.9, r, 0, 2 * M_PI);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
    cairo_fill(cr);
  }
}

void rays(cairo_t* cr, const Moment& m) {
  // A burst of light: sixteen beams round a glowing middle (the game turns it).
  const double cx = m.w / 2, cy = m.h / 2, r = std::min(m.w, m.h) / 2;
  for (int i = 0; i < 16; ++i) {
    // A beam every 22.5 degrees, each 0.18 radians or about 10 degrees wide.
    const double a = i * M_PI / 8;
    cairo_move_to(cr, cx, cy);
    // The arc is joined to the centre by a line, and closing the path makes it a wedge.
    cairo_arc(cr, cx, cy, r, a - 0.09, a + 0.09);
    cairo_close_path(cr);
  }
  cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
  addStop(p, 0, m.fill);
  addStop(p, 1, withAlpha(m.fill, 0));
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  // Covers the crowded middle where the wedges meet.
  glow(cr, cx, cy, r * 0.45, m.fill);
}

void light(cairo_t* cr, const Moment& m) {
  // Soft light with no edge, a little brighter on the middle frame: it flickers when stretched
  // over the screen.
  const double strength = 0.75 + 0.25 * std::sin(m.t * M_PI);
  // Half the diagonal as radius takes the light just to the corners: 250 for a 300 x 400 frame.
  glow(cr, m.w / 2, m.h / 2, std::hypot(m.w, m.h) / 2, withAlpha(m.fill, strength));
}

// Maps the manifest's style= value to its painter. The table is built once, on the first call. A
// new style needs only an entry here, and paintEffect's error message then lists it too.
const std::map<std::string, Painter>& effectStyles() {
  static const std::map<std::string, Painter> styles = {
      {"fire", fire},
      {"water", water},
      {"wind", wind},
      {"earth", earth},
      {"dark", dark},
      {"bomb",
       [](cairo_t* cr, const Moment& m) {
         explosion(cr, m, Rgba{255, 253, 231, 255}, Rgba{255, 143, 0, 235});
       }},
      {"blast",
       [](cairo_t* cr, const Moment& m) {
         // Unlike bomb, whose colours are fixed, blast takes its fireball colour from the frame's
         // fill.
         explosion(cr, m, Rgba{255, 255, 255, 255}, m.fill);
       }},
      {"heal", [](cairo_t* cr, const Moment& m) { rising(cr, m, m.fill, true); }},
      {"repair", [](cairo_t* cr, const Moment& m) { rising(cr, m, m.fill, false); }},
      {"hit", impact},
      {"set", ring},
      {"glint", glint},
      {"heart", heart},
      {"beam", beam},
      {"wide-blast", wideBlast},
      {"gust", gust},
      {"marker", marker},
      {"waterfall", waterfall},
      {"light", light},
      {"rays", rays},
      // The particle emitters' image: a disc fading to its edge, drawn tinted.
      {"dot", [](cairo_t* cr, const Moment& m) { glow(cr, m.w / 2, m.h / 2, std::min(m.w, m.h) / 2, m.fill); }},
  };
  return styles;
}

void orb(cairo_t* cr, double w, double h, Rgba fill) {
  // A shot falling on the fences: a glowing ball with a tail above it.
  const double cx = w / 2, cy = h * 0.62, r = std::min(w, h) * 0.2;
  cairo_move_to(cr, cx - r, cy);
  cairo_curve_to(cr, cx - r * 0.8, cy - r * 2, cx - r * 0.2, cy - r * 3.2, cx, cy - r * 3.6);
  cairo_curve_to(cr, cx + r * 0.2, cy - r * 3.2, cx + r * 0.8, cy - r * 2, cx + r, cy);
  cairo_close_path(cr);
  // The gradient starts at the ball's centre and is clear at the tail's tip, so the tail seems to
  // grow out of the ball.
  gradientFill(cr, 0, cy, 0, cy - r * 3.6, {{0, withAlpha(fill, 0.8)}, {1, withAlpha(fill, 0)}});
  glow(cr, cx, cy, r * 2, withAlpha(shade(fill, 1.3), 0.7));
  cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
  // The inner circle sits up and to the left of the centre, which puts the highlight there and
  // makes the disc look like a ball.
  cairo_pattern_t* ball = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.1, cx, cy, r);
  addStop(ball, 0, shade(fill, 1.8));
  addStop(ball, 0.6, fill);
  addStop(ball, 1, shade(fill, 0.5));
  cairo_set_source(cr, ball);
  cairo_fill(cr);
  cairo_pattern_destroy(ball);
}

void rocket(cairo_t* cr, double w, double h, int frame) {
  // The rocket is laid out in a 60 x 150 box round the origin. One scale for both axes keeps its
  // proportions, whichever side of the frame is the tighter one.
  const double s = std::min(w / 60, h / 150);
  SavedState keep(cr);
  cairo_translate(cr, w / 2, h / 2);
  cairo_scale(cr, s, s);
  // Its flame flickers from frame to frame.
  const double flame = 30 + 10 * ((frame * 7) % 3);
  // Parts are painted from back to front: flame, fins, body, nose, window. Each covers the edge of
  // the one before, so their order matters. The flame's length steps through 40, 50 and 30 for
  // frames 1, 2 and 3.
  cairo_move_to(cr, -12, 44);
  cairo_curve_to(cr, -10, 44 + flame * 0.6, 0, 44 + flame, 0, 44 + flame);
  cairo_curve_to(cr, 0, 44 + flame, 10, 44 + flame * 0.6, 12, 44);
  cairo_close_path(cr);
  gradientFill(cr, 0, 44, 0, 44 + flame,
               {{0, Rgba{255, 245, 157, 255}}, {0.5, Rgba{255, 152, 0, 230}}, {1, Rgba{244, 67, 54, 0}}});
  cairo_move_to(cr, -14, 20);
  cairo_line_to(cr, -26, 46);
  cairo_line_to(cr, 26, 46);
  cairo_line_to(cr, 14, 20);
  cairo_close_path(cr);
  fillAndStroke(cr, Rgba{184, 28, 28, 255}, Rgba{64, 10, 10, 255}, 2.5);
  cairo_move_to(cr, 0, -68);
  cairo_curve_to(cr, 22, -46, 18, 16, 14, 44);
  cairo_line_to(cr, -14, 44);
  cairo_curve_to(cr, -18, 16, -22, -46, 0, -68);
  cairo_close_path(cr);
  cairo_pattern_t* body = cairo_pattern_create_linear(-18, 0, 18, 0);
  addStop(body, 0, Rgba{176, 190, 197, 255});
  addStop(body, 0.4, Rgba{250, 250, 250, 255});
  addStop(body, 1, Rgba{144, 164, 174, 255});
  cairo_set_source(cr, body);
  // The outline is stroked later on this same path, so the fill must keep it.
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(body);
  cairo_set_source_rgb(cr, 0.2, 0.22, 0.25);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_move_to(cr, 0, -68);
  cairo_curve_to(cr, 12, -56, 15, -46, 16, -40);
  cairo_line_to(cr, -16, -40);
  cairo_curve_to(cr, -15, -46, -12, -56, 0, -68);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.9, 0.22, 0.21);
  cairo_fill(cr);
  cairo_arc(cr, 0, -16, 8, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, 0.31, 0.76, 0.97);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.2, 0.22, 0.25);
  // The window's rim still uses the 2.5 line width set for the body.
  cairo_stroke(cr);
}

void trail(cairo_t* cr, const Moment& m) {
  // The tail behind a shot flying up: bright at the head, thinning away below, then fading.
  const double fade = 1 - std::pow(m.t, 1.5), length = m.h * (0.55 + 0.4 * std::min(1.0, m.t * 3));
  // The head narrows from 0.3 to 0.18 of the width as the trail ages. The tail reaches its full
  // length at a third of the animation, and the fade reaches zero at its end.
  const double head = m.h * 0.2, cx = m.w / 2, r = m.w * 0.3 * (1 - 0.4 * m.t);
  cairo_move_to(cr, cx - r, head);
  cairo_curve_to(cr, cx - r, head + length * 0.4, cx - r * 0.15, head + length * 0.85, cx, head + length);
  cairo_curve_to(cr, cx + r * 0.15, head + length * 0.85, cx + r, head + length * 0.4, cx + r, head);
  // Going backwards from 0 to pi passes over the top, since cairo's angles grow towards positive
  // y. It rounds the head and ends where the path began.
  cairo_arc_negative(cr, cx, head, r, 0, M_PI);
  cairo_close_path(cr);
  gradientFill(cr, 0, head - r, 0, head + length,
               {{0, withAlpha(shade(m.fill, 1.6), 0.95 * fade)},
                {0.3, withAlpha(m.fill, 0.75 * fade)},
                {1, withAlpha(m.fill, 0)}});
  Noise n(static_cast<unsigned>(m.frame));
  for (int i = 0; i < 3; ++i)
    sparkle(cr, cx + m.w * n.range(-0.25, 0.25), head + length * n.range(0.2, 0.8), m.w * 0.07,
            withAlpha(shade(m.fill, 1.8), fade));
}

}  // namespace

// Missiles are settled first because they take no moment: only the rocket reads a frame number.
// Trails and effects share the timing worked out below, and effects then go through the style
// table. On an unknown style the picture is left untouched and error names the choices.
bool paintEffect(const FrameDesc& f, Picture& picture, PaintKit&, std::string* error) {
  cairo_t* cr = picture.cr();
  const double w = f.width, h = f.height;
  if (f.kind == Kind::Missile) {
    const std::string style = f.param("style", "orb");
    if (style == "orb")
      orb(cr, w, h, f.fill);
    else if (style == "rocket")
      rocket(cr, w, h, f.number("frame", 0));
    else {
      *error = frameError(f, "a missile style is orb or rocket");
      return false;
    }
    return true;
  }
  // A count below 1 is treated as a still picture.
  const int frames = std::max(1, f.number("frames", 1));
  // Frames counted from 1 whatever number the game's first frame has.
  const int frame = f.number("frame", 1) - f.number("first", 1) + 1;
  // With first=3, frames=5 and frame=5 the frame counts as 3 and t is 2 / 4 = 0.5. A single frame
  // gets t = 0, which avoids dividing by zero, and numbers outside the animation are held to its
  // ends.
  const double t = frames > 1 ? std::clamp((frame - 1) / double(frames - 1), 0.0, 1.0) : 0;
  const Moment m{w, h, t, frame, f.fill};
  if (f.kind == Kind::Trail) {
    trail(cr, m);
    return true;
  }
  const std::string style = f.param("style");
  auto it = effectStyles().find(style);
  // style has no default here, so an effect that leaves it out ends in this error as well.
  if (it == effectStyles().end()) {
    std::string names;
    for (const auto& [name, painter] : effectStyles()) names += (names.empty() ? "" : ", ") + name;
    *error = frameError(f, "an effect style is one of " + names);
    return false;
  }
  it->second(cr, m);
  return true;
}

}  // namespace artgen
