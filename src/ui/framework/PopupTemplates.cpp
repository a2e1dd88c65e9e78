/*
 * Registers one named template for each popup kind, plus the list that pairs the kinds with those
 * names. A kind's template is only a closure: BuildPopup does the work when a popup is created,
 * using the kind's own builder if there is one, else a generic frame carrying the kind's own class
 * or a common one. KindClasses and KindTemplates are read at that moment, so an entry set after
 * Register still counts for popups built later. KIND_NAMES ties it together, since its strings
 * serve as template names and as the source of the titles.
 */
#include "services/device/CrossPromotionTemplates.h"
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
#include "ui/framework/FrameworkPopupTemplates.h"
#include "ui/framework/PopupCommon.h"
#include "ui/framework/PopupFrame.h"
#include "ui/framework/PopupList.h"

namespace game {

namespace {

using engine::Color;
using engine::Entity;
using engine::Vec2;

// The index is the PopupType value, so the order must follow the enum exactly; a name out of place
// gives its kind another kind's template name and title. Too many names do not compile, but too
// few do and leave null pointers at the end, which KindName cannot turn into a view.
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

// The level's message banners stand over the top of the board, which stays in sight below.
constexpr Vec2 BANNER_SIZE{620, 250};
constexpr float BANNER_Y = 460;
// The distance of each button from the middle: yes stands at 135 and no at -135, 270 apart.
constexpr float TWO_BUTTONS_X = 135;

// A local static is built on the first call, so a kind can be set from another file's static
// initialisation without depending on the order of the files.
std::map<PopupType, PopupTemplates::KindClass>& KindClasses() {
  static std::map<PopupType, PopupTemplates::KindClass> classes;
  return classes;
}

// An entry here replaces the whole build of a kind, while one in KindClasses changes only the
// component and the button captions.
std::map<PopupType, engine::TemplateBuilder>& KindTemplates() {
  static std::map<PopupType, engine::TemplateBuilder> templates;
  return templates;
}

// The press is a pointer to a Popup member, so one helper serves both the OK and the negative
// answer. With captionOut the caller gets the caption's text component, to change it after the
// build.
Entity& AnswerButton(std::string name, Entity& frame, const char* art, std::string caption, Vec2 position,
                     Popup& popup, void (Popup::*press)(), engine::Text** captionOut = nullptr) {
  return PopupFrame::Button(std::move(name), frame, art, std::move(caption), {0.5f, 0}, PopupFrame::BUTTON_SIZE,
                            position, PopupFrame::Bind<Popup>(popup, press), captionOut);
}

PopupCommon& AddCommonClass(PopupType type, Entity& root) {
  switch (type) {
    case PopupType::PopupCommonYesNo: return root.AddComponent<PopupCommonYesNo>();
    case PopupType::PopupCommonInfo: return root.AddComponent<PopupCommonInfo>();
    case PopupType::PopupCommonAlarm: return root.AddComponent<PopupCommonAlarm>();
    case PopupType::PopupCommonCustom: return root.AddComponent<PopupCommonCustom>();
    case PopupType::PopupGameStart: return root.AddComponent<PopupGameStart>();
    // A kind with no class of its own still gets a working popup, with the title and buttons of
    // the generic frame.
    default: return root.AddComponent<PopupPlaceholder>();
  }
}

Entity& BuildPopup(PopupType type, engine::Transform* parent) {
  // An entry whose builder is empty is treated as no entry; calling an empty function would throw.
  if (const auto own = KindTemplates().find(type); own != KindTemplates().end() && own->second) {
    return own->second(parent);
  }
  Entity& root = PopupFrame::Root(type, parent);
  const bool custom = type == PopupType::PopupCommonCustom;
  const auto own = KindClasses().find(type);
  // An entry without an add function counts as unregistered, and its captions are then ignored
  // too. The pointer stays valid while other kinds are added, because map nodes do not move.
  const PopupTemplates::KindClass* kindClass = own != KindClasses().end() && own->second.add ? &own->second : nullptr;
  PopupCommon& popup = kindClass != nullptr ? kindClass->add(root) : AddCommonClass(type, root);

  // These four kinds get the small panel at the top; every other kind built here gets the default
  // panel.
  const bool banner = type == PopupType::PopupGameMessageStart ||
                      type == PopupType::PopupDailyBonusLevelGameMessageStart ||
                      type == PopupType::PopupTutorialBlockerMessage || type == PopupType::PopupStoryTellingMessage;
  Entity& frame = banner ? PopupFrame::Panel(root, BANNER_SIZE, {0, BANNER_Y}) : PopupFrame::Panel(root);
  popup.TextTitle = &PopupFrame::Ribbon(frame, PopupTemplates::Title(type));

  // The banner is only 250 high, so its text uses smaller vertical offsets: 125 and -70 instead of
  // 150 and -80.
  Entity& body = PopupFrame::Fill("Message", frame, {56, banner ? 125.0f : 150.0f}, {-56, banner ? -70.0f : -80.0f});
  auto& message = body.AddComponent<engine::Text>();
  message.fontSize = 34;
  message.color = PopupFrame::MESSAGE_COLOUR;
  message.alignment = engine::TextAnchor::MiddleCenter;
  message.raycastTarget = false;
  popup.TextMessage = &message;

  // For a registered class only its negative caption decides: an empty one gives a single button,
  // even for PopupCommonYesNo or PopupCommonCustom. Without one, just those two kinds get two
  // buttons.
  const bool yesNo =
      kindClass != nullptr ? !kindClass->negative.empty() : custom || type == PopupType::PopupCommonYesNo;
  if (yesNo) {
    engine::Text* yes = nullptr;
    engine::Text* no = nullptr;
    Entity& ok = AnswerButton("Button_Yes", frame, "popup_button_ok", kindClass != nullptr ? kindClass->ok : "Yes",
                              {TWO_BUTTONS_X, PopupFrame::BUTTON_Y}, popup, &Popup::OnEventOK, &yes);
    Entity& negative =
        AnswerButton("Button_No", frame, "popup_button_no", kindClass != nullptr ? kindClass->negative : "No",
                     {-TWO_BUTTONS_X, PopupFrame::BUTTON_Y}, popup, &Popup::OnEventNegative, &no);
    // Listed from left to right, the negative button at -135 first.
    popup.DefaultTweeningButtons = {&negative, &ok};
    // The cast tests the real class, not the kind, so a registered class derived from
    // PopupCommonCustom has its two captions linked as well.
    if (auto* c = dynamic_cast<PopupCommonCustom*>(&popup)) {
      c->TextButtonYes = yes;
      c->TextButtonNo = no;
    }
  } else {
    engine::Text* caption = nullptr;
    Entity& ok = AnswerButton("Button_OK", frame, "popup_button_ok", kindClass != nullptr ? kindClass->ok : "OK",
                              {0, PopupFrame::BUTTON_Y}, popup, &Popup::OnEventOK, &caption);
    // Set only in the one-button form; with two buttons TextButton is not assigned here.
    popup.TextButton = caption;
    popup.DefaultTweeningButtons = {&ok};
  }

  // The bound member is virtual, so a class that overrides OnEventClose has its own version run by
  // this button.
  Entity& close = PopupFrame::CloseButton(frame, PopupFrame::Bind<Popup>(popup, &Popup::OnEventClose));
  popup.CloseTweeningButtons = {&close};
  return root;
}

}  // namespace

// With a close callback but no OK callback, OK takes the close path, so a caller that passed only
// the former is still served. With an OK callback, or with neither, the common handling runs.
void PopupPlaceholder::OnEventOK() {
  if (!eventOK && eventClose) {
    OnEventClose();
    return;
  }
  PopupCommon::OnEventOK();
}

std::string_view PopupTemplates::KindName(PopupType type) {
  const int index = static_cast<int>(type);
  // Negative values, Max and anything above it give an empty view. The other views point at string
  // literals and so never dangle.
  if (index < 0 || index >= static_cast<int>(KIND_NAMES.size())) return {};
  return KIND_NAMES[static_cast<std::size_t>(index)];
}

// Splits the name into words at capitals and underscores: PopupAskFBLoginByGetHelp becomes "Ask FB
// Login By Get Help", PopupSpecialOffer_1 "Special Offer 1". Digits start no word, so
// PopupShopLife2 becomes "Shop Life2". An empty name gives an empty title.
std::string PopupTemplates::Title(PopupType type) {
  std::string_view name = KindName(type);
  constexpr std::string_view PREFIX = "Popup";
  if (name.starts_with(PREFIX)) name.remove_prefix(PREFIX.size());
  std::string words;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // The character functions are undefined for negative values, which a plain char can hold,
    // hence the cast.
    const auto c = static_cast<unsigned char>(name[i]);
    if (name[i] == '_') {
      words += ' ';
      continue;
    }
    const bool upper = std::isupper(c) != 0;
    const bool afterLower = i > 0 && std::islower(static_cast<unsigned char>(name[i - 1])) != 0;
    // Finds the last capital of a run, which begins the next word: in CSReward the R follows a
    // capital and precedes a lower-case letter, so the result is "CS Reward". The S is followed by
    // another capital and stays with the C.
    const bool beforeLower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1])) != 0 &&
                             i > 0 && std::isupper(static_cast<unsigned char>(name[i - 1])) != 0;
    if (upper && !words.empty() && words.back() != ' ' && (afterLower || beforeLower)) words += ' ';
    words += name[i];
  }
  return words;
}

