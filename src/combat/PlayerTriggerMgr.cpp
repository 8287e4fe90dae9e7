/*
 * Turns the trigger rows of a character's gear and skills into nodes, sorts them into lists by
 * event, and fires the matching ones when something happens. RefreshTriggerList does the first two
 * steps; the Notify calls only read the lists it left, so changed gear has no effect here until it
 * runs again. They pass a copy of each match to _ProcTrigger, which rolls for the ustate and then
 * calls the script. CheckTriggerChangeAct fires nothing and only names a replacing act.
 */
#include "combat/PlayerTriggerMgr.h"

#include <exception>

#include "Def/Common.pb.h"
#include "actor/Player.h"
#include "actor/PlayerDef.h"
#include "actor/skill/PlayerSkillList.h"
#include "core/FormatError.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemKinds.h"
#include "item/ItemProMgr.h"
#include "item/SkillItem.h"
#include "combat/PlayerHitPro.h"
#include "combat/UstateMgr.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

namespace {

// Empty pieces are kept so that positions hold: "7,,2" gives three parts, the middle one empty.
// The parts are views into s and live no longer than its characters.
std::vector<std::string_view> SplitComma(std::string_view s) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(',', start);
    out.push_back(s.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  return out;
}

int32_t ReadInt(std::string_view s) {
  int32_t v = 0;
  return GameUtils::TryParseInt(s, v) ? v : 0;
}

float ReadFloat(std::string_view s) {
  float v = 0;
  return GameUtils::TryParseFloat(s, v) ? v : 0.0f;
}

// A parameter read as an integer; a value that is no number counts as the default.
int32_t ParamInt(const FunctionParamSet& fps, std::string_view name, int32_t def) {
  try {
    return fps.GetI(name, def);
  } catch (const FormatError&) {
    return def;
  }
}

bool HasParam(const FunctionParamSet& fps, std::string_view name) {
  for (const FunctionParam& p : fps.lstParam)
    if (p.name == name) return true;
  return false;
}

}  // namespace

bool PlayerTriggerUstate::Parse(std::string_view s) {
  const std::vector<std::string_view> parts = SplitComma(s);
  // Checked before any field is written, so a refusal leaves the defaults. "12,5,0.5" gives id 12,
  // dur 5 and str 0.5, with prob 1 and targ 0 from the fallbacks below.
  if (parts.size() < 3) return false;
  id = ReadInt(parts[0]);
  dur = ReadFloat(parts[1]);
  str = ReadFloat(parts[2]);
  prob = parts.size() > 3 ? ReadFloat(parts[3]) : 1.0f;
  targ = parts.size() > 4 ? ReadInt(parts[4]) : 0;
  return true;
}

PlayerTriggerMgr::PlayerTriggerMgr(PlayerMain* p) : mPlayer(p) {
  // The script object is per character; without the scripts the triggers only add ustates.
  if (ScriptMgr::Instance().env()) {
    try {
      auto so = std::make_unique<ScriptObject>("ItemTrigger.new");
      if (so->GetTable().IsValid()) soEvent = std::move(so);
    } catch (const std::exception& e) {
      LogMgr::LogException(e);
    }
  }
}

PlayerTriggerMgr::~PlayerTriggerMgr() {
  if (soEvent) soEvent->Release();
}

PlayerTriggerMgr* PlayerTriggerMgr::AddTo(PlayerMain* p) {
  if (!p) return nullptr;
  if (p->mTriggerMgr) return p->mTriggerMgr;
  auto* mgr = p->gameObject()->AddComponent<PlayerTriggerMgr>(p);
  p->mTriggerMgr = mgr;
  return mgr;
}

void PlayerTriggerMgr::OnDestroy() {
  // The pointer is cleared only if it still names this manager, so the end of one manager cannot
  // unhook another.
  if (mPlayer && mPlayer->mTriggerMgr == this) mPlayer->mTriggerMgr = nullptr;
}

void PlayerTriggerMgr::_BuildNodes(const ItemPtr& caster, const Config::ItemBattleTrigger::Item& row,
                                   std::vector<PlayerTriggerNode>& out) {
  auto add = [&](int32_t type, int32_t cond, int32_t op, const std::string& proc, const std::string& fps,
                 const std::string& us) {
    if (type == 0) return;
    PlayerTriggerNode n;
    n.mItemCaster = caster;
    n.nEvent = type;
    n.nConditionParam = cond;
    n.nOP = op;
    n.sTriggerFunc = proc;
    n.fps->Parse(fps);
    // A ustate text that Parse refuses leaves n.us empty; the node is still added and can still
    // call its script.
    if (PlayerTriggerUstate u; u.Parse(us)) n.us = u;
    out.push_back(std::move(n));
  };
  add(row.type_1(), row.cond_1(), row.op_1(), row.proc_1(), row.fps_1(), row.ustate_1());
  add(row.type_2(), row.cond_2(), row.op_2(), row.proc_2(), row.fps_2(), row.ustate_2());
  add(row.type_3(), row.cond_3(), row.op_3(), row.proc_3(), row.fps_3(), row.ustate_3());
}

