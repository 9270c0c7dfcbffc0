// Monsters: a creature drawing (an SVG of its body kind) in its land's colours, posed for each
// frame of the battle's numbering: 1 standing, 4 and 7 walking, 10 and 11 attacking, 12 to 14
// hit, 15 and 17 dying; 18 and 19 the aura that plays over a two-lane monster.
#include <algorithm>
#include <cmath>

#include "painters.h"

namespace artgen {

namespace {

struct Pose {
  double lean = 0;        // degrees, about the feet
  double sx = 1, sy = 1;  // scale about the feet
  double dx = 0, dy = 0;  // shift, in frame widths and heights
  double alpha = 1;       // opacity of the whole body
  Rgba tint{0, 0, 0, 0};  // a colour laid over the body
  bool slash = false, dizzy = false;
};

bool poseOf(int frame, Pose* p) {
  switch (frame) {
    case 1:
      return true;
    case 4:
      p->lean = -5, p->dy = -0.02;
      return true;
    case 7:
      p->lean = 5, p->dy = -0.02;
      return true;
    case 10:
      p->lean = -7, p->sx = 0.97, p->sy = 1.04;
      return true;
    case 11:
      p->sx = p->sy = 1.07, p->slash = true;
      return true;
    case 12:
      p->sx = 1.06, p->sy = 0.93, p->tint = {255, 255, 255, 170};
      return true;
    case 13:
      p->dx = -0.04, p->tint = {229, 57, 53, 120};
      return true;
    case 14:
      p->dx = 0.02, p->tint = {229, 57, 53, 60};
      return true;
    case 15:
      p->lean = 14, p->alpha = 0.8, p->tint = {90, 90, 90, 90}, p->dizzy = true;
      return true;
    case 17:
      p->sx = 1.1, p->sy = 0.45, p->alpha = 0.5, p->tint = {90, 90, 90, 140};
      return true;
    default:
      return false;
  }
}

void aura(cairo_t* cr, double w, double h, Rgba fill, int frame) {
  // A ring of light at the feet and sparks over the head, alternating between the two frames.
  const bool second = frame == 19;
  ellipse(cr, w * 0.12, h * 0.88, w * 0.76, h * 0.1);
  setSource(cr, withAlpha(shade(fill, 1.6), second ? 0.55 : 0.8));
  cairo_set_line_width(cr, std::max(2.0, w * 0.02));
  cairo_stroke(cr);
  for (int i = 0; i < 4; ++i) {
    const double a = (second ? 0.4 : 0) + i * M_PI / 2;
    sparkle(cr, w / 2 + std::cos(a) * w * 0.36, h * 0.42 + std::sin(a) * h * 0.22, w * (second ? 0.035 : 0.05),
            withAlpha(shade(fill, 1.8), 0.9));
  }
}

}  // namespace

bool paintMonster(const FrameDesc& f, Picture& picture, PaintKit& kit, std::string* error) {
  cairo_t* cr = picture.cr();
  const double w = f.width, h = f.height;
  const std::string body = f.param("body");
  const int frame = f.number("pose", 0);
  if (frame == 18 || frame == 19) {
    aura(cr, w, h, f.fill, frame);
    return true;
  }
  Pose pose;
  if (body.empty() || !poseOf(frame, &pose)) {
    *error = frameError(f, "a monster needs body= and pose= 1, 4, 7, 10 to 15, 17, 18 or 19");
    return false;
  }
  // The body is drawn apart, tinted there, and laid on the frame with the pose's opacity.
  Picture art(f.width, f.height);
  cairo_t* a = art.cr();
  cairo_translate(a, w / 2 + pose.dx * w, h - 1 + pose.dy * h);
  cairo_rotate(a, pose.lean * M_PI / 180);
  cairo_scale(a, pose.sx, pose.sy);
  cairo_translate(a, -w / 2, -(h - 1));
  // Keep a margin so that a lean or a lunge stays inside the frame.
  const double m = 0.06;
  if (!kit.svg.draw(a, body, w * m, h * m * 1.5, w * (1 - 2 * m), h * (1 - 1.5 * m), drawingColours(f.fill), error)) {
    *error = frameError(f, *error);
    return false;
  }
  cairo_identity_matrix(a);
  if (pose.tint.a > 0) {
    cairo_set_operator(a, CAIRO_OPERATOR_ATOP);
    setSource(a, pose.tint);
    cairo_paint(a);
    cairo_set_operator(a, CAIRO_OPERATOR_OVER);
  }
  cairo_set_source_surface(cr, art.surface(), 0, 0);
  cairo_paint_with_alpha(cr, pose.alpha);
  if (pose.slash) {
    // The strike: three claw marks before the body.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
      cairo_move_to(cr, w * (0.3 + 0.14 * i), h * 0.72);
      cairo_line_to(cr, w * (0.22 + 0.14 * i), h * 0.92);
    }
    cairo_set_source_rgba(cr, 1, 0.95, 0.7, 0.9);
    cairo_set_line_width(cr, std::max(2.0, w * 0.035));
    cairo_stroke(cr);
  }
  if (pose.dizzy)
    for (int i = 0; i < 3; ++i)
      sparkle(cr, w * (0.3 + 0.2 * i), h * (0.3 + 0.05 * (i % 2)), w * 0.06, Rgba{255, 235, 59, 230});
  // The number stands by the feet, out of the way of the hit-point bar above the head.
  if (const std::string badge = f.param("badge"); !badge.empty() && frame < 15) {
    const double r = std::clamp(w * 0.075, 5.0, 10.0);
    drawBadge(cr, kit.text, w * 0.82, h - r - 2, r, badge, Rgba{33, 33, 33, 190});
  }
  return true;
}

}  // namespace artgen
