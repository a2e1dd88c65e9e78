#include "data/server/ServerDataTable.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace game {

std::string ServerDataTable::GetLangCode(std::string_view systemLanguage) {
  std::string lower;
  for (char c : systemLanguage) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Entry {
    const char* name;
    const char* iso;
    const char* code;
  };
  static const Entry entries[] = {{"french", "fr", "FR"},   {"german", "de", "GE"},  {"italian", "it", "IT"},
                                  {"japanese", "ja", "JP"}, {"korean", "ko", "KR"},  {"portuguese", "pt", "PO"},
                                  {"spanish", "es", "SP"},  {"chinese", "zh", "CH"}, {"chinesesimplified", "zh", "CH"}};
  std::string iso = lower.substr(0, std::min(lower.find_first_of("_.-@"), lower.size()));
  for (const Entry& e : entries) {
    if (lower == e.name || iso == e.iso) return e.code;
  }
  return "EN";
}

std::string ServerDataTable::GetLangCode() {
  const char* lang = std::getenv("LANG");
  return GetLangCode(lang ? std::string_view(lang) : std::string_view());
}


void ServerDataTable::SetOptionValue(std::string_view key, std::int32_t& field) const {
  auto it = m_dicTableOption.find(key);
  if (it == m_dicTableOption.end()) return;
  const std::string& text = it->second;
  std::int32_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  field = (ec == std::errc{} && ptr == end && !text.empty()) ? value : 0;
}

void ServerDataTable::SetOptionValue(std::string_view key, bool& field) const {
  auto it = m_dicTableOption.find(key);
  if (it != m_dicTableOption.end()) field = it->second == "1";
}

void ServerDataTable::SetOptionValue(std::string_view key, std::string& field) const {
  auto it = m_dicTableOption.find(key);
  if (it != m_dicTableOption.end()) field = it->second;
}

void ServerDataTable::LoadTableFromLocalFile() {
  // The cache files are read by the local table cache, which has no files to offer in this layer
  // yet; the tables keep the rows they hold and the options their values.
}

void ServerDataTable::LoadTableCollectIdx(std::int32_t idx) {
  m_dicTableCurrentCollectData.clear();
  for (const auto& [id, row] : m_dicTableCollectData) {
    if (row.event_type == idx) m_dicTableCurrentCollectData[row.block_order] = row;
  }
}

const PacketDataSpecCollect* ServerDataTable::GetTableSpecCollect(std::int32_t blockOrder) const {
  auto it = m_dicTableCurrentCollectData.find(blockOrder);
  return it == m_dicTableCurrentCollectData.end() ? nullptr : &it->second;
}

std::int32_t ServerDataTable::GetBoosterItemIndex(BoosterType boosterType) {
  switch (boosterType) {
    case BoosterType::Hammer: return 7;
    case BoosterType::CandyPack: return 8;
    case BoosterType::HBomb: return 17;
    case BoosterType::VBomb: return 18;
    case BoosterType::PrePlusMove: return 19;
    case BoosterType::PreHBomb: return 20;
    case BoosterType::PreSimpleBomb: return 21;
    default: return 0;
  }
}

BoosterType ServerDataTable::GetBoosterTypeFromServerItemIndex(std::int32_t itemIndex) {
  switch (itemIndex) {
    case 7: return BoosterType::Hammer;
    case 8: return BoosterType::CandyPack;
    case 17: return BoosterType::HBomb;
    case 18: return BoosterType::VBomb;
    case 19: return BoosterType::PrePlusMove;
    case 20: return BoosterType::PreHBomb;
    case 21: return BoosterType::PreSimpleBomb;
    default: return BoosterType::NONE;
  }
}

}  // namespace game
