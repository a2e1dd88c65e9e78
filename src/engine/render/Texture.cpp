/*
 * Keeps texture pixels on the CPU, numbers the textures, and passes a dying texture's id to the
 * registered listeners. A lazy texture starts with a size alone; the first access to its pixels,
 * for reading or writing, runs its producer. Writes raise the version, which tells a cache keyed
 * by id that its copy is stale.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <utility>
#include <vector>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextTextureId{1};

struct DestroyListeners {
  int nextId = 1;
  std::vector<std::pair<int, std::function<void(std::uint64_t)>>> list;
};

// Never freed: textures held in statics die at exit, after any function-local static would.
DestroyListeners& Listeners() {
  static auto* listeners = new DestroyListeners;
  return *listeners;
}
}  // namespace

Texture::Texture(Image image, TextureFilter filter, std::string name)
    : image_(std::move(image)), filter_(filter), name_(std::move(name)), id_(g_nextTextureId++) {}

Texture::Texture(int width, int height, Producer producer, TextureFilter filter, std::string name)
    : filter_(filter), name_(std::move(name)), id_(g_nextTextureId++) {
  image_.width = width;
  image_.height = height;
  producer_ = std::move(producer);
}

void Texture::Produce() const {
  // The producer is taken out and cleared before the call, so it runs at most once and a read of
  // this texture from inside it gets the image without pixels instead of recursing.
  Producer producer = std::move(producer_);
  producer_ = nullptr;
  Image made = producer();
  // The size was promised to layout and meshes before the pixels existed.
  if (made.width != image_.width || made.height != image_.height) {
    made = Image(image_.width, image_.height);
  }
  image_ = std::move(made);
}

Texture::~Texture() {
  auto& l = Listeners();
  if (l.list.empty()) return;
  // Iterating a copy lets a listener add or remove listeners during the calls; one removed
  // meanwhile is still called for this texture.
  auto snapshot = l.list;
  for (auto& entry : snapshot) entry.second(id_);
}

int Texture::AddDestroyListener(std::function<void(std::uint64_t)> listener) {
  auto& l = Listeners();
  int id = l.nextId++;
  l.list.emplace_back(id, std::move(listener));
  return id;
}

void Texture::RemoveDestroyListener(int listenerId) {
  auto& v = Listeners().list;
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it->first == listenerId) {
      v.erase(it);
      return;
    }
  }
}

std::shared_ptr<Texture> Texture::Create(Image image, TextureFilter filter, std::string name) {
  return std::make_shared<Texture>(std::move(image), filter, std::move(name));
}

std::shared_ptr<Texture> Texture::CreateLazy(int width, int height, Producer producer, TextureFilter filter,
                                             std::string name) {
  return std::make_shared<Texture>(width, height, std::move(producer), filter, std::move(name));
}

std::shared_ptr<Texture> Texture::CreateAlpha(int width, int height, std::string name) {
  return Create(Image(width, height, Color{1, 1, 1, 0}), TextureFilter::Point, std::move(name));
}

void Texture::SetAlpha(int x, int y, float alpha) {
  // Pixels are produced before the write, as a later run of the producer would replace it.
  if (producer_) Produce();
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  // Adding 0.5 rounds to the nearest byte: alpha 0.5 gives 127.5 + 0.5 = 128. Coordinates outside
  // the image return earlier and leave the version alone.
  image_.PixelAt(x, y)[3] = static_cast<std::uint8_t>(Clamp01(alpha) * 255.0f + 0.5f);
  ++version_;
}

SpriteRef Sprite::FromTexture(TexturePtr t, float pixelsPerUnit, std::string name) {
  auto s = std::make_shared<Sprite>();
  // The size is read before t is moved from; t must not be null. A lazy texture stays undrawn
  // here.
  s->rect = {0, 0, static_cast<float>(t->Width()), static_cast<float>(t->Height())};
  s->texture = std::move(t);
  s->pixelsPerUnit = pixelsPerUnit;
  s->name = std::move(name);
  return s;
}

}  // namespace engine
