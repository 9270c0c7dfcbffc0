// Desktop entry point (the platform layer and the game's application object come later).
#include <cstdio>

int main() {
  std::puts("tumbleward: the desktop platform is not built yet");
  return 0;
}