void PlayerTriggerMgr::RefreshTriggerList() {
  // Emptied before the owner check, so a character without an owner ends with no triggers rather
  // than with old ones.
  for (auto* l : {&lstCommonTrigger, &lstActTrigger, &lstSkTrigger, &lstHitTrigger1, &lstHitTrigger2, &lstHitTrigger3,
                  &lstBehitTrigger1, &lstBehitTrigger2, &lstBehitTrigger3})
    l->clear();
  if (!mPlayer || !mPlayer->mOwner) return;
  Player* pl = mPlayer->mOwner;
  const ItemBattleTriggerConf& conf = ItemBattleTriggerConf::Instance();
  std::vector<PlayerTriggerNode> nodes;
  auto byLevel = [&](const ItemPtr& caster, int32_t idx, int32_t lvl) {
    if (const auto* row = conf.GetConfByItemAndLevel(idx, lvl)) _BuildNodes(caster, *row, nodes);
  };
  if (pl->mEquipList) {
    // Each random attribute is looked up by its own index and level, while the wing is stored as
    // the caster.
    if (ItemPtr wing = pl->mEquipList->GetEquipByField(Def::ITEM_EQUIP_WING_EXTRA))
      for (const Def::ItemAttr& a : wing->src.rnd_attr().item()) byLevel(wing, a.idx(), a.lvl());
    for (const ItemPtr& it : pl->mEquipList->lstItem)
      if (it && !std::dynamic_pointer_cast<HighDressItem>(it)) byLevel(it, it->src.idx(), it->src.lvl());
  }
  if (ItemPtr dress = pl->GetCurDressItem()) byLevel(dress, dress->src.idx(), dress->src.lvl());
  if (pl->mSkills)
    for (const auto& sk : pl->mSkills->lstSkills) {
      if (!sk || sk->src.field() == 0) continue;
      const auto* row = conf.GetConfByItemAndLevel(sk->src.idx(), sk->src.lvl());
      // The star is tried only when no row fits the level, so a level row hides a star row.
      if (!row) row = conf.GetConfByItemAndStar(sk->src.idx(), sk->src.star());
      if (row) _BuildNodes(sk, *row, nodes);
    }
  for (PlayerTriggerNode& n : nodes) {
    // The two events of a hit pair share a list, and _NotifyHitList tells them apart again by
    // nEvent. Events without a case here, TRIGGER_BEHIT included, fall to the common list, which
    // is why NotifyBeHit scans that one. Nodes keep their order, and so fire as collected: wing
    // attributes, equipment, dress, skills.
    switch (n.nEvent) {
      case TRIGGER_HIT:
      case TRIGGER_SKILLHIT: lstHitTrigger3.push_back(std::move(n)); break;
      case TRIGGER_PREHIT:
      case TRIGGER_PRESKILLHIT: lstHitTrigger1.push_back(std::move(n)); break;
      case TRIGGER_ACT: lstActTrigger.push_back(std::move(n)); break;
      default: lstCommonTrigger.push_back(std::move(n)); break;
    }
  }
}

void PlayerTriggerMgr::_ProcTrigger(PlayerTriggerNode& node, const PlayerHitResult* res) {
  ++nFired;
  if (node.us) {
    const PlayerTriggerUstate& us = *node.us;
    // Drawn for each fired node with a ustate, even when the character has no ustate manager. With
    // prob 0.3 a draw of 0.29 passes and one of 0.31 does not.
    const float r = GameUtils::GenRandomSync();
    if (r < us.prob) {
      float str = us.str;
      if (fnIsDuelBattle && fnIsDuelBattle()) str *= PlayerDef::BATTLE_DUEL_ITEM_TRIGGER_RATIO;
      if (mPlayer && mPlayer->mUstateMgr)
        mPlayer->mUstateMgr->AddUstate(UstateStartParam{us.id, us.dur, str, 1, mPlayer, 0});
    }
  }
  // Not tied to the roll above: the script member is called even when the ustate was not added.
  if (soEvent && !node.sTriggerFunc.empty()) {
    lua::LuaValues args{lua::LuaValue::Object(mPlayer), lua::LuaValue::Object(node.fps)};
    // The script gets its own copy of the result, so it may keep it after the call, and its writes
    // do not reach the caller.
    if (res) args.push_back(lua::LuaValue::Object(std::make_shared<PlayerHitResult>(*res)));
    soEvent->CallMember(node.sTriggerFunc, args);
  }
}

