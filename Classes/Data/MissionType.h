// The mission types of a stage (the missionType column of "Data/data_stage.json", read from the
// stage's first row): what wins the battle and, besides the fence line that loses every type, what
// loses it. L is the stage's turn limit, M its time limit (battlefield seconds over 100). Shared
// with the table generator, so it depends on nothing.
#pragma once

namespace MissionType {

inline constexpr int kNone = 0;                    // never won (the tutorial's battlefield)
inline constexpr int kKillAll = 1;                 // every row's monster gone (also the infinity mode)
inline constexpr int kBoss = 2;                    // the boss beaten
inline constexpr int kHoldNoFences = 3;            // never won, lost only at the fence line; no fences
inline constexpr int kKillAllInTurns = 4;          // every monster gone by turn L; lost after it
inline constexpr int kBossInTurns = 5;             // the boss beaten by turn L; lost after it
inline constexpr int kKillAllInTurnsNoFences = 6;  // as 4, without fences
inline constexpr int kReachTurn = 7;               // turn L reached
inline constexpr int kKillAllInTime = 8;           // every monster gone within M; lost after it
inline constexpr int kBossInTime = 9;              // the boss beaten within M; lost after it
inline constexpr int kKillAllInTimeNoFences = 10;  // as 8, without fences

// True for the types whose battlefield sets up the seven fences (any type but 3, 6 and 10).
constexpr bool hasFences(int type) {
  return type != kHoldNoFences && type != kKillAllInTurnsNoFences && type != kKillAllInTimeNoFences;
}
// True for the types won by beating the stage's boss.
constexpr bool isBoss(int type) { return type == kBoss || type == kBossInTurns || type == kBossInTime; }

}  // namespace MissionType
