// Backgrounds and the logo sequence.
//
// The battle's three pictures are drawn for the battle screen's layout (design points, y up from
// the bottom, the pictures anchored at the lower-left corner): the board of 7 x 5 cells of 75
// points from (58, 10), the field above it from the fence line at 408 to the spawn line at 870,
// seven lanes of 75 points from x 58. The board is drawn under the field, so the field is clear
// below 395 and its own picture shows there; the scene behind both shows above the field.
#include <algorithm>
#include <cmath>
#include <vector>

#include "painters.h"

namespace artgen {

namespace {

// The eight lands, one per chapter of twenty stages.
struct Theme {
  Rgba skyTop, skyLow, far, ground, lane, bank, accent;
  enum Decor { Flowers, Trees, Reeds, Cacti, Pines, Embers, Clouds, Thorns } decor;
};

const Theme& themeOf(int n) {
  static const Theme kThemes[] = {
      {{110, 181, 240, 255},
       {200, 232, 250, 255},
       {129, 178, 111, 255},
       {124, 179, 66, 255},
       {174, 145, 96, 255},
       {85, 139, 47, 255},
       {255, 235, 59, 255},
       Theme::Flowers},
      {{96, 160, 200, 255},
       {180, 215, 200, 255},
       {56, 110, 60, 255},
       {85, 139, 47, 255},
       {141, 110, 75, 255},
       {51, 105, 30, 255},
       {174, 213, 129, 255},
       Theme::Trees},
      {{120, 150, 150, 255},
       {190, 205, 190, 255},
       {86, 110, 80, 255},
       {104, 125, 72, 255},
       {117, 104, 72, 255},
       {62, 82, 52, 255},
       {128, 203, 196, 255},
       Theme::Reeds},
      {{120, 190, 235, 255},
       {250, 228, 180, 255},
       {215, 168, 105, 255},
       {226, 190, 120, 255},
       {196, 154, 92, 255},
       {176, 126, 70, 255},
       {129, 199, 132, 255},
       Theme::Cacti},
      {{130, 170, 220, 255},
       {225, 238, 250, 255},
       {170, 195, 220, 255},
       {225, 235, 242, 255},
       {176, 196, 214, 255},
       {144, 164, 188, 255},
       {255, 255, 255, 255},
       Theme::Pines},
      {{60, 30, 40, 255},
       {200, 90, 50, 255},
       {90, 50, 45, 255},
       {110, 70, 60, 255},
       {80, 55, 50, 255},
       {60, 40, 38, 255},
       {255, 138, 101, 255},
       Theme::Embers},
      {{80, 140, 230, 255},
       {215, 230, 255, 255},
       {225, 235, 250, 255},
       {190, 215, 235, 255},
       {235, 240, 250, 255},
       {150, 180, 215, 255},
       {255, 241, 118, 255},
       Theme::Clouds},
      {{20, 16, 40, 255},
       {80, 60, 110, 255},
       {50, 40, 70, 255},
       {70, 60, 85, 255},
       {95, 85, 110, 255},
       {45, 38, 60, 255},
       {206, 147, 216, 255},
       Theme::Thorns},
  };
  return kThemes[std::clamp(n, 1, 8) - 1];
}

// Battle layout, design points.
constexpr double kBoardTop = 395, kFenceLine = 408, kSpawnLine = 870, kLaneLeft = 58, kLane = 75;
constexpr int kLanes = 7;

void verticalGradient(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom) {
  cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
  addStop(p, 0, top);
  addStop(p, 1, bottom);
  cairo_rectangle(cr, x, y, w, h);
  cairo_set_source(cr, p);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
}

// Rolling hills along a line: heights from a seed, filled down to `bottom`.
void hills(cairo_t* cr, double w, double base, double height, double bottom, Rgba colour, unsigned seed) {
  Noise n(seed);
  cairo_move_to(cr, 0, bottom);
  cairo_line_to(cr, 0, base);
  double x = 0;
  while (x < w) {
    const double step = n.range(w * 0.12, w * 0.25);
    cairo_curve_to(cr, x + step * 0.3, base - height * n.range(0.5, 1.0), x + step * 0.7,
                   base - height * n.range(0.5, 1.0), x + step, base - height * n.range(0, 0.3));
    x += step;
  }
  cairo_line_to(cr, x, bottom);
  cairo_close_path(cr);
  setSource(cr, colour);
  cairo_fill(cr);
}

void cloud(cairo_t* cr, double x, double y, double s, double alpha) {
  for (int i = 0; i < 4; ++i) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + s * (i - 1.5) * 0.55, y - (i % 3 == 1 ? s * 0.25 : 0), s * (i % 3 == 1 ? 0.5 : 0.38), 0,
              2 * M_PI);
  }
  cairo_set_source_rgba(cr, 1, 1, 1, alpha);
  cairo_fill(cr);
}

