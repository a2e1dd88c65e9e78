/*
 * Builds, combines, blends and inverts rotations and affine transforms. Products read right to
 * left for quaternions and matrices alike: the right operand acts on a vector first. Angles enter
 * and leave in degrees and are radians in between. Degenerate input to Normalized or Mat4::Inverse
 * gives the identity instead of a division by zero.
 */
#include "engine/core/Math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

Quat Quat::AngleAxis(float degrees, Vec3 axis) {
  Vec3 n = axis.Normalized();
  // A quaternion stores half the turn: 90 degrees about z gives (0, 0, 0.7071, 0.7071).
  float half = degrees * DEG2RAD * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::Euler(Vec3 d) {
  Quat qx = AngleAxis(d.x, {1, 0, 0});
  Quat qy = AngleAxis(d.y, {0, 1, 0});
  Quat qz = AngleAxis(d.z, {0, 0, 1});
  return (qy * qx) * qz;
}

Vec3 Quat::ToEuler() const {
  // Inverse of R = Ry * Rx * Rz: m12 = -sin(x).
  Quat q = Normalized();
  float sinX = 2.0f * (q.w * q.x - q.y * q.z);
  // Rounding can push the value just past 1, where asin returns NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ex, ey, ez;
  // Crossed at about 89.2 degrees of x, where both atan2 arguments for y, and both for z, shrink
  // towards zero with cos(x).
  if (std::fabs(sinX) > 0.9999f) {
    // Gimbal lock: put the whole turn into y.
    ex = std::asin(sinX);
    // Reads the first matrix column, which keeps its size here. With z taken as 0 it is (cos y, 0,
    // -sin y), hence the final negation.
    ey = std::atan2(2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * -1.0f;
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  auto wrap = [](float rad) {
    // fmod keeps the sign, so -90 stays -90 and becomes 270 on the next line.
    float deg = std::fmod(rad * RAD2DEG, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A rounding error such as -0.0001 has become 359.9999 and should read as no turn, not almost
    // a full one.
    if (deg >= 359.9995f) deg = 0.0f;
    return deg;
  };
  return {wrap(ex), wrap(ey), wrap(ez)};
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Expands q * v * inverse(q) into two cross products, which holds only for a unit quaternion.
Vec3 Quat::Rotate(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = Vec3::Cross(u, v) * 2.0f;
  return v + t * w + Vec3::Cross(u, t);
}

Quat Quat::Normalized() const {
  float l = std::sqrt(x * x + y * y + z * z + w * w);
  if (l < EPSILON) return Identity();
  return {x / l, y / l, z / l, w / l};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
  float d = Dot(a, b);
  // q and -q are the same rotation, so flipping b makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations bring sin(theta), the divisor below, close to zero. A straight blend is
  // accurate at such small angles but falls slightly short of unit length, so it is normalized.
  if (d > 0.9995f) {
    Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

// Each of the first three columns is a rotated axis times its own scale, so a point is scaled,
// then rotated, then moved. r must have unit length.
Mat4 Mat4::TRS(Vec3 t, const Quat& r, Vec3 s) {
  Mat4 out;
  float x = r.x, y = r.y, z = r.z, w = r.w;
  float xx = x * x, yy = y * y, zz = z * z, xy = x * y, xz = x * z, yz = y * z, wx = w * x, wy = w * y,
        wz = w * z;
  out.m[0] = (1 - 2 * (yy + zz)) * s.x;
  out.m[1] = (2 * (xy + wz)) * s.x;
  out.m[2] = (2 * (xz - wy)) * s.x;
  out.m[3] = 0;
  out.m[4] = (2 * (xy - wz)) * s.y;
  out.m[5] = (1 - 2 * (xx + zz)) * s.y;
  out.m[6] = (2 * (yz + wx)) * s.y;
  out.m[7] = 0;
  out.m[8] = (2 * (xz + wy)) * s.z;
  out.m[9] = (2 * (yz - wx)) * s.z;
  out.m[10] = (1 - 2 * (xx + yy)) * s.z;
  out.m[11] = 0;
  out.m[12] = t.x;
  out.m[13] = t.y;
  out.m[14] = t.z;
  out.m[15] = 1;
  return out;
}

Mat4 Mat4::operator*(const Mat4& o) const {
  Mat4 r;
#if defined(__SSE2__)
  // Four rows at once, each element summed in the same order from the same zero as the loop below,
  // so the product is the same to the bit (every interface walk and transform chain multiplies).
  const __m128 col0 = _mm_loadu_ps(m), col1 = _mm_loadu_ps(m + 4), col2 = _mm_loadu_ps(m + 8),
               col3 = _mm_loadu_ps(m + 12);
  for (int c = 0; c < 4; ++c) {
    // Column c of the product is the left matrix's columns weighted by column c of the right one.
    const float* b = o.m + c * 4;
    __m128 v = _mm_setzero_ps();
    v = _mm_add_ps(v, _mm_mul_ps(col0, _mm_set1_ps(b[0])));
    v = _mm_add_ps(v, _mm_mul_ps(col1, _mm_set1_ps(b[1])));
    v = _mm_add_ps(v, _mm_mul_ps(col2, _mm_set1_ps(b[2])));
    v = _mm_add_ps(v, _mm_mul_ps(col3, _mm_set1_ps(b[3])));
    _mm_storeu_ps(r.m + c * 4, v);
  }
#else
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float v = 0;
      for (int k = 0; k < 4; ++k) v += m[k * 4 + row] * o.m[c * 4 + k];
      r.m[c * 4 + row] = v;
    }
  }
#endif
  return r;
}

// Takes the point's fourth coordinate as 1 and never divides by a resulting w, so the bottom row
// is ignored.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out m[12] to m[14]: a direction has no position to move. Scale still applies, so the
// length can change.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Mat4 Mat4::Inverse() const {
  // General affine inverse: invert the 3x3 part, then the translation.
  const float* a = m;
  // These cofactors serve twice: for the determinant and, divided by it, as the inverse's first
  // column.
  float c00 = a[5] * a[10] - a[9] * a[6], c01 = a[9] * a[2] - a[1] * a[10], c02 = a[1] * a[6] - a[5] * a[2];
  float det = a[0] * c00 + a[4] * c01 + a[8] * c02;
  Mat4 r;
  // A flattened matrix, such as one with a zero scale, returns the identity. A uniform scale of
  // 0.01 has determinant 1e-6 and is still inverted.
  if (std::fabs(det) < 1e-12f) return r;
  float inv = 1.0f / det;
  r.m[0] = c00 * inv;
  r.m[1] = c01 * inv;
  r.m[2] = c02 * inv;
  r.m[4] = (a[8] * a[6] - a[4] * a[10]) * inv;
  r.m[5] = (a[0] * a[10] - a[8] * a[2]) * inv;
  r.m[6] = (a[4] * a[2] - a[0] * a[6]) * inv;
  r.m[8] = (a[4] * a[9] - a[8] * a[5]) * inv;
  r.m[9] = (a[8] * a[1] - a[0] * a[9]) * inv;
  r.m[10] = (a[0] * a[5] - a[4] * a[1]) * inv;
  Vec3 t{a[12], a[13], a[14]};
  // From p = A * q + t follows q = inverse(A) * p - inverse(A) * t, so the new translation needs
  // the finished 3x3 part.
  Vec3 it = r.MultiplyVector(t);
  r.m[12] = -it.x;
  r.m[13] = -it.y;
  r.m[14] = -it.z;
  return r;
}

}  // namespace engine
