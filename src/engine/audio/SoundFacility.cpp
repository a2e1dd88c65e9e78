/*
 * Tracks effects and one piece of music on top of a replaceable AudioBackend. SoundFacility and
 * SoundHandle are fronts for a shared SoundCore, which keeps an effect in a map from request until
 * it ends or is stopped; being in that map is what counts as playing and what fills a cap group.
 * Delayed effects wait there until Update starts them, and the backend's finished handler leads to
 * OnFinished, which drops the entry and runs its end callback. Effects and music draw ids from one
 * counter, so a finish matches only one of them.
 */
#include "engine/audio/SoundFacility.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <map>
#include <utility>

#include "engine/audio/NullBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

// NaN and infinities take the fallback; std::clamp alone would let NaN through to the backend.
float Clamped(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

// Exceptions stop here, so one bad callback does not keep the other voices of the frame from being
// handled.
void RunCallback(const std::function<void()>& fn, std::string_view clip) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    LogError("sound '" + std::string(clip) + "' end callback threw: " + e.what());
  } catch (...) {
    LogError("sound '" + std::string(clip) + "' end callback threw");
  }
}

}  // namespace

namespace detail {

// Handles hold this weakly, so one that outlives its facility reports not playing and its other
// calls do nothing.
struct SoundCore {
  struct Voice {
    std::string clip;
    std::string group;  // empty: not capped
    PlayOptions options;
    std::int64_t dueUs = 0;
    // False while a delay runs: the backend has not been given the id yet, so stops and volume
    // changes touch only this entry.
    bool started = false;
  };
  struct Music {
    std::string connection;
    std::string clip;
    bool loop = true;
    bool enabled = true;
    float volume = 1;
    // 0 when no music voice runs; nextId starts at 1, so no real voice has this id.
    std::uint64_t voice = 0;
  };

  std::unique_ptr<AudioBackend> backend;
  std::map<std::uint64_t, Voice> voices;  // ids grow, so this is request order
  std::map<std::string, int, std::less<>> caps;
  int defaultCap = SoundFacility::DEFAULT_CAP;
  std::uint64_t nextId = 1;
  bool effectsEnabled = true;
  Music music;

  static std::int64_t Now() { return Time::State().unscaledElapsedUs; }

  // Swaps backends: effects are dropped without their end callbacks, while the current music
  // starts anew on the new backend. Null selects a NullBackend, so `backend` is set from here on.
  void Attach(std::unique_ptr<AudioBackend> b) {
    if (backend) {
      StopEffects();
      StopMusicVoice();
      backend->SetFinishedHandler(nullptr);
    }
    backend = b ? std::move(b) : std::make_unique<NullBackend>();
    // The handler holds a bare pointer to this core, which is why it is cleared on replacement and
    // in the facility's destructor.
    backend->SetFinishedHandler([this](std::uint64_t id) { OnFinished(id); });
    if (music.enabled && !music.connection.empty()) StartMusic();
  }

  void StartVoice(std::uint64_t id) {
    auto it = voices.find(id);
    // An end callback run earlier in the same Update pass may have stopped this voice.
    if (it == voices.end()) return;
    Voice& v = it->second;
    VoiceRequest req{v.clip, v.group, v.options.loop, false, v.options.pitch, v.options.volume};
    if (backend->Start(id, req)) {
      v.started = true;
      return;
    }
    // A sound that cannot play counts as over at once, so nobody waits for its end forever.
    LogWarning("sound '" + v.clip + "' could not start on the " + std::string(backend->Name()) + " backend");
    Finish(it);
  }

  // The entry is erased before the callback runs, so the callback sees the sound as over, finds
  // its cap slot free and may play or stop sounds without invalidating `it`.
  void Finish(std::map<std::uint64_t, Voice>::iterator it) {
    std::string clip = std::move(it->second.clip);
    auto onEnd = std::move(it->second.options.onEnd);
    voices.erase(it);
    RunCallback(onEnd, clip);
  }

  void OnFinished(std::uint64_t id) {
    if (id != 0 && id == music.voice) {
      // Only a music that does not loop ends by itself.
      music = Music{{}, {}, true, music.enabled, music.volume, 0};
      return;
    }
    auto it = voices.find(id);
    if (it != voices.end()) Finish(it);
  }

