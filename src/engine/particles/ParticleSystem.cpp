/*
 * Spawns, ages, moves and draws particles, putting off work until the particles are read. A step
 * advances a shared age clock, removes the dead and logs its time and gravity; emission then
 * stores random draws and a pose instead of a finished position. Drawing, or a full log, replays
 * what was put off. The manager advances registered systems in the animation phase. Debug builds
 * also move the particles step by step in eager_ and abort on a difference, so both ways must do
 * the same float operations in the same order.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/StackList.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/SpriteMesh.h"

namespace engine {

namespace {

constexpr float GRAVITY = 9.81f;
constexpr int DISC_SIZE = 64;
// Simulate() steps at most this much at a time, like frames at 60 per second.
constexpr std::int64_t SIMULATE_STEP_US = 16'667;
// A cycle shorter than this would make one long frame loop over thousands of cycles.
constexpr std::int64_t MIN_CYCLE_US = 1'000;
constexpr std::size_t FIRST_ROOM = 16;

// White throughout, with alpha falling from the centre to nothing at the rim, so that a particle's
// own colour tints it cleanly.
TexturePtr MakeDisc() {
  auto tex = Texture::Create(Image(DISC_SIZE, DISC_SIZE, Color{1, 1, 1, 0}), TextureFilter::Linear, "ParticleDisc");
  const float half = DISC_SIZE / 2.0f;
  for (int y = 0; y < DISC_SIZE; ++y) {
    for (int x = 0; x < DISC_SIZE; ++x) {
      // The half measures from the pixel's centre, which keeps the disc symmetric: x = 0 gives
      // -31.5 / 32 and x = 63 gives 31.5 / 32.
      float dx = (static_cast<float>(x) + 0.5f - half) / half;
      float dy = (static_cast<float>(y) + 0.5f - half) / half;
      float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
      // Eases the fall-off at both ends: 0.25 becomes about 0.16, while 0.5 stays 0.5.
      tex->SetAlpha(x, y, a * a * (3.0f - 2.0f * a));
    }
  }
  return tex;
}

#ifndef NDEBUG
// Compares bytes rather than values: == would take 0 and -0 as the same and a NaN as different
// from itself.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
#endif

// Counter-clockwise with y up: {1, 0} turned by 90 degrees gives {0, 1}.
Vec2 Rotated(Vec2 v, float degrees) {
  float r = degrees * DEG2RAD, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Color ParticleGradient::Evaluate(float t) const {
  if (keys.empty()) return Color::White();
  if (t <= keys.front().time) return keys.front().color;
  if (t >= keys.back().time) return keys.back().color;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const auto& a = keys[i - 1];
      const auto& b = keys[i];
      float span = b.time - a.time;
      return span > 0 ? Color::Lerp(a.color, b.color, (t - a.time) / span) : b.color;
    }
  }
  return keys.back().color;
}

const TexturePtr& ParticleSystem::DefaultTexture() {
  static const TexturePtr disc = MakeDisc();
  return disc;
}

// The list is gathered before fn first runs and holds plain pointers, so fn must not destroy a
// system. Inactive children are included, so that Stop or Clear also reaches systems that are
// switched off.
template <class F>
void ParticleSystem::ForEachSystem(bool withChildren, F fn) {
  if (!withChildren) {
    fn(*this);
    return;
  }
  std::vector<ParticleSystem*> all;
  GetEntity().CollectInChildren(all, /*includeInactive*/ true);
  for (ParticleSystem* ps : all) fn(*ps);
}

// Resets the run but leaves living particles alone; callers that want an empty start clear them
// first.
void ParticleSystem::StartFresh() {
  // Seeding comes before the first draw, the start delay below, so a fixed seed repeats the delay
  // as well as the particles.
  rng_.Seed(useAutoRandomSeed ? Random::Engine().NextU64() : randomSeed);
  state_ = State::Playing;
  paused_ = false;
  emitting_ = true;
  freshCycle_ = true;
  cycleUs_ = 0;
  rateAccumulator_ = 0;
  delayUs_ = SecondsToMicros(std::max(0.0f, main.startDelay.Draw(rng_)));
}

void ParticleSystem::PlaySelf() {
  paused_ = false;
  // A run that has finished emitting still counts as Playing until its last particle dies, so Play
  // during that time does not begin a new one.
  if (state_ != State::Playing) StartFresh();
}

