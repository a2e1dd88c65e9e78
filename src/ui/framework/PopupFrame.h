#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutElement.h"
#include "ui/framework/PopupType.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace game {

// The one builder of the popups' interface parts, in the chips' art: a framed panel, its ribbon
// title, answer buttons, the round close button, labels and pictures. Every popup template is
// made of these, so the kinds look alike and a change of look is made in one place.
class PopupFrame {
 public:
  using Action = std::function<void()>;

  // The shared frame that a combination popup puts behind its content: a framed panel, its close
  // button (the frame's first button) and its ribbon title (the frame's first text).
  static constexpr std::string_view COMBINATION_BG = "PopupCombinationBG";

  // Sizes in the popup canvas's units (a 720 x 1280 reference screen).
  static constexpr engine::Vec2 FRAME_SIZE{600, 560};
  static constexpr engine::Vec2 RIBBON_SIZE{500, 100};
  static constexpr engine::Vec2 BUTTON_SIZE{230, 100};
  static constexpr engine::Vec2 CLOSE_SIZE{88, 88};
  static constexpr float BUTTON_Y = 70;
  static constexpr engine::Color TITLE_COLOUR{1, 1, 1, 1};
  static constexpr engine::Color MESSAGE_COLOUR{92 / 255.0f, 52 / 255.0f, 40 / 255.0f, 1};

  // A rectangle anchored at one point of its parent.
  // A popup template's root: named by its kind and stretched over the popup layer.
  static engine::Entity& Root(PopupType kind, engine::Transform* parent);
  static engine::Entity& Node(std::string name, engine::Entity& parent, engine::Vec2 anchor, engine::Vec2 size,
                              engine::Vec2 position);
  // A rectangle filling its parent, inset by the offsets.
  static engine::Entity& Fill(std::string name, engine::Entity& parent, engine::Vec2 offsetMin = {},
                              engine::Vec2 offsetMax = {});
  static void Stretch(engine::Entity& e, engine::Vec2 offsetMin = {}, engine::Vec2 offsetMax = {});
  static engine::UiImage& Picture(engine::Entity& e, std::string_view art, bool sliced = false);
  // A label filling `parent`.
  static engine::Text& Label(engine::Entity& parent, std::string name, std::string text, int size, bool bold,
                             engine::Color colour);
  // A bold caption that is its own rectangle, shrinking to fit its box and letting clicks through.
  static engine::Text& Caption(engine::Entity& parent, std::string name, std::string text, int size,
                               engine::Color colour, engine::Vec2 anchor, engine::Vec2 boxSize, engine::Vec2 position,
                               engine::TextAnchor align = engine::TextAnchor::MiddleCenter, bool bold = true);
  // The framed panel ("Frame") of a popup root, centred at `position`.
  static engine::Entity& Panel(engine::Entity& root, engine::Vec2 size = FRAME_SIZE, engine::Vec2 position = {});
  // The ribbon over a panel's top edge ("TitleBar/Title"); long titles shrink to stay on it.
  static engine::Text& Ribbon(engine::Entity& frame, std::string title);
  // A button with a picture and an optional caption ("Label") running `press` when clicked.
  static engine::Entity& Button(std::string name, engine::Entity& parent, std::string_view art, std::string caption,
                                engine::Vec2 anchor, engine::Vec2 size, engine::Vec2 position, Action press,
                                engine::Text** captionOut = nullptr);
  // The round close button at a panel's top right.
  static engine::Entity& CloseButton(engine::Entity& frame, Action press);
  // Runs one handler of a component, while the component lives.
  template <class C>
  static Action Bind(C& component, void (C::*handler)()) {
    const engine::Ref<C> ref(&component);
    return [ref, handler] {
      if (C* c = ref.Get()) (c->*handler)();
    };
  }

  // Registers the shared frame template; a second call changes nothing.
  static void Register();
};

}  // namespace game
