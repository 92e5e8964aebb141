// The mixer device and its silent fallback, clip loading, and audio sources playing,
// overlapping, looping, changing volume and falling silent with their scene.
#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/loader.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene.h"
#include "tests/support/headless.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr float kVolumeStep = 1.0f / 128;  // the mixer's volume resolution

fs::path TempDir() {
  fs::path d = fs::temp_directory_path() / ("scrivlet_audio_" + std::to_string(getpid()));
  fs::create_directories(d);
  return d;
}

// The generated files go when the test program ends.
struct RemoveTempDir {
  ~RemoveTempDir() {
    std::error_code ignored;
    fs::remove_all(TempDir(), ignored);
  }
} g_removeTempDir;

// A 16-bit mono 22.05 kHz sine tone of `seconds`.
std::string WriteWav(const std::string& name, float seconds) {
  const uint32_t rate = 22050;
  const uint32_t frames = static_cast<uint32_t>(seconds * rate);
  const uint32_t dataBytes = frames * 2;
  std::string path = (TempDir() / name).string();
  std::ofstream f(path, std::ios::binary);
  auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
  f.write("RIFF", 4);
  u32(36 + dataBytes);
  f.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  f.write("data", 4);
  u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.06))));
  return path;
}

std::string WriteBytes(const std::string& name, const std::string& bytes) {
  std::string path = (TempDir() / name).string();
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Waits (in real time: the silent device consumes samples at the device rate) until
// `done` holds or `limit` seconds pass.
bool WaitFor(const std::function<bool()>& done, double limit = 3.0) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// A line of that level containing `part` (LogCapture matches whole lines).
bool Logged(const LogCapture& log, LogLevel level, const std::string& part) {
  for (const LogLine& l : log.Lines())
    if (l.level == level && l.text.find(part) != std::string::npos) return true;
  return false;
}

void Frame() {
  Time::Advance(0.02f);
  SceneManager::RunUpdate();
  SceneManager::RunLateUpdate();
  SceneManager::RunEndOfFrame();
}

class AudioTest : public testsupport::ProcessStateTest {
 protected:
  void SetUp() override {
    ProcessStateTest::SetUp();
    ASSERT_TRUE(Audio::Init());
    RegisterAudioComponents();
    SceneManager::RegisterScene("AudioEmpty", [](Scene&) {});
    SceneManager::RegisterScene("AudioOther", [](Scene&) {});
    SceneManager::LoadScene("AudioEmpty");
  }

  AudioSource* Source(const std::string& clipPath, bool loop = false) {
    auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->playOnAwake = false;
    s->loop = loop;
    if (!clipPath.empty()) s->clip = Asset<AudioClip>::Load(clipPath);
    return s;
  }
};

}  // namespace