// A second call for the same kind replaces the first entry.
void PopupTemplates::SetKindClass(PopupType type, KindClass kindClass) { KindClasses()[type] = std::move(kindClass); }

void PopupTemplates::SetKindTemplate(PopupType type, engine::TemplateBuilder builder) {
  KindTemplates()[type] = std::move(builder);
}

// Uses the same test as BuildPopup, so true means that the kind's own builder will be used.
bool PopupTemplates::HasKindTemplate(PopupType type) {
  const auto own = KindTemplates().find(type);
  return own != KindTemplates().end() && static_cast<bool>(own->second);
}

void PopupTemplates::Register() {
  engine::Templates& templates = engine::Templates::Get();
  // The list is added last, so finding it means that a whole earlier run was completed, and a
  // repeated call does nothing.
  if (templates.Has(POPUP_LIST)) return;
  PopupFrame::Register();
  FrameworkPopupTemplates::Register();
  CrossPromotionTemplates::Register();
  for (int i = 0; i < static_cast<int>(PopupType::Max); ++i) {
    const auto type = static_cast<PopupType>(i);
    // The kind is captured by value, because the closure runs long after the loop variable is
    // gone.
    templates.Add(std::string(KindName(type)),
                  [type](engine::Transform* parent) -> Entity& { return BuildPopup(type, parent); });
  }
  templates.Add(std::string(POPUP_LIST), [](engine::Transform* parent) -> Entity& {
    Entity& e = Entity::Create(std::string(POPUP_LIST), parent);
    auto& list = e.AddComponent<PopupList>();
    for (int i = 0; i < static_cast<int>(PopupType::Max); ++i) {
      const auto type = static_cast<PopupType>(i);
      // The two lists run in parallel: the same index holds a kind and the name under which its
      // template was added above.
      list.listPopupType.push_back(type);
      list.listPopupObject.emplace_back(KindName(type));
    }
    // Called after the loop, when both lists are complete.
    list.BuildDictionary();
    return e;
  });
}

}  // namespace game
