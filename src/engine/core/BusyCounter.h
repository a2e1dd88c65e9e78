#pragma once

#include <memory>

namespace engine {

struct BusyState {
  int value = 0;
  int epoch = 0;
};

// A counter that routines raise while they work and others poll ("is anything animating?").
// A raise held across suspensions is a Token: when the routine is cancelled, destroying its frame
// drops the token and so the raise. Reset() starts a new epoch: older tokens then release
// nothing, so the counter can neither stay raised nor go negative after a level restart.
class BusyCounter {
 public:
  class Token {
   public:
    Token() = default;
    Token(Token&& o) noexcept : state_(std::move(o.state_)), epoch_(o.epoch_) { o.state_.reset(); }
    Token& operator=(Token&& o) noexcept {
      if (this != &o) {
        Release();
        state_ = std::move(o.state_);
        epoch_ = o.epoch_;
        o.state_.reset();
      }
      return *this;
    }
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() { Release(); }
    void Release() {
      if (auto s = state_.lock(); s && s->epoch == epoch_ && s->value > 0) s->value--;
      state_.reset();
    }
    bool Held() const { return !state_.expired(); }

   private:
    friend class BusyCounter;
    Token(const std::shared_ptr<BusyState>& s, int epoch) : state_(s), epoch_(epoch) {}
    std::weak_ptr<BusyState> state_;
    int epoch_ = 0;
  };

  BusyCounter() : state_(std::make_shared<BusyState>()) {}
  Token Hold() {
    state_->value++;
    return Token(state_, state_->epoch);
  }
  // Plain raise and lower for callers that pair them within one call.
  void Increment() { state_->value++; }
  void Decrement() {
    if (state_->value > 0) state_->value--;
  }
  int Value() const { return state_->value; }
  bool Busy() const { return state_->value > 0; }
  void Reset() {
    state_->value = 0;
    state_->epoch++;
  }

 private:
  std::shared_ptr<BusyState> state_;
};

}  // namespace engine
