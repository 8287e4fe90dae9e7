/*
 * Sets the level of each team 2 NPC as it finishes loading in an abyss battle. The main role's
 * level is the starting value, and the script function AbyssUtils.LvlCalc may replace it.
 */
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPC.h"
#include "battle/Battle_PVE.h"
#include "core/LogMgr.h"
#include "platform/engine/Math.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"

Battle_Abyss* Battle_Abyss::Cur() { return dynamic_cast<Battle_Abyss*>(GameMode::Cur()); }

void Battle_Abyss::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  auto* npc = dynamic_cast<NPC*>(player);
  if (!npc || npc->nTeam != 2) return;
  const MainRole* me = PlayerManager::CurMainRole();
  const int32_t lvl = me ? me->mRoleInfo.lvl() : 0;
  float level = static_cast<float>(lvl);
  // Empty records stand in for a missing spawn or scene row, so the script receives three
  // arguments in every case.
  const Config::SceneNPC::Item noSpawn;
  const Config::SceneBase::Item noScene;
  const Config::SceneBase::Item* row = SceneConf();
  const lua::LuaValues args = {lua::LuaValue(lvl), ProtoLua::ToLua(npc->mSceneNPCConf ? *npc->mSceneNPCConf : noSpawn),
                               ProtoLua::ToLua(row ? *row : noScene)};
  lua::LuaValues ret;
  // If the call fails, returns nothing or gives a value that IsLevel rejects, the role's own level
  // stays in force.
  if (ScriptMgr::Instance().ScriptStaticCall("AbyssUtils.LvlCalc", args, ret) && !ret.empty()) {
    const float l = static_cast<float>(ret[0].ToNumber());
    if (NPC::IsLevel(l)) level = l;
    else LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "AbyssUtils.LvlCalc gave no level in the int range");
  }
  LogMgr::Log(LogMgr::LOG_BATTLE, "Battle_Abyss: enemy " + std::to_string(npc->mNpcRoleConf.idx()) + " at level " +
                                      std::to_string(engine::Mathf::ToIntSaturated(level)));
  npc->ResetLevel(level);
}
