/*
 * Starts a record as an empty cell in no group, and turns link and attack states into short debug
 * codes.
 */
#include "Puzzle/DataPuzzlePiece.h"

DataPuzzlePiece::DataPuzzlePiece()
    : kind(kPieceEmpty),
      direction(0),
      link(kLinkNone),
      attack(kAttackNone),
      chain(0),
      linkStartX(-1),
      linkEndX(-1),
      linkStartY(-1),
      linkEndY(-1) {}

DataPuzzlePiece::~DataPuzzlePiece() = default;

// Leaves link and attack alone, so a caller that frees or empties a cell has to set those as well.
// hasGroup tests linkStartX, which makes it false from here on.
void DataPuzzlePiece::clearGroup() {
  linkStartX = -1;
  linkEndX = -1;
  linkStartY = -1;
  linkEndY = -1;
}

const char* linkStateCode(int link) {
  switch (link) {
    case kLinkNone:
      return "S-";
    case kLinkFree:
      return "SNO";
    case kLinkRow:
      return "SAW";
    case kLinkColumn:
      return "SAH";
    case kLinkSquare:
      return "SSP";
    default:
      return "";
  }
}

const char* attackStateCode(int attack) {
  switch (attack) {
    case kAttackNone:
      return "ANO";
    case kAttackMovable:
      return "AMR";
    case kAttackUnused:
      return "AMO";
    case kAttackReady:
      return "AAR";
    case kAttackAttacking:
      return "AAT";
    default:
      return "";
  }
}