// The ctest environment names the dummy driver; a driver that can't open stands for a
// machine without a sound device.
TEST(AudioDevice, FallsBackToASilentDeviceWhenNoneOpens) {
  Audio::Shutdown();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  {
    LogCapture log;
    ASSERT_TRUE(Audio::Init());
    EXPECT_TRUE(Audio::isOpen());
    EXPECT_TRUE(Audio::isSilent());
    EXPECT_EQ(Audio::driver(), "dummy");
    int warnings = 0;
    for (const LogLine& l : log.Lines()) warnings += l.level == LogLevel::Warning;
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(Logged(log, LogLevel::Warning, "playing silently"));

    // Sounds behave as usual on the silent device.
    auto clip = AudioClip::Load("audio/sfx/click.ogg");
    ASSERT_TRUE(clip);
    auto* s = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    s->PlayOneShot(clip);
    EXPECT_EQ(Audio::playingChannels(), 1);
    SceneManager::Shutdown();
    Audio::Shutdown();
  }

  // The override is undone on shutdown: the next start asks for the configured driver
  // again (here the disk writer, which any machine opens).
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", (TempDir() / "out.raw").c_str(), 1);
  {
    LogCapture log;
    ASSERT_TRUE(Audio::Init());
    EXPECT_EQ(Audio::driver(), "disk");
    EXPECT_FALSE(Logged(log, LogLevel::Warning, "playing silently"));
    Audio::Shutdown();
  }
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST_F(AudioTest, LoadsWavAndOggClipsAndRejectsBadFiles) {
  auto ogg = AudioClip::Load("audio/sfx/click.ogg");
  ASSERT_TRUE(ogg);
  EXPECT_GT(ogg->length(), 0.01f);
  EXPECT_LT(ogg->length(), 10.0f);
  auto music = AudioClip::Load("audio/music/calm-loop.ogg");
  ASSERT_TRUE(music);
  EXPECT_GT(music->length(), ogg->length());

  // A WAV's length survives conversion to the device's rate and channel count.
  auto wav = AudioClip::Load(WriteWav("tone.wav", 0.25f));
  ASSERT_TRUE(wav);
  EXPECT_NEAR(wav->length(), 0.25f, 0.002f);

  struct Bad {
    const char* label;
    std::string path;
  };
  const Bad bad[] = {
      {"missing", "audio/sfx/no-such-sound.ogg"},
      {"not audio", WriteBytes("garbage.ogg", "this is not a sound file at all, just text")},
      {"truncated ogg", WriteBytes("cut.ogg", std::string("OggS\0\x02\0\0", 8))},
      {"empty", WriteBytes("empty.wav", "")},
  };
  for (const Bad& b : bad) {
    LogCapture log;
    EXPECT_FALSE(AudioClip::Load(b.path)) << b.label;
    EXPECT_TRUE(Logged(log, LogLevel::Error, b.path)) << b.label;
  }
  // Through the asset layer too: a null asset, nothing cached.
  LogCapture log;
  EXPECT_FALSE(Asset<AudioClip>::Load("audio/sfx/no-such-sound.ogg"));
  EXPECT_TRUE(Logged(log, LogLevel::Error, "no-such-sound.ogg"));
}

TEST_F(AudioTest, PlayRestartsAndStopSilences) {
  AudioSource* s = Source("audio/music/calm-loop.ogg");
  EXPECT_FALSE(s->isPlaying());
  s->Play();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_GE(s->channel(), 0);
  EXPECT_EQ(Audio::playingChannels(), 1);
  s->Play();  // restarts: still one channel
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(Audio::playingChannels(), 1);

  s->Pause();
  EXPECT_FALSE(s->isPlaying());
  s->UnPause();
  EXPECT_TRUE(s->isPlaying());

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(s->channel(), -1);
  EXPECT_EQ(Audio::playingChannels(), 0);

  // Without a clip, Play does nothing.
  AudioSource* empty = Source("");
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
}

TEST_F(AudioTest, AShortClipEndsAndALoopingOneKeepsGoing) {
  std::string tone = WriteWav("blip.wav", 0.05f);
  AudioSource* once = Source(tone);
  AudioSource* looping = Source(tone, true);
  once->Play();
  looping->Play();
  EXPECT_TRUE(WaitFor([&] { return !once->isPlaying(); }));
  // Many lengths later the loop still sounds, on its first channel.
  int channel = looping->channel();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(looping->isPlaying());
  EXPECT_EQ(looping->channel(), channel);

  // A finished channel that is handed to another sound doesn't count as the old one's.
  AudioSource* other = Source("audio/music/calm-loop.ogg");
  other->Play();
  EXPECT_FALSE(once->isPlaying());
  EXPECT_TRUE(other->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapAndFollowTheSourceVolume) {
  AudioSource* s = Source("");
  auto click = Asset<AudioClip>::Load("audio/sfx/click.ogg");
  s->SetVolume(0.5f);
  s->PlayOneShot(click);
  s->PlayOneShot(click, 0.5f);
  EXPECT_EQ(s->playingOneShots(), 2);
  EXPECT_EQ(Audio::playingChannels(), 2);
  EXPECT_FALSE(s->isPlaying());  // one-shots aren't the source's clip

  std::set<float> volumes;
  for (int ch = 0; ch < 32; ++ch)
    if (Audio::channelPlaying(ch)) volumes.insert(Audio::channelVolume(ch));
  ASSERT_EQ(volumes.size(), 2u);
  EXPECT_NEAR(*volumes.begin(), 0.25f, kVolumeStep);
  EXPECT_NEAR(*volumes.rbegin(), 0.5f, kVolumeStep);

  // Stop cuts every one of them off.
  s->Stop();
  EXPECT_EQ(s->playingOneShots(), 0);
  EXPECT_EQ(Audio::playingChannels(), 0);

  // More one-shots than the first channel pool holds: every one still sounds.
  for (int i = 0; i < 40; ++i) s->PlayOneShot(click);
  EXPECT_EQ(s->playingOneShots(), 40);
}

TEST_F(AudioTest, VolumeAndMuteApplyToThePlayingChannel) {
  AudioSource* s = Source("audio/music/calm-loop.ogg", true);
  s->volume = 0.4f;
  s->Play();
  int ch = s->channel();
  ASSERT_GE(ch, 0);
  EXPECT_NEAR(Audio::channelVolume(ch), 0.4f, kVolumeStep);

  s->SetVolume(0.0f);  // a slider dragged to zero silences at once
  EXPECT_EQ(Audio::channelVolume(ch), 0.0f);
  EXPECT_TRUE(s->isPlaying());

  s->volume = 0.75f;  // an assigned field applies on the next frame
  Frame();
  EXPECT_NEAR(Audio::channelVolume(ch), 0.75f, kVolumeStep);

  s->SetMute(true);
  EXPECT_EQ(Audio::channelVolume(ch), 0.0f);
  s->SetMute(false);
  EXPECT_NEAR(Audio::channelVolume(ch), 0.75f, kVolumeStep);

  s->SetVolume(3.0f);  // out of range: clamped
  EXPECT_NEAR(Audio::channelVolume(ch), 1.0f, kVolumeStep);
}

TEST_F(AudioTest, AuthoredSourcePlaysOnEnableAndFallsSilentWithItsScene) {
  Json scene = Json::parse(R"({"objects": [
    {"name": "Music", "components": [
      {"type": "AudioSource", "clip": "audio/music/calm-loop.ogg", "volume": 0.4, "loop": true}]},
    {"name": "Effects", "components": [
      {"type": "AudioSource", "clip": null, "playOnAwake": false}]}
  ]})");
  ASSERT_TRUE(LoadSceneJson(*SceneManager::ActiveScene(), scene, "audio-scene"));
  auto* music = SceneManager::Find("Music")->GetComponent<AudioSource>();
  auto* effects = SceneManager::Find("Effects")->GetComponent<AudioSource>();
  ASSERT_TRUE(music && effects);
  EXPECT_TRUE(music->isPlaying());
  EXPECT_TRUE(music->loop);
  EXPECT_NEAR(Audio::channelVolume(music->channel()), 0.4f, kVolumeStep);
  EXPECT_FALSE(effects->isPlaying());

  // Deactivating stops it; activating again plays it from the start.
  SceneManager::Find("Music")->SetActive(false);
  EXPECT_FALSE(music->isPlaying());
  SceneManager::Find("Music", true)->SetActive(true);
  EXPECT_TRUE(music->isPlaying());

  effects->PlayOneShot(AudioClip::Load("audio/sfx/star.ogg"));
  EXPECT_EQ(Audio::playingChannels(), 2);
  SceneManager::LoadScene("AudioOther");
  Frame();
  EXPECT_EQ(Audio::playingChannels(), 0);
}

