#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "engine/tween/AnimationCurve.h"

namespace engine {

// Random::Range(float, float) worked out here, where the call is seen: a spawn takes four or five
// such draws. The same expression gives the same value bit for bit and takes the same one draw (a
// test holds the two together).
inline float DrawBetween(Random& rng, float minInclusive, float maxInclusive) {
#ifndef NDEBUG
  // Proved in debug and sanitizer builds against the generator's own draw from a copy of it.
  Random viaRange = rng;
  const float want = viaRange.Range(minInclusive, maxInclusive);
#endif
  const float drawn = minInclusive + (maxInclusive - minInclusive) * rng.Value();
#ifndef NDEBUG
  Random after = rng;
  if (std::memcmp(&drawn, &want, sizeof drawn) != 0 || after.NextU64() != viaRange.NextU64()) {
    LogError("a particle's draw differs from the generator's own");
    std::abort();
  }
#endif
  return drawn;
}

// A constant, or a value drawn uniformly between two for each particle.
struct MinMaxFloat {
  float min = 0;
  float max = 0;
  constexpr MinMaxFloat() = default;
  constexpr MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
  constexpr MinMaxFloat(float a, float b) : min(a), max(b) {}
  float Draw(Random& rng) const { return min == max ? min : DrawBetween(rng, min, max); }
};

// A constant colour, or one drawn between two (each channel at the same point between them).
struct MinMaxColor {
  Color min = Color::White();
  Color max = Color::White();
  constexpr MinMaxColor() = default;
  constexpr MinMaxColor(Color constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
  constexpr MinMaxColor(Color a, Color b) : min(a), max(b) {}
  Color Draw(Random& rng) const { return min == max ? min : Color::Lerp(min, max, rng.Value()); }
};

enum class SimulationSpace {
  Local,  // particles move with the system's transform
  World,  // particles stay where they were emitted
};

struct ParticleMainModule {
  float duration = 5;  // seconds of one emission cycle
  bool loop = true;
  MinMaxFloat startDelay = 0;
  MinMaxFloat startLifetime = 5;
  MinMaxFloat startSpeed = 5;     // units per second
  MinMaxFloat startSize = 1;      // world units across
  MinMaxFloat startRotation = 0;  // degrees about z
  MinMaxColor startColor;
  float gravityModifier = 0;  // times 9.81 units/s² down the world y axis
  SimulationSpace simulationSpace = SimulationSpace::Local;
  bool playOnEnable = true;  // restart from nothing every time the system is enabled
  int maxParticles = 1000;
  bool useUnscaledTime = false;
};

// `count` particles at `time` into each cycle, repeated `cycles` times `interval` apart; cycles 0
// repeats until the cycle ends.
struct ParticleBurst {
  float time = 0;
  int count = 30;
  int cycles = 1;
  float interval = 0.01f;
};

struct ParticleEmissionModule {
  bool enabled = true;
  float rateOverTime = 10;  // particles per second of system time
  std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType {
  Point,   // from the centre in every direction
  Circle,  // from inside the circle (or its edge), outwards
  Cone,    // up the local y axis from a base `radius` wide, spreading up to `angle` at the rims
};

struct ParticleShapeModule {
  ParticleShapeType type = ParticleShapeType::Cone;
  float radius = 1;
  bool emitFromEdge = false;
  float angle = 25;  // degrees, cone only
};

struct ParticleGradientKey {
  float time = 0;  // 0-1 of a particle's life
  Color color;
};

// Colours between keys are linear; before the first and after the last, the end keys hold.
struct ParticleGradient {
  std::vector<ParticleGradientKey> keys;
  Color Evaluate(float t) const;
};

struct ParticleColorOverLifetime {
  bool enabled = false;
  ParticleGradient gradient;  // multiplies the start colour
};

struct ParticleSizeOverLifetime {
  bool enabled = false;
  AnimationCurve size;  // over 0-1 of a particle's life, multiplies the start size
};

struct Particle {
  Vec3 position;  // in the simulation space
  Vec3 velocity;
  float size = 1;
  float rotation = 0;
  Color color;
  // Up to date when read through Particles(); inside the system it is the age at agedAtUs of its
  // system's clock (see ParticleSystem).
  std::int64_t ageUs = 0;
  std::int64_t lifetimeUs = 0;
  // Its system's clock when ageUs was last brought up to date, and the clock at which it dies.
  std::int64_t agedAtUs = 0;
  std::int64_t deathAtUs = 0;
  // How many of its system's motion steps position and velocity include (see ParticleSystem).
  std::uint64_t movedSteps = 0;
  // Until its first read, what its spawn drew for its start (the heading's angle, the distance
  // out or along the base, the speed, the part of the step lived) and the index of its spawn's
  // pose; position and velocity are worked out from them then (see ParticleSystem).
  std::int32_t launchPose = -1;
  float launchDegrees = 0, launchReach = 0, launchSpeed = 0, launchAge = 0;
  float NormalizedAge() const {
    return lifetimeUs > 0 ? static_cast<float>(static_cast<double>(ageUs) / static_cast<double>(lifetimeUs)) : 1.0f;
  }
};

// An emitter of textured quads. Simulated in the animation phase by ParticleSystemManager and drawn
// by cameras like any renderer: all particles in one DrawTriangles call. A sprite-less system
// draws a soft white disc. The same seed (with useAutoRandomSeed off) reproduces every emission
// of a play. Controls with `withChildren` reach the particle systems below the entity as well.
class ParticleSystem : public Renderer {
 public:
  ParticleMainModule main;
  ParticleEmissionModule emission;
  ParticleShapeModule shape;
  ParticleColorOverLifetime colorOverLifetime;
  ParticleSizeOverLifetime sizeOverLifetime;
  SpriteRef sprite;
  BlendMode blend = BlendMode::Alpha;
  std::uint32_t randomSeed = 0;
  bool useAutoRandomSeed = true;  // a fresh seed from Random::Engine() on every play

