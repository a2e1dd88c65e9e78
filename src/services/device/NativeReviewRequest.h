#pragma once

namespace game {

// The store's in-app review request; nothing asks for it.
class NativeReviewRequest {
 public:
  static void RequestReview() {}
};

// Bindings of native calls; it has none.
class MyNativeBindings {};

}  // namespace game
