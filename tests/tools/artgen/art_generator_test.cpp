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
#include "page_packer.h"
#include "painters.h"
#include "picture.h"
#include "sheet_writer.h"
#include "support/engine_test.h"
#include "svg_art.h"
#include "text_painter.h"

namespace {

// Draws small manifests into a scratch folder and loads the results back through the engine's own
// loaders, so that writer and reader are checked against each other. The fixture parses kManifest
// before a test; a test may assign another manifest, and generate() then runs the whole drawing
// and fills counts and error. After that the written files are reached by engine name
// ("G/pieces.png") or as out plus a path. The plain tests at the end need no folder: they call the
// painters, the PVR encoder and the page packer directly and look at what comes back in memory.
const std::string kFont = std::string(TW_SOURCE_DIR) + "/resources/font.ttf";
const std::string kSvg = std::string(TW_SOURCE_DIR) + "/resources/art/svg";

// Covers one entry of several sorts: a PNG sheet, a compressed PVR sheet, a frame that lies on
// both, and kept entries. The doubled backslash in "RED\\n$1" puts a backslash and an n into the
// manifest text; turning them into a line break is the parser's work. $1 is the value of the
// name's group, so piece_6.png reads RED over 6.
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

// Opened as binary so that the comparison is of exact bytes, with no line ends translated. A file
// that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Holds one manifest and the outcome of drawing it. The base class supplies env, whose resource
// root is both where the art is written and where the engine then looks for it.
class ArtGeneratorTest : public tw::EngineTest {
 protected:
  // A manifest that does not parse is a fatal failure here, so the test body is not run with an
  // empty one. The local error hides the member, which stays empty for the test.
  void SetUp() override {
    std::string error;
    auto m = artgen::parseManifest(kManifest, &error);
    ASSERT_TRUE(m) << error;
    manifest = *m;
    out = env.resourceRoot();
    // The root ends with a separator, and the tests append paths that begin with one, such as
    // "/K/real.plist".
    out.pop_back();  // no trailing separator
  }

  // Draws whatever the manifest member holds at the time, so a test that wants other art assigns
  // it first. The painter and the SVG source are built anew on each call, so a second run inherits
  // no state from them. On false, error says why.
  bool generate() {
    artgen::TextPainter painter(kFont);
    EXPECT_TRUE(painter.ok()) << painter.error();
    artgen::SvgArt svg(kSvg);
    return artgen::generateArt(manifest, painter, svg, out, &counts, &error);
  }

  artgen::Manifest manifest;
  // The folder drawn into, and the message of the latest parse, generate or paint call that was
  // given this string.
  std::string out, error;
  artgen::GenerateCounts counts;
};

TEST_F(ArtGeneratorTest, SheetsLoadWithTheirFramesSizesAndFills) {
  ASSERT_TRUE(generate()) << error;
  EXPECT_EQ(counts.sheets, 2);  // the kept sheet is not drawn
  EXPECT_EQ(counts.frames, 9);
  EXPECT_EQ(counts.fonts, 1);
  EXPECT_EQ(counts.particles, 2);
  // Kept entries are parsed but not written. The scratch folder has no such files beforehand, so
  // finding one would mean that the generator had drawn it.
  for (const char* kept : {"/K/real.plist", "/K/real.png", "/fonts/real.fnt", "/particle/real.plist"})
    EXPECT_FALSE(std::filesystem::exists(out + kept)) << kept;

  // Both sheets stay loaded together in this shared cache. The frames looked up below, box.png and
  // piece_6.png, are each on one sheet, so it is clear which page their rectangles belong to.
  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
  for (const char* sheet : {"G/pieces.plist", "M/ui.pv.plist"}) {
    cache.addSpriteFramesWithFile(sheet);
    ASSERT_TRUE(cache.isSheetLoaded(sheet)) << sheet;
  }
  // The loaders' complaints end up in the log, so an empty log is part of the result. The streamed
  // text is evaluated only when the check fails, which is why front() is not reached on an empty
  // list.
  EXPECT_TRUE(env.logLines().empty()) << env.logLines().front();

  // A frame without a caption shows its fill at the centre and a darker border.
  auto page = eng::loadImageFile("M/ui.pvr.ccz");
  ASSERT_TRUE(page);
  eng::SpriteFrame* box = cache.frameByName("box.png");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->originalSize().width, 300);
  EXPECT_EQ(box->originalSize().height, 200);
  EXPECT_EQ(box->texture()->pixelsWide(), page->width);
  // 150 and 100 are half of 300x200, counted from the frame's corner on the page. With no caption
  // over it, the centre must show the manifest's #1e88e5 unchanged and opaque.
  const std::uint8_t* centre =
      page->at(static_cast<int>(box->rect().origin.x) + 150, static_cast<int>(box->rect().origin.y) + 100);
  EXPECT_EQ(centre[0], 0x1e);
  EXPECT_EQ(centre[1], 0x88);
  EXPECT_EQ(centre[2], 0xe5);
  EXPECT_EQ(centre[3], 255);
  // One pixel in from the left edge at mid height lies on the border, where blue must be below the
  // fill's 0xe5.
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
      // The fill #e53935 has green 57 and blue 53, so a pixel with both above 200 cannot be fill
      // and must come from the caption. Each such pixel adds one.
      light += p[1] > 200 && p[2] > 200;
    }
  EXPECT_GT(light, 20);
}