TEST_F(AudioTest, ClipsOutliveTheMixerSafely) {
  auto clip = AudioClip::Load("audio/sfx/click.ogg");
  AudioSource* s = Source("audio/sfx/click.ogg");
  s->Play();
  SceneManager::Shutdown();
  Audio::Shutdown();
  EXPECT_EQ(Audio::playingChannels(), 0);
  clip.reset();  // freed after the mixer closed
  // A source on a closed mixer is silent, not broken.
  SceneManager::LoadScene("AudioEmpty");
  auto* late = SceneObject::Create("Late")->AddComponent<AudioSource>();
  late->Play();
  EXPECT_FALSE(late->isPlaying());
}

TEST_F(AudioTest, ShortClipsDecodeWhenFirstPlayedAndMusicStreams) {
  // Loading reads the header only: nothing is decoded before a clip first sounds.
  auto click = AudioClip::Load("audio/sfx/click.ogg");
  ASSERT_TRUE(click);
  EXPECT_FALSE(click->streamed());
  EXPECT_FALSE(click->decoded());
  EXPECT_GT(click->length(), 0.01f);
  AudioSource* effects = Source("");
  effects->PlayOneShot(click);
  EXPECT_TRUE(click->decoded());
  EXPECT_EQ(effects->playingOneShots(), 1);

  // The music is never decoded whole: it plays from its file, beside the effects.
  AudioSource* music = Source("audio/music/calm-loop.ogg", true);
  music->Play();
  EXPECT_TRUE(music->clip->streamed());
  EXPECT_FALSE(music->clip->decoded());
  EXPECT_TRUE(music->isPlaying());
  EXPECT_EQ(music->channel(), Audio::kStreamChannel);
  EXPECT_EQ(Audio::playingChannels(), 2);

  // The master volume scales the stream as it scales the channels.
  music->SetVolume(0.5f);
  Audio::SetMasterVolume(0.5f);
  EXPECT_NEAR(Audio::channelVolume(Audio::kStreamChannel), 0.5f, kVolumeStep);
  Audio::SetMasterVolume(1.0f);

  // One stream: a second streamed source takes it over, and the first one knows.
  AudioSource* other = Source("audio/music/calm-loop.ogg");
  other->Play();
  EXPECT_TRUE(other->isPlaying());
  EXPECT_FALSE(music->isPlaying());
  music->Stop();  // stopping a source that lost the stream leaves the new owner alone
  EXPECT_TRUE(other->isPlaying());
}