// One small piece of decor of the land standing at (x, y), size s.
void decor(cairo_t* cr, const Theme& t, double x, double y, double s, Noise& n) {
  switch (t.decor) {
    case Theme::Flowers:
      for (int i = 0; i < 3; ++i) {
        const double fx = x + s * n.range(-0.6, 0.6), fy = y + s * n.range(-0.3, 0.3);
        for (int k = 0; k < 5; ++k) {
          cairo_arc(cr, fx + std::cos(k * 1.256) * s * 0.12, fy + std::sin(k * 1.256) * s * 0.12, s * 0.09, 0,
                    2 * M_PI);
          cairo_close_path(cr);
        }
        setSource(cr, (i % 2) ? Rgba{255, 255, 255, 230} : withAlpha(t.accent, 0.95));
        cairo_fill(cr);
        cairo_arc(cr, fx, fy, s * 0.06, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 1, 0.6, 0.1);
        cairo_fill(cr);
      }
      break;
    case Theme::Trees:
    case Theme::Pines: {
      cairo_rectangle(cr, x - s * 0.08, y - s * 0.3, s * 0.16, s * 0.3);
      cairo_set_source_rgb(cr, 0.36, 0.25, 0.16);
      cairo_fill(cr);
      if (t.decor == Theme::Pines) {
        for (int k = 0; k < 3; ++k) {
          cairo_move_to(cr, x - s * (0.5 - k * 0.1), y - s * (0.25 + k * 0.3));
          cairo_line_to(cr, x, y - s * (0.85 + k * 0.3));
          cairo_line_to(cr, x + s * (0.5 - k * 0.1), y - s * (0.25 + k * 0.3));
          cairo_close_path(cr);
        }
        cairo_set_source_rgb(cr, 0.2, 0.42, 0.36);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
      } else {
        for (int k = 0; k < 3; ++k) {
          cairo_new_sub_path(cr);
          cairo_arc(cr, x + s * (k - 1) * 0.3, y - s * (0.6 + (k == 1) * 0.25), s * 0.38, 0, 2 * M_PI);
        }
        setSource(cr, shade(t.bank, 1.1));
        cairo_fill(cr);
        cairo_arc(cr, x - s * 0.15, y - s * 0.9, s * 0.15, 0, 2 * M_PI);
        setSource(cr, withAlpha(t.accent, 0.7));
        cairo_fill(cr);
      }
      break;
    }
    case Theme::Reeds:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      for (int k = 0; k < 5; ++k) {
        const double rx = x + s * (k - 2) * 0.15;
        cairo_move_to(cr, rx, y);
        cairo_curve_to(cr, rx, y - s * 0.4, rx + s * 0.1, y - s * 0.6, rx + s * n.range(-0.1, 0.2), y - s * 0.9);
      }
      setSource(cr, shade(t.bank, 1.2));
      cairo_set_line_width(cr, std::max(1.5, s * 0.06));
      cairo_stroke(cr);
      ellipse(cr, x - s * 0.05, y - s * 0.95, s * 0.1, s * 0.25);
      cairo_set_source_rgb(cr, 0.43, 0.3, 0.2);
      cairo_fill(cr);
      break;
    case Theme::Cacti:
      roundedRect(cr, x - s * 0.12, y - s * 0.9, s * 0.24, s * 0.9, s * 0.12);
      roundedRect(cr, x - s * 0.42, y - s * 0.6, s * 0.2, s * 0.4, s * 0.1);
      roundedRect(cr, x + s * 0.22, y - s * 0.72, s * 0.2, s * 0.45, s * 0.1);
      roundedRect(cr, x - s * 0.35, y - s * 0.32, s * 0.35, s * 0.12, s * 0.06);
      roundedRect(cr, x + s * 0.05, y - s * 0.4, s * 0.3, s * 0.12, s * 0.06);
      fillAndStroke(cr, shade(t.accent, 0.8), shade(t.accent, 0.4), 1.2);
      break;
    case Theme::Embers:
      cairo_move_to(cr, x - s * 0.5, y);
      cairo_line_to(cr, x - s * 0.2, y - s * 0.5);
      cairo_line_to(cr, x + s * 0.15, y - s * 0.4);
      cairo_line_to(cr, x + s * 0.5, y);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.22, 0.16, 0.16);
      cairo_fill(cr);
      glow(cr, x, y - s * 0.2, s * 0.35, withAlpha(t.accent, 0.6));
      break;
    case Theme::Clouds:
      cloud(cr, x, y - s * 0.2, s * 0.8, 0.85);
      break;
    case Theme::Thorns:
      cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
      cairo_move_to(cr, x, y);
      cairo_curve_to(cr, x - s * 0.2, y - s * 0.4, x + s * 0.3, y - s * 0.6, x + s * 0.1, y - s);
      cairo_move_to(cr, x + s * 0.02, y - s * 0.45);
      cairo_line_to(cr, x - s * 0.3, y - s * 0.65);
      setSource(cr, shade(t.bank, 0.6));
      cairo_set_line_width(cr, std::max(2.0, s * 0.08));
      cairo_stroke(cr);
      sparkle(cr, x - s * 0.3, y - s * 0.7, s * 0.12, withAlpha(t.accent, 0.8));
      break;
  }
}

