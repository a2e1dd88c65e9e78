#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
namespace {

// The product as its definition sums it: each element from zero, the terms in k order. Every
// replay of a level multiplies matrices through the interface and the transform chains, so a
// faster product must give these bits exactly, signed zeros and non-finite values included.
Mat4 PlainProduct(const Mat4& a, const Mat4& b) {
  Mat4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += a.m[k * 4 + row] * b.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  }
  return r;
}

std::string Bits(const Mat4& m) {
  std::string s;
  for (float f : m.m) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    s += std::to_string(u) + " ";
  }
  return s;
}

Mat4 Filled(std::initializer_list<float> values) {
  Mat4 m;
  int i = 0;
  for (float v : values) m.m[i++] = v;
  return m;
}

TEST(Mat4Test, ProductGivesThePlainSumsBitForBit) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float tiny = std::numeric_limits<float>::denorm_min();
  // A product that started from the first term instead of zero keeps -0 where the sums give +0;
  // one that fused a multiply and an add rounds once where the sums round twice.
  const Mat4 negativeZeros = Filled({-0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f, -0.0f,
                                     -0.0f, -0.0f, -0.0f, -0.0f, -0.0f});
  const Mat4 rounding = Filled({1.0f + 0x1p-23f, 1e8f, -1e8f, 3.0f, 1.0f - 0x1p-24f, 0.1f, 0.2f, 0.3f, 1e-8f, 7.0f,
                                -7.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1e30f, -1e30f, 1.0f});
  const Mat4 trs = Mat4::TRS({12.5f, -3.25f, 0.5f}, Quat::Euler({10, 20, 33}), {1.5f, 0.75f, -2});
  const Mat4 ortho = Mat4::TRS({-640, -360, 0}, Quat::AngleAxis(90, {0, 0, 1}), {0.01f, 0.01f, 1});
  struct Case {
    const char* what;
    Mat4 a, b;
  };
  const std::vector<Case> cases = {
      {"identity by identity", Mat4::Identity(), Mat4::Identity()},
      {"transform chain", trs, ortho},
      {"chain the other way", ortho, trs},
      {"signed zeros on the left", negativeZeros, trs},
      {"signed zeros on the right", trs, negativeZeros},
      {"signed zeros on both sides", negativeZeros, negativeZeros},
      {"rounding at every step", rounding, rounding},
      {"rounding against a transform", rounding, trs},
      {"infinities meet zeros", Filled({inf, 0, -inf, 0, 0, inf, 0, 1, 1, 0, inf, 0, 0, 0, 0, 1}), trs},
      {"not a number", Filled({nan, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), rounding},
      {"subnormals", Filled({tiny, 0.5f, 0, 0, 0, tiny, 0, 0, 0, 0, 0.5f, 0, tiny, 0, 0, 1}), rounding},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Bits(c.a * c.b), Bits(PlainProduct(c.a, c.b))) << c.what;
  }
}

TEST(Mat4Test, ProductOfAMatrixWithItselfReadsBothBeforeWriting) {
  Mat4 m = Mat4::TRS({1, 2, 3}, Quat::Euler({5, 6, 7}), {2, 2, 2});
  const Mat4 want = PlainProduct(m, m);
  m = m * m;
  EXPECT_EQ(Bits(m), Bits(want));
}

}  // namespace
}  // namespace engine