// The font is loaded by its .fnt name, and the page image by the name the font itself gives, so
// the link between the two files is tested as well.
TEST_F(ArtGeneratorTest, FontAndParticlesLoad) {
  ASSERT_TRUE(generate()) << error;
  auto font = eng::BitmapFontCache::instance().font("fonts/f.fnt");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->size(), 24);
  for (char32_t c : std::u32string(U"0123456789AB")) EXPECT_NE(font->glyph(c), nullptr);
  // A character outside the manifest's list has no glyph: the lookup gives null and no substitute.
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

// An image file is its frame drawn whole at its size (a star keeps the clear box around it, which a
// sheet would trim); a kept one is left alone.
TEST_F(ArtGeneratorTest, AnImageIsWrittenWholeAsAFileOfItsOwn) {
  // Replaces the fixture's manifest, so generate() has no sheets, fonts or particles to draw. An
  // image line names a file where a frame line would name its sheets.
  auto m = artgen::parseManifest(
      "image Map/panel.png 120x90 rect #1e88e5 \"\"\n"
      "image Map/star.png 120x90 icon #ffd600 \"\" symbol=star\n"
      "image Map/real.png 10x10 rect #000000 \"\" keep\n",
      &error);
  ASSERT_TRUE(m) << error;
  manifest = *m;
  ASSERT_TRUE(generate()) << error;
  EXPECT_EQ(counts.images, 2);
  EXPECT_EQ(counts.sheets, 0);
  EXPECT_FALSE(std::filesystem::exists(out + "/Map/real.png"));
  auto panel = eng::loadImageFile("Map/panel.png");
  ASSERT_TRUE(panel);
  // (60, 45) is the middle of 120x90, and index 2 is blue, here the e5 of #1e88e5.
  EXPECT_EQ(panel->at(60, 45)[2], 0xe5);
  auto star = eng::loadImageFile("Map/star.png");
  ASSERT_TRUE(star);
  EXPECT_EQ(star->width, 120);
  EXPECT_EQ(star->height, 90);
  // A clear corner together with the full 120x90 size shows that the box around the star was not
  // cut off; ink at the centre shows that the star was drawn.
  EXPECT_EQ(star->at(0, 0)[3], 0);
  EXPECT_GT(star->at(60, 45)[3], 0);
}

// Equal bytes mean that nothing which changes from run to run, such as a clock or an unseeded
// random number, gets into the PNG, the PVR or the font description.
TEST_F(ArtGeneratorTest, RunningAgainWritesTheSameBytes) {
  ASSERT_TRUE(generate()) << error;
  // These must be read before the second run, which writes to the same paths.
  const std::string png = readFile(out + "/G/pieces.png"), pvr = readFile(out + "/M/ui.pvr.ccz"),
                    fnt = readFile(out + "/fonts/f.fnt");
  ASSERT_TRUE(generate()) << error;
  EXPECT_EQ(readFile(out + "/G/pieces.png"), png);
  EXPECT_EQ(readFile(out + "/M/ui.pvr.ccz"), pvr);
  EXPECT_EQ(readFile(out + "/fonts/f.fnt"), fnt);
}

// Each frame has a size the parser accepts, and parsing succeeds. It is the five of 2000x1000
// together that overflow, which shows up only when the sheet is packed, so the refusal comes from
// generate() and names the sheet.
TEST_F(ArtGeneratorTest, RefusesASheetBeyondOnePage) {
  auto m =
      artgen::parseManifest("sheet A.plist A.png\nframe big_{1..5}.png 2000x1000 rect #ffffff A.plist \"\"\n", &error);
  ASSERT_TRUE(m) << error;
  manifest = *m;
  EXPECT_FALSE(generate());
  EXPECT_NE(error.find("\"A.plist\" do not fit"), std::string::npos) << error;
}

