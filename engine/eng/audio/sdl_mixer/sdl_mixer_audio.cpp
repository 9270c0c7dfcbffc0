/*
 * Plays effects and music through SDL_mixer, or hands back a recorder when the device cannot be
 * opened. Effects are loaded once into a cache, played on any free channel and known to callers by
 * an id stored per channel. Music is a single stream that is loaded anew for each playMusic. Files
 * that fail to load are remembered, so later requests for them return early without touching the
 * disk or the log.
 */
#include "eng/audio/sdl_mixer/sdl_mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

#include "eng/audio/recorder/audio_recorder.h"
#include "eng/file_utils.h"
#include "eng/log.h"

namespace eng {

namespace {
constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;
// Calls the stand-in kept when there is no sound device: the latest few, for a look in a debugger.
constexpr std::size_t kRecordedWithoutDevice = 256;

// ALSA writes every failure to open a device to standard error; without a sound card that is a
// screenful of lines the game does not want. The one log line below says what matters.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}
}  // namespace

std::unique_ptr<Audio> SdlMixerAudio::create() {
  // Has to be installed before SDL opens the audio subsystem, since that is when ALSA would start
  // printing.
  snd_lib_error_set_handler(quietAlsa);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("audio: no audio device (%s); sounds are recorded, not played", SDL_GetError());
    return std::make_unique<AudioRecorder>(kRecordedWithoutDevice);
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("audio: no audio device (%s); sounds are recorded, not played", Mix_GetError());
    // Undoes the two steps that did succeed, so the recorder is returned with no audio subsystem
    // left open.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return std::make_unique<AudioRecorder>(kRecordedWithoutDevice);
  }
  Mix_AllocateChannels(kInitialChannels);
  // The constructor is private, which std::make_unique cannot call.
  return std::unique_ptr<Audio>(new SdlMixerAudio());
}

SdlMixerAudio::SdlMixerAudio() : channelIds_(kInitialChannels, 0), music_(nullptr), nextId_(1), pitchLogged_(false) {}

// Playback is halted before the music and chunks it reads are freed, and they are freed while the
// mixer is still open. The rest closes in the reverse order of create.
SdlMixerAudio::~SdlMixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [file, chunk] : chunks_) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The insert succeeds for the first failure of a name and for no later one; nothing removes names
// from failed_, so a file is not tried again while this backend lives.
void SdlMixerAudio::logOnce(const std::string& file, const char* what) {
  if (!failed_.insert(file).second) return;
  log("audio: cannot load %s \"%s\" (%s); it plays nothing", what, file.c_str(), Mix_GetError());
}

// Returns the cached chunk, or loads and caches it; null means the file failed now or earlier. The
// cache keeps ownership, so callers must not free the result.
Mix_Chunk* SdlMixerAudio::chunkFor(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  if (failed_.count(file)) return nullptr;
  // SDL_mixer opens the file itself: anything but a regular file (a FIFO would block) is refused.
  if (!FileUtils::instance().isFileExist(file)) {
    Mix_SetError("no regular file");
    logOnce(file, "effect");
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(FileUtils::instance().fullPathForFilename(file).c_str());
  if (!chunk) {
    logOnce(file, "effect");
    return nullptr;
  }
  chunks_[file] = chunk;
  return chunk;
}

unsigned SdlMixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  if (pitch != 1 && !pitchLogged_) {
    pitchLogged_ = true;
    log("audio: pitch is not supported by this backend; effects play at their own pitch");
  }
  Mix_Chunk* chunk = chunkFor(file);
  if (!chunk) return 0;
  // Channel -1 asks for the first free one. The loop count is the number of repeats after the
  // first play, so 0 plays once and -1 repeats without end.
  int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 && static_cast<int>(channelIds_.size()) < kMaxChannels) {
    // Every channel busy: add more and try again.
    int more = std::min(kMaxChannels, static_cast<int>(channelIds_.size()) * 2);
    // The count doubles from 16 up to 256; beyond that a new effect is dropped with id 0 while all
    // channels are busy.
    Mix_AllocateChannels(more);
    // channelIds_ must keep one entry per mixer channel, as it is indexed by channel number.
    channelIds_.resize(static_cast<std::size_t>(more), 0);
    channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  }
  if (channel < 0) return 0;
  float g = std::clamp(gain, 0.0f, 1.0f);
  // Set for every effect, because a channel keeps the volume of the one before. A gain of 0.5
  // gives 64 of 128.
  Mix_Volume(channel, static_cast<int>(std::lround(g * MIX_MAX_VOLUME)));
  float p = std::clamp(pan, -1.0f, 1.0f);
  // Panning only lowers the far side: pan 0.5 gives left 128 and right 255, and pan 0 leaves both
  // at 255.
  auto left = static_cast<Uint8>(std::lround(255 * (p > 0 ? 1 - p : 1.0f)));
  auto right = static_cast<Uint8>(std::lround(255 * (p < 0 ? 1 + p : 1.0f)));
  Mix_SetPanning(channel, left, right);  // 255, 255 removes the panning of an earlier effect
  unsigned id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // ids are never 0
  // The id stays after the effect ends and is overwritten when the channel is reused, so an old id
  // then matches nothing.
  channelIds_[static_cast<std::size_t>(channel)] = id;
  return id;
}

void SdlMixerAudio::stopEffect(unsigned id) {
  // 0 marks a channel without an effect, so searching for it would hit an unused one.
  if (id == 0) return;
  for (std::size_t c = 0; c < channelIds_.size(); ++c) {
    if (channelIds_[c] != id) continue;
    channelIds_[c] = 0;
    Mix_HaltChannel(static_cast<int>(c));
    return;
  }
}

void SdlMixerAudio::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(channelIds_.begin(), channelIds_.end(), 0);
}

void SdlMixerAudio::preloadEffect(const std::string& file) { chunkFor(file); }

void SdlMixerAudio::unloadEffect(const std::string& file) {
  auto it = chunks_.find(file);
  if (it == chunks_.end()) return;
  // The channels must let go of the chunk before it is freed below. Going by chunk rather than id
  // catches every channel that plays this file.
  for (std::size_t c = 0; c < channelIds_.size(); ++c) {
    if (Mix_GetChunk(static_cast<int>(c)) == it->second) {
      Mix_HaltChannel(static_cast<int>(c));
      channelIds_[c] = 0;
    }
  }
  Mix_FreeChunk(it->second);
  chunks_.erase(it);
}

void SdlMixerAudio::playMusic(const std::string& file, bool loop) {
  // The old music stops first, so a file that cannot be loaded leaves silence, not the previous
  // track.
  Mix_HaltMusic();
  if (music_) {
    Mix_FreeMusic(music_);
    music_ = nullptr;
  }
  if (failed_.count(file)) return;
  if (FileUtils::instance().isFileExist(file))
    music_ = Mix_LoadMUS(FileUtils::instance().fullPathForFilename(file).c_str());
  else
    Mix_SetError("no regular file");
  if (!music_) {
    logOnce(file, "music");
    return;
  }
  // Unlike the repeat count for effects, 1 here means one play; -1 again loops without end.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
    log("audio: cannot play music \"%s\" (%s)", file.c_str(), Mix_GetError());
}

void SdlMixerAudio::stopMusic() { Mix_HaltMusic(); }

bool SdlMixerAudio::isMusicPlaying() const { return Mix_PlayingMusic() != 0; }

}  // namespace eng