// Grass, pebbles and flecks over a region, in the ground's shades.
void speckle(cairo_t* cr, double x, double y, double w, double h, Rgba base, int count, unsigned seed) {
  Noise n(seed);
  for (int i = 0; i < count; ++i) {
    const double px = x + w * n.next(), py = y + h * n.next(), s = n.range(1.2, 3.2);
    ellipse(cr, px, py, s * 1.6, s);
    setSource(cr, withAlpha(shade(base, n.next() < 0.5 ? 0.78 : 1.2), 0.55));
    cairo_fill(cr);
  }
}

void battleScene(cairo_t* cr, double w, double h, const Theme& t, unsigned seed) {
  // The sky and the far land: only the top shows over the field, more on a taller screen.
  verticalGradient(cr, 0, 0, w, h * 0.3, t.skyTop, t.skyLow);
  for (int i = 0; i < 4; ++i) {
    Noise n(seed + static_cast<unsigned>(i));
    cloud(cr, w * n.range(0.05, 0.95), h * n.range(0.04, 0.16), n.range(30, 55), 0.55);
  }
  hills(cr, w, h * 0.23, h * 0.05, h, mix(t.far, t.skyLow, 0.35), seed + 7);
  hills(cr, w, h * 0.27, h * 0.04, h, t.far, seed + 9);
  verticalGradient(cr, 0, h * 0.29, w, h * 0.71, shade(t.ground, 0.95), shade(t.ground, 0.7));
}

// A picture of the land, as the story and the title screens show it: a wide sky, the far hills,
// the near ground with its decor, bigger towards the bottom.
void poster(cairo_t* cr, double w, double h, const Theme& t, unsigned seed) {
  verticalGradient(cr, 0, 0, w, h * 0.6, t.skyTop, t.skyLow);
  for (int i = 0; i < 5; ++i) {
    Noise n(seed + static_cast<unsigned>(i) * 3);
    cloud(cr, w * n.range(0.05, 0.95), h * n.range(0.06, 0.34), n.range(40, 80), 0.7);
  }
  hills(cr, w, h * 0.5, h * 0.1, h, mix(t.far, t.skyLow, 0.35), seed + 7);
  hills(cr, w, h * 0.56, h * 0.07, h, t.far, seed + 9);
  hills(cr, w, h * 0.62, h * 0.04, h, t.ground, seed + 11);
  verticalGradient(cr, 0, h * 0.64, w, h * 0.36, t.ground, shade(t.ground, 0.72));
  Noise d(seed + 13);
  for (double y = h * 0.64; y < h; y += d.range(h * 0.04, h * 0.07)) {
    const double depth = (y - h * 0.64) / (h * 0.36);
    for (double x = d.range(0, 60); x < w; x += d.range(90, 200)) decor(cr, t, x, y, 14 + 26 * depth, d);
  }
}

