/*
 * Plays the shared button sound, checking the player's setting at each call.
 */
#include "UI/UiSound.h"

#include "Data/UserData.h"
#include "eng/audio.h"

void UiSound::playButton() {
  if (UserData::getInstance()->getisSoundEffect())
    eng::Audio::instance().playEffect("Sound/game_se_button_001.mp3", false, 1.0f, 0.0f, 1.0f);
}