void ParticleSystem::Play(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.PlaySelf(); });
}

// Without clear, the living particles play out: Step goes on ageing a stopped system, and lifting
// the pause lets it do so.
void ParticleSystem::Stop(bool withChildren, bool clear) {
  ForEachSystem(withChildren, [clear](ParticleSystem& ps) {
    ps.state_ = State::Stopped;
    ps.emitting_ = false;
    ps.paused_ = false;
    if (clear) ps.ClearParticles();
  });
}

// The state stays as it was; Step returns at once while the flag is set, so ages, emission and the
// start delay all stand still.
void ParticleSystem::Pause(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.paused_ = true; });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) { ps.ClearParticles(); });
}

void ParticleSystem::Restart(bool withChildren) {
  ForEachSystem(withChildren, [](ParticleSystem& ps) {
    ps.ClearParticles();
    ps.StartFresh();
  });
}

void ParticleSystem::Simulate(float seconds, bool withChildren, bool restart) {
  ForEachSystem(withChildren, [seconds, restart](ParticleSystem& ps) {
    // Without restart, a playing system goes on from where it is, and a stopped one begins a new
    // run beside its leftover particles.
    if (restart || ps.state_ != State::Playing) {
      if (restart) ps.ClearParticles();
      ps.StartFresh();
    }
    ps.paused_ = false;
    // 0.05 s is 50,000 microseconds and takes steps of 16,667, 16,667 and 16,666.
    for (std::int64_t left = SecondsToMicros(std::max(0.0f, seconds)); left > 0; left -= SIMULATE_STEP_US) {
      ps.Advance(std::min(left, SIMULATE_STEP_US));
    }
    // Left paused so that later frames add no time to the simulated picture.
    ps.paused_ = true;
  });
}

// A playing system counts even with no particles, as during its start delay or between bursts.
bool ParticleSystem::IsAlive(bool withChildren) const {
  auto alive = [](const ParticleSystem& ps) { return ps.state_ == State::Playing || !ps.particles_.empty(); };
  if (!withChildren) return alive(*this);
  std::vector<ParticleSystem*> all;
  GetEntity().CollectInChildren(all, /*includeInactive*/ true);
  return std::any_of(all.begin(), all.end(), [&](const ParticleSystem* ps) { return alive(*ps); });
}

// With nobody left to use them, the log and the poses go too. motionSteps_ and the age clock run
// on; motionFrom_ moves up to match the empty log.
void ParticleSystem::ClearParticles() {
  particles_.clear();
  motion_.clear();
  poses_.clear();
  motionFrom_ = motionSteps_;
  nextDeathUs_ = std::numeric_limits<std::int64_t>::max();
#ifndef NDEBUG
  eager_.clear();
#endif
}

// Adds the clock time since a particle was last aged, so a second call adds nothing. One stored
// with age 5,000 at clock 100,000 has age 38,334 at clock 133,334.
void ParticleSystem::CatchUpAges() const {
  for (Particle& p : particles_) {
    p.ageUs += ageClockUs_ - p.agedAtUs;
    p.agedAtUs = ageClockUs_;
  }
#ifndef NDEBUG
  // The ages are proved by the ones counted a step at a time in debug and sanitizer builds.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    if (particles_[i].ageUs != eager_[i].ageUs) {
      LogError("a particle's age from its system's clock differs from its age counted a step at a time");
      std::abort();
    }
  }
#endif
}

// Brings one particle up to the present: first its launch, if still pending, then the steps logged
// since it last moved.
void ParticleSystem::MoveThroughLoggedSteps(Particle& p) const {
  if (p.launchPose >= 0) Launch(p, poses_[static_cast<std::size_t>(p.launchPose)]);
  for (std::uint64_t k = p.movedSteps; k < motionSteps_; ++k) {
    // Steps are numbered over the system's life, and the log begins at motionFrom_. With
    // motionFrom_ 40, movedSteps 42 and motionSteps_ 45, entries 2 to 4 are replayed.
    const MotionStep& step = motion_[static_cast<std::size_t>(k - motionFrom_)];
    // Velocity before position, as in the debug motion; the other order would give different
    // results.
    p.velocity += step.gravity * step.dt;
    p.position += p.velocity * step.dt;
  }
  p.movedSteps = motionSteps_;
}

