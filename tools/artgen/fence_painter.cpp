// Fences: a barrier of its level's material across the whole lane, so that the seven stand as one
// wall, with its damage drawn as damage: 1 whole, 2 cracked, 3 broken down to a jagged stump, 4 a
// heap of rubble.
#include <algorithm>
#include <cmath>
#include <vector>

#include "painters.h"

namespace artgen {

namespace {

enum class Build { Stakes, Planks, Stone, Brick, Iron, Crystal };

struct Material {
  Build build;
  Rgba colour;
};

// Levels count from 1, so level 4 reads index 3, brick. The clamp keeps the index inside the six
// entries, though paintFence refuses other levels before it asks.
Material materialOf(int level) {
  static const Material kMaterials[] = {
      {Build::Stakes, {161, 119, 82, 255}}, {Build::Planks, {141, 110, 99, 255}},
      {Build::Stone, {158, 158, 150, 255}}, {Build::Brick, {183, 91, 64, 255}},
      {Build::Iron, {120, 144, 156, 255}},  {Build::Crystal, {100, 181, 246, 255}},
  };
  return kMaterials[std::clamp(level, 1, 6) - 1];
}

// The outline left standing: the full wall, or a broken top edge at a height (0..1 of the wall).
void standingPath(cairo_t* cr, double w, double top, double bottom, double broken, unsigned seed) {
  // Only lays down a path, which paintFence turns into a clip. A share of 1 or more gives a plain
  // rectangle and needs no noise.
  if (broken >= 1) {
    cairo_rectangle(cr, 0, top, w, bottom - top);
    return;
  }
  Noise n(seed);
  const double y0 = bottom - (bottom - top) * broken;
  cairo_move_to(cr, 0, bottom);
  // Nine points run from left to right, each up to 18% of the height off y0. With broken at 0.55
  // the edge therefore wanders between 37% and 73% of the full height.
  for (int i = 0; i <= 8; ++i) cairo_line_to(cr, w * i / 8.0, y0 + (bottom - top) * n.range(-0.18, 0.18));
  cairo_line_to(cr, w, bottom);
  cairo_close_path(cr);
}

void stakes(cairo_t* cr, double w, double top, double bottom, Rgba c, bool planks) {
  const int n = planks ? 3 : 4;
  const double each = w / n;
  for (int i = 0; i < n; ++i) {
    // One unit stays free on both sides of a piece, so neighbours stand two apart.
    const double x = i * each + 1, pw = each - 2;
    cairo_new_path(cr);
    if (planks) {
      roundedRect(cr, x, top + 3, pw, bottom - top - 3, 2);
    } else {
      cairo_move_to(cr, x, bottom);
      cairo_line_to(cr, x, top + pw * 0.6);
      cairo_line_to(cr, x + pw / 2, top);
      cairo_line_to(cr, x + pw, top + pw * 0.6);
      cairo_line_to(cr, x + pw, bottom);
      cairo_close_path(cr);
    }
    // The gradient runs sideways only, light on the left and dark on the right, which makes a flat
    // piece look round.
    gradientFillAndStroke(cr, x, 0, x + pw, 0, {{0, shade(c, 1.2)}, {0.6, c}, {1, shade(c, 0.7)}}, shade(c, 0.35), 1.5);
    // The grain.
    cairo_move_to(cr, x + pw * 0.35, top + (bottom - top) * 0.35);
    cairo_line_to(cr, x + pw * 0.38, bottom - 4);
    setSource(cr, withAlpha(shade(c, 0.55), 0.8));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
  // Rails, or iron bands with rivets.
  for (int r = 0; r < 2; ++r) {
    // Drawn after all the upright pieces so that the rails lie across them.
    const double y = top + (bottom - top) * (r ? 0.72 : 0.38);
    cairo_rectangle(cr, 0, y, w, planks ? 5 : 6);
    fillAndStroke(cr, planks ? Rgba{96, 100, 105, 255} : shade(c, 0.75), shade(c, 0.3), 1);
    if (planks)
      for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, w * (i + 0.5) / 3, y + 2.5, 1.4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.85, 0.85, 0.85);
        cairo_fill(cr);
      }
  }
}

void blocks(cairo_t* cr, double w, double top, double bottom, Rgba c, bool brick, unsigned seed) {
  Noise n(seed);
  const int rows = brick ? 6 : 4;
  const double rowH = (bottom - top) / rows;
  for (int r = 0; r < rows; ++r) {
    const int across = brick ? 3 : 2;
    // Odd rows shift by half a block so that the joints don't line up. Counting from -1 fills the
    // gap this leaves on the left: with bricks 30 wide, the first starts at -15 and the clip set
    // in paintFence cuts it at 0.
    const double each = w / across, offset = (r % 2) ? each / 2 : 0;
    for (int i = -1; i <= across; ++i) {
      const double x = i * each + offset;
      if (x + each <= 0 || x >= w) continue;
      roundedRect(cr, x + 1, top + r * rowH + 1, each - 2, rowH - 2, brick ? 1 : 3);
      fillAndStroke(cr, shade(c, n.range(0.85, 1.12)), shade(c, 0.45), 1);
    }
  }
  if (!brick) {
    // Battlements along the top.
    for (int i = 0; i < 3; ++i) {
      // Each battlement reaches 0.55 of a row above the wall but is 0.6 high, so it overlaps the
      // top row and no gap shows.
      roundedRect(cr, w * (i / 3.0) + w * 0.04, top - rowH * 0.55, w / 3 - w * 0.08, rowH * 0.6, 2);
      setSource(cr, shade(c, 1.05));
      cairo_fill_preserve(cr);
      setSource(cr, shade(c, 0.45));
      cairo_stroke(cr);
    }
  }
}

void plates(cairo_t* cr, double w, double top, double bottom, Rgba c, bool crystal) {
  // Spikes on top, then the plates.
  for (int i = 0; i < 5; ++i) {
    const double x = w * (i + 0.5) / 5;
    cairo_move_to(cr, x - w * 0.06, top + 4);
    cairo_line_to(cr, x, top - (crystal ? 9 : 7));
    cairo_line_to(cr, x + w * 0.06, top + 4);
    cairo_close_path(cr);
  }
  // The five spikes form one path and are filled together. The plates come afterwards and cover
  // their feet, which reach one unit below the plates' upper edge.
  fillAndStroke(cr, crystal ? shade(c, 1.4) : shade(c, 0.85), shade(c, 0.35), 1);
  for (int i = 0; i < 2; ++i) {
    const double x = i * w / 2 + 1, pw = w / 2 - 2;
    roundedRect(cr, x, top + 3, pw, bottom - top - 3, 3);
    gradientFillAndStroke(cr, x, top, x + pw, bottom,
                          {{0, withAlpha(shade(c, crystal ? 1.6 : 1.3), crystal ? 0.85 : 1)},
                           {0.5, withAlpha(c, crystal ? 0.75 : 1)},
                           {1, withAlpha(shade(c, 0.7), crystal ? 0.85 : 1)}},
                          shade(c, 0.35), 1.5);
    if (!crystal)
      for (int k = 0; k < 4; ++k) {
        // The low bit of k picks the side and k < 2 the top, so 0 to 3 visit the four corners of a
        // plate.
        cairo_arc(cr, x + (k % 2 ? pw - 4 : 4), k < 2 ? top + 7 : bottom - 4, 1.6, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.85, 0.88, 0.9);
        cairo_fill(cr);
      }
  }
  if (crystal) {
    sparkle(cr, w * 0.3, top + (bottom - top) * 0.35, w * 0.07, Rgba{255, 255, 255, 220});
    sparkle(cr, w * 0.72, top + (bottom - top) * 0.6, w * 0.05, Rgba{255, 255, 255, 200});
  }
}

void wall(cairo_t* cr, Material m, double w, double top, double bottom, unsigned seed) {
  // Each pair of builds shares a painter, and the flag picks the second of the pair. There is no
  // default, so a new build without a case would draw nothing.
  switch (m.build) {
    case Build::Stakes:
    case Build::Planks:
      stakes(cr, w, top, bottom, m.colour, m.build == Build::Planks);
      break;
    case Build::Stone:
    case Build::Brick:
      blocks(cr, w, top, bottom, m.colour, m.build == Build::Brick, seed);
      break;
    case Build::Iron:
    case Build::Crystal:
      plates(cr, w, top, bottom, m.colour, m.build == Build::Crystal);
      break;
  }
}

void cracks(cairo_t* cr, double w, double top, double bottom, unsigned seed, int count) {
  Noise n(seed);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < count; ++i) {
    double x = w * n.range(0.15, 0.85), y = top + (bottom - top) * n.range(0.05, 0.3);
    cairo_move_to(cr, x, y);
    for (int k = 0; k < 4; ++k) {
      x += w * n.range(-0.1, 0.1);
      // Four steps of 8% to 16% from a start at 5% to 30% end between 37% and 94% of the way down,
      // so a crack stays above the ground.
      y += (bottom - top) * n.range(0.08, 0.16);
      cairo_line_to(cr, x, y);
    }
  }
  cairo_set_source_rgba(cr, 0.1, 0.06, 0.04, 0.85);
  cairo_set_line_width(cr, 1.6);
  // All cracks are stroked as one path, so the translucent colour doesn't darken where they cross.
  cairo_stroke(cr);
}

