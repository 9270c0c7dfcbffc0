// The button sound of the popups and widgets.
#pragma once

class UiSound {
 public:
  UiSound() = delete;
  // Plays "Sound/game_se_button_001.mp3" (no loop, pitch 1, pan 0, gain 1) when the player's
  // sound-effect setting is on.
  static void playButton();
};
