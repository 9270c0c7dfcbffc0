// A record of three counters (the farm tutorial counts its steps in the second).
#pragma once

class Globaldata {
 public:
  // The one record, made on the first call.
  static Globaldata* getInstance();

  Globaldata();

  int value1;
  int value2;
  int value3;
};