void ParticleSystem::CatchUpMotion() const {
  // Poses alone are reason enough: particles spawned since the last catch-up may await launch with
  // no step logged after them.
  if (!motion_.empty() || !poses_.empty()) {
    for (Particle& p : particles_) MoveThroughLoggedSteps(p);
    motion_.clear();
    motionFrom_ = motionSteps_;
    poses_.clear();
  }
#ifndef NDEBUG
  // A catch-up is proved by the step-at-a-time motion in debug and sanitizer builds.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    if (!SameBits(particles_[i].position, eager_[i].position) || !SameBits(particles_[i].velocity, eager_[i].velocity)) {
      LogError("a particle caught up on its logged motion unlike a step at a time");
      std::abort();
    }
  }
#endif
}

// Advances the clock, removes whoever is due and logs the step for the survivors. Positions are
// left as they are until a catch-up.
void ParticleSystem::AgeParticles(std::int64_t deltaUs) {
  // The clock may stand still while there are no particles, because a new one notes its birth and
  // death relative to the clock's value when it spawns.
  if (particles_.empty()) return;
  const float dt = MicrosToSeconds(deltaUs);
  Vec3 g{0, -GRAVITY * main.gravityModifier, 0};
  // Local particles live in the system's own axes, so world-down gravity is turned into them.
  if (main.simulationSpace == SimulationSpace::Local && main.gravityModifier != 0) {
    g = GetTransform().Rotation().Inverse().Rotate(g);
  }
  ageClockUs_ += deltaUs;
#ifndef NDEBUG
  // Every particle aged and moved a step at a time; who dies is proved to be who the clock says.
  {
    std::size_t alive = 0;
    bool anyDies = false;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
      const Particle& p = particles_[i];
      EagerMotion m = eager_[i];
      m.ageUs += deltaUs;
      const bool dies = m.ageUs >= p.lifetimeUs;
      anyDies = anyDies || dies;
      if (dies != (p.deathAtUs <= ageClockUs_) || (!dies && m.ageUs != p.ageUs + (ageClockUs_ - p.agedAtUs))) {
        LogError("a particle's death or age from its system's clock differs from its age counted a step at a time");
        std::abort();
      }
      if (dies) continue;
      m.velocity += g * dt;
      m.position += m.velocity * dt;
      // Survivors are packed in the same order as in particles_ below, so an index names the same
      // particle in both lists.
      eager_[alive++] = m;
    }
    eager_.resize(alive);
    if (anyDies && ageClockUs_ < nextDeathUs_) {
      LogError("a particle died before the earliest death its system kept");
      std::abort();
    }
  }
#endif
  // The particles are walked only when the earliest death is due; other steps cost the same
  // however many are alive.
  if (ageClockUs_ >= nextDeathUs_) {
    // The survivors keep their order.
    std::size_t kept = 0;
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    const std::size_t n = particles_.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Particle& p = particles_[i];
      if (p.deathAtUs <= ageClockUs_) continue;
      next = std::min(next, p.deathAtUs);
      if (kept != i) particles_[kept] = p;
      ++kept;
    }
    particles_.erase(particles_.begin() + static_cast<std::ptrdiff_t>(kept), particles_.end());
    nextDeathUs_ = next;
  }
  if (particles_.empty()) {
    // Nobody is left to take the logged steps or to be launched.
    motion_.clear();
    poses_.clear();
    motionFrom_ = motionSteps_;
    return;
  }
  // Room for a full log at once: a pooled system keeps it for its next play.
  if (motion_.capacity() < MAX_LOGGED_STEPS) motion_.reserve(MAX_LOGGED_STEPS);
  // Gravity is stored with the step, so a later turn of the transform or change of setting does
  // not alter motion already made.
  motion_.push_back({dt, g});
  ++motionSteps_;
#ifndef NDEBUG
  // What a catch-up now would give is proved by the step-at-a-time motion in debug and sanitizer
  // builds, every step, as if every particle were read.
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    // Replays on a copy, so the real particle stays deferred as it would in other builds.
    Particle moved = particles_[i];
    MoveThroughLoggedSteps(moved);
    if (!SameBits(moved.position, eager_[i].position) || !SameBits(moved.velocity, eager_[i].velocity)) {
      LogError("a particle's logged motion differs from its motion a step at a time");
      std::abort();
    }
  }
