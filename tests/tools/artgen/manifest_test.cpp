// Reading the manifest: name patterns, the line format and its errors.
#include "manifest.h"

#include <gtest/gtest.h>

namespace {

using artgen::expandPattern;
using artgen::parseManifest;

// Feeds short manifest texts to the artgen parser and checks the entries that come out, or the
// message and line number when a text is refused. Pattern expansion and substitution are tested on
// their own first, since the entry lines build on them: a group in a name yields several entries,
// and its values fill $1, $2 and so on in the rest of the line. The refusal tests put one bad line
// after a known good head, so the expected line number is fixed. The later tests cover kinds with
// parameters, older lines whose kind follows from the name, and sounds.
TEST(ManifestPattern, ExpandsRangesAndListsInOrderWithTheirValues) {
  auto e = expandPattern("enemy_{008..011}_{001,018}.png");
  ASSERT_TRUE(e);
  // Four numbers times two list items make 8 names. The last group turns fastest, so index 1
  // changes the second group and index 7 holds the last value of both.
  ASSERT_EQ(e->size(), 8u);
  EXPECT_EQ((*e)[0].text, "enemy_008_001.png");
  EXPECT_EQ((*e)[1].text, "enemy_008_018.png");
  EXPECT_EQ((*e)[7].text, "enemy_011_018.png");
  EXPECT_EQ((*e)[7].values, (std::vector<std::string>{"011", "018"}));
  // Unpadded bounds stay unpadded; a plain name is itself.
  auto plain = expandPattern("Game/play_stage_0{8..10}.plist");
  ASSERT_TRUE(plain);
  // Only the braces are replaced: the 0 before them is plain text, so 8, 9 and 10 become 08, 09
  // and 010.
  EXPECT_EQ((*plain)[2].text, "Game/play_stage_010.plist");
  EXPECT_EQ(expandPattern("a.png")->front().text, "a.png");
  // A reference without a value, here $3, stays as written. In $$1 the first dollar is plain text
  // and $1 is replaced after it.
  EXPECT_EQ(artgen::substitute("M$1 $2 $3 $$1", {"005", "lane"}), "M005 lane $3 $005");
}

// In order: a falling range, a bound that is no number, a group left open, a closing brace without
// a group, and a range without its end. The whole name is refused, with no partial list.
TEST(ManifestPattern, RefusesMalformedGroups) {
  for (const char* bad : {"a_{3..1}.png", "a_{x..9}.png", "a_{001..", "a}.png", "a_{1..}.png"}) {
    EXPECT_FALSE(expandPattern(bad)) << bad;
  }
}

// One text with the main entry types, checked field by field. Sheets, frames, images, fonts and
// particles go into separate lists, each in the order of the text.
TEST(ManifestParse, ReadsSheetsFramesFontsAndParticles) {
  std::string error;
  auto m = parseManifest(
      "# comment\n"
      "\n"
      "sheet S/s_{1..2}.plist S/s_$1.png\n"
      "sheet M/m.pv.plist M/m.pvr.ccz keep\n"
      "frame p_{001..002}.png 75x40 circle #ff000080 S/s_1.plist,M/m.pv.plist \"RED\\n$1 \\\"q\\\"\"\n"
      "frame q.png 10x12 round auto S/s_2.plist \"\"\n"
      "font fonts/f.fnt 20 #ffffff \"AB\xc3\xa9\"\n"
      "particle particle/RED.plist #e53935 spark\n"
      "particle particle/real.plist #e53935 burst keep\n"
      "image Map/reward.png 586x800 panel #4a148c \"TITLE\\nA\\nB\" style=weekly-reward\n"
      "image Map/real.png 20x20 rect #000000 \"\" keep\n",
      &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->images.size(), 2u);
  const artgen::FrameDesc& reward = m->images[0].frame;
  EXPECT_EQ(reward.name, "Map/reward.png");
  EXPECT_EQ(reward.width, 586);
  EXPECT_EQ(reward.kind, artgen::Kind::Panel);
  EXPECT_EQ(reward.caption, "TITLE\nA\nB");
  EXPECT_EQ(reward.param("style"), "weekly-reward");
  // Images share the frame type for their drawing, but their line has no sheet column, so the list
  // must stay empty.
  EXPECT_TRUE(reward.sheets.empty()) << "an image is no sheet's";
  EXPECT_FALSE(m->images[0].keep);
  EXPECT_TRUE(m->images[1].keep);
  EXPECT_EQ(m->frames.size(), 3u) << "images are not frames";
  ASSERT_EQ(m->sheets.size(), 3u);
  // The sheet's plist pattern sets $1 for its texture, so the second of s_{1..2} gets s_2.png.
  EXPECT_EQ(m->sheets[1].texture, "S/s_2.png");
  EXPECT_TRUE(m->sheets[2].keep);
  ASSERT_EQ(m->frames.size(), 3u);
  const artgen::FrameDesc& p2 = m->frames[1];
  EXPECT_EQ(p2.name, "p_002.png");
  EXPECT_EQ(p2.width, 75);
  EXPECT_EQ(p2.height, 40);
  EXPECT_EQ(p2.shape, artgen::Shape::Circle);
  EXPECT_EQ(p2.fill.r, 255);
  // Eight colour digits carry alpha last: 80 in hex is 128. With six digits the colour has no
  // alpha of its own.
  EXPECT_EQ(p2.fill.a, 128);
  EXPECT_EQ(p2.sheets, (std::vector<std::string>{"S/s_1.plist", "M/m.pv.plist"}));
  // The group's value keeps its zeros, and \n and \" are resolved inside the quotes.
  EXPECT_EQ(p2.caption, "RED\n002 \"q\"");
  // The comment and the blank line count too, so the number is the one an editor shows. Both
  // expanded frames come from this one line.
  EXPECT_EQ(p2.line, 5);
  // Both p_ frames name this sheet second in their list; membership does not depend on the
  // position.
  EXPECT_EQ(m->framesOf("M/m.pv.plist").size(), 2u);
  EXPECT_EQ(m->framesOf("S/s_2.plist").front()->name, "q.png");
  ASSERT_EQ(m->fonts.size(), 1u);
  // Characters are code points, not bytes: the four bytes of the text give three.
  EXPECT_EQ(m->fonts[0].characters, U"AB\u00e9");
  EXPECT_FALSE(m->fonts[0].keep);
  ASSERT_EQ(m->particles.size(), 2u);
  EXPECT_EQ(m->particles[0].kind, artgen::ParticleKind::Spark);
  EXPECT_FALSE(m->particles[0].keep);
  EXPECT_TRUE(m->particles[1].keep);
}

TEST(ManifestParse, NamesTheLineOfEveryMalformedEntry) {
  const std::string head = "sheet A.plist A.png\nsheet B.plist B.png\n";
  struct Case {
    const char* line;
    // A piece of the expected message. It makes sure that the line is refused for its own fault
    // and not for some other one.
    const char* why;
  } cases[] = {
      {"frame a.png 0x10 rect #ffffff A.plist \"\"", "bad size"},
      {"frame a.png 3000x10 rect #ffffff A.plist \"\"", "bad size"},
      {"frame a.png 10x10 star #ffffff A.plist \"\"", "shape"},
      {"frame a.png 10x10 rect #fffff A.plist \"\"", "bad colour"},
      {"frame a.png 10x10 rect red A.plist \"\"", "bad colour"},
      {"frame a.png 10x10 rect #ffffff C.plist \"\"", "undeclared sheet"},
      {"frame a.png 10x10 rect #ffffff A.plist \"open", "unclosed quote"},
      {"frame a.png 10x10 rect #ffffff A.plist", "frame NAME"},
      {"frame a_{2..1}.png 10x10 rect #ffffff A.plist \"\"", "malformed name pattern"},
      {"frame x.png 10x10 rect #ffffff A.plist \"\"", "listed twice"},
      {"frame x.png 12x10 rect #ffffff B.plist \"\"", "another size"},
      {"sheet A.plist A.png", "declared twice"},
      {"sheet C.plist C.jpg", "a sheet is"},
      {"sheet C.plist A.png", "of two sheets"},
      {"sheet C.plist C.png always", "sheet PLIST"},
      {"font f.fnt 4 #ffffff \"A\"", "pixel size"},
      {"font f.txt 20 #ffffff \"A\"", "a font is"},
      {"particle p.plist #ffffff smoke", "kind"},
      {"particle p.plist #ffffff burst always", "particle PLIST"},
      {"font f.fnt 20 #ffffff \"A\" always", "font FNT"},
      {"sprite a.png", "unknown line"},
      {"image i.png 10x10 rect #ffffff", "image FILE"},
      {"image i.jpg 10x10 rect #ffffff \"\"", "an image is a .png"},
      {"image ../i.png 10x10 rect #ffffff \"\"", "an image is a .png"},
      {"image i.png 10x10 rect auto \"\"", "gives its own colour"},
      {"image i.png 10x10 icon #ffffff \"NO\" symbol=star", "carries no caption"},
      {"image i.png 10x10 icon #ffffff \"\" step=1", "takes no"},
      {"image A.png 10x10 rect #ffffff \"\"", "a sheet's page"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto m = parseManifest(head + "frame x.png 10x10 rect #ffffff A.plist \"\"\n" + c.line + "\n", &error);
    EXPECT_FALSE(m) << c.line;
    EXPECT_NE(error.find("line 4: "), std::string::npos) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " -> " << error;
  }
}

// A name may lie on several sheets as long as its size agrees; shape and colour may differ, as
// they do here.
TEST(ManifestParse, AcceptsOneNameInSeveralSheetsWithOneSize) {
  std::string error;
  auto m = parseManifest(
      "sheet A.plist A.png\nsheet B.plist B.png\n"
      "frame x.png 10x10 rect #ffffff A.plist \"\"\nframe x.png 10x10 round #000000 B.plist \"\"\n",
      &error);
  ASSERT_TRUE(m) << error;
  EXPECT_EQ(m->framesOf("B.plist").size(), 1u);
}

}  // namespace

// $1 inserts a group's text as written, while $#1 inserts it as a plain number. This lets a name
// such as piece_002.png keep its zeros while its parameter reads step=2.
TEST(ManifestKinds, ReadKindsParametersAndPlainNumbers) {
  std::string error;
  auto m = parseManifest(
      "sheet A.plist A.png\n"
      "frame piece_{001..002}.png 75x75 piece #e53935 A.plist \"\" art=flame step=$#1\n"
      "frame enemy_{049}_{010}.png 86x120 monster auto A.plist \"\" body=knight pose=$2 badge=$#1\n"
      "frame ok.png 180x90 button #43a047 A.plist \"OK\" shape=circle state=pressed\n",
      &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->frames.size(), 4u);
  EXPECT_EQ(m->frames[1].kind, artgen::Kind::Piece);
  EXPECT_EQ(m->frames[1].param("art"), "flame");
  EXPECT_EQ(m->frames[1].param("step"), "2");
  EXPECT_EQ(m->frames[1].number("step", 0), 2);
  EXPECT_EQ(m->frames[2].kind, artgen::Kind::Monster);
  EXPECT_EQ(m->frames[2].param("pose"), "010");
  // A leading zero does not mean octal: "010" reads as 10.
  EXPECT_EQ(m->frames[2].number("pose", 0), 10);
  EXPECT_EQ(m->frames[2].param("badge"), "49");
  EXPECT_TRUE(m->frames[2].autoFill);
  EXPECT_EQ(m->frames[3].kind, artgen::Kind::Button);
  EXPECT_EQ(m->frames[3].shape, artgen::Shape::Round);  // the shape word is the painter's to read
  EXPECT_EQ(m->frames[3].param("shape"), "circle");
  EXPECT_EQ(m->frames[3].param("missing", "none"), "none");
  // "000" becomes a single 0, and text that is not a number, such as x01, goes in unchanged.
  EXPECT_EQ(artgen::substitute("$#1 $#2 $#3", {"007", "000", "x01"}), "7 0 x01");
}

// Lines with a plain shape word get their kind from the frame's name. A map name gives scenery
// with the name's number as its band, a ui_button_ name gives a button, and a name that matches
// nothing becomes a panel that keeps its shape and caption.
TEST(ManifestKinds, OldLinesAreDrawnAsTheirNameSaysOrAsPanelsWithTheirCaption) {
  std::string error;
  auto m = parseManifest(
      "sheet A.plist A.png\n"
      "frame game_map_{001,016}.png 640x1000 rect auto A.plist \"MAP $1\"\n"
      "frame game_map_fog_001.png 640x300 rect #ffffff A.plist \"FOG\"\n"
      "frame ui_button_ok_{001,002}.png 180x90 round #43a047 A.plist \"OK\"\n"
      "frame UI_Plant_Box.png 136x130 circle #8bc34a A.plist \"SEED\"\n",
      &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->frames.size(), 6u);
  EXPECT_EQ(m->frames[1].kind, artgen::Kind::Scenery);
  EXPECT_EQ(m->frames[1].param("style"), "map");
  EXPECT_EQ(m->frames[1].param("band"), "016");
  EXPECT_EQ(m->frames[1].caption, "");  // scenery carries no text
  // This name begins with game_map_ as well, so the fog case has to win over the map case.
  EXPECT_EQ(m->frames[2].param("style"), "fog");
  EXPECT_EQ(m->frames[3].kind, artgen::Kind::Button);
  // The first button sets no state and the reader's default applies; the one numbered 002 is the
  // pressed look of the same button.
  EXPECT_EQ(m->frames[3].param("state", "normal"), "normal");
  EXPECT_EQ(m->frames[4].param("state"), "pressed");
  EXPECT_EQ(m->frames[4].caption, "OK");
  EXPECT_EQ(m->frames[5].kind, artgen::Kind::Panel);
  EXPECT_EQ(m->frames[5].shape, artgen::Shape::Circle);
  EXPECT_EQ(m->frames[5].caption, "SEED");
}

TEST(ManifestKinds, RefusesWhatAKindDoesNotTake) {
  const std::string head = "sheet A.plist A.png\n";
  struct Case {
    const char* line;
    const char* why;
  } cases[] = {
      {"frame a.png 10x10 piece #ffffff A.plist \"RED\" art=flame step=1", "carries no caption"},
      {"frame a.png 10x10 piece #ffffff A.plist \"\" colour=red", "takes no \"colour\""},
      {"frame a.png 10x10 piece #ffffff A.plist \"\" art", "is no KEY=VALUE"},
      {"frame a.png 10x10 blob #ffffff A.plist \"\"", "shape is rect, round or circle, or a kind"},
      {"sound Sound/a.wav click 0.1", "a sound is a Sound/....mp3"},
      {"sound Sound/a.mp3 bang 0.1", "sound kind"},
      {"sound Sound/a.mp3 click 500", "sound length"},
      {"sound Sound/a.mp3 click x", "sound length"},
      {"sound Sound/a.mp3 click 0.1 pitch", "is no KEY=VALUE"},
      {"sound Sound/a.mp3", "sound FILE KIND SECONDS"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseManifest(head + c.line + "\n", &error)) << c.line;
    EXPECT_NE(error.find("line 2: "), std::string::npos) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.why), std::string::npos) << c.line << " -> " << error;
  }
  std::string error;
  // Needs two sound lines, so it stands outside the table. The file name alone decides: another
  // kind and length do not make the second line a new sound.
  EXPECT_FALSE(parseManifest("sound Sound/a.mp3 click 0.1\nsound Sound/a.mp3 hit 0.2\n", &error));
  EXPECT_NE(error.find("listed twice"), std::string::npos) << error;
}

