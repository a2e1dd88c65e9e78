/*
 * Builds the lookup from StringIndex values to the text keys of settings. The table is created
 * inside the first call of dicString, filled in one pass and then handed out by const reference,
 * so GetString in the header only reads it. The enumerators that start with OCC get an underscore
 * after that prefix in their text, and the others keep their own spelling.
 */
#include "data/player/LocalDataString.h"

namespace game {

const DictEnumKeyGenericVal<std::string>& LocalDataString::dicString() {
  // C++ runs this lambda once, and other threads that arrive during it wait, so no caller sees a
  // half-filled table.
  static const DictEnumKeyGenericVal<std::string> table = [] {
    DictEnumKeyGenericVal<std::string> t;
    using I = StringIndex;
    // An enumerator added to StringIndex needs its own row here, since nothing ties the two lists
    // together.
    t.Add(I::OCCTokenCount, "OCC_TokenCount");
    t.Add(I::OCCEnterDungeon, "OCC_EnterDungeon");
    t.Add(I::OCCLastDungeonOpenTime, "OCC_LastDungeonOpenTime");
    t.Add(I::OCCID, "OCC_ID");
    t.Add(I::OCCDidAnyBoosterUse, "OCC_DidAnyBoosterUse");
    t.Add(I::OCCDidUseRetryChance, "OCC_DidUseRetryChance");
    t.Add(I::OCCIsClearOneCoinChallenge, "OCC_IsClearOneCoinChallenge");
    t.Add(I::OCCIsOpeningDungeon, "OCC_IsOpeningDungeon");
    t.Add(I::OCCCurrentLevel, "OCC_CurrentLevel");
    t.Add(I::OCCDungeonOpenCount, "OCC_DungeonOpenCount");
    t.Add(I::OCCFirstGetTokenTime, "OCC_FirstGetTokenTime");
    t.Add(I::OCCTokenCountSwitch, "OCC_TokenCountSwitch");
    t.Add(I::OCCLevelCountForTokenTime, "OCC_LevelCountForTokenTime");
    t.Add(I::OCCDungeonLevelFailCount, "OCC_DungeonLevelFailCount");
    t.Add(I::OCCDungeonLevelPlayCount, "OCC_DungeonLevelPlayCount");
    t.Add(I::OCCClearCountPerDungeonLevel, "OCC_ClearCountPerDungeonLevel");
    t.Add(I::OCCFailCountPerDungeonLevel, "OCC_FailCountPerDungeonLevel");
    t.Add(I::OCCMidRewardCountInDungeon, "OCC_MidRewardCountInDungeon");
    t.Add(I::OCCMidRewardCountInEvent, "OCC_MidRewardCountInEvent");
    t.Add(I::OCCMidRewardFailedCount, "OCC_MidRewardFailedCount");
    t.Add(I::AbnormalTermination, "AbnormalTermination");
    t.Add(I::IsDecreasingLife, "IsDecreasingLife");
    t.Add(I::IsResetOneCoinChallenge, "IsResetOneCoinChallenge");
    t.Add(I::LastPlayedGid, "LastPlayedGid");
    t.Add(I::LastQuestResetTime, "LastQuestResetTime");
    t.Add(I::HowManyTimesInAWeekResetQuest, "HowManyTimesInAWeekResetQuest");
    t.Add(I::LastResetQuestCountTime, "LastResetQuestCountTime");
    return t;
  }();
  return table;
}

}  // namespace game