#endif
  if (motion_.size() >= MAX_LOGGED_STEPS) CatchUpMotion();
}

// Draws one particle's random values and stores it with a launch still to be done. ageUs is the
// part of the current step it has already lived. At maxParticles it returns before drawing, so a
// refused particle uses up no random numbers.
void ParticleSystem::Spawn(std::int64_t ageUs, SpawnPose& pose) {
  if (static_cast<int>(particles_.size()) >= main.maxParticles) return;
  // The draws are taken here, in their order; the heading they give is worked out by Launch.
  float degrees = 0, reach = 0;
  switch (shape.type) {
    case ParticleShapeType::Point:
      degrees = DrawBetween(rng_, 0.0f, 360.0f);
      break;
    case ParticleShapeType::Circle:
      degrees = DrawBetween(rng_, 0.0f, 360.0f);
      // sqrt spreads the points evenly over the area rather than bunching them at the centre.
      reach = shape.emitFromEdge ? shape.radius : shape.radius * std::sqrt(rng_.Value());
      break;
    case ParticleShapeType::Cone: {
      // Where on the base decides the tilt, so the spray widens evenly towards the rims.
      float u = shape.emitFromEdge ? (rng_.Value() < 0.5f ? -1.0f : 1.0f) : DrawBetween(rng_, -1.0f, 1.0f);
      reach = u * shape.radius;
      // With radius 2 and angle 25, u = 1 starts at x = 2 turned by -25 degrees, which leans
      // right, and u = -1 mirrors it.
      degrees = -u * shape.angle;
      break;
    }
  }
  Particle p;
  // The order of these draws is part of what a seed means: swapping two of them changes seeded
  // effects. They are taken before the early return below, so a particle that is dead at birth
  // does not shift the values of the next.
  const float speed = main.startSpeed.Draw(rng_);
  p.lifetimeUs = SecondsToMicros(std::max(0.0f, main.startLifetime.Draw(rng_)));
  p.size = main.startSize.Draw(rng_);
  p.rotation = main.startRotation.Draw(rng_);
  p.color = main.startColor.Draw(rng_);
  if (ageUs >= p.lifetimeUs) return;  // born and dead within this step

  Vec3 g{0, -GRAVITY * main.gravityModifier, 0};
  const bool world = main.simulationSpace == SimulationSpace::World;
  const Transform* t = world || main.gravityModifier != 0 ? &GetTransform() : nullptr;
  // The first particle to get this far reads the transform, and the rest of the same emission
  // share its pose.
  if (!pose.known) {
    pose.shape = shape.type;
    pose.world = world;
    if (world) {
      pose.toWorld = t->LocalToWorld();
      pose.rotation = t->Rotation();
      pose.gravity = g;
    } else {
      pose.gravity = t ? t->Rotation().Inverse().Rotate(g) : g;
    }
    // A pose per emission: a run of emissions between reads is bounded like the motion log.
    if (poses_.size() >= MAX_LOGGED_STEPS) CatchUpMotion();
    if (poses_.capacity() < MAX_LOGGED_STEPS) poses_.reserve(MAX_LOGGED_STEPS);
    // Taken after the catch-up above, which empties poses_ and would leave an earlier index
    // pointing at nothing.
    pose.index = static_cast<std::int32_t>(poses_.size());
    poses_.push_back(pose);
    pose.known = true;
  }
#ifndef NDEBUG
  // The pose read for the first particle is proved to be the transform's and the settings' still
  // in debug and sanitizer builds.
  const bool stale = pose.shape != shape.type || pose.world != world ||
                     (world ? !SameBits(pose.toWorld, t->LocalToWorld()) || !SameBits(pose.rotation, t->Rotation()) ||
                                  !SameBits(pose.gravity, g)
                            : !SameBits(pose.gravity, t ? t->Rotation().Inverse().Rotate(g) : g));
  if (stale) {
    LogError("a particle spawned from a pose its system's transform no longer has");
    std::abort();
  }
#endif
  p.launchPose = pose.index;
  p.launchDegrees = degrees;
  p.launchReach = reach;
  p.launchSpeed = speed;
  // Particles emitted part way through a step have lived the rest of it.
  p.launchAge = MicrosToSeconds(ageUs);
  p.ageUs = ageUs;
  p.agedAtUs = ageClockUs_;
  // With a lifetime of 1,000,000, an age of 4,000 and the clock at 200,000, death falls at
  // 1,196,000.
  p.deathAtUs = ageClockUs_ + (p.lifetimeUs - ageUs);
  nextDeathUs_ = std::min(nextDeathUs_, p.deathAtUs);
  // The current step is already in the log when emission runs, so the particle is marked as past
  // it; launchAge covers its share instead.
  p.movedSteps = motionSteps_;
  // A system's first emission is most often a burst of some dozen: room for them at once, where
  // doubling from one would move them four times.
  if (particles_.capacity() == 0) particles_.reserve(FIRST_ROOM);
  particles_.push_back(p);
#ifndef NDEBUG
  // The start worked out at once, beside the deferred one, for the step-at-a-time motion that
  // proves every catch-up (and so every launch) exact.
  Launch(p, pose);
  eager_.push_back({p.position, p.velocity, ageUs});
#endif
}

