#include "engine/audio/audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/registry.h"

namespace engine {
namespace {

// Every sound of the game is made at 22.05 kHz mono (tools/make-voices, make-sfx,
// make-music): a mixer in that format decodes them as they are, at a quarter of the
// memory of 44.1 kHz stereo, and SDL converts the mix for the hardware on the way out.
constexpr int kFrequency = 22050;
constexpr int kOutputChannels = 1;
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
  // The stream: the ticket of the sound last started on it and the volume it was asked
  // for (the master volume is applied on top: the mixer's own master skips the stream).
  uint64_t streamTicket = 0;
  float streamVolume = 1;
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
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, 512) != 0) {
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

void ApplyStreamVolume() {
  const State& s = S();
  Mix_VolumeMusic(ToMixVolume(s.streamVolume * s.master));
}

bool StartStream(AudioClip& clip, bool looping, float volume, int& channel, uint64_t& ticket) {
  State& s = S();
  s.streamVolume = std::clamp(volume, 0.0f, 1.0f);
  ApplyStreamVolume();
  if (Mix_PlayMusic(clip.music(), looping ? -1 : 1) < 0) {
    Log::Warning("audio: " + clip.path() + " can't be played: " + Mix_GetError());
    return false;
  }
  s.streamTicket = s.nextTicket++;
  channel = Audio::kStreamChannel;
  ticket = s.streamTicket;
  return true;
}

// Starts `clip` on a free channel (or the stream) at `volume`; fills channel and ticket,
// or returns false.
bool StartVoice(AudioClip& clip, bool looping, float volume, int& channel, uint64_t& ticket) {
  State& s = S();
  if (!s.open) return false;
  if (clip.streamed()) return StartStream(clip, looping, volume, channel, ticket);
  if (!clip.chunk()) return false;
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
  if (channel == Audio::kStreamChannel) return s.open && s.streamTicket == ticket;
  return s.open && channel >= 0 && channel < static_cast<int>(s.tickets.size()) &&
         s.tickets[static_cast<size_t>(channel)] == ticket;
}

// The few mixer calls a voice needs, for a numbered channel or the stream.
bool ChannelSounding(int channel) { return channel == Audio::kStreamChannel ? Mix_PlayingMusic() : Mix_Playing(channel); }
void HaltChannel(int channel) {
  if (channel == Audio::kStreamChannel) Mix_HaltMusic();
  else Mix_HaltChannel(channel);
}
void PauseChannel(int channel) {
  if (channel == Audio::kStreamChannel) Mix_PauseMusic();
  else Mix_Pause(channel);
}
void ResumeChannel(int channel) {
  if (channel == Audio::kStreamChannel) Mix_ResumeMusic();
  else Mix_Resume(channel);
}
void SetChannelVolume(int channel, float volume) {
  if (channel == Audio::kStreamChannel) {
    S().streamVolume = std::clamp(volume, 0.0f, 1.0f);
    ApplyStreamVolume();
  } else {
    Mix_Volume(channel, ToMixVolume(volume));
  }
}

Mix_MusicType TypeOf(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".ogg") return MUS_OGG;
  if (ext == ".wav") return MUS_WAV;
  return MUS_NONE;  // let the mixer tell from the contents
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
  Mix_HaltMusic();
  Mix_CloseAudio();
  while (Mix_Init(0)) Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  if (s.forcedDummy) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  s.forcedDummy = false;
  s.tickets.clear();
  s.streamTicket = 0;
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
  if (s.open) {
    Mix_MasterVolume(ToMixVolume(s.master));
    ApplyStreamVolume();
  }
}
float Audio::masterVolume() { return S().master; }

int Audio::playingChannels() { return S().open ? Mix_Playing(-1) + (Mix_PlayingMusic() ? 1 : 0) : 0; }

bool Audio::channelPlaying(int channel) {
  if (!S().open) return false;
  if (channel == kStreamChannel) return Mix_PlayingMusic();
  return channel >= 0 && channel < static_cast<int>(S().tickets.size()) && Mix_Playing(channel);
}