// After the length come KEY=VALUE words, then an optional keep. Sounds belong to no sheet, so a
// manifest may consist of them alone.
TEST(ManifestSounds, ReadTheirKindLengthParametersAndKeep) {
  std::string error;
  auto m = parseManifest(
      "sound Sound/click.mp3 click 0.08 pitch=1400\n"
      "sound Sound/bgm.mp3 music 16 tempo=120 tune=0,-,4 keep\n",
      &error);
  ASSERT_TRUE(m) << error;
  ASSERT_EQ(m->sounds.size(), 2u);
  EXPECT_EQ(m->sounds[0].kind, artgen::SoundKind::Click);
  EXPECT_DOUBLE_EQ(m->sounds[0].seconds, 0.08);
  EXPECT_DOUBLE_EQ(m->sounds[0].value("pitch", 0), 1400);
  EXPECT_FALSE(m->sounds[0].keep);
  EXPECT_EQ(m->sounds[1].kind, artgen::SoundKind::Music);
  EXPECT_EQ(m->sounds[1].param("tune"), "0,-,4");
  // The whole value must be a number. "0,-,4" begins with 0 but still gives the fallback, while
  // param() returns its text untouched.
  EXPECT_DOUBLE_EQ(m->sounds[1].value("tune", -1), -1);  // not a number
  EXPECT_TRUE(m->sounds[1].keep);
  EXPECT_EQ(m->sounds[1].line, 2);
}
