#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/registry.h"

namespace engine {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 32;
constexpr int kMaxChannels = 256;

struct State {
  bool open = false;
  bool forcedDummy = false;  // we overrode the driver choice and must undo it on Shutdown
  // The ticket of the sound last started on each channel; tickets are never reused, so
  // a source's record of an old sound can't match a newer one on the same channel.
  std::vector<uint64_t> tickets;
  uint64_t nextTicket = 1;
  float master = 1;
};
State& S() {
  static State s;
  return s;
}

bool OpenDevice(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return false;
  }
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

int ToMixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// A channel that is neither sounding nor paused, growing the pool when every one is busy.
int FreeChannel() {
  State& s = S();
  for (;;) {
    int n = static_cast<int>(s.tickets.size());
    for (int i = 0; i < n; ++i)
      if (!Mix_Playing(i)) return i;
    if (n >= kMaxChannels) return -1;
    int grown = std::min(n * 2, kMaxChannels);
    Mix_AllocateChannels(grown);
    s.tickets.resize(static_cast<size_t>(grown), 0);
  }
}

// Starts `clip` on a free channel at `volume`; fills channel and ticket, or returns false.
bool StartVoice(AudioClip& clip, bool looping, float volume, int& channel, uint64_t& ticket) {
  State& s = S();
  if (!s.open || !clip.chunk()) return false;
  int ch = FreeChannel();
  if (ch < 0) {
    Log::Warning("audio: every channel is busy; " + clip.path() + " is not played");
    return false;
  }
  // The volume goes on before the sound starts, so its first samples are not too loud.
  Mix_Volume(ch, ToMixVolume(volume));
  if (Mix_PlayChannel(ch, clip.chunk(), looping ? -1 : 0) < 0) {
    Log::Warning("audio: " + clip.path() + " can't be played: " + Mix_GetError());
    return false;
  }
  s.tickets[static_cast<size_t>(ch)] = s.nextTicket++;
  channel = ch;
  ticket = s.tickets[static_cast<size_t>(ch)];
  return true;
}

bool Current(int channel, uint64_t ticket) {
  const State& s = S();
  return s.open && channel >= 0 && channel < static_cast<int>(s.tickets.size()) &&
         s.tickets[static_cast<size_t>(channel)] == ticket;
}

}  // namespace

// ---------------------------------------------------------------- Audio

bool Audio::Init() {
  State& s = S();
  if (s.open) return true;
  std::string error;
  if (!OpenDevice(error)) {
    // No usable sound device: the dummy driver consumes samples in real time without a
    // sound card, so every player behaves as usual, only silently. The override priority
    // is needed because an SDL_AUDIODRIVER environment variable beats ordinary hints.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    s.forcedDummy = true;
    std::string second;
    if (!OpenDevice(second)) {
      Log::Error("audio: no device opens, not even a silent one (" + second + "); the game has no sound");
      SDL_ResetHint(SDL_HINT_AUDIODRIVER);
      s.forcedDummy = false;
      return false;
    }
    Log::Warning("audio: no sound device opens (" + error + "); playing silently");
  }
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    Log::Warning(std::string("audio: OGG decoding is unavailable: ") + Mix_GetError());
  int allocated = Mix_AllocateChannels(kChannels);
  s.tickets.assign(static_cast<size_t>(allocated), 0);
  s.open = true;
  Mix_MasterVolume(ToMixVolume(s.master));
  return true;
}

