// Drawing a small manifest into a scratch resource folder and reading it back through the engine.
#include "art_generator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "eng/bitmap_font.h"
#include "eng/bitmap_font_cache.h"
#include "eng/file_utils.h"
#include "eng/image/image_decoder.h"
#include "eng/image/pvr_decoder.h"
#include "eng/sprite_frame.h"
#include "eng/sprite_frame_cache.h"
#include "eng/texture.h"
#include "eng/widgets/particle_definition.h"
#include "eng/widgets/particle_system.h"
#include "manifest.h"
#include "sheet_writer.h"
#include "shelf_packer.h"
#include "support/engine_test.h"
#include "text_painter.h"

namespace {

const std::string kFont = std::string(TW_SOURCE_DIR) + "/resources/font.ttf";

const char* kManifest =
    "sheet G/pieces.plist G/pieces.png\n"
    "sheet M/ui.pv.plist M/ui.pvr.ccz\n"
    "sheet K/real.plist K/real.png keep\n"
    "frame piece_{1..6}.png 75x75 circle #e53935 G/pieces.plist \"RED\\n$1\"\n"
    "frame button_yes.png 180x90 round #43a047 G/pieces.plist,M/ui.pv.plist \"YES\"\n"
    "frame box.png 300x200 rect #1e88e5 M/ui.pv.plist \"\"\n"
    "frame real.png 10x10 rect #000000 K/real.plist \"\"\n"
    "font fonts/f.fnt 24 #ffffff \"0123456789AB\"\n"
    "particle particle/RED.plist #e53935 burst\n"
    "particle particle/wind.plist #ffffff80 drift\n"
    "font fonts/real.fnt 24 #ffffff \"A\" keep\n"
    "particle particle/real.plist #ffffff burst keep\n";

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

class ArtGeneratorTest : public tw::EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    auto m = artgen::parseManifest(kManifest, &error);
    ASSERT_TRUE(m) << error;
    manifest = *m;
    out = env.resourceRoot();
    out.pop_back();  // no trailing separator
  }

  bool generate() {
    artgen::TextPainter painter(kFont);
    EXPECT_TRUE(painter.ok()) << painter.error();
    return artgen::generateArt(manifest, painter, out, &counts, &error);
  }

  artgen::Manifest manifest;
  std::string out, error;
  artgen::GenerateCounts counts;
};

TEST_F(ArtGeneratorTest, SheetsLoadWithTheirFramesSizesAndFills) {
  ASSERT_TRUE(generate()) << error;
  EXPECT_EQ(counts.sheets, 2);  // the kept sheet is not drawn
  EXPECT_EQ(counts.frames, 9);
  EXPECT_EQ(counts.fonts, 1);
  EXPECT_EQ(counts.particles, 2);
  for (const char* kept : {"/K/real.plist", "/K/real.png", "/fonts/real.fnt", "/particle/real.plist"})
    EXPECT_FALSE(std::filesystem::exists(out + kept)) << kept;

  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
  for (const char* sheet : {"G/pieces.plist", "M/ui.pv.plist"}) {
    cache.addSpriteFramesWithFile(sheet);
    ASSERT_TRUE(cache.isSheetLoaded(sheet)) << sheet;
  }
  EXPECT_TRUE(env.logLines().empty()) << env.logLines().front();

  // A frame without a caption shows its fill at the centre and a darker border.
  auto page = eng::loadImageFile("M/ui.pvr.ccz");
  ASSERT_TRUE(page);
  eng::SpriteFrame* box = cache.frameByName("box.png");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->originalSize().width, 300);
  EXPECT_EQ(box->originalSize().height, 200);
  EXPECT_EQ(box->texture()->pixelsWide(), page->width);
  const std::uint8_t* centre =
      page->at(static_cast<int>(box->rect().origin.x) + 150, static_cast<int>(box->rect().origin.y) + 100);
  EXPECT_EQ(centre[0], 0x1e);
  EXPECT_EQ(centre[1], 0x88);
  EXPECT_EQ(centre[2], 0xe5);
  EXPECT_EQ(centre[3], 255);
  const std::uint8_t* edge =
      page->at(static_cast<int>(box->rect().origin.x) + 1, static_cast<int>(box->rect().origin.y) + 100);
  EXPECT_LT(edge[2], centre[2]);

  // A circle leaves its corners clear.
  auto pieces = eng::loadImageFile("G/pieces.png");
  ASSERT_TRUE(pieces);
  eng::SpriteFrame* piece = cache.frameByName("piece_6.png");
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(pieces->at(static_cast<int>(piece->rect().origin.x), static_cast<int>(piece->rect().origin.y))[3], 0);
  // The caption is drawn: light ink somewhere in the piece.
  int light = 0;
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 75; ++x) {
      const std::uint8_t* p =
          pieces->at(static_cast<int>(piece->rect().origin.x) + x, static_cast<int>(piece->rect().origin.y) + y);
      light += p[1] > 200 && p[2] > 200;
    }
  EXPECT_GT(light, 20);
}

