/*
 * Records each frame as a list of calls and hands it to SDL only when it differs from the frame
 * last shown, so an unchanged picture costs a comparison and no present. BeginFrame through
 * DrawTriangles append to frame_, with vertices and indices pooled in two arrays. EndFrame
 * compares that with shown_, has Replay issue the calls through SdlRenderBackend, then swaps the
 * two frames. Two callbacks cut across this order: a texture about to go forces an early replay,
 * and certain window events set repaint_ so that the next EndFrame presents.
 */
#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/render/SdlWindowBackend.h"

namespace engine {

namespace {
int WatchWindowEvents(void* backend, SDL_Event* ev) { return SdlWindowBackend::WatchWindow(backend, ev); }
}  // namespace

Result<std::unique_ptr<SdlWindowBackend>> SdlWindowBackend::Create(void* sdlWindow) {
  auto* window = static_cast<SDL_Window*>(sdlWindow);
  if (!window) return Error{"no window to draw into"};
  // The software renderer draws into the window's surface; left to itself, SDL shows that surface
  // through an OpenGL texture, which on a machine without a graphics driver costs a second
  // software renderer and its memory each frame. The X server's shared memory shows it as well.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  bool accelerated = true;
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!r) {
    LogInfo(std::string("accelerated renderer unavailable (") + SDL_GetError() + "); using the software renderer");
    accelerated = false;
    r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!r) return Error{std::string("cannot create a renderer for the window: ") + SDL_GetError()};
  std::unique_ptr<SdlWindowBackend> backend(new SdlWindowBackend());
  backend->window_ = window;
  // SDL_RENDER_DRIVER names the driver whatever the flags asked for, so the renderer says what it is.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) accelerated = false;
  backend->accelerated_ = accelerated;
  backend->AttachRenderer(r);
  backend->SetCopyQuads(!accelerated);
  SdlWindowBackend* self = backend.get();
  // This listener and the event watch below both keep the raw pointer, so the destructor has to
  // remove both.
  backend->textureListener_ = Texture::AddDestroyListener([self](std::uint64_t id) { self->OnTextureGone(id); });
  SDL_AddEventWatch(&WatchWindowEvents, self);
  return backend;
}

// Both callbacks are removed before the renderer is let go, so neither can reach an object that is
// half torn down.
SdlWindowBackend::~SdlWindowBackend() {
  SDL_DelEventWatch(&WatchWindowEvents, this);
  if (textureListener_ != 0) Texture::RemoveDestroyListener(textureListener_);
  AttachRenderer(nullptr);
}

// Runs as SDL queues the event. The window's contents may be lost or resized while the game goes
// on drawing the same frame, so the flag overrides the comparison in EndFrame. SDL ignores what an
// event watch returns.
int SdlWindowBackend::WatchWindow(void* self, void* sdlEvent) {
  auto* backend = static_cast<SdlWindowBackend*>(self);
  const auto* ev = static_cast<const SDL_Event*>(sdlEvent);
  if (ev->type == SDL_WINDOWEVENT && ev->window.windowID == SDL_GetWindowID(static_cast<SDL_Window*>(backend->window_))) {
    switch (ev->window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        backend->repaint_ = true;
        break;
      default:
        break;
    }
  }
  return 0;
}

// Compares just the fields the operation uses. A draw leaves out its offsets, which follow from
// the counts of the draws before it, and compares the texture by id and version, never through the
// pointer, which may be stale in the shown frame.
bool SdlWindowBackend::Call::SameAs(const Call& o) const {
  if (op != o.op) return false;
  switch (op) {
    case Op::Begin:
      return width == o.width && height == o.height;
    case Op::Clear:
      return color == o.color;
    case Op::Viewport:
      return rect == o.rect;
    case Op::Clip:
      // Two calls that both remove the clip are equal whatever their rectangles hold.
      return hasClip == o.hasClip && (!hasClip || rect == o.rect);
    case Op::Draw:
      return textureId == o.textureId && textureVersion == o.textureVersion && blend == o.blend &&
             vertexCount == o.vertexCount && indexCount == o.indexCount;
  }
  return false;
}

