#include "ui/framework/PopupTemplates.h"

#include <array>
#include <cctype>
#include <map>
#include <vector>

#include "engine/art/ArtCatalog.h"
#include "engine/core/Entity.h"
#include "engine/scene/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "ingame_ui/PopupGameStart.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupList.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;

constexpr std::array<const char*, static_cast<std::size_t>(PopupType::Max)> KIND_NAMES = {
    "PopupCommonYesNo",
    "PopupCommonInfo",
    "PopupCommonAlarm",
    "PopupGameStart",
    "PopupInviteFriends",
    "PopupGameMessageStart",
    "PopupInAppPurchaseFailed",
    "PopupGameOver",
    "PopupGameQuit",
    "PopupTutorial",
    "PopupShopLife",
    "PopupShopCoin",
    "PopupInGameItemStore",
    "PopupFriendPermission",
    "PopupUpdate",
    "PopupUpdateForce",
    "PopupConnectionLost",
    "PopupComingSoon",
    "PopupAppQuit",
    "PopupRequest",
    "PopupEventDailyReward",
    "PopupSetting",
    "PopupDebugRevisionLog",
    "PopupBonusLevel",
    "PopupEventSpecificLevelBonus",
    "PopupRating",
    "PopupRecvGetHelp",
    "PopupGetHelpFail",
    "PopupBonusLevelClear",
    "PopupOneCoinChallengeEntrance",
    "PopupOneCoinChallengeStart",
    "PopupOneCoinChallengeFail",
    "PopupOneCoinChallengeExit",
    "PopupInductFacebookLogin",
    "PopupStarterPack",
    "PopupTutorialBlockerMessage",
    "PopupCohortSale",
    "PopupAskFBLoginByGetHelp",
    "PopupStoryTellingMessage",
    "PopupRatingReward",
    "PopupEventDailySpinReward",
    "PopupRewardItems",
    "PopupGameOverCollectInfo",
    "PopupInviteAddressBookFriends",
    "PopupVideoLife",
    "PopupBrenvoltCrossPromotion",
    "PopupConnectionLostRetry",
    "PopupVideoCoin",
    "PopupMaintenance",
    "PopupBonusLevelStart",
    "PopupGetWaterByTime",
    "PopupVideoPackage",
    "PopupLuckyLetter",
    "PopupTreeList",
    "PopupOneCoinChallengeReward",
    "PopupOneCoinChallengeCaution",
    "PopupFortuneCookie",
    "PopupVideoOneCoin",
    "PopupVideoHelp",
    "PopupGacha",
    "PopupEventStepSpinReward",
    "PopupDailyBonusLevelReward",
    "PopupDailyBonusLevelStart",
    "PopupDailyBonusLevelSeeYouAgain",
    "PopupUpdateNews",
    "PopupShopLife2",
    "PopupBoosterPack",
    "PopupBuyBack",
    "PopupDailyBonusLevelGameMessageStart",
    "PopupCSReward",
    "PopupSecretSale",
    "PopupBoosterPack2",
    "PopupCoinShop2",
    "PopupCoinDoubleShop",
    "PopupLeagueRanking",
    "PopupAppQuitCrossPromotion",
    "PopupLeagueStart",
    "PopupLeagueInfo",
    "PopupRewardLeague",
    "PopupLeagueTutorial",
    "PopupQuestList",
    "PopupQuestReward",
    "PopupQuestTip",
    "PopupCoinSpinTutorial",
    "PopupCoinSaleShop",
    "PopupCoinSale",
    "PopupQuestReset",
    "PopupLiteTutorial",
    "PopupLiteDailyBonusReward",
    "PopupBoosterPackCandyPack",
    "PopupBoosterPackHammer",
    "PopupBoosterPackHBomb",
    "PopupBoosterPackVBomb",
    "PopupBoosterPackCandyPack2",
    "PopupPeriodEventChristmasPack",
    "PopupBonusLevelClearReward",
    "PopupGameClearNew",
    "PopupPiggyBank",
    "PopupSeansonSpinEventBlackFriday",
    "PopupSeansonSpinEventChristmas",
    "PopupBoosterChristmasPack1",
    "PopupBoosterChristmasPack2",
    "PopupBoosterValentinePack1",
    "PopupBoosterValentinePack2",
    "PopupPeriodEventValentinePack",
    "PopupSeansonSpinEventValentine",
    "PopupNoAdsPack",
    "PopupBlockFestivalVote",
    "PopupBoosterPackCoin9",
    "PopupSpecialOffer_1",
    "PopupSpecialOffer_2",
    "PopupSpecialOffer_3",
    "PopupCommonCustom",
    "PopupPartyTimeAlert",
    "PopupSlotGame",
    "PopupSlotSale",
    "PopupSaintPatrick",
    "PopupSaintSale",
    "PopupAdFreePack",
    "PopupInGamePig",
    "PopupCouponPoint",
    "PopupCouponEffect",
    "PopupSaleEvent",
    "PopupBlockCollectStart",
    "PopupBlockCollectQuit",
    "PopupBlockCollectOver",
    "PopupNewLobbyMessage",
    "PopupSettingLobby",
    "PopupReview",
    "PopupBoosterx3",
    "PopupEventPartInfo",
    "PopupGameRestart",
};

