/*
 * Shares one result between a producer and whoever waits for it. Copies of an AsyncOp own the
 * state together, while a Completer holds it weakly and so can't keep a dropped operation alive.
 * The fields have no lock, so completing and polling must happen on one thread or be synchronised
 * outside.
 */
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace engine {

// The result of an operation that completes later (a scene load, an HTTP request). The producer
// keeps an AsyncOp::Completer; when every AsyncOp copy is gone (the awaiting routine was stopped),
// Abandoned() says so and the result is never read.
template <class T>
class AsyncOp {
  struct State {
    bool done = false;
    float progress = 0;
    std::optional<T> value;
  };

 public:
  class Completer {
   public:
    Completer() = default;
    explicit Completer(const std::shared_ptr<State>& s) : state_(s) {}
    void SetProgress(float p) {
      if (auto s = state_.lock()) s->progress = p;
    }
    // Does nothing once the operation is abandoned. The value is stored before done is set, so a
    // finished state holds one.
    void Complete(T value) {
      if (auto s = state_.lock()) {
        s->value = std::move(value);
        s->progress = 1;
        s->done = true;
      }
    }
    // Also true for a default-made Completer, which never had a state.
    bool Abandoned() const { return state_.expired(); }

   private:
    std::weak_ptr<State> state_;
  };

  AsyncOp() : state_(std::make_shared<State>()) {}
  static AsyncOp Completed(T value) {
    AsyncOp op;
    op.state_->value = std::move(value);
    op.state_->done = true;
    op.state_->progress = 1;
    return op;
  }
  Completer MakeCompleter() const { return Completer(state_); }
  bool IsDone() const { return state_->done; }
  float Progress() const { return state_->progress; }
  // Call only after IsDone(): reading an empty optional is undefined.
  const T& Value() const { return *state_->value; }
  // Copies rather than moves, so several holders can each take the value. Before completion it
  // gives a default T.
  T TakeValue() const { return state_->value ? *state_->value : T{}; }

 private:
  std::shared_ptr<State> state_;
};

// There is no optional of void, so this form carries completion alone; its empty TakeValue lets
// generic awaiting code treat both alike.
template <>
class AsyncOp<void> {
  struct State {
    bool done = false;
    float progress = 0;
  };

 public:
  class Completer {
   public:
    Completer() = default;
    explicit Completer(const std::shared_ptr<State>& s) : state_(s) {}
    void SetProgress(float p) {
      if (auto s = state_.lock()) s->progress = p;
    }
    void Complete() {
      if (auto s = state_.lock()) {
        s->progress = 1;
        s->done = true;
      }
    }
    bool Abandoned() const { return state_.expired(); }

   private:
    std::weak_ptr<State> state_;
  };

  AsyncOp() : state_(std::make_shared<State>()) {}
  static AsyncOp Completed() {
    AsyncOp op;
    op.state_->done = true;
    op.state_->progress = 1;
    return op;
  }
  Completer MakeCompleter() const { return Completer(state_); }
  bool IsDone() const { return state_->done; }
  float Progress() const { return state_->progress; }
  void TakeValue() const {}

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