// The ground at the foot of a screen: a grassy rise over the bottom, clear above it.
void ground(cairo_t* cr, double w, double h, const Theme& t, unsigned seed) {
  hills(cr, w, h * 0.3, h * 0.2, h, shade(t.ground, 1.1), seed + 3);
  hills(cr, w, h * 0.45, h * 0.12, h, t.ground, seed + 5);
  verticalGradient(cr, 0, h * 0.55, w, h * 0.45, t.ground, shade(t.ground, 0.7));
  Noise d(seed + 17);
  for (double y = h * 0.55; y < h; y += d.range(18, 30))
    for (double x = d.range(0, 50); x < w; x += d.range(70, 150)) decor(cr, t, x, y, d.range(16, 26), d);
}

void battlefield(cairo_t* cr, double w, double h, const Theme& t, unsigned seed) {
  auto img = [h](double designY) { return h - designY; };
  const double top = img(kSpawnLine + 55), bottom = img(kBoardTop);
  // The far edge melts into the scene behind.
  {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top - 40, 0, top + 30);
    addStop(p, 0, withAlpha(t.ground, 0));
    addStop(p, 1, t.ground);
    cairo_rectangle(cr, 0, top - 40, w, 70);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
  }
  verticalGradient(cr, 0, top + 30, w, bottom - top - 30, shade(t.ground, 1.05), shade(t.ground, 0.85));
  speckle(cr, 0, top, w, bottom - top, t.ground, 900, seed);
  // Seven lanes of trodden path, each a little worn towards the fences.
  for (int i = 0; i < kLanes; ++i) {
    const double x = kLaneLeft + kLane * i + 4;
    roundedRect(cr, x, top + 18, kLane - 8, bottom - top - 18, 14);
    gradientFill(
        cr, 0, top, 0, bottom,
        {{0, withAlpha(t.lane, 0.0)}, {0.12, withAlpha(t.lane, 0.75)}, {1, withAlpha(shade(t.lane, 0.92), 0.95)}});
    speckle(cr, x + 4, top + 40, kLane - 16, bottom - top - 50, t.lane, 110, seed + 100 + static_cast<unsigned>(i));
  }
  // Stones between the lanes.
  Noise n(seed + 3);
  for (int i = 0; i <= kLanes; ++i) {
    const double x = kLaneLeft + kLane * i;
    for (double y = top + 40; y < bottom - 10; y += n.range(16, 30)) {
      ellipse(cr, x - 3 + n.range(-1.5, 1.5), y, n.range(5, 8), n.range(3.5, 5));
      setSource(cr, shade(t.lane, n.range(0.55, 0.75)));
      cairo_fill(cr);
    }
  }
  // The banks at the sides, where the gauges stand.
  for (int side = 0; side < 2; ++side) {
    const double x = side ? kLaneLeft + kLane * kLanes : 0, bw = side ? w - x : kLaneLeft;
    cairo_rectangle(cr, x, top + 10, bw, bottom - top - 10);
    gradientFill(cr, side ? x : x + bw, 0, side ? x + bw : x, 0, {{0, shade(t.bank, 1.1)}, {1, shade(t.bank, 0.75)}});
    Noise d(seed + 50 + static_cast<unsigned>(side));
    for (double y = top + 40; y < bottom; y += d.range(45, 80)) decor(cr, t, x + bw / 2, y, d.range(20, 28), d);
  }
  // The far edge: decor along the spawn line.
  Noise far(seed + 11);
  for (double x = 10; x < w; x += far.range(40, 70)) decor(cr, t, x, top + 26, far.range(20, 30), far);
  // A lip of earth above the board, casting a shadow on it.
  cairo_rectangle(cr, 0, bottom - 7, w, 7);
  setSource(cr, shade(t.bank, 0.6));
  cairo_fill(cr);
  (void)kFenceLine;
}