// Sizes in the popup canvas's units (a 720 x 1280 reference screen).
constexpr Vec2 FRAME_SIZE{600, 560};
// The level's message banners stand over the top of the board, which stays in sight below.
constexpr Vec2 BANNER_SIZE{620, 250};
constexpr float BANNER_Y = 460;
constexpr Vec2 RIBBON_SIZE{500, 100};
constexpr Vec2 BUTTON_SIZE{230, 100};
constexpr Vec2 CLOSE_SIZE{88, 88};
constexpr float BUTTON_Y = 70;
constexpr float TWO_BUTTONS_X = 135;
constexpr Color TITLE_COLOUR{1, 1, 1, 1};
constexpr Color MESSAGE_COLOUR = Color::FromBytes(92, 52, 40);

std::map<PopupType, PopupTemplates::KindClass>& KindClasses() {
  static std::map<PopupType, PopupTemplates::KindClass> classes;
  return classes;
}

Entity& Child(std::string name, Entity& parent, Vec2 anchor, Vec2 size, Vec2 position) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
  return e;
}

void Stretch(Entity& e, Vec2 offsetMin = {}, Vec2 offsetMax = {}) {
  engine::RectTransform& rt = *e.GetRectTransform();
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetOffsetMin(offsetMin);
  rt.SetOffsetMax(offsetMax);
}

engine::UiImage& Picture(Entity& e, const char* art) {
  auto& image = e.AddComponent<engine::UiImage>();
  image.sprite = engine::ArtCatalog::Get().Sprite(art);
  image.type = engine::UiImage::Type::Sliced;
  return image;
}

engine::Text& Label(Entity& parent, std::string name, std::string text, int size, bool bold, Color colour) {
  Entity& e = Entity::Create(std::move(name), &parent.GetTransform(), true);
  Stretch(e);
  auto& label = e.AddComponent<engine::Text>();
  label.text = std::move(text);
  label.fontSize = size;
  label.bold = bold;
  label.color = colour;
  label.alignment = engine::TextAnchor::MiddleCenter;
  label.raycastTarget = false;
  return label;
}

// A button that runs one of the popup's button operations when clicked.
Entity& PopupButton(std::string name, Entity& frame, const char* art, std::string caption, Vec2 position,
                    Popup& popup, void (Popup::*press)(), engine::Text** captionOut = nullptr) {
  Entity& e = Child(std::move(name), frame, {0.5f, 0}, BUTTON_SIZE, position);
  Picture(e, art);
  auto& button = e.AddComponent<engine::Button>();
  engine::Text& label = Label(e, "Label", std::move(caption), 40, true, TITLE_COLOUR);
  if (captionOut != nullptr) *captionOut = &label;
  const engine::Ref<Popup> ref(&popup);
  button.onClick.AddListener([ref, press] {
    if (Popup* p = ref.Get()) (p->*press)();
  });
  return e;
}