// Turns the stored draws and pose into a position and velocity, in the system's space or the
// world's. A particle that dies before a catch-up is spared this work.
void ParticleSystem::Launch(Particle& p, const SpawnPose& pose) {
  Vec2 pos, dir;
  switch (pose.shape) {
    case ParticleShapeType::Point:
      dir = Rotated({1, 0}, p.launchDegrees);
      break;
    case ParticleShapeType::Circle:
      dir = Rotated({1, 0}, p.launchDegrees);
      pos = dir * p.launchReach;
      break;
    case ParticleShapeType::Cone:
      pos = {p.launchReach, 0};
      dir = Rotated({0, 1}, p.launchDegrees);
      break;
  }
  Vec3 position{pos, 0};
  Vec3 velocity = Vec3{dir, 0} * p.launchSpeed;
  // The position takes the full matrix, scale included, but the velocity is just turned, so
  // scaling the system does not change the speed.
  if (pose.world) {
    position = pose.toWorld.MultiplyPoint(position);
    velocity = pose.rotation.Rotate(velocity);
  }
  // Moves the particle through its part of the birth step, velocity first as in a full step.
  velocity += pose.gravity * p.launchAge;
  position += velocity * p.launchAge;
  p.position = position;
  p.velocity = velocity;
  // Marks the launch as done; the pose it used may now be dropped.
  p.launchPose = -1;
}

// Emits at once whatever the play state or emission.enabled say; maxParticles still applies.
void ParticleSystem::EmitNow(int count) {
  SpawnPose pose;
  for (int i = 0; i < count; ++i) Spawn(0, pose);
}

// Emits for the stretch from fromUs to toUs of one cycle. tailUs is the time the step still runs
// after toUs, and is added to the particles' ages.
void ParticleSystem::EmitOver(std::int64_t fromUs, std::int64_t toUs, std::int64_t tailUs, bool includeFrom) {
  if (!emission.enabled) return;
  SpawnPose pose;
  const std::int64_t span = toUs - fromUs;
  // Counted in particle-microseconds: whole rates over whole-microsecond steps add up exactly,
  // so 10 per second over 60 frames of 1/60 s makes exactly 10.
  const double rate = std::max(0.0f, emission.rateOverTime);
  if (rate > 0 && span > 0) {
    double before = rateAccumulator_;
    double total = before + rate * static_cast<double>(span);
    while (total >= 1e6) {
      // At 10 per second, five steps of 16,667 leave 833,350; the sixth reaches 1,000,020. The
      // particle is then due 16,665 into the span, is born 2 microseconds old, and 20 carries
      // over.
      const double at = (1e6 - before) / rate;  // microseconds into the span
      Spawn(std::llround(static_cast<double>(span) - at) + tailUs, pose);
      // Going below zero puts the next particle of this span a full 1e6 / rate later.
      before -= 1e6;
      total -= 1e6;
    }
    rateAccumulator_ = total;
  }
  const std::int64_t cycleUs = std::max(MIN_CYCLE_US, SecondsToMicros(main.duration));
  for (const auto& b : emission.bursts) {
    const std::int64_t start = SecondsToMicros(b.time);
    const std::int64_t interval = SecondsToMicros(b.interval);
    int cycles = b.cycles;
    // Zero or fewer cycles means repeating until the cycle ends, which without an interval would
    // loop forever.
    if (cycles <= 0 && interval <= 0) cycles = 1;
    for (int i = 0; cycles <= 0 || i < cycles; ++i) {
      const std::int64_t at = start + interval * i;
      // A repeat that lands on the cycle's end is left to the next cycle: every 0.25 s in a 1 s
      // cycle fires at 0, 0.25, 0.5 and 0.75.
      if (at > toUs || (cycles <= 0 && at >= cycleUs)) break;
      // The start of the stretch is left out because the stretch before it included that moment as
      // its end; a new cycle has no such stretch and asks for it.
      if (at > fromUs || (includeFrom && at == fromUs)) {
        for (int n = 0; n < b.count; ++n) Spawn(toUs - at + tailUs, pose);
      }
    }
  }
}

