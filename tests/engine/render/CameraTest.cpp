/*
 * Checks how a Camera maps between world, viewport and screen, and that its kept pose never lags
 * behind the transforms it hangs from. Further tests cover the exact comparison of view numbers,
 * the choice of the main camera, and CameraFit, which sets orthoSize and viewport from the
 * screen's shape. Each test gets its own Runtime and starts on a 720 x 1280 screen, on which the
 * expected numbers rest. Screen and viewport coordinates grow to the right and upwards, and their
 * z is the distance in front of the camera.
 */
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <limits>
#include <ostream>

#include "engine/core/Runtime.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  // Set again for each test, because the CameraFit cases change the screen size.
  void SetUp() override { Screen::SetSize(720, 1280); }
  // Standing at z = -10, the camera sees the plane z = 0 at depth 10.
  Camera& MakeCamera(const char* name, Vec3 position = {0, 0, -10}) {
    Entity& e = Entity::Create(name);
    e.GetTransform().SetPosition(position);
    return e.AddComponent<Camera>();
  }
  // A member, so it exists before SetUp runs and goes away after each test; cameras of one test
  // cannot turn up in the next one's Main or AllByDepth.
  Runtime runtime;
};

TEST_F(CameraTest, CentreOfViewIsTheCameraPositionAndOrthoSizeIsHalfTheHeight) {
  Camera& cam = MakeCamera("Cam", {3, 4, -10});
  cam.orthoSize = 6.4f;
  // The camera's own x and y land in the middle of 720 x 1280, at 360 and 640, and the depth is 0
  // - (-10) = 10.
  EXPECT_TRUE(NearlyEqual(cam.WorldToScreen({3, 4, 0}), Vec3{360, 640, 10}, 1e-3f));
  EXPECT_TRUE(NearlyEqual(cam.WorldToScreen({3, 4 + 6.4f, 0}), Vec3{360, 1280, 10}, 1e-3f));
  // Aspect 720/1280: the half width is 6.4 * 0.5625 = 3.6 units.
  EXPECT_TRUE(NearlyEqual(cam.WorldToScreen({3 - 3.6f, 4, 0}), Vec3{0, 640, 10}, 1e-3f));
  // Right edge and bottom edge give 1 and 0; the depth is 2 + 10 = 12.
  EXPECT_TRUE(NearlyEqual(cam.WorldToViewport({3 + 3.6f, 4 - 6.4f, 2}), Vec3{1, 0, 12}, 1e-4f));
}

TEST_F(CameraTest, ConversionsRoundTripUnderRotationAndViewport) {
  Camera& cam = MakeCamera("Cam", {-2, 1, -10});
  cam.orthoSize = 3;
  // An off-centre viewport with unequal sides, together with the turn below, shows up a lost
  // offset or swapped axes that a full, unturned view would hide.
  cam.viewport = {0.1f, 0.2f, 0.5f, 0.6f};
  cam.GetTransform().SetEuler({0, 0, 30});
  const Vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-7, 9, -1}};
  for (Vec3 p : points) {
    // The z from WorldToScreen has to be passed on unchanged: it is what brings back points that
    // are not on the plane z = 0.
    EXPECT_TRUE(NearlyEqual(cam.ScreenToWorld(cam.WorldToScreen(p)), p, 1e-3f));
    EXPECT_TRUE(NearlyEqual(cam.ViewportToWorld(cam.WorldToViewport(p)), p, 1e-3f));
    Vec3 s = cam.WorldToScreen(p);
    EXPECT_TRUE(NearlyEqual(cam.ScreenToViewport(s), cam.WorldToViewport(p), 1e-4f));
  }
  // Turned 90 degrees counter-clockwise, the camera's right is the world's +y.
  cam.GetTransform().SetEuler({0, 0, 90});
  cam.viewport = {0, 0, 1, 1};
  // The point is one unit above the camera, which the turn makes one unit to its right. The view
  // is 2 * 3 * 0.5625 = 3.375 units wide, so x is 0.5 + 1/3.375, about 0.796.
  Vec3 above = cam.WorldToViewport({-2, 2, 0});
  EXPECT_NEAR(above.x, 0.5f + 1.0f / cam.ViewSize().x, 1e-4f);
  EXPECT_NEAR(above.y, 0.5f, 1e-4f);
}

