/*
 * Turns effect indices into clip names and passes the requests to the engine's SoundFacility. The
 * table behind dicString is the single link between the two, and each call that takes an index
 * goes through ClipName first. An index without a clip ends there with an empty handle, so the
 * facility is not reached. Normal and pitched plays pack their settings into PlayOptions, while
 * capped plays take a separate call with an id. A delayed capped play waits in a routine and then
 * takes the same capped path.
 */
#include "ui/framework/SoundSFX.h"

#include <utility>

#include "engine/routine/Routine.h"

namespace game {

namespace {

// The id is taken by value because the routine outlives the call that starts it; a reference or a
// view could point to text that is gone by the time the wait ends.
engine::Routine DelayedPlayCap(float delay, SFXIndex index, std::string cappedId) {
  co_await engine::Seconds{delay};
  // Called after the wait, so the cap is applied at the moment of playing and not when the sound
  // was requested.
  SoundSFX::PlayCap(index, cappedId);
}

}  // namespace

// The table is filled on the first call and shared by all later ones. Callers get a reference to
// it, and ClipName relies on the entries staying in place.
const DictEnumKeyGenericVal<std::string>& SoundSFX::dicString() {
  static const DictEnumKeyGenericVal<std::string> table = [] {
    DictEnumKeyGenericVal<std::string> t;
    // One row per index, though rows may share a clip, as the eight GameStartGoalTarget rows do.
    // Names are passed on exactly as written here and their prefixes and capitals vary:
    // "QZ_Lobby_sfx_goalbox" has a capital L, "QZ_lobby_sfx_click" has not. An index with no row
    // plays nothing, so a new effect needs its row here.
    const std::pair<SFXIndex, const char*> clips[] = {
        {SFXIndex::Combo_1, "QZ_ingame_sfx_combo_01"},
        {SFXIndex::Combo_2, "QZ_ingame_sfx_combo_02"},
        {SFXIndex::Combo_3, "QZ_ingame_sfx_combo_03"},
        {SFXIndex::Combo_4, "QZ_ingame_sfx_combo_04"},
        {SFXIndex::Combo_5, "QZ_ingame_sfx_combo_05"},
        {SFXIndex::Combo_6, "QZ_ingame_sfx_combo_06"},
        {SFXIndex::Combo_7, "QZ_ingame_sfx_combo_07"},
        {SFXIndex::Combo_8, "QZ_ingame_sfx_combo_08"},
        {SFXIndex::Combo_9, "QZ_ingame_sfx_combo_09"},
        {SFXIndex::Combo_10, "QZ_ingame_sfx_combo_10"},
        {SFXIndex::Shuffle, "QZ_ingame_sfx_shuffle"},
        {SFXIndex::SlidePopupShow, "QZ_ingame_sfx_slide_in"},
        {SFXIndex::SlidePopupHide, "QZ_ingame_sfx_slide_out"},
        {SFXIndex::ZoomPopupShow, "QZ_ingame_sfx_zoom_in"},
        {SFXIndex::ZoomPopupHide, "QZ_ingame_sfx_zoom_out"},
        {SFXIndex::GameClearPopupStar1, "QZ_ingame_sfx_Star_1"},
        {SFXIndex::GameClearPopupStar2, "QZ_ingame_sfx_Star_2"},
        {SFXIndex::GameClearPopupStar3, "QZ_ingame_sfx_Star_3"},
        {SFXIndex::GameClearPopupScoreCountEnd, "QZ_ingame_sfx_count_end"},
        {SFXIndex::GameClearPopupScoreCountLoop, "QZ_ingame_sfx_count_loop"},
        {SFXIndex::BlockRemove, "QZ_ingame_sfx_block_clear"},
        {SFXIndex::BlockDrop, "QZ_ingame_sfx_block_move"},
        {SFXIndex::BlockMismatch, "QZ_ingame_sfx_block_missmatch"},
        {SFXIndex::SweetFestivalFireworks, "QZ_ingame_sfx_SF"},
        {SFXIndex::GameFailPopup, "QZ_ingame_bgm_gameover"},
        {SFXIndex::GameItemButtonClickHammer, "QZ_ingame_item_mh"},
        {SFXIndex::GameItemButtonClickCandyBomb, "QZ_ingame_item_cb"},
        {SFXIndex::GameItemUseHammer, "QZ_ingame_item_hammer"},
        {SFXIndex::GameItemUseCandyBomb, "QZ_ingame_item_cb_used"},
        {SFXIndex::RescueBlockRemove, "QZ_ingame_obj_ginger_S"},
        {SFXIndex::GingerManRemove, "QZ_ingame_obj_ginger_L"},
        {SFXIndex::Fusion, "QZ_ingame_sfx_fusion"},
        {SFXIndex::HVBombRemoveRand1of2, "QZ_ingame_sfx_14_1"},
        {SFXIndex::HVBombRemoveRand2of2, "QZ_ingame_sfx_14_2"},
        {SFXIndex::RainbowBombDamagedBlock, "QZ_ingame_sfx_15_boom"},
        {SFXIndex::RainbowBombThrowEffect, "QZ_ingame_sfx_15_firework"},
        {SFXIndex::RainbowBombEnd, "QZ_ingame_sfx_15_end"},
        {SFXIndex::RainbowBombLoop, "QZ_ingame_sfx_15_loop"},
        {SFXIndex::RainbowBombStart, "QZ_ingame_sfx_15_start"},
        {SFXIndex::CandyBombStart, "QZ_ingame_sfx_22_start"},
        {SFXIndex::CandyBombRemove, "QZ_ingame_sfx_22_end"},
        {SFXIndex::CandyBombRollingLoop, "QZ_ingame_sfx_22_loop"},
        {SFXIndex::CandyBombCandyBombMixRollingEnd, "QZ_ingame_sfx_2222_end"},
        {SFXIndex::CandyBombCandyBombMixRollingLoop, "QZ_ingame_sfx_2222_loop"},
        {SFXIndex::SimpleBombRemove, "QZ_ingame_sfx_33"},
        {SFXIndex::SimpleSimpleBombMix, "QZ_ingame_sfx_3333"},
        {SFXIndex::HVBombSimpleBombMix, "QZ_ingame_sfx_4133"},
        {SFXIndex::HVBombMix, "QZ_ingame_sfx_4141"},
        {SFXIndex::RainbowRainbowBombMix, "QZ_ingame_sfx_5151"},
        {SFXIndex::ClickBlock, "QZ_ingame_sfx_click"},
        {SFXIndex::BlockSwap, "QZ_ingame_sfx_move"},
        {SFXIndex::MakeDailyRewardBuffItem, "QZ_ingame_daily_block"},
        {SFXIndex::Collect, "QZ_ingame_sfx_collect"},
        {SFXIndex::CollectFly, "QZ_ingame_obj_mission_fly"},
        {SFXIndex::CollectGet, "QZ_ingame_obj_mission_get"},
        {SFXIndex::Bomb2x2Start, "sfx_2x2_start"},
        {SFXIndex::Bomb2x2End, "sfx_2x2_explosion"},
        {SFXIndex::ChocolateJailRemove, "QZ_ingame_obj_chocolet"},
        {SFXIndex::CrackerRemove, "QZ_ingame_obj_cracker"},
        {SFXIndex::JellyMake, "QZ_ingame_obj_jelly"},
        {SFXIndex::DigBlock, "QZ_ingame_obj_diggingblock_s"},
        {SFXIndex::DigLastBlock, "QZ_ingame_obj_diggingblock"},
        {SFXIndex::Dig5Move, "QZ_ingame_sfx_5move"},
        {SFXIndex::DigLine, "QZ_ingame_sfx_exblock"},
        {SFXIndex::SweetFestivalStart, "QZ_ingame_bgm_SF"},
        {SFXIndex::SweetFestivalLoop, "QZ_ingame_bgm_SF_loop"},
        {SFXIndex::SweetFestivalEnd, "QZ_ingame_bgm_SF_end"},
        {SFXIndex::GameStartGoalTargetNormal, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetLurivan, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetBringDown, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetGingerman, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetVS, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetBonus, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetJelly, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::GameStartGoalTargetDigging, "QZ_ingame_bgm_mode_FE"},
        {SFXIndex::ButtonClick, "QZ_lobby_sfx_click"},
        {SFXIndex::PopupHideAfterClick, "QZ_lobby_sfx_popup_close"},
        {SFXIndex::GetCoinStart, "QZ_ingame_buy_coin_start"},
        {SFXIndex::GetCoinEnd, "QZ_ingame_buy_coin_end"},
        {SFXIndex::BuyBooster, "QZ_ingame_buy_item"},
        {SFXIndex::IncreaseBooster, "QZ_ingame_sfx_5move_Fin"},
        {SFXIndex::PopupOpenEffectHigh, "QZ_lobby_sfx_popup_high"},
        {SFXIndex::PopupOpenEffectMid, "QZ_lobby_sfx_popup_mid"},
        {SFXIndex::PopupOpenEffectLow, "QZ_lobby_sfx_popup_low"},
        {SFXIndex::PopupOpenEffectSlide, "QZ_lobby_sfx_popup_slide"},
        {SFXIndex::DailyBonusGet, "QZ_Lobby_sfx_dailybonus_get"},
        {SFXIndex::SpecificLevelBonus, "QZ_Lobby_sfx_goalbox"},
        {SFXIndex::SlotGameStart, "VQ_lobby_slot_reel_start"},
        {SFXIndex::SlotGameReelStop, "VQ_lobby_slot_reel_stop"},
        {SFXIndex::SlotGameReward, "VQ_lobby_slot_reward"},
        {SFXIndex::SlotGameLuckySlot, "VQ_lobby_slot_lucky"},
    };
    // The literals become owned strings here, which lets ClipName hand out views of the stored
    // text.
    for (const auto& [index, clip] : clips) t.Add(index, std::string(clip));
    return t;
  }();
  return table;
}

// The view points into the static table and so stays valid after the call. An index that is not in
// the table gives an empty view, which the play methods below take as the sign to stop.
std::string_view SoundSFX::ClipName(SFXIndex index) {
  const std::string* clip = dicString().Find(index);
  return clip != nullptr ? std::string_view(*clip) : std::string_view();
}

engine::SoundHandle SoundSFX::Play(SFXIndex index, bool loop, float delay, std::function<void()> endCallBack) {
  const std::string_view clip = ClipName(index);
  // The end callback is dropped in this case and never runs, so a caller must not wait for it
  // without checking that the index has a clip.
  if (clip.empty()) return {};
  // The view as first argument selects the overload by clip name, which does the actual work. The
  // callback is moved because it is not needed here any more.
  return Play(clip, loop, delay, std::move(endCallBack));
}

// Plays a clip by its name without consulting the table, so it also serves clips that have no
// index. The name is not checked here. Pitch is left at the default of PlayOptions.
engine::SoundHandle SoundSFX::Play(std::string_view clipName, bool loop, float delay,
                                   std::function<void()> endCallBack) {
  engine::PlayOptions options;
  options.loop = loop;
  options.delay = delay;
  options.onEnd = std::move(endCallBack);
  // The options are moved along with the callback inside them, so they must not be used after this
  // call.
  return engine::SoundFacility::Get().Play(clipName, std::move(options));
}

// Fills the options itself instead of calling Play, because Play has no way to pass a pitch on.
// Loop, delay and callback are treated as they are there.
engine::SoundHandle SoundSFX::PlayPitch(SFXIndex index, bool loop, float delay, float pitch,
                                        std::function<void()> endCallBack) {
  const std::string_view clip = ClipName(index);
  // As in Play, an index without a clip means the callback is discarded.
  if (clip.empty()) return {};
  engine::PlayOptions options;
  options.loop = loop;
  options.delay = delay;
  options.pitch = pitch;
  options.onEnd = std::move(endCallBack);
  return engine::SoundFacility::Get().Play(clip, std::move(options));
}

// Takes no loop, delay, pitch or callback; a caller who needs a delay uses PlayCapDelay. The id
// goes to the facility unchanged, together with the clip.
engine::SoundHandle SoundSFX::PlayCap(SFXIndex index, std::string_view cappedId) {
  const std::string_view clip = ClipName(index);
  if (clip.empty()) return {};
  return engine::SoundFacility::Get().PlayCapped(clip, cappedId);
}

// Returns at once and gives no handle, neither for the routine nor for the sound, so the caller
// cannot learn whether the sound was played. The wait runs as a routine of the owner. With a delay
// of 0.5 the clip is looked up and requested half a second later.
void SoundSFX::PlayCapDelay(engine::Component& owner, float delay, SFXIndex index, std::string cappedId) {
  // Moving the id passes its text into the routine without another copy of the characters.
  owner.StartRoutine(DelayedPlayCap(delay, index, std::move(cappedId)));
}

}  // namespace game
