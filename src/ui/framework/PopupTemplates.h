#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Entity.h"
#include "engine/scene/Templates.h"

#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupType.h"

namespace game {

// The look every popup kind has until its own layout is built: a framed panel with its title,
// its text and its buttons, made with the interface toolkit in the chips' art. Each kind gets a
// template named after it ("PopupGameOver"), and the template list "PopupList" names them all.
class PopupTemplates {
 public:
  static constexpr std::string_view POPUP_LIST = "PopupList";

  // Registers the templates and the list; a second call changes nothing.
  static void Register();
  // "PopupGameOver"; "" outside PopupCommonYesNo to PopupGameRestart.
  static std::string_view KindName(PopupType type);
  // The kind's name without its prefix, in words: "Game Over".
  static std::string Title(PopupType type);

  // The popup class a kind's own folder gives it: added to the kind's root in place of the
  // stand-in, in the same framed panel, with the captions of its answer buttons (a negative
  // caption adds the second button). Asked for at every open, so it may be set at any time.
  struct KindClass {
    std::function<PopupCommon&(engine::Entity& root)> add;
    std::string ok = "OK";
    std::string negative;
  };
  static void SetKindClass(PopupType type, KindClass kindClass);
  // A kind's own template in place of the generic framed panel (the reward popup, the settings);
  // asked for at every open, so it may be set at any time.
  static void SetKindTemplate(PopupType type, engine::TemplateBuilder builder);
  static bool HasKindTemplate(PopupType type);
};

// The stand-in of a kind that has no popup class of its own yet. Its one answer button runs the
// opener's OK action, or, when the opener gave none, answers as the close button does: an
// opener that waits only for the close (the level's start banner) must not be left waiting.
class PopupPlaceholder : public PopupCommon {
 public:
  void OnEventOK() override;
};

}  // namespace game