// Checks trimming by drawing each frame a second time, untrimmed, and laying it over the page at
// the place the plist describes. A wrong offset, a wrong rectangle or ink lost in the cut each
// shows up as a count of pixels.
TEST_F(ArtGeneratorTest, TrimmedFramesLieWhereTheirBoxSaysAndThePageHoldsNoMore) {
  auto m = artgen::parseManifest(
      "sheet T.plist T.png\n"
      "frame leaf.png 75x75 piece #43a047 T.plist \"\" art=leaf step=1\n"
      "frame glint.png 75x75 effect #ffffff T.plist \"\" style=glint frame=4 frames=4\n"
      "frame ok.png 120x60 button #43a047 T.plist \"OK\"\n",
      &error);
  ASSERT_TRUE(m) << error;
  manifest = *m;
  ASSERT_TRUE(generate()) << error;
  eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
  cache.addSpriteFramesWithFile("T.plist");
  auto page = eng::loadImageFile("T.png");
  ASSERT_TRUE(page);
  // Brings the page to straight colour, the form in which the fresh drawing below is compared.
  // With colour still multiplied by alpha, half-clear pixels would differ for no real reason.
  page->unpremultiply();
  // The same font and SVG folder as in generate(), so that the second drawing can match the first.
  artgen::TextPainter painter(kFont);
  artgen::SvgArt svg(kSvg);
  artgen::PaintKit kit{painter, svg};
  // The farthest right and bottom edges of the frames' rectangles, compared with the page size at
  // the end.
  int right = 0, bottom = 0;
  for (const artgen::FrameDesc& f : manifest.frames) {
    SCOPED_TRACE(f.name);
    eng::SpriteFrame* frame = cache.frameByName(f.name);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->originalSize().width, f.width);
    const eng::Rect r = frame->rect();
    right = std::max(right, static_cast<int>(r.origin.x + r.size.width));
    bottom = std::max(bottom, static_cast<int>(r.origin.y + r.size.height));
    // Drawn again in its whole box, the frame matches its rectangle of the page at the place the
    // offset gives, and is clear everywhere else.
    artgen::Picture whole(f.width, f.height);
    ASSERT_TRUE(artgen::paintFrame(f, whole, kit, &error)) << error;
    const eng::Image drawn = whole.image();
    // The offset leads from the centre of the whole box to the centre of the trimmed part. A part
    // 55 wide in a box of 75 with offset 3 starts at (75 - 55) / 2 + 3 = 13. With an odd
    // difference the halves cancel: 54 wide with offset 2.5 gives 10.5 + 2.5 = 13.
    const int left = static_cast<int>((f.width - r.size.width) / 2 + frame->offset().x);
    // The offset's y counts upwards while image rows count downwards, hence the minus.
    const int top = static_cast<int>((f.height - r.size.height) / 2 - frame->offset().y);
    int differ = 0, stray = 0;
    for (int y = 0; y < f.height; ++y)
      for (int x = 0; x < f.width; ++x) {
        const bool inside = x >= left && x < left + r.size.width && y >= top && y < top + r.size.height;
        if (!inside) {
          // Ink outside the kept rectangle would have been lost by trimming.
          stray += drawn.at(x, y)[3] != 0;
          continue;
        }
        const std::uint8_t* a = drawn.at(x, y);
        const std::uint8_t* b =
            page->at(static_cast<int>(r.origin.x) + x - left, static_cast<int>(r.origin.y) + y - top);
        // Colour is compared where it counts: a faint pixel keeps it to a few levels.
        const int slack = a[3] == 255 ? 0 : 2 + 255 / std::max<int>(a[3], 1) / 16;
        auto apart = [slack](int u, int v) { return std::abs(u - v) > slack; };
        // Alpha must agree exactly. Colour is ignored where alpha is 0, since nothing of it can be
        // seen and it need not survive the round trip.
        differ += a[3] != b[3] || (a[3] != 0 && (apart(a[0], b[0]) || apart(a[1], b[1]) || apart(a[2], b[2])));
      }
    EXPECT_EQ(differ, 0);
    EXPECT_EQ(stray, 0);
    // The leaf and the glint must come out smaller than their box; otherwise this test would pass
    // without any trimming having happened.
    if (f.kind == artgen::Kind::Button)
      EXPECT_EQ(r.size.width * r.size.height, f.width * f.height);  // buttons keep their box
    else
      EXPECT_LT(r.size.width * r.size.height, f.width * f.height);
  }
  // The page is as large as the frames on it.
  EXPECT_EQ(page->width, right);
  EXPECT_EQ(page->height, bottom);
}

