// Desktop entry point (the platform layer and the game's application object come later).
#include <cstdio>

#include "eng/http/http_client.h"
#include "stand_in_host.h"

int main() {
  // The host seam's native backend answers as the activity would; it lives as long as the game.
  StandInHost host(StandInHost::settingsFromEnvironment());
  std::puts("tumbleward: the desktop platform is not built yet");
  // No transfer or call-back outlives the game.
  eng::HttpClient::resetInstance();
  return 0;
}