  // Starts (a stopped system from the beginning) or resumes a paused one.
  void Play(bool withChildren = true);
  // Ends emission; the particles live out their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  // Freezes everything until Play.
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);
  // Clear, then play from the beginning.
  void Restart(bool withChildren = true);
  // Runs `seconds` of simulation now (from the beginning when `restart`) and leaves the system
  // paused there.
  void Simulate(float seconds, bool withChildren = true, bool restart = true);

  // Playing and not paused. A system that does not loop plays until its duration is over and its
  // last particle has died.
  bool IsPlaying() const { return state_ == State::Playing && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsEmitting() const { return state_ == State::Playing && emitting_; }
  // Playing, or particles left (of this system or, with children, any below it).
  bool IsAlive(bool withChildren = true) const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  // Ages, positions and velocities brought up to date.
  const std::vector<Particle>& Particles() const {
    CatchUpMotion();
    CatchUpAges();
    return particles_;
  }
  // Seconds into the current cycle.
  float SystemTime() const { return MicrosToSeconds(cycleUs_); }

  // One step of `deltaUs` of this system alone; the animation phase calls it. A stopped system
  // with no particle left has nothing to step, and most enabled systems are such most frames.
  void Advance(std::int64_t deltaUs) {
    if (state_ == State::Stopped && particles_.empty()) {
#ifndef NDEBUG
      VerifyIdleStep(deltaUs);
#endif
      return;
    }
    Step(deltaUs);
  }

  void Emit(RenderContext& ctx) override;
  // Emits `count` particles now, as a burst would.
  void EmitNow(int count);

  // The soft disc drawn when there is no sprite, made once for the process.
  static const TexturePtr& DefaultTexture();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  enum class State { Stopped, Playing };
  template <class F>
  void ForEachSystem(bool withChildren, F fn);
  void PlaySelf();
  void StartFresh();
  // What a spawn reads of the system's transform and settings, read once for every particle of
  // one emission (nothing moves the transform in between) and kept in poses_ until its particles
  // have been read: the settings may change before then.
  struct SpawnPose {
    bool known = false;
    std::int32_t index = -1;  // in poses_
    ParticleShapeType shape = ParticleShapeType::Point;
    bool world = false;
    Mat4 toWorld;
    Quat rotation;
    Vec3 gravity;
  };
  void Spawn(std::int64_t ageUs, SpawnPose& pose);
  // Position and velocity at birth from what the spawn drew, with the same arithmetic the spawn
  // would have used; a headless run never reads most particles before they die.
  static void Launch(Particle& p, const SpawnPose& pose);
  void ClearParticles();
  // Moves every particle through the motion steps it has not taken yet.
  void CatchUpMotion() const;
  // Emission over [fromUs, toUs] of the cycle; tailUs is the rest of the step after toUs, which
  // the new particles have lived through as well.
  void EmitOver(std::int64_t fromUs, std::int64_t toUs, std::int64_t tailUs, bool includeFrom);
  // The logged steps `p` has not taken, taken.
  void MoveThroughLoggedSteps(Particle& p) const;
  void Step(std::int64_t deltaUs);
#ifndef NDEBUG
  // The step Advance leaves out, taken, and proved to change nothing.
  void VerifyIdleStep(std::int64_t deltaUs);
#endif
  void RunEmission(std::int64_t deltaUs);
  void AgeParticles(std::int64_t deltaUs);
  // Every particle's ageUs brought to the clock.
  void CatchUpAges() const;

  // Ageing and death are counted every step, but a particle's motion is only needed when it is
  // drawn or read (a headless run never draws): each step's time and pull is logged, and a
  // particle takes the steps it has not taken when it is next read, in the same order and with
  // the same arithmetic as a step at a time. Logged steps are numbered from 0 per system. Its
  // start waits for that read as well: most particles die unread.
  struct MotionStep {
    float dt;
    Vec3 gravity;
  };
  // Enough for a particle of a second's life never to need a catch-up before it dies.
  static constexpr std::size_t MAX_LOGGED_STEPS = 64;
  mutable std::vector<Particle> particles_;
  mutable std::vector<MotionStep> motion_;
  mutable std::uint64_t motionFrom_ = 0;  // the number of motion_[0]
  mutable std::vector<SpawnPose> poses_;  // of the particles not launched yet
  std::uint64_t motionSteps_ = 0;
  // Ages are counted the same way: a step adds its time to the system's clock only, and a
  // particle's age is what it was at its agedAtUs plus the clock's time since. A particle dies at
  // the step whose clock reaches its deathAtUs; most steps see no death, and those need no look at
  // any particle. `nextDeathUs_` is at or before the earliest death of any particle alive.
  std::int64_t ageClockUs_ = 0;
  std::int64_t nextDeathUs_ = std::numeric_limits<std::int64_t>::max();
#ifndef NDEBUG
  // Each particle's age, position and velocity moved a step at a time, beside the clock and the
  // logged steps, so debug and sanitizer builds prove every death, catch-up and age exact.
  struct EagerMotion {
    Vec3 position, velocity;
    std::int64_t ageUs = 0;
  };
  mutable std::vector<EagerMotion> eager_;
#endif
  Random rng_;
  State state_ = State::Stopped;
  bool paused_ = false;
  bool emitting_ = false;
  bool freshCycle_ = false;     // the next step includes the cycle's start
  std::int64_t delayUs_ = 0;    // start delay left
  std::int64_t cycleUs_ = 0;    // time into the current cycle
  double rateAccumulator_ = 0;  // particle-microseconds not yet emitted
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

// The enabled particle systems of one Runtime, simulated in the animation phase after animators
// and clip players, in the order they were enabled.
class ParticleSystemManager {
 public:
  ParticleSystemManager();
  ParticleSystemManager(const ParticleSystemManager&) = delete;
  ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;

  // The current Runtime's manager; nullptr when no Runtime runs.
  static ParticleSystemManager* Find();
  void Add(ParticleSystem& ps);
  void Remove(const ParticleSystem& ps);
  void Update();

 private:
  std::vector<Ref<ParticleSystem>> systems_;
};

}  // namespace engine