TEST_F(CameraTest, AKeptPoseFollowsEveryMoveOfTheCameraAndAboveIt) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*change)(Transform& rig, Transform& arm, Transform& cam, Transform& other);
    bool viewMoves = true;  // keeping world values leaves the view where it was, to rounding
  };
  const Case cases[] = {
      {"the camera moved", [](Transform&, Transform&, Transform& cam, Transform&) { cam.SetLocalPosition({1, 2, -10}); }},
      {"the camera turned", [](Transform&, Transform&, Transform& cam, Transform&) { cam.SetLocalEuler({0, 0, 25}); }},
      {"the rig above moved", [](Transform& rig, Transform&, Transform&, Transform&) { rig.SetLocalPosition({-4, 0, 0}); }},
      {"the arm between turned", [](Transform&, Transform& arm, Transform&, Transform&) { arm.SetLocalEuler({0, 0, 90}); }},
      {"the arm between scaled", [](Transform&, Transform& arm, Transform&, Transform&) { arm.SetLocalScale({2, 2, 1}); }},
      {"the camera reparented keeping local values",
       [](Transform&, Transform&, Transform& cam, Transform& other) { cam.SetParent(&other, false); }},
      {"the arm reparented keeping world values",
       [](Transform&, Transform& arm, Transform&, Transform& other) { arm.SetParent(&other, true); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entity& rig = Entity::Create("Rig");
    Entity& arm = Entity::Create("Arm", &rig.GetTransform());
    arm.GetTransform().SetLocalPosition({0, 3, 0});
    Entity& other = Entity::Create("Other");
    other.GetTransform().SetLocalPosition({7, -5, 0});
    other.GetTransform().SetLocalEuler({0, 0, -40});
    Entity& e = Entity::Create("Cam", &arm.GetTransform());
    // The offset of 1 along x makes changes to the arm visible. Turning the arm by 90 degrees
    // takes the camera from (1, 3) to (0, 4), and doubling its scale takes it to (2, 3); at x = 0
    // neither would move its position.
    e.GetTransform().SetLocalPosition({1, 0, -10});
    Camera& cam = e.AddComponent<Camera>();
    const Vec3 probe{2, 5, 0};
    // Reads the view before the change, so that a pose is already kept and could go stale.
    const Vec3 screenBefore = cam.WorldToScreen(probe);
    (void)cam.WorldPose();
    // A move elsewhere keeps the pose it read.
    other.GetTransform().SetLocalPosition({8, -5, 0});
    // Other is not above the camera yet, so its move must leave the view alone.
    EXPECT_TRUE(NearlyEqual(cam.WorldToScreen(probe), screenBefore, 1e-5f));
    c.change(rig.GetTransform(), arm.GetTransform(), e.GetTransform(), other.GetTransform());
    const Camera::Pose& pose = cam.WorldPose();
    const Transform& t = e.GetTransform();
    // No tolerance, here or for the rotation: the kept pose must hold the very numbers a fresh
    // read of the transform gives.
    EXPECT_TRUE(NearlyEqual(pose.position, t.Position(), 0));
    const Quat q = t.Rotation();
    EXPECT_EQ(pose.rotation.x, q.x);
    EXPECT_EQ(pose.rotation.y, q.y);
    EXPECT_EQ(pose.rotation.z, q.z);
    EXPECT_EQ(pose.rotation.w, q.w);
    // The view follows: what the camera maps is where a fresh read of its pose puts it.
    EXPECT_EQ(!NearlyEqual(cam.WorldToScreen(probe), screenBefore, 1e-3f), c.viewMoves);
    // Both roots have to go, because after a reparenting case the camera hangs under Other and not
    // under Rig.
    Object::Destroy(&rig);
    Object::Destroy(&other);
  }
}

// The in-place comparison answers as comparing a fresh read number by number would: each of the
// twelve numbers told apart, a zero of the other sign equal, a number that is not one never equal.
TEST_F(CameraTest, ViewNumbersAreWhatAFreshReadCompares) {
  Camera& cam = MakeCamera("Cam", {1, 2, -10});
  cam.GetTransform().SetLocalEuler({0, 0, 30});
  cam.viewport = {0.1f, 0.2f, 0.5f, 0.6f};
  const Camera::ViewNumbers now = cam.ReadViewNumbers();
  // The yardstick for ViewNumbersAre. Written as !(a == b), it counts a NaN as a difference.
  const auto byNumber = [](const Camera::ViewNumbers& a, const Camera::ViewNumbers& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (!(a[i] == b[i])) return false;
    }
    return true;
  };
  EXPECT_TRUE(cam.ViewNumbersAre(now));
  for (std::size_t i = 0; i < now.size(); ++i) {
    // A clear difference, the next float upwards, and a NaN. The second leaves no room for a
    // tolerance.
    for (float other : {now[i] + 0.25f, std::nextafter(now[i], 1e9f), std::numeric_limits<float>::quiet_NaN()}) {
      Camera::ViewNumbers was = now;
      // One number is changed at a time, so a comparison that skips an index fails at that index.
      was[i] = other;
      EXPECT_EQ(cam.ViewNumbersAre(was), byNumber(was, now)) << "number " << i << " read as " << other;
      EXPECT_FALSE(cam.ViewNumbersAre(was)) << "number " << i;
    }
  }
  // Zeros of either sign: the camera at the origin, unturned, against a record of minus zeros.
  Camera& still = MakeCamera("Still", {0, 0, 0});
  still.viewport = {0, 0, 1, 1};
  Camera::ViewNumbers signs = still.ReadViewNumbers();
  // Minus zero equals zero under ==, yet its bits differ, so a comparison of raw bytes would fail
  // here.
  for (float& f : signs) {
    if (f == 0) f = -0.0f;
  }
  EXPECT_TRUE(still.ViewNumbersAre(signs));
}

