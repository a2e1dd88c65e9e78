#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/NullBackend.h"
#include "engine/audio/PlaceholderSound.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SoundContent.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"

namespace engine {

namespace {

constexpr int REQUESTED_RATE = 44100;
constexpr int REQUESTED_CHANNELS = 2;
constexpr int CHUNK_FRAMES = 1024;
constexpr int FIRST_CHANNEL_COUNT = 16;
constexpr int MUSIC_CHANNEL = 0;

using Samples = std::vector<std::int16_t>;  // interleaved, at the device's rate and channel count

std::int16_t ToS16(float v) { return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); }

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

Samples Resample(const Samples& in, int channels, double pitch) {
  auto ch = static_cast<std::size_t>(channels);
  std::size_t frames = in.size() / ch;
  if (frames < 2 || pitch == 1.0) return in;
  auto outFrames = static_cast<std::size_t>(static_cast<double>(frames - 1) / pitch) + 1;
  Samples out(outFrames * ch);
  for (std::size_t i = 0; i < outFrames; ++i) {
    double pos = static_cast<double>(i) * pitch;
    auto i0 = std::min(static_cast<std::size_t>(pos), frames - 1);
    std::size_t i1 = std::min(i0 + 1, frames - 1);
    double frac = pos - static_cast<double>(i0);
    for (std::size_t c = 0; c < ch; ++c) {
      double a = in[i0 * ch + c], b = in[i1 * ch + c];
      out[i * ch + c] = static_cast<std::int16_t>(std::lround(a + (b - a) * frac));
    }
  }
  return out;
}

// While SDL probes the sound systems, ALSA (and JACK or PulseAudio, where installed) write their
// own diagnostics straight to the process's stderr, several lines for one missing device. What
// went wrong still reaches the player once, in the warning built from SDL's error text, so the
// probe runs with stderr pointed at /dev/null and put back afterwards.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    if (saved_ < 0) return;
    int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0) {
      dup2(devNull, STDERR_FILENO);
      close(devNull);
    }
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

namespace {
std::atomic<std::uint32_t> g_generation{0};
}

struct SdlMixerBackend::Impl {
  // The open backend; touched on the main thread only.
  static Impl* live;
  // Runs on the audio thread (or inside Mix_HaltChannel): it may only post.
  static void SDLCALL OnChannelFinished(int channel);

  struct Chunk {
    Samples samples;
    Mix_Chunk* chunk = nullptr;
  };

  SdlMixerBackend* owner = nullptr;
  std::uint32_t generation = 0;
  int rate = 0;
  int channels = 0;
  std::map<std::string, Samples> decoded;                                // kind + clip → pitch 1
  std::map<std::pair<std::string, int>, std::unique_ptr<Chunk>> chunks;  // (kind + clip, pitch step)
  std::vector<std::uint64_t> channelVoice;                               // per mixer channel; 0 = free
  std::map<std::uint64_t, int> voiceChannel;

  const Samples& Decoded(const std::string& key, std::string_view clip, bool music) {
    if (auto it = decoded.find(key); it != decoded.end()) return it->second;
    Samples pcm;
    if (auto file = SoundContent::Find(clip)) {
      SDL_RWops* rw = SDL_RWFromConstMem(file->bytes.data(), static_cast<int>(file->bytes.size()));
      Mix_Chunk* c = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
      if (c) {
        const auto* s = reinterpret_cast<const std::int16_t*>(c->abuf);
        pcm.assign(s, s + c->alen / sizeof(std::int16_t));
        Mix_FreeChunk(c);
      } else {
        SoundContent::WarnBadClip(clip, file->path + ": " + Mix_GetError());
      }
    }
    if (pcm.empty()) {
      PcmClip mono = music ? SynthesizeArpeggio(clip, rate) : SynthesizeTone(clip, rate);
      pcm.reserve(mono.samples.size() * static_cast<std::size_t>(channels));
      for (float v : mono.samples) pcm.insert(pcm.end(), static_cast<std::size_t>(channels), ToS16(v));
    }
    // A chunk of no frames would end before it starts; one silent frame keeps the voice well formed.
    if (pcm.empty()) pcm.assign(static_cast<std::size_t>(channels), 0);
    return decoded.emplace(key, std::move(pcm)).first->second;
  }

  Mix_Chunk* ChunkFor(std::string_view clip, bool music, float pitch) {
    std::string key = (music ? "m:" : "e:") + std::string(clip);
    int step = std::max(1, static_cast<int>(std::lround(pitch * PITCH_STEPS_PER_UNIT)));
    auto& slot = chunks[{key, step}];
    if (slot) return slot->chunk;
    auto made = std::make_unique<Chunk>();
    made->samples = Resample(Decoded(key, clip, music), channels, static_cast<double>(step) / PITCH_STEPS_PER_UNIT);
    made->chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(made->samples.data()),
                                    static_cast<Uint32>(made->samples.size() * sizeof(std::int16_t)));
    if (!made->chunk) {
      LogWarning("sound '" + std::string(clip) + "' could not be made into a mixer chunk: " + Mix_GetError());
      chunks.erase({key, step});
      return nullptr;
    }
    slot = std::move(made);
    return slot->chunk;
  }

  int FreeChannel() {
    int n = static_cast<int>(channelVoice.size());
    for (int c = MUSIC_CHANNEL + 1; c < n; ++c) {
      // A channel whose finish is still on its way to the main thread stays taken until it arrives.
      if (channelVoice[static_cast<std::size_t>(c)] == 0 && Mix_Playing(c) == 0) return c;
    }
    int grown = std::min(n * 2, MAX_CHANNELS);
    if (grown <= n) return -1;
    Mix_AllocateChannels(grown);
    channelVoice.resize(static_cast<std::size_t>(grown), 0);
    return n;
  }

  void Release(int channel) {
    auto& v = channelVoice[static_cast<std::size_t>(channel)];
    voiceChannel.erase(v);
    v = 0;
  }

  // Main thread, from the posted callback. The channel may since have been stopped and given to a
  // newer voice; that one has ended too only if the channel is silent now.
  void ChannelDone(int channel) {
    if (channel < 0 || channel >= static_cast<int>(channelVoice.size())) return;
    std::uint64_t voice = channelVoice[static_cast<std::size_t>(channel)];
    if (voice == 0 || Mix_Playing(channel) != 0) return;
    Release(channel);
    owner->ReportFinished(voice);
  }
};