// Cuts one step into the rest of the start delay and pieces of cycles, and emits for the pieces.
void ParticleSystem::RunEmission(std::int64_t deltaUs) {
  std::int64_t left = deltaUs;
  if (delayUs_ > 0) {
    const std::int64_t used = std::min(delayUs_, left);
    delayUs_ -= used;
    left -= used;
    // When the delay ends exactly with the step, the code goes on with nothing left, so bursts at
    // time 0 still fire now.
    if (delayUs_ > 0) return;
  }
  const std::int64_t cycleUs = std::max(MIN_CYCLE_US, SecondsToMicros(main.duration));
  while (true) {
    const std::int64_t from = cycleUs_;
    if (from + left < cycleUs) {
      EmitOver(from, from + left, 0, freshCycle_);
      freshCycle_ = false;
      cycleUs_ = from + left;
      return;
    }
    const std::int64_t used = cycleUs - from;
    left -= used;
    // With a 1 s cycle at 990,000, a step of 16,667 emits up to 1,000,000 with a tail of 6,667,
    // then goes round again for 0 to 6,667.
    EmitOver(from, cycleUs, left, freshCycle_);
    freshCycle_ = false;
    if (!main.loop) {
      cycleUs_ = cycleUs;
      emitting_ = false;
      return;
    }
    cycleUs_ = 0;
    freshCycle_ = true;
    // The step ended with the cycle, so the new one, with its bursts at 0, waits for the next
    // step.
    if (left == 0) return;
  }
}

#ifndef NDEBUG
// Takes a real step and compares the state and the generator before and after, to prove that
// leaving the step out would have changed nothing.
void ParticleSystem::VerifyIdleStep(std::int64_t deltaUs) {
  const auto state = [this] {
    return std::make_tuple(state_, paused_, emitting_, freshCycle_, delayUs_, cycleUs_, rateAccumulator_,
                           particles_.size(), motion_.size(), poses_.size(), motionSteps_, ageClockUs_);
  };
  const auto before = state();
  const Random rng = rng_;
  Step(deltaUs);
  if (state() != before || !SameBits(rng, rng_)) {
    LogError("a stopped particle system with no particles left was not stepped, but a step changes it");
    std::abort();
  }
}
#endif

// Ageing comes before emission, since new particles already carry their age at the end of this
// step and must not be aged by it again.
void ParticleSystem::Step(std::int64_t deltaUs) {
  if (paused_) return;
  AgeParticles(deltaUs);
  if (state_ == State::Playing && emitting_) RunEmission(deltaUs);
  if (state_ == State::Playing && !emitting_ && particles_.empty()) state_ = State::Stopped;
}

