/*
 * Paints the manifest's entries and writes the results under the output folder, leaving out those
 * marked keep. A sheet's frames are painted one by one, trimmed to their ink, packed on one page
 * and written as a texture plus a frame list, while a single image skips trimming and packing.
 * Sheets come first, then images, fonts and particles. The first failure ends the run with the
 * reason in error, and files written before it stay on disk. The counts grow only after an entry's
 * files are written, so after a failure they cover the finished entries.
 */
#include "art_generator.h"

#include <algorithm>
#include <memory>

#include "font_writer.h"
#include "page_packer.h"
#include "painters.h"
#include "particle_writer.h"
#include "picture.h"
#include "sheet_writer.h"

namespace artgen {

namespace {

constexpr int kMaxPage = 2048;
constexpr int kGap = 2;

// Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is returned.
std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// Interface frames keep their whole box: nine-slice sprites and progress bars read the frame's
// rectangle as the picture. Everything else is trimmed to the pixels it draws.
bool trims(Kind kind) {
  return kind != Kind::Panel && kind != Kind::Button && kind != Kind::Tab && kind != Kind::Gauge;
}

// frames, art, used, boxes and the packer's places share one index: entry i of each belongs to the
// same frame. Keep them in step when adding or skipping a frame. Nothing is written until the
// whole sheet is painted, packed and encoded.
bool writeSheet(const Manifest& manifest, const SheetDesc& sheet, PaintKit& kit, const std::string& outDir,
                GenerateCounts* counts, std::string* error) {
  std::vector<const FrameDesc*> frames = manifest.framesOf(sheet.plist);
  std::vector<std::unique_ptr<Picture>> art;
  std::vector<PixelRect> used;
  std::vector<std::pair<int, int>> boxes;
  for (const FrameDesc* f : frames) {
    art.push_back(std::make_unique<Picture>(f->width, f->height));
    if (!paintFrame(*f, *art.back(), kit, error)) return false;
    PixelRect whole{0, 0, f->width, f->height};
    PixelRect r = whole;
    // A frame with no ink has no bounds. It gets a 1 x 1 box, so it still has a place on the page
    // and an entry in the frame list.
    if (trims(f->kind)) r = art.back()->inkBounds().value_or(PixelRect{0, 0, 1, 1});
    used.push_back(r);
    boxes.emplace_back(r.width, r.height);
  }
  auto packed = packPage(boxes, kMaxPage, kGap);
  if (!packed) {
    *error = "the frames of \"" + sheet.plist + "\" do not fit a 2048 x 2048 page";
    return false;
  }
  Picture page(packed->width, packed->height);
  std::vector<PlacedFrame> placed;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Placement& at = packed->places[i];
    page.paste(*art[i], used[i], at.x, at.y);
    // The entry keeps the place on the page, the trimmed size, the trim's offset and the full
    // size. A 100 x 80 frame with ink of 60 x 40 at (10, 5) records all of these, so its untrimmed
    // box can be rebuilt.
    placed.push_back({frames[i]->name, at.x, at.y, used[i].width, used[i].height, used[i].x, used[i].y,
                      frames[i]->width, frames[i]->height});
  }
  const eng::Image pixels = page.image();
  // The texture's file ending alone picks the encoding; any other ending than .pvr.ccz gets PNG
  // bytes.
  std::optional<std::string> image = sheet.texture.ends_with(".pvr.ccz") ? pvrCczBytes(pixels) : pngBytes(pixels);
  if (!image) {
    *error = "cannot encode the page of \"" + sheet.plist + "\"";
    return false;
  }
  // The frame list names its page relative to its own folder.
  std::string plist = sheetPlist(placed, baseName(sheet.texture), page.width(), page.height());
  if (!writeFile(outDir + "/" + sheet.texture, *image, error) || !writeFile(outDir + "/" + sheet.plist, plist, error))
    return false;
  counts->sheets += 1;
  counts->frames += static_cast<int>(frames.size());
  counts->bytes += static_cast<long>(image->size() + plist.size());
  counts->pagePixels += static_cast<long>(page.width()) * page.height();
  return true;
}

// An image file: its frame drawn whole at its size, as a PNG.
bool writeImage(const ImageDesc& desc, PaintKit& kit, const std::string& outDir, GenerateCounts* counts,
                std::string* error) {
  const FrameDesc& f = desc.frame;
  Picture picture(f.width, f.height);
  if (!paintFrame(f, picture, kit, error)) return false;
  std::optional<std::string> png = pngBytes(picture.image());
  if (!png) {
    *error = "cannot encode the image \"" + f.name + "\"";
    return false;
  }
  // For an image the frame's name doubles as its path under outDir.
  if (!writeFile(outDir + "/" + f.name, *png, error)) return false;
  counts->images += 1;
  counts->bytes += static_cast<long>(png->size());
  return true;
}

}  // namespace

bool generateArt(const Manifest& manifest, TextPainter& painter, SvgArt& svg, const std::string& outDir,
                 GenerateCounts* counts, std::string* error) {
  // One kit serves the sheets and the images, so both draw with the same text painter and SVG art.
  PaintKit kit{painter, svg};
  for (const SheetDesc& sheet : manifest.sheets) {
    if (sheet.keep) continue;
    if (!writeSheet(manifest, sheet, kit, outDir, counts, error)) return false;
  }
  for (const ImageDesc& image : manifest.images) {
    if (image.keep) continue;
    if (!writeImage(image, kit, outDir, counts, error)) return false;
  }
  for (const FontDesc& font : manifest.fonts) {
    if (font.keep) continue;
    if (!writeBitmapFont(font, painter, outDir, error)) return false;
    counts->fonts += 1;
  }
  for (const ParticleDesc& particle : manifest.particles) {
    if (particle.keep) continue;
    if (!writeParticle(particle, outDir, error)) return false;
    counts->particles += 1;
  }
  return true;
}

}  // namespace artgen