void board(cairo_t* cr, double w, double h, const Theme& t) {
  // A wooden tray holding the cells, with the side panels the item and menu tabs lie on.
  const Rgba wood = mix(Rgba{121, 85, 61, 255}, t.bank, 0.25);
  verticalGradient(cr, 0, 0, w, h, shade(wood, 1.15), shade(wood, 0.75));
  Noise n(77);
  for (int i = 0; i < 28; ++i) {
    const double y = n.range(0, h);
    cairo_move_to(cr, 0, y);
    cairo_curve_to(cr, w * 0.3, y + n.range(-4, 4), w * 0.6, y + n.range(-4, 4), w, y + n.range(-3, 3));
    setSource(cr, withAlpha(shade(wood, n.next() < 0.5 ? 0.7 : 1.25), 0.35));
    cairo_set_line_width(cr, n.range(1, 2.5));
    cairo_stroke(cr);
  }
  // The well of the cells (design y 10 to 385 is image rows 10 to 385 of this 395-point picture).
  const double x0 = kLaneLeft, y0 = h - 385, cw = kLane * kLanes, ch = 375;
  roundedRect(cr, x0 - 6, y0 - 6, cw + 12, ch + 12, 10);
  setSource(cr, shade(wood, 0.45));
  cairo_fill(cr);
  roundedRect(cr, x0 - 6, y0 - 6, cw + 12, ch + 12, 10);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.25);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  for (int c = 0; c < kLanes; ++c)
    for (int r = 0; r < 5; ++r) {
      roundedRect(cr, x0 + c * kLane + 3, y0 + r * 75 + 3, kLane - 6, 69, 9);
      setSource(cr, shade(wood, 0.3));
      cairo_fill(cr);
    }
  // Nails at the corners of the side panels.
  for (double x : {14.0, w - 14.0})
    for (double y : {14.0, h - 14.0}) {
      cairo_arc(cr, x, y, 3.5, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 0.75, 0.72, 0.66);
      cairo_fill(cr);
    }
}

// ---- The world map ----

// The stages' points and the gates' points on the map (map points, y up from the map's bottom):
// the road runs through them and the gates stand on it.
struct MapPoint {
  double x, y;
};

