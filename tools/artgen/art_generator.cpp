#include "art_generator.h"

#include "font_writer.h"
#include "particle_writer.h"
#include "sheet_writer.h"
#include "shelf_packer.h"

namespace artgen {

namespace {

constexpr int kMaxPage = 2048;
constexpr int kGap = 2;

std::string baseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

bool writeSheet(const Manifest& manifest, const SheetDesc& sheet, TextPainter& painter, const std::string& outDir,
                GenerateCounts* counts, std::string* error) {
  std::vector<const FrameDesc*> frames = manifest.framesOf(sheet.plist);
  std::vector<std::pair<int, int>> boxes;
  for (const FrameDesc* f : frames) boxes.emplace_back(f->width, f->height);
  auto page = packShelves(boxes, kMaxPage, kGap);
  if (!page) {
    *error = "the frames of \"" + sheet.plist + "\" do not fit a 2048 x 2048 page";
    return false;
  }
  Canvas canvas(std::max(page->width, 1), std::max(page->height, 1));
  std::vector<PlacedFrame> placed;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const FrameDesc& f = *frames[i];
    Canvas art(f.width, f.height);
    art.drawShape(0, 0, f.width, f.height, f.shape, f.fill);
    painter.drawCaption(art, 0, 0, f.width, f.height, f.caption);
    canvas.paste(art, page->places[i].x, page->places[i].y);
    placed.push_back({f.name, page->places[i].x, page->places[i].y, f.width, f.height});
  }
  std::optional<std::string> image = sheet.texture.ends_with(".pvr.ccz") ? pvrCczBytes(canvas) : pngBytes(canvas);
  if (!image) {
    *error = "cannot encode the page of \"" + sheet.plist + "\"";
    return false;
  }
  // The frame list names its page relative to its own folder.
  std::string plist = sheetPlist(placed, baseName(sheet.texture), canvas.width(), canvas.height());
  if (!writeFile(outDir + "/" + sheet.texture, *image, error) || !writeFile(outDir + "/" + sheet.plist, plist, error))
    return false;
  counts->sheets += 1;
  counts->frames += static_cast<int>(frames.size());
  counts->bytes += static_cast<long>(image->size() + plist.size());
  return true;
}

}  // namespace

bool generateArt(const Manifest& manifest, TextPainter& painter, const std::string& outDir, GenerateCounts* counts,
                 std::string* error) {
  for (const SheetDesc& sheet : manifest.sheets) {
    if (sheet.keep) continue;
    if (!writeSheet(manifest, sheet, painter, outDir, counts, error)) return false;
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
