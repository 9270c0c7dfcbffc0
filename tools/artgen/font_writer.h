// Bitmap fonts in the AngelCode text format, with one PNG page, rendered from the TTF.
#pragma once

#include <string>

#include "manifest.h"
#include "text_painter.h"

namespace artgen {

// Writes font.fnt and its page (the same name with ".png") under outDir; false with a reason.
bool writeBitmapFont(const FontDesc& font, TextPainter& painter, const std::string& outDir, std::string* error);

}  // namespace artgen