void SdlWindowBackend::Frame::Clear() {
  calls.clear();
  vertices.clear();
  indices.clear();
}

// The size checks come first because they are cheap and because the loops index both frames with
// the same counter.
bool SdlWindowBackend::Frame::SameAs(const Frame& o) const {
  if (calls.size() != o.calls.size() || vertices.size() != o.vertices.size() || indices.size() != o.indices.size()) {
    return false;
  }
  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!calls[i].SameAs(o.calls[i])) return false;
  }
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& a = vertices[i];
    const Vertex& b = o.vertices[i];
    if (!(a.position == b.position) || !(a.color == b.color) || !(a.uv == b.uv)) return false;
  }
  return indices == o.indices;
}

// Replays everything recorded so far, not just the draw that needs the texture, to keep the calls
// in order. With 5 calls recorded and the third using it, all 5 are drawn and replayed_ becomes 5;
// EndFrame then goes on from the sixth. Calls already replayed need the texture no more, so the
// search starts at replayed_.
void SdlWindowBackend::OnTextureGone(std::uint64_t textureId) {
  for (std::size_t i = replayed_; i < frame_.calls.size(); ++i) {
    if (frame_.calls[i].op == Op::Draw && frame_.calls[i].textureId == textureId && frame_.calls[i].texture) {
      // Drawn while the texture still stands; such a frame is presented whatever the last one was.
      Replay();
      drawnEarly_ = true;
      return;
    }
  }
}

// Issues the calls from replayed_ onwards, so a second run in the same frame draws nothing twice.
// The calls name SdlRenderBackend explicitly because this class's own versions would record them
// again instead of drawing.
void SdlWindowBackend::Replay() {
  static const DrawTag NO_TAG;
  for (; replayed_ < frame_.calls.size(); ++replayed_) {
    const Call& c = frame_.calls[replayed_];
    switch (c.op) {
      case Op::Begin:
        DrawBegin(c.width, c.height);
        break;
      case Op::Clear:
        SdlRenderBackend::Clear(c.color);
        break;
      case Op::Viewport:
        SdlRenderBackend::SetViewport(c.rect);
        break;
      case Op::Clip:
        SdlRenderBackend::SetClip(c.hasClip ? std::optional<RectInt>(c.rect) : std::nullopt);
        break;
      case Op::Draw:
        // The spans are made only now, since the pools could move in memory while draws were still
        // being added.
        SdlRenderBackend::DrawTriangles(c.texture,
                                        std::span<const Vertex>(frame_.vertices).subspan(c.firstVertex, c.vertexCount),
                                        std::span<const int>(frame_.indices).subspan(c.firstIndex, c.indexCount),
                                        c.blend, NO_TAG);
        break;
    }
  }
}

void SdlWindowBackend::BeginFrame(int width, int height) {
  frame_.Clear();
  replayed_ = 0;
  drawnEarly_ = false;
  Call c;
  c.op = Op::Begin;
  c.width = width;
  c.height = height;
  frame_.calls.push_back(c);
}

void SdlWindowBackend::Clear(Color color) {
  Call c;
  c.op = Op::Clear;
  c.color = color;
  frame_.calls.push_back(c);
}

void SdlWindowBackend::SetViewport(RectInt viewport) {
  Call c;
  c.op = Op::Viewport;
  c.rect = viewport;
  frame_.calls.push_back(c);
}

void SdlWindowBackend::SetClip(std::optional<RectInt> clip) {
  Call c;
  c.op = Op::Clip;
  c.hasClip = clip.has_value();
  if (clip) c.rect = *clip;
  frame_.calls.push_back(c);
}

