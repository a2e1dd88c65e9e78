#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Result.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

// Draws into a window made by the platform module. An accelerated renderer without vsync is tried
// first (frames are paced by the app); when that fails, as it does under SDL_VIDEODRIVER=dummy,
// the software renderer on the window surface is used. A frame is drawn when it ends, and only
// when it differs from the one on screen (or the window asked to be painted again): a game at
// rest draws nothing.
class SdlWindowBackend final : public SdlRenderBackend {
 public:
  // `sdlWindow` is an SDL_Window*; the window must outlive the backend.
  static Result<std::unique_ptr<SdlWindowBackend>> Create(void* sdlWindow);
  ~SdlWindowBackend() override;

  // The frame is drawn at width x height and scaled to the window's drawable size.
  void BeginFrame(int width, int height) override;
  void Clear(Color color) override;
  void SetViewport(RectInt viewport) override;
  void SetClip(std::optional<RectInt> clip) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                     BlendMode blend, const DrawTag& tag) override;
  // Draws and presents the frame, unless it is the one already on screen.
  void EndFrame() override;
  // Frames drawn and presented, and frames left as they were on screen.
  int PresentedCount() const { return presented_; }
  int UnchangedCount() const { return unchanged_; }
  // SDL's event watch (an SDL_Event*): marks the window for painting when it is shown or exposed.
  static int WatchWindow(void* self, void* sdlEvent);
  // Pixels of the last frame drawn after CaptureNextFrame (read just before presenting, since a
  // presented back buffer is undefined); false when none was captured.
  bool ReadPixels(Image& out) override;
  void CaptureNextFrame() { captureNext_ = true; }
  bool Accelerated() const { return accelerated_; }

 private:
  enum class Op : std::uint8_t { Begin, Clear, Viewport, Clip, Draw };
  // One call of the frame; a draw's vertices and indices are ranges of the frame's arrays.
  struct Call {
    Op op = Op::Begin;
    int width = 0, height = 0;
    Color color;
    RectInt rect;
    bool hasClip = false;
    const Texture* texture = nullptr;
    std::uint64_t textureId = 0, textureVersion = 0;
    BlendMode blend = BlendMode::Alpha;
    std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    bool SameAs(const Call& o) const;
  };
  struct Frame {
    std::vector<Call> calls;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    void Clear();
    bool SameAs(const Frame& o) const;
  };

  SdlWindowBackend() = default;
  // Draws the calls recorded since the last replay.
  void Replay();
  void DrawBegin(int width, int height);
  void OnTextureGone(std::uint64_t textureId);

  Frame frame_, shown_;
  std::size_t replayed_ = 0;
  // Part of the frame was drawn early (a texture it uses died before the frame ended).
  bool drawnEarly_ = false;
  // The window's picture needs painting whatever the frame holds (shown, exposed, resized).
  bool repaint_ = true;
  int presented_ = 0, unchanged_ = 0;
  int textureListener_ = 0;
  void* window_ = nullptr;
  bool accelerated_ = false;
  bool captureNext_ = false;
  bool hasCapture_ = false;
  Image capture_;
};

}  // namespace engine
