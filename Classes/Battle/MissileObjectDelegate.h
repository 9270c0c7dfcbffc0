// Listener of a player missile: asked for the splash of sub-missiles around a monster it hit.
#pragma once

class MissileObject;

class MissileObjectDelegate {
 public:
  // Splash of sub-missiles of `kind` around grid cell (lane, row); does nothing by default.
  virtual void onMakeSubMissile(MissileObject* missile, int lane, int row, int kind) {}

 protected:
  ~MissileObjectDelegate() = default;
};
