/*
 * Gives setting keys a number, so that callers name an enumerator instead of repeating a text.
 * GetString passes the number to the table that dicString builds and returns the text found there.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/util/DictEnumKeyGenericVal.h"

namespace game {

// Names of plain setting keys shared by the analytics records and the level end.
class LocalDataString {
 public:
  // Values run from 0 to 26 without gaps, and each has one row in dicString.
  enum class StringIndex : std::int32_t {
    OCCTokenCount = 0,
    OCCEnterDungeon = 1,
    OCCLastDungeonOpenTime = 2,
    OCCID = 3,
    OCCDidAnyBoosterUse = 4,
    OCCDidUseRetryChance = 5,
    OCCIsClearOneCoinChallenge = 6,
    OCCIsOpeningDungeon = 7,
    OCCCurrentLevel = 8,
    OCCDungeonOpenCount = 9,
    OCCFirstGetTokenTime = 10,
    OCCTokenCountSwitch = 11,
    OCCLevelCountForTokenTime = 12,
    OCCDungeonLevelFailCount = 13,
    OCCDungeonLevelPlayCount = 14,
    OCCClearCountPerDungeonLevel = 15,
    OCCFailCountPerDungeonLevel = 16,
    OCCMidRewardCountInDungeon = 17,
    OCCMidRewardCountInEvent = 18,
    OCCMidRewardFailedCount = 19,
    AbnormalTermination = 20,
    IsDecreasingLife = 21,
    IsResetOneCoinChallenge = 22,
    LastPlayedGid = 23,
    LastQuestResetTime = 24,
    HowManyTimesInAWeekResetQuest = 25,
    LastResetQuestCountTime = 26,
  };

  // Filled completely on first use.
  static const DictEnumKeyGenericVal<std::string>& dicString();
  // The first call also builds the table; later calls only look up.
  static const std::string& GetString(StringIndex index) { return dicString().Get(index); }
};

}  // namespace game