TEST_F(CameraTest, ConversionBetweenCamerasGoesThroughTheWorld) {
  Camera& world = MakeCamera("World");
  Camera& ui = MakeCamera("Ui", {100, 0, -10});
  ui.orthoSize = 10;
  Vec3 screenOnWorld = world.WorldToScreen({1, 1, 0});
  // The second camera is far away: at 64 pixels per unit the point lies 99 units to its left, at x
  // = 360 - 6336 = -5976. The round trip therefore also needs conversions that do not clamp to the
  // screen.
  Vec3 inUi = ui.WorldToScreen(world.ScreenToWorld(screenOnWorld));
  EXPECT_TRUE(NearlyEqual(ui.ScreenToWorld(inUi), Vec3{1, 1, 0}, 1e-3f));
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheLowestDepth) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera& a = MakeCamera("A");
  a.depth = 5;
  Camera& b = MakeCamera("B");
  b.depth = -1;
  EXPECT_EQ(Camera::Main(), &b);
  // The tag outranks depth: A wins although its depth of 5 is above B's -1.
  a.isMain = true;
  EXPECT_EQ(Camera::Main(), &a);
  // A disabled camera drops out of both the choice and the list, even when tagged.
  a.SetEnabled(false);
  EXPECT_EQ(Camera::Main(), &b);
  EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{&b}));
  a.SetEnabled(true);
  // The list goes by rising depth alone; the tag does not bring A to the front.
  EXPECT_EQ(Camera::AllByDepth(), (std::vector<Camera*>{&b, &a}));
}