  void Update() {
    std::int64_t now = Now();
    // Ids are collected first because StartVoice can erase entries, and a callback can add or
    // remove others, while the map would still be being walked. Voices due together start in
    // request order, whatever their due times.
    std::vector<std::uint64_t> due;
    for (const auto& [id, v] : voices) {
      if (!v.started && v.dueUs <= now) due.push_back(id);
    }
    for (auto id : due) StartVoice(id);
    backend->Update(now);
  }

  std::uint64_t Play(std::string_view clip, std::string group, PlayOptions options) {
    options.pitch = Clamped(options.pitch, 0.1f, 4.0f, 1.0f);
    options.volume = Clamped(options.volume, 0.0f, 1.0f, 1.0f);
    float delay = Clamped(options.delay, 0.0f, 1e6f, 0.0f);
    std::uint64_t id = nextId++;
    Voice v;
    v.clip = std::string(clip);
    v.group = std::move(group);
    v.options = std::move(options);
    v.dueUs = Now() + SecondsToMicros(delay);
    // Stored before starting, since StartVoice looks the voice up by id. If the start fails, the
    // entry is already gone when the id is returned and the handle reports not playing.
    voices.emplace(id, std::move(v));
    if (delay <= 0) StartVoice(id);
    return id;
  }

  // Drops the voice without running its end callback, whether it has started or is still delayed.
  void Stop(std::uint64_t id) {
    auto it = voices.find(id);
    if (it == voices.end()) return;
    if (it->second.started) backend->Stop(id);
    voices.erase(it);
  }

  void StopEffects() {
    auto all = std::exchange(voices, {});
    for (const auto& [id, v] : all) {
      if (v.started) backend->Stop(id);
    }
  }

  // Delayed voices count too, so a cap covers sounds that are only scheduled.
  int InGroup(std::string_view group) const {
    return static_cast<int>(
        std::count_if(voices.begin(), voices.end(), [&](const auto& kv) { return kv.second.group == group; }));
  }

  // Expects no music voice to be running. On failure the voice stays 0 while the connection is
  // kept, which lets PlayMusic try the same request again.
  void StartMusic() {
    std::uint64_t id = nextId++;
    VoiceRequest req{music.clip, music.connection, music.loop, true, 1.0f, music.volume};
    if (backend->Start(id, req)) {
      music.voice = id;
    } else {
      LogWarning("music '" + music.connection + "' could not start on the " + std::string(backend->Name()) +
                 " backend");
    }
  }

  void StopMusicVoice() {
    if (music.voice == 0) return;
    backend->Stop(std::exchange(music.voice, 0));
  }
};

}  // namespace detail

bool SoundHandle::IsPlaying() const {
  auto core = core_.lock();
  return core && core->voices.count(id_) != 0;
}

void SoundHandle::Stop() {
  if (auto core = core_.lock()) core->Stop(id_);
}

void SoundHandle::SetVolume(float volume) {
  auto core = core_.lock();
  if (!core) return;
  auto it = core->voices.find(id_);
  if (it == core->voices.end()) return;
  // Kept in the entry even before the start, so a delayed sound begins at the latest volume.
  it->second.options.volume = Clamped(volume, 0, 1, 1);
  if (it->second.started) core->backend->SetVolume(id_, it->second.options.volume);
}

SoundFacility::SoundFacility() : SoundFacility(std::make_unique<NullBackend>()) {}

SoundFacility::SoundFacility(std::unique_ptr<AudioBackend> backend) : core_(std::make_shared<detail::SoundCore>()) {
  core_->Attach(std::move(backend));
  if (Runtime* rt = Runtime::Installed()) {
    runtimeSerial_ = rt->Serial();
    // The hook uses a raw core pointer and must be removed before the core goes. With no Runtime
    // installed there is no hook, and delayed starts depend on someone calling Update.
    hookId_ = rt->AddHook(Phase::Update, [core = core_.get()] { core->Update(); });
  }
}

SoundFacility::~SoundFacility() {
  // A facility owned outside the Runtime may outlive it; then there is no hook left to remove.
  Runtime* rt = Runtime::Installed();
  // The serial must match because another Runtime may be installed by now, and the same hook id
  // there would belong to someone else.
  if (hookId_ != 0 && rt && rt->Serial() == runtimeSerial_) rt->RemoveHook(hookId_);
  core_->backend->SetFinishedHandler(nullptr);
}