void Audio::Shutdown() {
  State& s = S();
  if (!s.open) return;
  Mix_HaltChannel(-1);
  Mix_CloseAudio();
  while (Mix_Init(0)) Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (s.forcedDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  s.forcedDummy = false;
  s.tickets.clear();
  s.open = false;
}

bool Audio::isOpen() { return S().open; }

bool Audio::isSilent() {
  if (!S().open) return true;
  const char* d = SDL_GetCurrentAudioDriver();
  return !d || std::string(d) == "dummy" || std::string(d) == "disk";
}

std::string Audio::driver() {
  if (!S().open) return "";
  const char* d = SDL_GetCurrentAudioDriver();
  return d ? d : "";
}

void Audio::SetMasterVolume(float volume) {
  State& s = S();
  s.master = std::clamp(volume, 0.0f, 1.0f);
  if (s.open) Mix_MasterVolume(ToMixVolume(s.master));
}
float Audio::masterVolume() { return S().master; }

int Audio::playingChannels() { return S().open ? Mix_Playing(-1) : 0; }

bool Audio::channelPlaying(int channel) {
  return S().open && channel >= 0 && channel < static_cast<int>(S().tickets.size()) && Mix_Playing(channel);
}

float Audio::channelVolume(int channel) {
  if (!S().open || channel < 0 || channel >= static_cast<int>(S().tickets.size())) return 0;
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

// ---------------------------------------------------------------- AudioClip

AudioClip::~AudioClip() {
  // Mix_FreeChunk halts the channels still playing it; after the mixer is closed it only
  // frees memory.
  if (chunk_) Mix_FreeChunk(chunk_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (!Audio::Init()) {
    Log::Error("audio clip " + path + ": no audio device to decode it for");
    return nullptr;
  }
  std::string file = Paths::Asset(path);
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    Log::Error("audio clip " + path + " can't be opened: " + SDL_GetError());
    return nullptr;
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    Log::Error("audio clip " + path + " can't be decoded: " + Mix_GetError());
    return nullptr;
  }
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&frequency, &format, &channels);
  int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->path_ = path;
  clip->chunk_ = chunk;
  clip->length_ = frameBytes > 0 && frequency > 0
                      ? static_cast<float>(chunk->alen) / static_cast<float>(frameBytes) / frequency
                      : 0.0f;
  if (chunk->alen == 0) Log::Warning("audio clip " + path + " holds no sound");
  return clip;
}

// ---------------------------------------------------------------- AudioSource

AudioSource::~AudioSource() { Stop(); }

bool AudioSource::Sounding(const Voice& v) const {
  return Current(v.channel, v.ticket) && Mix_Playing(v.channel);
}

void AudioSource::Prune() const {
  std::erase_if(oneShots_, [this](const Voice& v) { return !Sounding(v); });
}

float AudioSource::Effective(float scale) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * scale; }

void AudioSource::ApplyVolume() {
  appliedVolume_ = volume;
  appliedMute_ = mute;
  if (Sounding(main_)) Mix_Volume(main_.channel, ToMixVolume(Effective(main_.scale)));
  Prune();
  for (const Voice& v : oneShots_) Mix_Volume(v.channel, ToMixVolume(Effective(v.scale)));
}

void AudioSource::Play() {
  if (Sounding(main_)) Mix_HaltChannel(main_.channel);
  main_ = {};
  paused_ = false;
  if (!clip) return;
  Voice v;
  v.clip = clip.shared();
  if (StartVoice(*v.clip, loop, Effective(1), v.channel, v.ticket)) main_ = std::move(v);
  appliedVolume_ = volume;
  appliedMute_ = mute;
}

void AudioSource::Stop() {
  if (Sounding(main_)) Mix_HaltChannel(main_.channel);
  main_ = {};
  for (const Voice& v : oneShots_)
    if (Sounding(v)) Mix_HaltChannel(v.channel);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  if (Sounding(main_)) Mix_Pause(main_.channel);
  Prune();
  for (const Voice& v : oneShots_) Mix_Pause(v.channel);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (Sounding(main_)) Mix_Resume(main_.channel);
  Prune();
  for (const Voice& v : oneShots_) Mix_Resume(v.channel);
}

bool AudioSource::isPlaying() const { return !paused_ && Sounding(main_); }

void AudioSource::PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale) {
  PlayOneShot(oneShot.shared(), volumeScale);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
  if (!oneShot) return;
  Prune();
  Voice v;
  v.clip = oneShot;
  v.scale = std::max(volumeScale, 0.0f);
  if (StartVoice(*v.clip, false, Effective(v.scale), v.channel, v.ticket)) {
    if (paused_) Mix_Pause(v.channel);
    oneShots_.push_back(std::move(v));
  }
}

void AudioSource::SetVolume(float v) {
  volume = v;
  ApplyVolume();
}

void AudioSource::SetMute(bool m) {
  mute = m;
  ApplyVolume();
}

int AudioSource::channel() const { return Sounding(main_) ? main_.channel : -1; }

int AudioSource::playingOneShots() const {
  Prune();
  return static_cast<int>(oneShots_.size());
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::Update() {
  if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
  else if (!oneShots_.empty()) Prune();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void RegisterAudioComponents() {
  AssetLoader<AudioClip>::load = [](const std::string& path) { return AudioClip::Load(path); };
  AssetLoader<AudioClip>::kindName = "audio clip";
  ComponentRegistry::Register<AudioSource>("AudioSource");
}

}  // namespace engine
