#include "battle/BattleFunctionOpenMgr.h"

#include "core/ConfTextRows.h"
#include "actor/PlayerManager.h"
#include "actor/SceneConfUtils.h"
#include "data/ConfigMgr.h"

void BattleFunctionOpenMgr::LoadFile() {
  arFunc = {};
  if (std::optional<std::string> text = ConfigMgr::Instance().GetConfigString("BattleFunctionOpen")) LoadText(*text);
}

void BattleFunctionOpenMgr::LoadText(std::string_view text) {
  arFunc = {};
  // Two header lines: the row helper skips one, the first row it hands out is the second.
  bool second = true;
  ConfTextRows::ForEachRow(text, 0, [&](const std::vector<std::string_view>& cols) {
    if (std::exchange(second, false) || cols.size() < 3) return;
    const int32_t type = ConfTextRows::IntOrZero(cols[0]);
    if (type < 0 || type >= static_cast<int32_t>(arFunc.size())) return;
    arFunc[static_cast<size_t>(type)] = {type, ConfTextRows::IntOrZero(cols[2])};
  });
}

bool BattleFunctionOpenMgr::IsFunctionOpen(int32_t type) const {
  PlayerManager* players = PlayerManager::Cur();
  if (!players || !players->m_MainRole) return false;
  // Scripts may ask with any number: outside the table nothing is open.
  if (type < 0 || type >= static_cast<int32_t>(arFunc.size())) return false;
  const int32_t scene = arFunc[static_cast<size_t>(type)].scene;
  if (scene <= 0) return true;
  const std::optional<int32_t> stars = SceneConfUtils::fnPassedStars ? SceneConfUtils::fnPassedStars(scene) : std::nullopt;
  return stars && *stars >= 1;
}
