/*
 * Adjusts characters once the PVE fight has built them. The running scene's category and sn select
 * the kind of fight and the boss counter, a boost counter's current step selects the attack row,
 * and the damage recorded under the boss counter comes off the configured pool. OnPlayerComplete
 * drives this for the main role and the boss, using the same static lookups that other code can
 * call. Those lookups read the current mode and the fnGetGuildCounterNum hook at each call, so
 * they depend on the fight still being the current mode.
 */
#include "battle/Battle_Guild.h"

#include <algorithm>

#include "actor/MainRole.h"
#include "actor/npc/NPC.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerBattleAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "data/CounterConf.h"
#include "platform/engine/Math.h"

namespace {
using engine::Mathf;

// Boss-progress counters by category * 10 + sn.
int32_t GuildBossCounterOfKey(int32_t key) {
  // Category 41 with sn 2 gives key 412 and so counter 12042; a dungeon key such as 441 falls
  // through to 0.
  switch (key) {
    case 411: return 12041;
    case 412: return 12042;
    case 413: return 12043;
    case 414: return 12141;
    case 415: return 12142;
    case 416: return 12143;
    case 421: return 12049;
    case 431: return 12149;
    default: return 0;
  }
}

int32_t GuildFightCate() {
  GameMode* m = GameMode::Cur();
  const Config::SceneBase::Item* row = m ? m->SceneConf() : nullptr;
  return row ? row->cate() : 0;
}

int32_t GuildCounterNum(int32_t type) {
  return Battle_Guild::fnGetGuildCounterNum ? Battle_Guild::fnGetGuildCounterNum(type, 0) : 0;
}
}  // namespace

Battle_Guild::Battle_Guild(const Config::SceneBase::Item* row, const Msg::ChangeScene::Res* reply)
    : Battle_PVE(row, reply) {}

Battle_Guild* Battle_Guild::Cur() { return dynamic_cast<Battle_Guild*>(GameMode::Cur()); }

int32_t Battle_Guild::GetCounterBySceneIdx() {
  GameMode* m = GameMode::Cur();
  const Config::SceneBase::Item* row = m ? m->SceneConf() : nullptr;
  if (!row) return 0;
  // Built in 64 bits and clamped, so an extreme category cannot wrap round onto one of the listed
  // keys.
  return GuildBossCounterOfKey(static_cast<int32_t>(std::clamp<int64_t>(int64_t(row->cate()) * 10 + row->sn(), INT32_MIN, INT32_MAX)));
}

int32_t Battle_Guild::GetBossHpMax() { return CounterConf::Instance().GetCounterValue(GetCounterBySceneIdx(), 0); }

int32_t Battle_Guild::GetGuildPVEBossDamage() { return GuildCounterNum(GetCounterBySceneIdx()); }

// Not floored: 500 HP against 800 recorded damage gives -300, whereas OnPlayerComplete keeps its
// boss at 1 or more.
float Battle_Guild::GetGuildPVEBossHp(float fHp) { return fHp - static_cast<float>(GetGuildPVEBossDamage()); }

void Battle_Guild::SetAttr(Player* player, const Config::CounterInc::Item* cntInc) {
  if (!player || !cntInc) return;
  PlayerMain* comp = player->PlayerComponent();
  if (!comp || !comp->mPlayerAttr) return;
  const Def::RoleAttr& a = player->mRoleInfo.attr();
  // The percentage applies to the role record's attack, not to the battle attributes. The division
  // drops the fraction: 1050 at 15 percent gains 157 and becomes 1207.
  const int64_t base = a.atk();
  // Wide, then saturated: a table's percentage is outside input.
  const int64_t atk = std::clamp<int64_t>(base + (base * cntInc->evt_arg_a()) / 100, INT32_MIN, INT32_MAX);
  comp->mPlayerAttr->OverrideBattleAttr(player->mRoleInfo.lvl(), Mathf::ToIntSaturated(comp->mPlayerAttr->GetHP()),
                                        static_cast<int32_t>(atk), a.def(), a.crir(), a.criv(), a.des());
}

void Battle_Guild::OnPlayerComplete(Player* player) {
  Battle_PVE::OnPlayerComplete(player);
  if (!player) return;
  const int32_t cate = GuildFightCate();
  MainRole* me = PlayerManager::CurMainRole();
  const bool isMe = me && player->i64ID() == me->i64ID();
  const CounterConf& conf = CounterConf::Instance();
  // Dungeon encouragement is read from the guild's counter, while the level boost further down
  // comes from the main role's own.
  if ((cate == SCENE_PVE_GUILD_DUNGEON || cate == SCENE_PVE_GUILD_DUNGEON_BOSS) && isMe) {
    const int32_t n = GuildCounterNum(COUNTER_GUILD_DUNGEON_ENCOURAGE);
    SetAttr(player, conf.GetCounterIncConf(COUNTER_GUILD_DUNGEON_ENCOURAGE, n));
    return;
  }
  if (cate < SCENE_PVE_GUILD_GUARD || cate > SCENE_PVE_GUILD_BOSS_ELITE) return;
  if (isMe) {
    SetAttr(player, conf.GetCounterIncConf(COUNTER_LEVEL_BOOST, me->GetCounterNum(COUNTER_LEVEL_BOOST, 0)));
    return;
  }
  auto* npc = dynamic_cast<NPC*>(player);
  if (!npc || !npc->IsBoss()) return;
  PlayerMain* comp = npc->PlayerComponent();
  if (!comp || !comp->mPlayerAttr || !comp->mPlayerAttr->BattleAttr()) return;
  const int32_t max = GetBossHpMax();
  // Without a configured pool the boss keeps what the PVE fight gave it.
  if (max <= 0) return;
  // A pool the guild has already used up leaves the boss one HP, never none or less.
  const double left = std::max(double(max) - double(GetGuildPVEBossDamage()), 1.0);
  // A pool of 1000000 with 400000 damage recorded starts the boss at 600000, and with 1200000 at
  // 1. hpmax gets the same figure that is passed as HP; the other stats go back in as the PVE
  // fight left them.
  PlayerBattleAttr& ba = *comp->mPlayerAttr->BattleAttr();
  ba.hpmax = static_cast<float>(left);
  comp->mPlayerAttr->OverrideBattleAttr(npc->mRoleInfo.lvl(), Mathf::ToIntSaturated(left), Mathf::ToIntSaturated(ba.atk),
                                        Mathf::ToIntSaturated(ba.def), Mathf::ToIntSaturated(ba.crir),
                                        Mathf::ToIntSaturated(ba.criv), Mathf::ToIntSaturated(ba.des));
}