Entity& BuildPopup(PopupType type, engine::Transform* parent) {
  Entity& root = Entity::Create(std::string(PopupTemplates::KindName(type)), parent, true);
  Stretch(root);
  const bool custom = type == PopupType::PopupCommonCustom;
  const bool common = custom || type == PopupType::PopupCommonYesNo || type == PopupType::PopupCommonInfo ||
                      type == PopupType::PopupCommonAlarm;
  const auto own = KindClasses().find(type);
  const PopupTemplates::KindClass* kindClass = own != KindClasses().end() && own->second.add ? &own->second : nullptr;
  PopupCommon& popup = kindClass != nullptr                ? kindClass->add(root)
                       : custom                            ? root.AddComponent<PopupCommonCustom>()
                       : common                            ? root.AddComponent<PopupCommon>()
                       : type == PopupType::PopupGameStart ? root.AddComponent<PopupGameStart>()
                                                           : root.AddComponent<PopupPlaceholder>();

  const bool banner = type == PopupType::PopupGameMessageStart ||
                      type == PopupType::PopupDailyBonusLevelGameMessageStart ||
                      type == PopupType::PopupTutorialBlockerMessage || type == PopupType::PopupStoryTellingMessage;
  Entity& frame =
      banner ? Child("Frame", root, {0.5f, 0.5f}, BANNER_SIZE, {0, BANNER_Y}) : Child("Frame", root, {0.5f, 0.5f}, FRAME_SIZE, {0, 0});
  Picture(frame, "popup_frame");

  Entity& ribbon = Child("TitleBar", frame, {0.5f, 1}, RIBBON_SIZE, {0, -6});
  Picture(ribbon, "popup_ribbon");
  engine::Text& title = Label(ribbon, "Title", PopupTemplates::Title(type), 40, true, TITLE_COLOUR);
  // Long kind names shrink to stay on the ribbon.
  title.bestFit = true;
  title.minSize = 20;
  title.maxSize = 40;
  title.horizontalOverflow = engine::Text::HorizontalOverflow::Overflow;
  popup.TextTitle = &title;

  Entity& body = Entity::Create("Message", &frame.GetTransform(), true);
  Stretch(body, {56, banner ? 125.0f : 150.0f}, {-56, banner ? -70.0f : -80.0f});
  auto& message = body.AddComponent<engine::Text>();
  message.fontSize = 34;
  message.color = MESSAGE_COLOUR;
  message.alignment = engine::TextAnchor::MiddleCenter;
  message.raycastTarget = false;
  popup.TextMessage = &message;

  const bool yesNo =
      kindClass != nullptr ? !kindClass->negative.empty() : custom || type == PopupType::PopupCommonYesNo;
  if (yesNo) {
    engine::Text* yes = nullptr;
    engine::Text* no = nullptr;
    Entity& ok = PopupButton("Button_Yes", frame, "popup_button_ok", kindClass != nullptr ? kindClass->ok : "Yes",
                             {TWO_BUTTONS_X, BUTTON_Y}, popup, &Popup::OnEventOK, &yes);
    Entity& negative =
        PopupButton("Button_No", frame, "popup_button_no", kindClass != nullptr ? kindClass->negative : "No",
                    {-TWO_BUTTONS_X, BUTTON_Y}, popup, &Popup::OnEventNegative, &no);
    popup.DefaultTweeningButtons = {&negative, &ok};
    if (auto* c = dynamic_cast<PopupCommonCustom*>(&popup)) {
      c->TextButtonYes = yes;
      c->TextButtonNo = no;
    }
  } else {
    engine::Text* caption = nullptr;
    Entity& ok = PopupButton("Button_OK", frame, "popup_button_ok", kindClass != nullptr ? kindClass->ok : "OK",
                             {0, BUTTON_Y}, popup, &Popup::OnEventOK, &caption);
    popup.TextButton = caption;
    popup.DefaultTweeningButtons = {&ok};
  }

  Entity& close = Child("Button_Close", frame, {1, 1}, CLOSE_SIZE, {-20, -20});
  auto& closeImage = close.AddComponent<engine::UiImage>();
  closeImage.sprite = engine::ArtCatalog::Get().Sprite("popup_button_close");
  auto& closeButton = close.AddComponent<engine::Button>();
  const engine::Ref<Popup> ref(&popup);
  closeButton.onClick.AddListener([ref] {
    if (Popup* p = ref.Get()) p->OnEventClose();
  });
  popup.CloseTweeningButtons = {&close};
  return root;
}

}  // namespace

void PopupPlaceholder::OnEventOK() {
  if (!eventOK && eventClose) {
    OnEventClose();
    return;
  }
  PopupCommon::OnEventOK();
}

std::string_view PopupTemplates::KindName(PopupType type) {
  const int index = static_cast<int>(type);
  if (index < 0 || index >= static_cast<int>(KIND_NAMES.size())) return {};
  return KIND_NAMES[static_cast<std::size_t>(index)];
}

std::string PopupTemplates::Title(PopupType type) {
  std::string_view name = KindName(type);
  constexpr std::string_view PREFIX = "Popup";
  if (name.starts_with(PREFIX)) name.remove_prefix(PREFIX.size());
  std::string words;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (name[i] == '_') {
      words += ' ';
      continue;
    }
    const bool upper = std::isupper(c) != 0;
    const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])) != 0;
    const bool beforeLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])) != 0 &&
                             i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1])) != 0;
    if (upper && !words.empty() && words.back() != ' ' && (afterLower || beforeLower)) words += ' ';
    words += name[i];
  }
  return words;
}

void PopupTemplates::SetKindClass(PopupType type, KindClass kindClass) { KindClasses()[type] = std::move(kindClass); }

void PopupTemplates::Register() {
  engine::Templates& templates = engine::Templates::Get();
  if (templates.Has(POPUP_LIST)) return;
  for (int i = 0; i < static_cast<int>(PopupType::Max); ++i) {
    const auto type = static_cast<PopupType>(i);
    templates.Add(std::string(KindName(type)),
                  [type](engine::Transform* parent) -> Entity& { return BuildPopup(type, parent); });
  }
  templates.Add(std::string(POPUP_LIST), [](engine::Transform* parent) -> Entity& {
    Entity& e = Entity::Create(std::string(POPUP_LIST), parent);
    auto& list = e.AddComponent<PopupList>();
    for (int i = 0; i < static_cast<int>(PopupType::Max); ++i) {
      const auto type = static_cast<PopupType>(i);
      list.listPopupType.push_back(type);
      list.listPopupObject.emplace_back(KindName(type));
    }
    list.BuildDictionary();
    return e;
  });
}

}  // namespace game