SdlMixerBackend::Impl* SdlMixerBackend::Impl::live = nullptr;

void SDLCALL SdlMixerBackend::Impl::OnChannelFinished(int channel) {
  std::uint32_t generation = g_generation.load();
  MainThreadQueue::Get().Post([channel, generation] {
    if (live && live->generation == generation) live->ChannelDone(channel);
  });
}

SdlMixerBackend::SdlMixerBackend() : impl_(std::make_unique<Impl>()) { impl_->owner = this; }

Result<std::unique_ptr<SdlMixerBackend>> SdlMixerBackend::Create() {
  if (Impl::live) return Error{"SDL_mixer is already open"};
  enum class Probe { Opened, NoAudio, NoDevice } probe = Probe::Opened;
  {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      probe = Probe::NoAudio;
    } else {
      // A missing Ogg decoder only costs the .ogg clips (they fall back to placeholders).
      Mix_Init(MIX_INIT_OGG);
      if (Mix_OpenAudio(REQUESTED_RATE, AUDIO_S16SYS, REQUESTED_CHANNELS, CHUNK_FRAMES) != 0) probe = Probe::NoDevice;
    }
  }
  if (probe == Probe::NoAudio) return Error{std::string("SDL audio: ") + SDL_GetError()};
  if (probe == Probe::NoDevice) {
    std::string why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{"Mix_OpenAudio: " + why};
  }
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 || format != AUDIO_S16SYS || rate <= 0 || channels <= 0) {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return Error{"audio device opened with an unusable format"};
  }
  std::unique_ptr<SdlMixerBackend> b(new SdlMixerBackend());
  Impl& impl = *b->impl_;
  impl.rate = rate;
  impl.channels = channels;
  impl.channelVoice.assign(static_cast<std::size_t>(Mix_AllocateChannels(FIRST_CHANNEL_COUNT)), 0);
  impl.generation = ++g_generation;
  Impl::live = &impl;
  Mix_ChannelFinished(Impl::OnChannelFinished);
  return b;
}

std::unique_ptr<AudioBackend> SdlMixerBackend::OpenOrNull() {
  auto made = Create();
  if (made) return std::move(made).Value();
  LogWarning("audio device unavailable, sounds are silent: " + made.ErrorText());
  return std::make_unique<NullBackend>();
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_ChannelFinished(nullptr);
  Impl::live = nullptr;
  ++g_generation;
  Mix_HaltChannel(-1);
  for (auto& [key, c] : impl_->chunks) Mix_FreeChunk(c->chunk);
  impl_->chunks.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlMixerBackend::Start(std::uint64_t voice, const VoiceRequest& request) {
  Impl& m = *impl_;
  Mix_Chunk* chunk = m.ChunkFor(request.clip, request.music, request.pitch);
  if (!chunk) return false;
  int channel = MUSIC_CHANNEL;
  if (request.music) {
    if (m.channelVoice[MUSIC_CHANNEL] != 0) m.Release(MUSIC_CHANNEL);
    Mix_HaltChannel(MUSIC_CHANNEL);
  } else {
    channel = m.FreeChannel();
    if (channel < 0) return false;
  }
  // The level is set before the sound starts, so its first buffer is not mixed at the old level.
  Mix_Volume(channel, MixVolume(request.volume));
  if (Mix_PlayChannel(channel, chunk, request.loop ? -1 : 0) < 0) {
    LogWarning("sound '" + request.clip + "' did not start: " + Mix_GetError());
    return false;
  }
  m.channelVoice[static_cast<std::size_t>(channel)] = voice;
  m.voiceChannel[voice] = channel;
  return true;
}

void SdlMixerBackend::Stop(std::uint64_t voice) {
  auto it = impl_->voiceChannel.find(voice);
  if (it == impl_->voiceChannel.end()) return;
  int channel = it->second;
  impl_->Release(channel);
  Mix_HaltChannel(channel);
}

void SdlMixerBackend::SetVolume(std::uint64_t voice, float volume) {
  auto it = impl_->voiceChannel.find(voice);
  if (it != impl_->voiceChannel.end()) Mix_Volume(it->second, MixVolume(volume));
}

int SdlMixerBackend::SampleRate() const { return impl_->rate; }
int SdlMixerBackend::OutputChannels() const { return impl_->channels; }
int SdlMixerBackend::CachedChunks() const { return static_cast<int>(impl_->chunks.size()); }
int SdlMixerBackend::MixerChannels() const { return static_cast<int>(impl_->channelVoice.size()); }
bool SdlMixerBackend::IsVoicePlaying(std::uint64_t voice) const { return impl_->voiceChannel.count(voice) != 0; }

}  // namespace engine