// The lists stay visible to scripts, which may change them while a trigger fires: walk by
// index and fire a copy.
void PlayerTriggerMgr::NotifyEvent(int nEvent, int nParam) {
  for (size_t i = 0; i < lstCommonTrigger.size(); ++i) {
    if (lstCommonTrigger[i].nEvent != nEvent || lstCommonTrigger[i].nConditionParam != nParam) continue;
    PlayerTriggerNode n = lstCommonTrigger[i];
    _ProcTrigger(n, nullptr);
  }
}

void PlayerTriggerMgr::_NotifyHitList(std::vector<PlayerTriggerNode>& lst, const PlayerHitResult& res, bool bPre) {
  const int32_t proId = res.HitPro ? res.HitPro->m_nID : 0;
  const int32_t skIdx = res.skit ? res.skit->src.idx() : 0;
  const int32_t evPro = bPre ? TRIGGER_PREHIT : TRIGGER_HIT;
  const int32_t evSk = bPre ? TRIGGER_PRESKILLHIT : TRIGGER_SKILLHIT;
  for (size_t i = 0; i < lst.size(); ++i) {
    const PlayerTriggerNode& n = lst[i];
    // Condition 0 accepts any hit. Otherwise the event decides what is compared: outside the
    // pre-hit pass, condition 7 needs hit property id 7 with TRIGGER_HIT and skill index 7 with
    // TRIGGER_SKILLHIT.
    const bool match = n.nConditionParam == 0 || (n.nEvent == evPro && n.nConditionParam == proId) ||
                       (n.nEvent == evSk && n.nConditionParam == skIdx);
    if (!match || (n.nEvent != evPro && n.nEvent != evSk)) continue;
    PlayerTriggerNode copy = n;
    _ProcTrigger(copy, &res);
  }
}

void PlayerTriggerMgr::NotifyPreHit(PlayerMain* /*pltarg*/, const PlayerHitResult& res) {
  _NotifyHitList(lstHitTrigger1, res, true);
}

void PlayerTriggerMgr::NotifyHit(PlayerMain* /*pltarg*/, const PlayerHitResult& res) {
  _NotifyHitList(lstHitTrigger3, res, false);
}

void PlayerTriggerMgr::NotifyBeHit(PlayerMain* /*plAtt*/, const PlayerHitResult& res) {
  for (size_t i = 0; i < lstCommonTrigger.size(); ++i) {
    // Only the event is compared; nConditionParam plays no part for a received hit.
    if (lstCommonTrigger[i].nEvent != TRIGGER_BEHIT) continue;
    PlayerTriggerNode n = lstCommonTrigger[i];
    _ProcTrigger(n, &res);
  }
}

bool PlayerTriggerMgr::_ActPasses(const PlayerTriggerNode& node, int nActParam) const {
  // Unlike in _NotifyHitList, 0 is no wildcard here: the numbers must be equal.
  if (node.nConditionParam != nActParam) return false;
  if (fnIsLobbyCurrent && fnIsLobbyCurrent()) {
    if (HasParam(*node.fps, "nolobby")) return false;
  } else if (PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent()) {
    if (HasParam(*node.fps, "nobattle")) return false;
  }
  // A missing or malformed value reads as 0, which demands no wing; with 3 the wing counter must
  // be exactly 3.
  const int32_t wing = ParamInt(*node.fps, "equipwing", 0);
  if (wing != 0) {
    if (!mPlayer || !mPlayer->mOwner) return false;
    if (mPlayer->mOwner->GetCounterNum(Def::COUNTER_ITEM_WING, 0) != wing) return false;
  }
  return true;
}

void PlayerTriggerMgr::NotifyAct(int nActParam) {
  for (size_t i = 0; i < lstActTrigger.size(); ++i) {
    if (lstActTrigger[i].nOP == TRIGGEROP_REACT || !_ActPasses(lstActTrigger[i], nActParam)) continue;
    PlayerTriggerNode n = lstActTrigger[i];
    _ProcTrigger(n, nullptr);
  }
}

bool PlayerTriggerMgr::CheckTriggerChangeAct(int nActParam, int& nActParam_out) {
  for (const PlayerTriggerNode& n : lstActTrigger) {
    if (n.nOP != TRIGGEROP_REACT || !_ActPasses(n, nActParam)) continue;
    // For act 5, an "a" of 9 gives 9. Without a readable "a" the act stays 5 and the result is
    // still true, so true does not mean that the number changed.
    nActParam_out = ParamInt(*n.fps, "a", nActParam);
    return true;
  }
  nActParam_out = 0;
  return false;
}