const std::vector<MapPoint>& stagePoints() {
  static const std::vector<MapPoint> points = {
      {495, 124},   {347, 103},   {221, 104},   {142, 182},   {161, 296},   {295, 328},   {458, 373},   {437, 503},
      {305, 529},   {158, 539},   {84, 640},    {95, 764},    {198, 838},   {330, 859},   {455, 889},   {435, 1000},
      {309, 1014},  {211, 1046},  {321, 1135},  {186, 1201},  {183, 1660},  {324, 1737},  {193, 1788},  {71, 1849},
      {166, 1932},  {301, 1954},  {428, 2030},  {292, 2075},  {153, 2090},  {94, 2204},   {158, 2309},  {287, 2356},
      {422, 2418},  {286, 2465},  {159, 2525},  {263, 2625},  {354, 2737},  {166, 2787},  {91, 2882},   {177, 3002},
      {451, 3241},  {439, 3373},  {323, 3470},  {203, 3577},  {146, 3704},  {297, 3740},  {471, 3759},  {512, 3891},
      {400, 3974},  {260, 4003},  {202, 4103},  {319, 4174},  {454, 4224},  {435, 4360},  {276, 4414},  {149, 4491},
      {224, 4589},  {379, 4637},  {353, 4783},  {218, 4836},  {104, 5077},  {178, 5176},  {293, 5255},  {325, 5362},
      {143, 5393},  {200, 5511},  {341, 5550},  {471, 5619},  {407, 5738},  {272, 5801},  {180, 5905},  {199, 6058},
      {308, 6140},  {443, 6174},  {535, 6267},  {469, 6373},  {319, 6403},  {152, 6413},  {80, 6539},   {220, 6638},
      {73, 6872},   {68, 7027},   {91, 7171},   {173, 7291},  {337, 7330},  {457, 7407},  {450, 7558},  {320, 7648},
      {158, 7685},  {75, 7813},   {117, 7958},  {263, 8013},  {424, 8046},  {495, 8172},  {406, 8277},  {263, 8332},
      {148, 8404},  {178, 8535},  {317, 8587},  {464, 8632},  {483, 9000},  {383, 9106},  {240, 9181},  {64, 9256},
      {119, 9388},  {289, 9419},  {460, 9428},  {477, 9565},  {320, 9611},  {134, 9623},  {39, 9736},   {123, 9873},
      {343, 9884},  {483, 10004}, {446, 10153}, {271, 10197}, {117, 10291}, {207, 10440}, {377, 10521}, {269, 10662},
      {404, 11080}, {409, 11240}, {235, 11339}, {97, 11419},  {38, 11554},  {166, 11657}, {304, 11715}, {414, 11819},
      {410, 12000}, {342, 12142}, {215, 12244}, {52, 12275},  {93, 12417},  {235, 12470}, {379, 12396}, {505, 12483},
      {468, 12619}, {328, 12658}, {174, 12674}, {88, 12796},  {151, 13258}, {225, 13372}, {380, 13454}, {422, 13561},
      {273, 13620}, {129, 13672}, {103, 13789}, {239, 13844}, {391, 13866}, {301, 13967}, {420, 14035}, {467, 14160},
      {380, 14258}, {266, 14347}, {335, 14437}, {442, 14516}, {264, 14542}, {151, 14619}, {151, 14743}, {239, 14846},
  };
  return points;
}

const std::vector<MapPoint>& gatePoints() {
  static const std::vector<MapPoint> points = {{270, 1287}, {282, 3062},  {121, 4957}, {248, 6743},
                                               {504, 8758}, {118, 10741}, {61, 12935}, {286, 14929}};
  return points;
}

// The land of a height of the map: a chapter ends at its gate.
int chapterAt(double y) {
  int chapter = 1;
  for (const MapPoint& g : gatePoints())
    if (y > g.y + 150) ++chapter;
  return std::min(chapter, 8);
}

void mapBand(cairo_t* cr, double w, double h, int band) {
  const double bottom = 1000.0 * band - 900;  // the band's lower edge on the map
  auto toImage = [&](double mapY) { return h - (mapY - bottom); };
  // Ground by rows, blending from land to land across each gate.
  for (double y = 0; y < h; y += 4) {
    const double mapY = bottom + h - y;
    const Theme& t = themeOf(chapterAt(mapY));
    cairo_rectangle(cr, 0, y, w, 4.5);
    setSource(cr, t.ground);
    cairo_fill(cr);
  }
  Noise n(static_cast<unsigned>(band) * 97);
  for (int i = 0; i < 40; ++i) {
    const double x = n.range(0, w), y = n.range(0, h);
    const Theme& t = themeOf(chapterAt(bottom + h - y));
    ellipse(cr, x - 40, y - 18, 80, 36);
    setSource(cr, withAlpha(shade(t.ground, n.next() < 0.5 ? 0.85 : 1.12), 0.6));
    cairo_fill(cr);
  }
  // The road through the stages, as a smooth curve.
  const auto& pts = stagePoints();
  auto at = [&](std::size_t i) {
    const MapPoint& p = pts[std::min(i, pts.size() - 1)];
    return MapPoint{p.x + 30, toImage(p.y + 130)};
  };
  cairo_new_path(cr);
  cairo_move_to(cr, at(0).x, at(0).y);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    const MapPoint p0 = at(i == 0 ? 0 : i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.3, 0.2, 0.1, 0.55);
  cairo_set_line_width(cr, 30);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 0.86, 0.74, 0.52);
  cairo_set_line_width(cr, 22);
  cairo_stroke_preserve(cr);
  const double dash[] = {6, 14};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Decor of each land.
  for (int i = 0; i < 26; ++i) {
    const double x = n.range(10, w - 10), y = n.range(20, h);
    decor(cr, themeOf(chapterAt(bottom + h - y)), x, y, n.range(22, 34), n);
  }
  // A gate: a stone arch over the road and a wall across the map.
  for (const MapPoint& g : gatePoints()) {
    const double gy = toImage(g.y + 150);
    if (gy < -120 || gy > h + 120) continue;
    cairo_rectangle(cr, 0, gy - 10, w, 20);
    fillAndStroke(cr, Rgba{128, 120, 112, 255}, Rgba{64, 56, 51, 255}, 2);
    const double gx = g.x + 40;
    cairo_move_to(cr, gx - 46, gy + 14);
    cairo_line_to(cr, gx - 46, gy - 50);
    cairo_arc(cr, gx, gy - 50, 46, M_PI, 0);
    cairo_line_to(cr, gx + 46, gy + 14);
    cairo_line_to(cr, gx + 26, gy + 14);
    cairo_line_to(cr, gx + 26, gy - 50);
    cairo_arc_negative(cr, gx, gy - 50, 26, 0, M_PI);
    cairo_line_to(cr, gx - 26, gy + 14);
    cairo_close_path(cr);
    fillAndStroke(cr, Rgba{158, 153, 145, 255}, Rgba{64, 56, 51, 255}, 3);
  }
}

