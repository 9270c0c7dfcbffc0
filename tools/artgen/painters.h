// The painters of the frame kinds: each draws one frame of its kind into a picture of the frame's
// size, from the frame's fill, caption and parameters, and fails with a reason (naming the
// manifest line) on a parameter it cannot draw.
#pragma once

#include <string>

#include "manifest.h"
#include "picture.h"
#include "svg_art.h"
#include "text_painter.h"

namespace artgen {

// What painters draw with.
struct PaintKit {
  TextPainter& text;
  SvgArt& svg;
};

// Draws the frame as its kind says.
bool paintFrame(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);

// One painter per family of kinds (interface_painter.cpp, board_painter.cpp, ...).
bool paintInterface(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);
bool paintPiece(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);
bool paintEffect(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);
bool paintMonster(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);
bool paintFence(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);
bool paintScenery(const FrameDesc& frame, Picture& picture, PaintKit& kit, std::string* error);

// A reason naming the frame and its line.
std::string frameError(const FrameDesc& frame, const std::string& why);

// ---- Shared pieces of drawing ----
// A framed, shaded surface of the shape over the box: a dark rim, a gradient body of fill, a
// light bevel at the top; raised false draws it sunken (a pressed button, a gauge's trough).
void drawPlate(cairo_t* cr, Shape shape, double x, double y, double w, double h, Rgba fill, bool raised);
// The caption style of buttons and panels: light ink on a dark outline.
TextStyle captionStyle(double maxSize);
// The colours of a drawing (resources/art/svg) painted in fill: its body, a shade, a light and
// its outline.
SvgColours drawingColours(Rgba fill);
// A small round badge with a number or a word, centred at (cx, cy), of radius r.
void drawBadge(cairo_t* cr, TextPainter& text, double cx, double cy, double r, const std::string& label, Rgba colour);

}  // namespace artgen