// Builds one quad per visible particle and sends them in a single draw call. Positions and ages
// are caught up first, as they may lag behind.
void ParticleSystem::Emit(RenderContext& ctx) {
  if (particles_.empty() || !ctx.backend) return;
  CatchUpMotion();
  CatchUpAges();
  const Sprite* spr = sprite.get();
  const Texture* tex = spr && spr->texture ? spr->texture.get() : DefaultTexture().get();
  Vec2 uvMin{0, 1}, uvMax{1, 0};  // bottom-left and top-right corners
  float widthPerHeight = 1;
  if (spr && spr->texture) {
    uvMin = TexturePixelToUv(*spr->texture, spr->rect.Min());
    uvMax = TexturePixelToUv(*spr->texture, spr->rect.Max());
    // size is the height: a 64 by 32 sprite at size 1 is drawn 2 wide and 1 high.
    if (spr->rect.height > 0) widthPerHeight = spr->rect.width / spr->rect.height;
  }
  const Transform& t = GetTransform();
  const bool local = main.simulationSpace == SimulationSpace::Local;
  const Mat4 toWorld = t.LocalToWorld();
  const float scale = std::fabs(t.LossyScale().x);

  vertices_.clear();
  indices_.clear();
  Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (const Particle& p : particles_) {
    const float age = p.NormalizedAge();
    float size = p.size * scale;
    if (sizeOverLifetime.enabled && !sizeOverLifetime.size.Empty()) size *= sizeOverLifetime.size.Evaluate(age);
    Color color = p.color;
    if (colorOverLifetime.enabled) color = color * colorOverLifetime.gradient.Evaluate(age);
    if (size <= 0 || color.a <= 0) continue;
    // Local particles follow the transform as it is now; world ones stay where they were launched.
    const Vec3 centre = local ? toWorld.MultiplyPoint(p.position) : p.position;
    const float hw = size * widthPerHeight / 2, hh = size / 2;
    const Vec2 corners[4] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    const Vec2 uvs[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    const int base = static_cast<int>(vertices_.size());
    for (int i = 0; i < 4; ++i) {
      Vec2 w = centre.XY() + Rotated(corners[i], p.rotation);
      lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
      hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
      vertices_.push_back({ctx.WorldToScreen({w, centre.z}), color, uvs[i]});
    }
    // Two triangles share the diagonal from corner 0 to corner 2; the second quad uses 4, 5, 6 and
    // 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  if (indices_.empty()) return;
  DrawTag tag;
  // The tag's path and names are gathered only for a backend that records them.
  if (ctx.backend->RecordsTags()) {
    tag.path = t.Path();
    tag.sprite = spr ? spr->name : tex->Name();
    tag.worldRect = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    tag.sortingLayer = sortingLayer;
    tag.sortingOrder = sortingOrder;
  }
  ctx.backend->DrawTriangles(tex, vertices_, indices_, blend, tag);
}

void ParticleSystem::OnEnable() {
  if (ParticleSystemManager* m = ParticleSystemManager::Find()) m->Add(*this);
  // Without this setting, a system that is switched on again goes on with the particles and state
  // it had.
  if (main.playOnEnable) {
    ClearParticles();
    StartFresh();
  }
}

void ParticleSystem::OnDisable() {
  if (ParticleSystemManager* m = ParticleSystemManager::Find()) m->Remove(*this);
}

ParticleSystemManager::ParticleSystemManager() {
  // Registering the animation system first puts animators and clips ahead of particles in the
  // phase, whichever was used first.
  AnimationSystem::Find();
  // The hook keeps a plain pointer to the manager, which must live as long as the hook can run.
  if (Runtime* rt = Runtime::Installed()) rt->AddHook(Phase::Animation, [this]() { Update(); });
}

ParticleSystemManager* ParticleSystemManager::Find() {
  Runtime* rt = Runtime::Installed();
  return rt ? &rt->Service<ParticleSystemManager>() : nullptr;
}

// A second entry would advance the system twice a frame, so a repeated add does nothing.
void ParticleSystemManager::Add(ParticleSystem& ps) {
  for (const auto& r : systems_) {
    if (r.Get() == &ps) return;
  }
  systems_.emplace_back(&ps);
}

// Also drops entries whose system no longer exists.
void ParticleSystemManager::Remove(const ParticleSystem& ps) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                [&](const Ref<ParticleSystem>& r) {
                                  ParticleSystem* p = r.Get();
                                  return !p || p == &ps;
                                }),
                 systems_.end());
}

void ParticleSystemManager::Update() {
  const TimeState& t = Time::State();
  bool dead = false;
  // A copy: an advance may start or stop other systems.
  StackList<Ref<ParticleSystem>, 32> copy;
  copy.items.assign(systems_.begin(), systems_.end());
  for (const auto& r : copy.items) {
    ParticleSystem* ps = r.Get();
    if (!ps) {
      dead = true;
      continue;
    }
    // Asked at this point rather than when copying, because an earlier system's advance may have
    // switched this one off.
    if (ps->IsActiveAndEnabled()) ps->Advance(ps->main.useUnscaledTime ? t.unscaledDeltaUs : t.deltaUs);
  }
  if (dead) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(), [](const Ref<ParticleSystem>& r) { return !r; }),
                   systems_.end());
  }
}

}  // namespace engine
