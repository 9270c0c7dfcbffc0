// One row of the infinity ranking: the player's user id, rank and score text. (The record as the
// ranking row reads it; the ranking list itself comes with the infinity popups.)
#pragma once

#include "eng/object.h"
#include "eng/ptr.h"
#include "eng/text.h"

class DataRanking : public eng::Object {
 public:
  // A new empty record (rank -1, no texts), autoreleased.
  static DataRanking* create();

  DataRanking();
  // Releases both texts; the rank goes back to -1.
  ~DataRanking() override;
  bool init() { return true; }

  // The player's user id (the record holds a reference).
  void setUserId(eng::Text* id) { userId = id; }
  eng::Text* getUserId() const { return userId.get(); }
  // Place in the ranking; -1 until set.
  void setRank(int rank) { this->rank = rank; }
  int getRank() const { return rank; }
  // Decimal score text.
  void setScore(eng::Text* score) { this->score = score; }
  eng::Text* getScore() const { return score.get(); }

 private:
  eng::Ptr<eng::Text> userId;
  int rank;
  eng::Ptr<eng::Text> score;
};