void SdlWindowBackend::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                     std::span<const int> indices, BlendMode blend, const DrawTag& /*tag*/) {
  Call c;
  c.op = Op::Draw;
  // Kept for Replay alone; OnTextureGone makes sure the draw is done before the texture goes.
  c.texture = texture;
  if (texture) {
    c.textureId = texture->Id();
    c.textureVersion = texture->Version();
  }
  c.blend = blend;
  // Offsets into the pools stay right when the vectors grow. After a first draw of 4 vertices and
  // 6 indices, the next starts at vertex 4 and index 6; its index values are copied unchanged and
  // still count from its own first vertex.
  c.firstVertex = static_cast<std::uint32_t>(frame_.vertices.size());
  c.vertexCount = static_cast<std::uint32_t>(vertices.size());
  c.firstIndex = static_cast<std::uint32_t>(frame_.indices.size());
  c.indexCount = static_cast<std::uint32_t>(indices.size());
  frame_.vertices.insert(frame_.vertices.end(), vertices.begin(), vertices.end());
  frame_.indices.insert(frame_.indices.end(), indices.begin(), indices.end());
  frame_.calls.push_back(c);
}

// Stretches the frame's logical size over the real output: 1280 by 720 on an output of 2560 by
// 1440 gives a scale of 2 both ways. A zero size on either side leaves the scale as it was.
void SdlWindowBackend::DrawBegin(int width, int height) {
  auto* r = static_cast<SDL_Renderer*>(SdlRenderer());
  if (r && width > 0 && height > 0) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) == 0 && ow > 0 && oh > 0) {
      SDL_RenderSetScale(r, static_cast<float>(ow) / static_cast<float>(width),
                         static_cast<float>(oh) / static_cast<float>(height));
    }
  }
  SdlRenderBackend::BeginFrame(width, height);
}

void SdlWindowBackend::EndFrame() {
  auto* r = static_cast<SDL_Renderer*>(SdlRenderer());
  if (!r) return;
  // A frame drawn early is partly in the renderer already and has to be presented, and a capture
  // needs freshly drawn pixels, so both skip the comparison.
  if (!drawnEarly_ && !repaint_ && !captureNext_ && frame_.SameAs(shown_)) {
    ++unchanged_;
    // Nothing of it is drawn later: its textures may go before the next frame.
    frame_.Clear();
    replayed_ = 0;
    return;
  }
  // Cleared before drawing, so a window event that arrives during the replay still counts for the
  // next frame.
  repaint_ = false;
  Replay();
  // The frame just drawn becomes the one to compare with, and the old one's buffers are emptied
  // and reused for recording.
  std::swap(frame_, shown_);
  frame_.Clear();
  replayed_ = 0;
  ++presented_;
  SDL_RenderFlush(r);
  if (captureNext_) {
    captureNext_ = false;
    int ow = 0, oh = 0;
    // Dropped before the attempt, so a failed read doesn't leave an older capture passing for the
    // new one.
    hasCapture_ = false;
    if (SDL_GetRendererOutputSize(r, &ow, &oh) == 0 && ow > 0 && oh > 0) {
      Image img(ow, oh);
      // Read the whole output, not the scaled viewport, so a capture is always the window's pixels.
      SDL_RenderSetClipRect(r, nullptr);
      // The pitch is four bytes a pixel: a row 1920 wide takes 7680 bytes.
      if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, img.rgba.data(), ow * 4) == 0) {
        capture_ = std::move(img);
        hasCapture_ = true;
      } else {
        LogWarning(std::string("cannot read the window's pixels: ") + SDL_GetError());
      }
    }
  }
  // Any capture has to come before this, as the back buffer's contents are undefined once
  // presented.
  SDL_RenderPresent(r);
}

// Copies the last capture, which stays readable until the next attempt; without one, out is left
// untouched.
bool SdlWindowBackend::ReadPixels(Image& out) {
  if (!hasCapture_) return false;
  out = capture_;
  return true;
}

}  // namespace engine