void fog(cairo_t* cr, double w, double h) {
  // Banks of cloud hiding the lands behind a closed gate.
  Noise n(5);
  cairo_rectangle(cr, 0, h * 0.25, w, h * 0.75);
  cairo_set_source_rgba(cr, 0.93, 0.95, 0.98, 0.92);
  cairo_fill(cr);
  for (double x = -20; x < w + 40; x += n.range(50, 90)) {
    const double r = n.range(50, 85);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, h * 0.25 + n.range(-10, 25), r, 0, 2 * M_PI);
  }
  cairo_set_source_rgba(cr, 0.97, 0.98, 1, 0.95);
  cairo_fill(cr);
  for (int i = 0; i < 12; ++i) cloud(cr, n.range(0, w), n.range(h * 0.35, h), n.range(40, 70), 0.6);
}

// ---- The logo sequence ----
// Four layers build the title card, each uncovered by its front leaving: the title (1), the
// monsters (2), the pieces (3) and the land behind them (4). Fronts are the screen's own white,
// so that each leaving front reads as a wipe; the last one slides into the margin unseen.
bool logoLayer(const FrameDesc& f, cairo_t* cr, PaintKit& kit, std::string* error) {
  const double w = f.width, h = f.height;
  const int layer = f.number("layer", 0);
  const std::string side = f.param("side");
  if (layer < 1 || layer > 4 || (side != "back" && side != "front")) {
    *error = frameError(f, "a logo layer needs layer= 1 to 4 and side= back or front");
    return false;
  }
  if (side == "front") {
    setSource(cr, f.fill);
    cairo_paint(cr);
    if (layer == 2 || layer == 3) {
      // The edge that uncovers the layer as the front slides right.
      cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 24, 0);
      addStop(p, 0, Rgba{0, 0, 0, 40});
      addStop(p, 1, Rgba{0, 0, 0, 0});
      cairo_rectangle(cr, 0, 0, 24, h);
      cairo_set_source(cr, p);
      cairo_fill(cr);
      cairo_pattern_destroy(p);
    }
    return true;
  }
  switch (layer) {
    case 4: {
      const Theme& t = themeOf(1);
      verticalGradient(cr, 0, 0, w, h * 0.62, t.skyTop, t.skyLow);
      cairo_arc(cr, w * 0.8, h * 0.16, h * 0.07, 0, 2 * M_PI);
      cairo_set_source_rgb(cr, 1, 0.95, 0.7);
      cairo_fill(cr);
      glow(cr, w * 0.8, h * 0.16, h * 0.16, Rgba{255, 245, 200, 140});
      cloud(cr, w * 0.2, h * 0.14, 60, 0.8);
      cloud(cr, w * 0.55, h * 0.26, 45, 0.7);
      hills(cr, w, h * 0.55, h * 0.1, h, mix(t.far, t.skyLow, 0.3), 3);
      hills(cr, w, h * 0.66, h * 0.08, h, t.far, 5);
      verticalGradient(cr, 0, h * 0.7, w, h * 0.3, t.ground, shade(t.ground, 0.75));
      Noise n(8);
      for (double x = 20; x < w; x += 70) decor(cr, t, x + n.range(-10, 10), h * 0.8 + n.range(-10, 30), 26, n);
      return true;
    }
    case 3: {
      // The six pieces in a shallow arc under the title.
      static const char* kPieces[] = {"flame", "drop", "leaf", "crystal", "star", "moon"};
      static const Rgba kColours[] = {{229, 57, 53, 255}, {30, 136, 229, 255}, {67, 160, 71, 255},
                                      {251, 140, 0, 255}, {142, 36, 170, 255}, {48, 48, 48, 255}};
      for (int i = 0; i < 6; ++i) {
        const double s = 84, x = w * (0.1 + 0.16 * i) - s / 2 + w * 0.02;
        const double y = h * 0.47 + std::pow((i - 2.5) / 2.5, 2) * h * 0.05 - s / 2;
        SvgColours c;
        c.body = kColours[i];
        c.shade = shade(kColours[i], 0.7);
        c.light = shade(kColours[i], 1.6);
        c.line = shade(kColours[i], 0.3);
        if (!kit.svg.draw(cr, kPieces[i], x, y, s, s, c, error)) {
          *error = frameError(f, *error);
          return false;
        }
      }
      return true;
    }
    case 2: {
      // Three monsters come over the land, feet on the ground.
      struct Peek {
        const char* body;
        Rgba colour;
        double x, s;
      };
      const Peek monsters[] = {{"slime", {124, 179, 66, 255}, 0.1, 150},
                               {"brute", {161, 136, 127, 255}, 0.38, 190},
                               {"spirit", {79, 195, 247, 255}, 0.7, 160}};
      for (const Peek& m : monsters) {
        SvgColours c;
        c.body = m.colour;
        c.shade = shade(m.colour, 0.72);
        c.light = shade(m.colour, 1.55);
        c.line = shade(m.colour, 0.28);
        if (!kit.svg.draw(cr, m.body, w * m.x, h * 0.94 - m.s, m.s * 100 / 140, m.s, c, error)) {
          *error = frameError(f, *error);
          return false;
        }
      }
      return true;
    }
    default: {
      TextStyle title;
      title.ink = f.fill;
      title.outline = Rgba{62, 26, 8, 255};
      title.outlineWidth = 6;
      title.weight = 1.8;
      title.maxSize = 96;
      const std::string text = f.caption.empty() ? "TUMBLEWARD" : f.caption;
      kit.text.drawText(cr, w * 0.05, h * 0.08, w * 0.9, h * 0.28, text, title);
      return true;
    }
  }
}

}  // namespace

bool paintScenery(const FrameDesc& f, Picture& picture, PaintKit& kit, std::string* error) {
  cairo_t* cr = picture.cr();
  const double w = f.width, h = f.height;
  if (f.kind == Kind::Logo) return logoLayer(f, cr, kit, error);
  const std::string style = f.param("style");
  const int theme = f.number("theme", 1);
  const unsigned seed = static_cast<unsigned>(theme) * 1013;
  if (style == "scene")
    battleScene(cr, w, h, themeOf(theme), seed);
  else if (style == "poster")
    poster(cr, w, h, themeOf(theme), seed);
  else if (style == "ground")
    ground(cr, w, h, themeOf(theme), seed);
  else if (style == "battlefield")
    battlefield(cr, w, h, themeOf(theme), seed);
  else if (style == "board")
    board(cr, w, h, themeOf(theme));
  else if (style == "map")
    mapBand(cr, w, h, std::max(1, f.number("band", 1)));
  else if (style == "fog")
    fog(cr, w, h);
  else {
    *error = frameError(f, "a scenery style is scene, poster, ground, battlefield, board, map or fog");
    return false;
  }
  return true;
}

}  // namespace artgen
