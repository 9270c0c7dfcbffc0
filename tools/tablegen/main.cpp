// tablegen: writes the data tables that ship in resources/Data, or checks the committed ones.
//
//   tablegen --out DIR      write the six JSON tables into DIR
//   tablegen --check DIR    exit 1 and name the files of DIR that differ from the generated ones
//   tablegen --balance      print the balance of every stage (level, attack, margin)
//
// The output is deterministic: no clock, no random numbers, fixed key order.
//
// THE RAMP
// Stages 1 to 160 form eight chapters of 20 (the blocks between the key gates, one background each);
// x = (stage - 1) / 159 runs from 0 to 1 over the whole map.
//
// Player. The attack table gives attack(L) = round(10 x (1 + 0.25 (L-1) + 0.02 (L-1)^2)) for levels
// 1 to 99 (10, 13, 16, ... 49 at level 10, 130 at level 20). The balance assumes the slowest player
// possible: one clear of each stage before, each with exactly the first star's score, so the
// experience of a clear is sqrt(20.8 x star sum) (half the sum for a survival stage) on the game's
// own level curve.
//
// Monsters (55). Chapter c brings five monsters, numbers 5c+1 to 5c+5, a boss 41+c and, from
// chapter 2, an elite 47+c. Their hit points are fixed multiples of A, the slowest player's attack
// when the chapter begins (rounded to 5): walker 1.5 A (class 1, 1 row a turn), runner 1 A (class 1,
// 2 rows), shooter 2 A (class 2, kind-1 shots from 3 rows), healer 1.5 A (class 2, heals A/2 from
// 4 rows), brute 4 A (class 3, two lanes), elite 3 A (class 3, 2 rows a turn, shoots from 2 rows),
// boss 8 A (class 4, two lanes). Fence damage per shot grows with the chapter: 3 + c for a walker,
// x0.8 runner, x1.2 shooter, x1.5 brute, elite and boss. Monster 55 is the battle tutorial's boss,
// a weaker copy (100 hit points) of the chapter-2 boss 43, whose pictures and name it shares (the
// monster book counts its kills as 43's).
//
// Stages. A stage has 4 + floor(14 x) + (place - 1) / 5 monsters (4 in stage 1, 21 at the end of
// the map), sent in waves of 2 + floor(2 x) every 6 - floor(2 x) turns from turn 2 (waves of 2
// every 6 turns at first, of 4 every 4 turns at the end). Stages 1 and 2 send walkers only;
// chapter 0 brings the runner at place 3, the shooter at 5, the healer at 8, the brute at 12;
// later chapters use all their monsters (the elite from place 5), with the previous chapter's
// walker and runner mixed into places 1 to 6.
// Missions by place 1..20: 1 1 7 1 4 1 8 1 6 B 1 7 4 1 10 1 8 6 4 B, where B is a boss stage:
// place 10 brings the chapter's brute as boss, place 20 the chapter's boss; the boss stands 2 rows
// down the field from the start (spawn turn -2) with half the usual escorts. Boss missions rotate
// 2, 5, 9 by chapter (place 10: 2, 5, 9, 2, ...; place 20: 5, 9, 2, ...), so every mission that
// can be won appears (3, which is never won, does not). Crowns mark the chapter bosses (place 20).
// Limits: mission 4 ends 24 turns after the last wave, 6 after 20, 7 is survived 22 turns after
// the last wave, 5 has 36 turns; the time limits (hundreds of seconds) of 8 and 10 are
// ceil((last wave + 26) x 2 s / 100 s), and of 9 one hundred seconds.
//
// Winnable. WinModel (win_model.h) finds for every stage the least damage per turn that beats it in
// time under pessimistic rules (every healer killed before it first heals, every other monster
// before the level-1 fence it attacks, shared with a second attacker, breaks; without fences (6,
// 10) before the fence line; time limits at 2 s a turn); the margin is the slowest player's rate,
// two missile hits per turn, over that least rate.
// A stage whose margin falls below the target 5 - 2.5 x (5 at stage 1, 2.5 at stage 160) is eased:
// its waves are spread up to 6 turns further apart, then monsters are left out. Up to stage 86 no
// stage needs it; from there the target binds and the waves are spread (no monster is left out),
// so the margins fall steadily from about 14 at stage 1 to 2.5 at stage 160. Generation fails when
// a margin is below kMinMargin (2), so a player who lands only one hit per turn still wins every
// stage. --balance prints the level, attack, margin and easing of every stage.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "game_tables.h"

namespace {

constexpr double kMinMargin = 2.0;

bool readFile(const std::string& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out);
}

int usage() {
  std::fprintf(stderr, "usage: tablegen --out DIR | --check DIR | --balance\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  const tablegen::GameTables tables = tablegen::buildGameTables();
  const std::string mode = argv[1];
  if (mode == "--balance") {
    std::printf("stage mission rows level attack margin eased\n");
    for (const tablegen::StageBalance& b : tables.balance) {
      std::printf("%5d %7d %4d %5d %6d %6.2f %s\n", b.stage, b.mission, b.rows, b.playerLevel, b.playerAttack, b.margin,
                  b.extraGap > 0 || b.fewer > 0 ? "yes" : "no");
    }
  }
  double least = 1e300;
  for (const tablegen::StageBalance& b : tables.balance) {
    if (b.margin < least) least = b.margin;
    if (b.margin < kMinMargin) {
      std::fprintf(stderr, "stage %d: margin %.2f is below %.2f\n", b.stage, b.margin, kMinMargin);
      return 1;
    }
  }
  if (mode == "--balance") {
    std::printf("least margin %.2f\n", least);
    return 0;
  }
  if (argc < 3) return usage();
  const std::string dir = argv[2];
  if (mode == "--out") {
    for (const auto& [name, text] : tables.files) {
      if (!writeFile(dir + "/" + name, text)) {
        std::fprintf(stderr, "cannot write %s/%s\n", dir.c_str(), name.c_str());
        return 1;
      }
    }
    return 0;
  }
  if (mode == "--check") {
    int stale = 0;
    for (const auto& [name, text] : tables.files) {
      std::string committed;
      if (!readFile(dir + "/" + name, &committed) || committed != text) {
        std::fprintf(stderr, "%s/%s differs from the generator's output (run tablegen --out)\n", dir.c_str(),
                     name.c_str());
        ++stale;
      }
    }
    return stale == 0 ? 0 : 1;
  }
  return usage();
}