SoundFacility& SoundFacility::Get() {
  if (Runtime* rt = Runtime::Installed()) return rt->Service<SoundFacility>();
  // Separate from the Runtime's service: sounds, caps and settings made here do not carry over to
  // it.
  static SoundFacility detached;
  return detached;
}

void SoundFacility::SetBackend(std::unique_ptr<AudioBackend> backend) { core_->Attach(std::move(backend)); }
AudioBackend& SoundFacility::Backend() { return *core_->backend; }

SoundHandle SoundFacility::Play(std::string_view clip, PlayOptions options) {
  if (!core_->effectsEnabled || clip.empty()) return {};
  return SoundHandle(core_, core_->Play(clip, {}, std::move(options)));
}

SoundHandle SoundFacility::PlayCapped(std::string_view clip, std::string_view group, PlayOptions options) {
  if (!core_->effectsEnabled || clip.empty()) return {};
  std::string_view g = group.empty() ? clip : group;
  // At the cap the new sound is refused and the old ones play on: with cap 2 and two voices in the
  // group, the third call returns an empty handle. A cap of 0 refuses every request.
  if (core_->InGroup(g) >= Cap(g)) return {};
  return SoundHandle(core_, core_->Play(clip, std::string(g), std::move(options)));
}

void SoundFacility::SetCap(std::string_view group, int cap) { core_->caps[std::string(group)] = std::max(0, cap); }

int SoundFacility::Cap(std::string_view group) const {
  auto it = core_->caps.find(group);
  return it == core_->caps.end() ? core_->defaultCap : it->second;
}

void SoundFacility::SetDefaultCap(int cap) { core_->defaultCap = std::max(0, cap); }
int SoundFacility::PlayingInGroup(std::string_view group) const { return core_->InGroup(group); }
void SoundFacility::StopAllEffects() { core_->StopEffects(); }

// Effects dropped by disabling do not return when enabled again.
void SoundFacility::SetEffectsEnabled(bool enabled) {
  core_->effectsEnabled = enabled;
  if (!enabled) core_->StopEffects();
}

bool SoundFacility::EffectsEnabled() const { return core_->effectsEnabled; }

void SoundFacility::PlayMusic(std::string_view connection, std::string_view clip, bool loop) {
  if (connection.empty()) {
    StopMusic();
    return;
  }
  auto& m = core_->music;
  std::string_view name = clip.empty() ? connection : clip;
  // Repeating the current request leaves the music running without a restart. With music enabled
  // but no voice, as after a failed start, it goes on and tries again.
  if (m.connection == connection && m.clip == name && m.loop == loop && (m.voice != 0 || !m.enabled)) return;
  core_->StopMusicVoice();
  m.connection = std::string(connection);
  m.clip = std::string(name);
  m.loop = loop;
  if (m.enabled) core_->StartMusic();
}

void SoundFacility::StopMusic(std::string_view connection) {
  auto& m = core_->music;
  // A named stop applies only to the current connection, so a late stop for earlier music leaves
  // its successor playing. An empty name stops whatever is current.
  if (!connection.empty() && connection != m.connection) return;
  core_->StopMusicVoice();
  m.connection.clear();
  m.clip.clear();
}

void SoundFacility::SetMusicVolume(float volume) {
  auto& m = core_->music;
  m.volume = Clamped(volume, 0, 1, 1);
  if (m.voice != 0) core_->backend->SetVolume(m.voice, m.volume);
}

float SoundFacility::MusicVolume() const { return core_->music.volume; }

void SoundFacility::SetMusicEnabled(bool enabled) {
  auto& m = core_->music;
  // Without this return, enabling twice would start a second voice over the first. Disabling keeps
  // the connection and clip, so enabling can start that track again.
  if (m.enabled == enabled) return;
  m.enabled = enabled;
  if (!enabled)
    core_->StopMusicVoice();
  else if (!m.connection.empty())
    core_->StartMusic();
}

bool SoundFacility::MusicEnabled() const { return core_->music.enabled; }
// Names the requested music even while music is disabled or failed to start.
const std::string& SoundFacility::CurrentMusic() const { return core_->music.connection; }
// The log belongs to the backend, so the reference must not be kept across SetBackend.
const std::vector<AudioLogEntry>& SoundFacility::AudioLog() const { return core_->backend->Log(); }
void SoundFacility::ClearAudioLog() { core_->backend->ClearLog(); }
void SoundFacility::Update() { core_->Update(); }

}  // namespace engine