// Paints straight into pictures, without generating a sheet; A.plist is declared because the
// parser refuses frames of an undeclared sheet. The groups multiply: a6 alone gives 7 bodies times
// 12 poses, 84 frames. A new style or symbol belongs in these lists.
TEST(ArtPainters, EveryKindDrawsAndAParameterItCannotDrawNamesTheLine) {
  std::string error;
  auto m = artgen::parseManifest(
      "sheet A.plist A.png\n"
      "frame a1_{1,3,6,9}.png 75x75 piece #e53935 A.plist \"\" art=flame step=$1\n"
      "frame a2_{cell,glass}.png 75x75 tile #ef9a9a A.plist \"\" style=$1\n"
      "frame a3_{fire,water,wind,earth,dark,bomb,blast,heal,repair,hit,set,glint,heart,beam,wide-blast,gust,marker,"
      "waterfall,light,rays}.png"
      " 120x120 effect #ff7043 A.plist \"\" style=$1 frame=2 frames=4\n"
      "frame a4_{orb,rocket}.png 75x150 missile #ef5350 A.plist \"\" style=$1 frame=2\n"
      "frame a5.png 75x120 trail #1e88e5 A.plist \"\" frame=3 frames=18\n"
      "frame a6_{slime,beast,shooter,spirit,brute,knight,boss}_{1,4,7,10,11,12,13,14,15,17,18,19}.png 86x120 monster"
      " #9ccc65 A.plist \"\" body=$1 pose=$2 badge=7\n"
      "frame a7_{1..6}_{1..4}.png 75x75 fence auto A.plist \"\" level=$1 state=$2 badge=1\n"
      "frame a8_{scene,poster,ground,battlefield,board,map,fog}_{1,8}.png 640x400 scenery auto A.plist \"\" style=$1 "
      "theme=$2 "
      "band=2\n"
      "frame a9_{1..4}_{back,front}.png 640x640 logo #ffca28 A.plist \"TITLE\" layer=$1 side=$2\n"
      "frame b1.png 120x60 panel #5d4037 A.plist \"OK\"\n"
      "frame b1_button.png 120x60 button #5d4037 A.plist \"OK\"\n"
      "frame b1_tab.png 60x120 tab #5d4037 A.plist \"OK\"\n"
      "frame b2_{back,fill,marker}.png 41x200 gauge #3e2723 A.plist \"\" part=$1\n"
      "frame b3_{star,monster,boss,fire,water,wind,earth,repair,rocket,gust,wheel,wheel-board,heart,coin,photo,finger,"
      "pointer,arrow,windmill,gull,balloon,orange,crown,lock,pig,gate}.png 60x60 icon #43a047 A.plist \"\" symbol=$1\n"
      "frame b3_row.png 74x18 icon #ffd600 A.plist \"\" symbol=star count=3\n"
      "frame b4_{banner,label,plain}.png 200x60 text #ffd54f A.plist \"READY\" style=$1\n"
      "frame b5_{weekly,kill}.png 293x400 panel #4a148c A.plist \"TITLE\\nONE\\nTWO\" style=$1-reward\n",
      &error);
  ASSERT_TRUE(m) << error;
  artgen::TextPainter painter(kFont);
  artgen::SvgArt svg(kSvg);
  artgen::PaintKit kit{painter, svg};
  for (const artgen::FrameDesc& f : m->frames) {
    SCOPED_TRACE(f.name);
    artgen::Picture picture(f.width, f.height);
    ASSERT_TRUE(artgen::paintFrame(f, picture, kit, &error)) << error;
    // A painter that reports success but leaves the picture empty is caught here.
    EXPECT_TRUE(picture.inkBounds());
  }
  // These lines pass the parser, which checks the names of parameters; the values are judged by
  // the painter when it draws. Being near accepted values is not enough: flame is drawn above at
  // steps 6 and 9 but has no step 7.
  const char* bad[] = {
      "frame x.png 75x75 piece #e53935 A.plist \"\" art=flame step=7",
      "frame x.png 75x75 piece #e53935 A.plist \"\" art=nothing step=1",
      "frame x.png 75x75 tile #e53935 A.plist \"\" style=stone",
      "frame x.png 75x75 effect #e53935 A.plist \"\" style=rain",
      "frame x.png 75x75 missile #e53935 A.plist \"\" style=arrow",
      "frame x.png 86x120 monster #e53935 A.plist \"\" body=slime pose=2",
      "frame x.png 75x75 fence auto A.plist \"\" level=7 state=1",
      "frame x.png 75x75 scenery auto A.plist \"\" style=space",
      "frame x.png 75x75 logo #ffffff A.plist \"\" layer=5 side=back",
      "frame x.png 75x75 button #ffffff A.plist \"\" state=up",
      "frame x.png 75x75 tab #ffffff A.plist \"\" side=top",
      "frame x.png 75x75 gauge #ffffff A.plist \"\" part=needle",
      "frame x.png 75x75 icon #ffffff A.plist \"\" symbol=anchor",
      "frame x.png 75x75 text #ffffff A.plist \"\"",
      "frame x.png 75x75 panel #ffffff A.plist \"\" shape=hexagon",
      "frame x.png 75x75 panel #ffffff A.plist \"TITLE\" style=daily-reward",
      "frame x.png 75x75 panel #ffffff A.plist \"TITLE\\nONE\" style=weekly-reward",
  };
  for (const char* line : bad) {
    auto one = artgen::parseManifest(std::string("sheet A.plist A.png\n") + line + "\n", &error);
    ASSERT_TRUE(one) << line << ": " << error;
    artgen::Picture picture(75, 75);
    // Emptied so that the text found below can come only from this paintFrame call.
    error.clear();
    EXPECT_FALSE(artgen::paintFrame(one->frames.front(), picture, kit, &error)) << line;
    EXPECT_NE(error.find("line 2: \"x.png\""), std::string::npos) << line << " -> " << error;
  }
}

