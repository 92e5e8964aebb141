#pragma once
// Sound: the mixer device, clips and the audio source component.
//
// Every sound plays on a mixer channel of its own, so any number of sources (two music
// loops, a stack of overlapping effects) sound at once. Channels are handed out and
// tracked on the main thread only; a source remembers each channel it started together
// with a ticket, and a channel that has since been reused for another sound no longer
// matches the ticket, so no callback from the audio thread is needed.
//
// Clips cost nothing until they sound: loading one reads only its header (to refuse a
// broken file at once and to know its length), short clips are decoded into the mixer's
// format the first time they play, and long ones (music) are streamed from their file,
// never decoded whole. The mixer runs at the rate and channel count our sounds are made
// at, so decoding does not resample or duplicate them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/asset.h"
#include "engine/scene/component.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class Audio {
 public:
  // The channel number a streamed clip sounds on: there is one stream, beside the
  // numbered channels of decoded clips.
  static constexpr int kStreamChannel = 1000;

  // Opens the mixer (22.05 kHz mono, the format of our sounds; the system converts it for
  // the hardware). When no sound device opens (a headless machine, a
  // phone with its audio taken), a silent device is opened instead and the game goes on
  // without sound. Returns false only when not even that one opens; every sound call is
  // then a no-op. Calling it again while open does nothing.
  static bool Init();
  static void Shutdown();
  static bool isOpen();
  // True when sounds play on the silent stand-in device (or nowhere at all).
  static bool isSilent();
  // The SDL audio driver in use ("" when closed).
  static std::string driver();

  // Scales every channel (0..1).
  static void SetMasterVolume(float volume);
  static float masterVolume();

  // What the mixer is doing, for diagnostics and tests: the number of channels sounding
  // (paused ones included; the stream counts as one), whether one channel is, and a
  // channel's own volume (0..1; 0 for a bad channel). kStreamChannel names the stream.
  static int playingChannels();
  static bool channelPlaying(int channel);
  static float channelVolume(int channel);
};

// A sound file (WAV or OGG). A short one plays on any number of channels at once; a long
// one is streamed, and only one streamed clip sounds at a time (starting another one
// takes the stream over).
class AudioClip {
 public:
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Opens `path` (under assets/, or absolute) and reads its header. Opens the mixer first
  // if it isn't open yet. Null, after logging why, for a missing file or one that is not
  // a sound we can play.
  static std::shared_ptr<AudioClip> Load(const std::string& path);
  // Files at least this large are streamed (a minute of our music is about 180 KiB;
  // the longest voice line about 30 KiB).
  static constexpr long kStreamBytes = 128 * 1024;

  const std::string& path() const { return path_; }
  // Seconds.
  float length() const { return length_; }
  bool streamed() const { return music_ != nullptr; }
  // The decoded samples of a short clip, decoded on first use (null for a streamed clip,
  // or when decoding fails, which is logged once).
  Mix_Chunk* chunk() const;
  Mix_Music* music() const { return music_; }
  // Whether the samples are in memory yet (for tests and diagnostics).
  bool decoded() const { return chunk_ != nullptr; }

 private:
  AudioClip() = default;
  std::string path_;
  std::string file_;
  float length_ = 0;
  mutable Mix_Chunk* chunk_ = nullptr;
  mutable bool decodeFailed_ = false;
  Mix_Music* music_ = nullptr;
};

// A player on a scene object. Stops when disabled or destroyed, so the sources of a scene
// that is unloaded fall silent with it.
class AudioSource : public Component {
 public:
  Asset<AudioClip> clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool playOnAwake = true;  // plays `clip` each time the source is enabled
  bool mute = false;

  template <class V>
  void Fields(V& v) {
    v("clip", clip);
    v("volume", volume);
    v("loop", loop);
    v("playOnAwake", playOnAwake);
    v("mute", mute);
  }

  ~AudioSource() override;

  // Plays `clip` from its start (restarting it if it was playing), looping when `loop`.
  void Play();
  // Silences everything the source plays: its clip and any one-shots still sounding.
  void Stop();
  void Pause();
  void UnPause();
  // The clip started by Play() is sounding (not paused, not finished).
  bool isPlaying() const;
  bool isPaused() const { return paused_; }

  // Plays `oneShot` once on a channel of its own, over whatever else the source plays,
  // at `volumeScale` times the source's volume.
  void PlayOneShot(const Asset<AudioClip>& oneShot, float volumeScale = 1);
  void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1);

  // Changes the volume (or mute) and applies it to every channel of the source at once.
  // Assigning the fields directly takes effect at the source's next Update.
  void SetVolume(float v);
  void SetMute(bool m);

  // The channel of the clip started by Play(), or -1; the number of one-shots sounding.
  int channel() const;
  int playingOneShots() const;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Voice {
    int channel = -1;
    uint64_t ticket = 0;
    float scale = 1;
    std::shared_ptr<AudioClip> clip;  // keeps the samples alive while they sound
  };
  bool Sounding(const Voice& v) const;
  void Prune() const;
  void ApplyVolume();
  float Effective(float scale) const;

  Voice main_;
  mutable std::vector<Voice> oneShots_;
  bool paused_ = false;
  float appliedVolume_ = -1;
  bool appliedMute_ = false;
};

// Registers AudioSource and the loader that lets authored data name clips by path.
void RegisterAudioComponents();

}  // namespace engine