// One row of the CameraFit table: screen and settings go in, orthoSize and viewport are the
// expected results.
struct FitCase {
  const char* name;
  int screenW, screenH;
  CameraFit::Keep keep;
  bool letterbox;
  float orthoSize;
  Rect viewport;
};
// gtest finds this overload by argument type and prints the case name in place of the struct's raw
// bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class CameraFitTest : public CameraTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(CameraFitTest, SizesTheCameraForTheTarget) {
  const FitCase& c = GetParam();
  Screen::SetSize(c.screenW, c.screenH);
  Entity& e = Entity::Create("Cam");
  Camera& cam = e.AddComponent<Camera>();
  auto& fit = e.AddComponent<CameraFit>();
  // At 100 pixels per unit the target is 7.2 x 12.8 units, so its half sizes are 3.6 and 6.4.
  fit.targetResolution = {720, 1280};
  fit.pixelsPerUnit = 100;
  fit.keep = c.keep;
  fit.letterbox = c.letterbox;
  // Called directly, so the result does not depend on a frame being run.
  fit.Apply();
  EXPECT_NEAR(cam.orthoSize, c.orthoSize, 1e-3f);
  EXPECT_NEAR(cam.viewport.x, c.viewport.x, 1e-4f);
  EXPECT_NEAR(cam.viewport.y, c.viewport.y, 1e-4f);
  EXPECT_NEAR(cam.viewport.width, c.viewport.width, 1e-4f);
  EXPECT_NEAR(cam.viewport.height, c.viewport.height, 1e-4f);
  if (c.letterbox) {
    RectInt px = cam.PixelRect();
    // PixelRect holds whole pixels, so its proportions can be slightly off the target's.
    EXPECT_NEAR(static_cast<float>(px.width) / static_cast<float>(px.height), 720.0f / 1280.0f, 0.01f);
  }
  // With Both, the whole target is visible: its corners map inside the viewport.
  if (c.keep == CameraFit::Keep::Both) {
    // The target's top right corner as seen from the origin; the small excess over 1 allows for
    // rounding.
    Vec3 corner = cam.WorldToViewport({3.6f, 6.4f, 0});
    EXPECT_LE(corner.x, 1.0001f);
    EXPECT_LE(corner.y, 1.0001f);
  }
}

// When the width binds, orthoSize is 3.6 divided by the aspect: 3.6 / (1080/2340) = 7.8 and 3.6 /
// (1440/1280) = 3.2. With letterbox the viewport shrinks instead: on 720 x 1600 the target needs
// 1280/1600 = 0.8 of the height, which leaves a bar of 0.1 above and below.
INSTANTIATE_TEST_SUITE_P(
    Cases, CameraFitTest,
    ::testing::Values(FitCase{"ExactTarget", 720, 1280, CameraFit::Keep::Both, false, 6.4f, {0, 0, 1, 1}},
                      // A wider screen (1080 x 1280): height binds.
                      FitCase{"WiderKeepsHeight", 1080, 1280, CameraFit::Keep::Both, false, 6.4f, {0, 0, 1, 1}},
                      // A taller phone (1080 x 2340): the width binds, 3.6 units half-width at 0.4615 aspect.
                      FitCase{"TallerKeepsWidth", 1080, 2340, CameraFit::Keep::Both, false, 7.8f, {0, 0, 1, 1}},
                      FitCase{"HeightOnlyCrops", 1080, 2340, CameraFit::Keep::Height, false, 6.4f, {0, 0, 1, 1}},
                      FitCase{"WidthOnly", 1440, 1280, CameraFit::Keep::Width, false, 3.2f, {0, 0, 1, 1}},
                      FitCase{"LetterboxWide", 1440, 1280, CameraFit::Keep::Both, true, 6.4f, {0.25f, 0, 0.5f, 1}},
                      FitCase{"LetterboxTall", 720, 1600, CameraFit::Keep::Both, true, 6.4f, {0, 0.1f, 1, 0.8f}}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace engine