// A 5x3 picture is neither square nor a power of two, so swapped sides or padded rows would show.
// Red follows x and green follows y, up to 200 and 160, which gives each pixel a value of its own.
TEST(PvrCcz, DecodesToTheSamePixels) {
  eng::Image canvas;
  canvas.width = 5;
  canvas.height = 3;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      canvas.pixels.insert(canvas.pixels.end(),
                           {static_cast<std::uint8_t>(x * 50), static_cast<std::uint8_t>(y * 80), 7, 255});
  auto bytes = artgen::pvrCczBytes(canvas);
  ASSERT_TRUE(bytes);
  auto image = eng::decodePvrCcz(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), "t");
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 5);
  EXPECT_EQ(image->height, 3);
  // The file must say that its colour is straight; otherwise a reader would treat the pixels as
  // already multiplied by alpha.
  EXPECT_FALSE(image->premultiplied);
  EXPECT_EQ(image->pixels, canvas.pixels);
}

TEST(PagePacker, PlacesEveryBoxInsideThePageWithoutOverlap) {
  // A fixed seed repeats the same boxes on each run with a given standard library. At about 152 a
  // side on average, 120 boxes cover some 2.8 of the page's 4.2 million pixels, so they fit, but
  // not loosely.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> side(4, 300);
  std::vector<std::pair<int, int>> boxes;
  for (int i = 0; i < 120; ++i) boxes.emplace_back(side(random), side(random));
  auto page = artgen::packPage(boxes, 2048, 2);
  ASSERT_TRUE(page);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    // Places come back in the order of the boxes passed in, whatever order the packer works in;
    // callers match them by index.
    const auto& a = page->places[i];
    EXPECT_LE(a.x + boxes[i].first, page->width);
    EXPECT_LE(a.y + boxes[i].second, page->height);
    for (std::size_t j = i + 1; j < boxes.size(); ++j) {
      const auto& b = page->places[j];
      // A gap of 2 on one axis is enough. A box at x 0 that is 10 wide lets its neighbour start at
      // 12.
      bool apart = a.x + boxes[i].first + 2 <= b.x || b.x + boxes[j].first + 2 <= a.x ||
                   a.y + boxes[i].second + 2 <= b.y || b.y + boxes[j].second + 2 <= a.y;
      ASSERT_TRUE(apart) << i << " and " << j;
    }
  }
  // One pixel wider than the page fails even alone. In the next case each box fits, but two side
  // by side or stacked need 1500 + 2 + 1500 = 3002.
  EXPECT_FALSE(artgen::packPage({{2049, 10}}, 2048, 2));
  EXPECT_FALSE(artgen::packPage({{1500, 1500}, {1500, 1500}}, 2048, 2));
}

}  // namespace
