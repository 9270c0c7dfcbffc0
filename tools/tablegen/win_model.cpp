/*
 * Finds the least damage per turn that wins a stage. Each spawn row becomes a job with a release
 * turn, a deadline and its hit points; a turn-by-turn simulation tests one rate against the jobs,
 * and a bisection narrows the rate down. The margin compares the player's rate with that result.
 */
#include "win_model.h"

#include <algorithm>
#include <limits>

#include "Data/MissionType.h"

namespace tablegen {

namespace {

struct Job {
  int release;   // first turn in which it can be hit
  int deadline;  // it must be dead before this turn begins
  double work;   // hit points
};

int ceilDiv(int a, int b) { return a <= 0 ? 0 : (a + b - 1) / b; }

std::vector<Job> jobsOf(const std::vector<StageRow>& rows, const MonsterCatalog& monsters) {
  std::vector<Job> jobs;
  if (rows.empty()) return jobs;
  // Mission and limits are read from the first row only, so all rows must carry the same ones.
  const StageRow& first = rows.front();
  const int mission = first.mission;
  const bool fences = MissionType::hasFences(mission);
  using namespace MissionType;
  int limit = std::numeric_limits<int>::max();
  if (mission == kKillAllInTurns || mission == kBossInTurns || mission == kKillAllInTurnsNoFences)
    limit = first.turnLimit;
  if (mission == kKillAllInTime || mission == kBossInTime || mission == kKillAllInTimeNoFences)
    limit = static_cast<int>(100.0 * first.timeLimit / WinModel::kSecondsPerTurn);
  for (const StageRow& row : rows) {
    const Monster& m = monsters.at(row.monster);
    const int release = row.spawnTurn > 0 ? row.spawnTurn : 0;
    const int startRow = row.spawnTurn < 0 ? -row.spawnTurn : 0;
    int deadline = 0;
    if (fences) {
      // With spawn turn 2, range 1, movement 2 and attack 10, the walk takes 11 turns and the
      // fence lasts 5, so the deadline is 18.
      deadline = release + ceilDiv(22 - m.range - startRow, m.movement);
      if (m.type != 4) deadline += WinModel::kFenceHp / (2 * std::max(1, m.attack));
    } else {
      deadline = release + ceilDiv(22 - startRow, m.movement) - 1;
    }
    if (mission == kReachTurn) {
      if (deadline >= first.turnLimit) continue;  // the stage is won before this one breaks through
    }
    deadline = std::min(deadline, limit);
    jobs.push_back({release, deadline, static_cast<double>(m.hp)});
  }
  return jobs;
}

// Takes the jobs by value because the simulation uses up their work, and every trial rate needs
// them whole.
bool feasible(std::vector<Job> jobs, double rate) {
  int lastDeadline = 0;
  for (const Job& job : jobs) lastDeadline = std::max(lastDeadline, job.deadline);
  for (int turn = 0; turn < lastDeadline; ++turn) {
    double capacity = rate;
    while (capacity > 0) {
      Job* next = nullptr;
      for (Job& job : jobs) {
        if (job.work <= 0 || job.release > turn) continue;
        if (!next || job.deadline < next->deadline) next = &job;
      }
      // Nothing on the field is left to hit, so the rest of this turn's damage is lost, not saved
      // for later spawns.
      if (!next) break;
      const double spent = std::min(capacity, next->work);
      next->work -= spent;
      capacity -= spent;
    }
    for (const Job& job : jobs) {
      // The tolerance ignores rounding left over from repeated subtraction. A deadline of 12 is
      // checked after turn 11, the last turn that counts.
      if (job.work > 1e-9 && job.deadline <= turn + 1) return false;
    }
  }
  return true;
}

}  // namespace

double WinModel::smallestWinningRate(const std::vector<StageRow>& rows, const MonsterCatalog& monsters) {
  const std::vector<Job> jobs = jobsOf(rows, monsters);
  double total = 0;
  for (const Job& job : jobs) total += job.work;
  if (total <= 0) return 0;
  // Such a job has no turn in which it can be hit, so no rate wins; the bisection relies on its
  // upper bound being enough.
  for (const Job& job : jobs) {
    if (job.deadline <= job.release) return std::numeric_limits<double>::infinity();
  }
  double low = 0, high = total;  // all the hit points in one turn is always enough
  for (int i = 0; i < 60; ++i) {
    const double mid = (low + high) / 2;
    if (feasible(jobs, mid))
      high = mid;
    else
      low = mid;
  }
  // The upper bound is returned because it is the side known to win.
  return high;
}

double WinModel::margin(const std::vector<StageRow>& rows, const MonsterCatalog& monsters, double playerRate) {
  const double needed = smallestWinningRate(rows, monsters);
  // No monster matters, so any rate wins. An unwinnable stage has an infinite need instead, and
  // its margin comes out as 0.
  if (needed <= 0) return std::numeric_limits<double>::infinity();
  return playerRate / needed;
}

}  // namespace tablegen