void rubble(cairo_t* cr, Material m, double w, double bottom, unsigned seed) {
  Noise n(seed);
  for (int i = 0; i < 9; ++i) {
    const double x = w * n.range(0.05, 0.95), r = w * n.range(0.06, 0.11), y = bottom - r * n.range(0.4, 1.4);
    // Restores the transform after each piece; otherwise every shift and turn would add to the
    // ones before.
    SavedState keep(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, n.range(0, M_PI));
    // Wood breaks into long splinters, the rest into squat lumps. Both are centred on the origin,
    // so they turn about their own middle.
    if (m.build == Build::Stakes || m.build == Build::Planks)
      roundedRect(cr, -r * 1.6, -r * 0.35, r * 3.2, r * 0.7, 1.5);
    else
      roundedRect(cr, -r, -r * 0.7, r * 2, r * 1.4, 2);
    fillAndStroke(cr, shade(m.colour, n.range(0.75, 1.05)), shade(m.colour, 0.35), 1.2);
  }
}

}  // namespace

bool paintFence(const FrameDesc& f, Picture& picture, PaintKit& kit, std::string* error) {
  cairo_t* cr = picture.cr();
  const double w = f.width, h = f.height;
  // The fallback of 0 lies outside both ranges, so a missing value is refused like a wrong one.
  const int level = f.number("level", 0), state = f.number("state", 0);
  if (level < 1 || level > 6 || state < 1 || state > 4) {
    *error = frameError(f, "a fence needs level= 1 to 6 and state= 1 to 4");
    return false;
  }
  Material m = materialOf(level);
  // A given fill replaces the colour only; the level still decides the build.
  if (!f.autoFill) m.colour = f.fill;
  const double top = h * 0.2, bottom = h * 0.9;
  const unsigned seed = static_cast<unsigned>(level * 31 + state);
  // Its shadow on the ground.
  ellipse(cr, -w * 0.05, bottom - h * 0.05, w * 1.1, h * 0.12);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.25);
  cairo_fill(cr);
  if (state == 4) {
    rubble(cr, m, w, bottom, seed);
  } else {
    SavedState keep(cr);
    // The outline starts above the wall to leave room for battlements and spikes. At a height of
    // 100 the wall spans 20 to 90 and the outline 5 to 90, so a stump's edge lies around 43. The
    // whole wall is then painted and the clip does the breaking.
    standingPath(cr, w, top - h * 0.15, bottom, state == 3 ? 0.55 : 1.0, seed);
    cairo_clip(cr);
    wall(cr, m, w, top, bottom, seed);
    if (state >= 2) cracks(cr, w, top, bottom, seed, state == 2 ? 2 : 4);
    if (state == 3) {
      // The jagged clip would cut the fallen pieces too. They are scaled to the left 60% of the
      // width, and their seed differs from that of the stump's edge.
      cairo_reset_clip(cr);
      rubble(cr, m, w * 0.6, bottom, seed + 1);
    }
  }
  if (const std::string badge = f.param("badge"); !badge.empty()) {
    // The badge sits one unit from the top and right edges, outside the block above so that the
    // wall's clip can't cut it.
    const double r = std::clamp(w * 0.16, 8.0, 20.0);
    drawBadge(cr, kit.text, w - r - 1, r + 1, r, badge, Rgba{62, 39, 35, 230});
  }
  return true;
}

}  // namespace artgen