float Audio::channelVolume(int channel) {
  if (!S().open) return 0;
  if (channel == kStreamChannel) return S().streamVolume;
  if (channel < 0 || channel >= static_cast<int>(S().tickets.size())) return 0;
  return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

// ---------------------------------------------------------------- AudioClip

AudioClip::~AudioClip() {
  // Freeing halts whatever still plays it; after the mixer is closed it only frees memory.
  if (chunk_) Mix_FreeChunk(chunk_);
  if (music_) Mix_FreeMusic(music_);
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
  if (!Audio::Init()) {
    Log::Error("audio clip " + path + ": no audio device to play it on");
    return nullptr;
  }
  std::string file = Paths::Asset(path);
  std::error_code ec;
  auto bytes = std::filesystem::file_size(file, ec);
  if (ec) {
    Log::Error("audio clip " + path + " can't be opened: " + ec.message());
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
  if (!rw) {
    Log::Error("audio clip " + path + " can't be opened: " + SDL_GetError());
    return nullptr;
  }
  // The stream reader checks the header and knows the length without decoding anything.
  Mix_Music* music = Mix_LoadMUSType_RW(rw, TypeOf(file), 1);
  if (!music) {
    Log::Error("audio clip " + path + " can't be decoded: " + Mix_GetError());
    return nullptr;
  }
  auto clip = std::shared_ptr<AudioClip>(new AudioClip());
  clip->path_ = path;
  clip->file_ = file;
  double seconds = Mix_MusicDuration(music);
  clip->length_ = seconds > 0 ? static_cast<float>(seconds) : 0.0f;
  if (static_cast<long>(bytes) >= kStreamBytes) clip->music_ = music;
  else Mix_FreeMusic(music);
  if (clip->length_ <= 0) Log::Warning("audio clip " + path + " holds no sound");
  return clip;
}

Mix_Chunk* AudioClip::chunk() const {
  if (chunk_ || decodeFailed_ || music_ || !Audio::isOpen()) return chunk_;
  chunk_ = Mix_LoadWAV(file_.c_str());
  if (!chunk_) {
    decodeFailed_ = true;
    Log::Error("audio clip " + path_ + " can't be decoded: " + Mix_GetError());
  } else if (chunk_->alen == 0) {
    Log::Warning("audio clip " + path_ + " holds no sound");
  }
  return chunk_;
}

// ---------------------------------------------------------------- AudioSource

AudioSource::~AudioSource() { Stop(); }

bool AudioSource::Sounding(const Voice& v) const {
  return Current(v.channel, v.ticket) && ChannelSounding(v.channel);
}

void AudioSource::Prune() const {
  std::erase_if(oneShots_, [this](const Voice& v) { return !Sounding(v); });
}

float AudioSource::Effective(float scale) const { return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * scale; }

void AudioSource::ApplyVolume() {
  appliedVolume_ = volume;
  appliedMute_ = mute;
  if (Sounding(main_)) SetChannelVolume(main_.channel, Effective(main_.scale));
  Prune();
  for (const Voice& v : oneShots_) SetChannelVolume(v.channel, Effective(v.scale));
}

void AudioSource::Play() {
  if (Sounding(main_)) HaltChannel(main_.channel);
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
  if (Sounding(main_)) HaltChannel(main_.channel);
  main_ = {};
  for (const Voice& v : oneShots_)
    if (Sounding(v)) HaltChannel(v.channel);
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  if (paused_) return;
  paused_ = true;
  if (Sounding(main_)) PauseChannel(main_.channel);
  Prune();
  for (const Voice& v : oneShots_) PauseChannel(v.channel);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  if (Sounding(main_)) ResumeChannel(main_.channel);
  Prune();
  for (const Voice& v : oneShots_) ResumeChannel(v.channel);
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
    if (paused_) PauseChannel(v.channel);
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