TEST_F(ArtGeneratorTest, FontAndParticlesLoad) {
  ASSERT_TRUE(generate()) << error;
  auto font = eng::BitmapFontCache::instance().font("fonts/f.fnt");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->size(), 24);
  for (char32_t c : std::u32string(U"0123456789AB")) EXPECT_NE(font->glyph(c), nullptr);
  EXPECT_EQ(font->glyph(U'Z'), nullptr);
  ASSERT_EQ(font->pages().size(), 1u);
  EXPECT_TRUE(eng::loadImageFile(font->pages()[0]));

  for (const char* file : {"particle/RED.plist", "particle/wind.plist"}) {
    eng::ParticleSystem* system = eng::ParticleSystem::create(file);
    ASSERT_NE(system, nullptr) << file;
    EXPECT_NE(system->texture(), nullptr) << file;
  }
  EXPECT_TRUE(env.logLines().empty()) << env.logLines().front();
}

TEST_F(ArtGeneratorTest, RunningAgainWritesTheSameBytes) {
  ASSERT_TRUE(generate()) << error;
  const std::string png = readFile(out + "/G/pieces.png"), pvr = readFile(out + "/M/ui.pvr.ccz"),
                    fnt = readFile(out + "/fonts/f.fnt");
  ASSERT_TRUE(generate()) << error;
  EXPECT_EQ(readFile(out + "/G/pieces.png"), png);
  EXPECT_EQ(readFile(out + "/M/ui.pvr.ccz"), pvr);
  EXPECT_EQ(readFile(out + "/fonts/f.fnt"), fnt);
}

TEST_F(ArtGeneratorTest, RefusesASheetBeyondOnePage) {
  auto m =
      artgen::parseManifest("sheet A.plist A.png\nframe big_{1..5}.png 2000x1000 rect #ffffff A.plist \"\"\n", &error);
  ASSERT_TRUE(m) << error;
  manifest = *m;
  EXPECT_FALSE(generate());
  EXPECT_NE(error.find("\"A.plist\" do not fit"), std::string::npos) << error;
}

TEST(PvrCcz, DecodesToTheSamePixels) {
  artgen::Canvas canvas(5, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      canvas.blend(x, y, {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 80), 7, 255}, 255);
  auto bytes = artgen::pvrCczBytes(canvas);
  ASSERT_TRUE(bytes);
  auto image = eng::decodePvrCcz(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), "t");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 5);
  EXPECT_EQ(image->height, 3);
  EXPECT_FALSE(image->premultiplied);
  EXPECT_EQ(image->pixels, canvas.pixels());
}

TEST(ShelfPacker, PlacesEveryBoxInsideThePageWithoutOverlap) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(4, 300);
  std::vector<std::pair<int, int>> boxes;
  for (int i = 0; i < 120; ++i) boxes.emplace_back(side(random), side(random));
  auto page = artgen::packShelves(boxes, 2048, 2);
  ASSERT_TRUE(page);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const auto& a = page->places[i];
    EXPECT_LE(a.x + boxes[i].first, page->width);
    EXPECT_LE(a.y + boxes[i].second, page->height);
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const auto& b = page->places[j];
      bool apart = a.x + boxes[i].first + 2 <= b.x || b.x + boxes[j].first + 2 <= a.x ||
                   a.y + boxes[i].second + 2 <= b.y || b.y + boxes[j].second + 2 <= a.y;
      ASSERT_TRUE(apart) << i << " and " << j;
    }
  }
  EXPECT_FALSE(artgen::packShelves({{2049, 10}}, 2048, 2));
  EXPECT_FALSE(artgen::packShelves({{1500, 1500}, {1500, 1500}}, 2048, 2));
}

}  // namespace
