/*
 * Registers the combat AI's C++ types with the Lua class layer and sets those that scripts reach
 * by name as globals of an environment. DescribeClasses runs the Describe functions once per
 * process, and Publish calls it before it hands class infos to an environment. The accessors
 * decide in which form a value reaches a script: as an object's address, as a copy or as a shared
 * object. Grids made for scripts take one path, which checks the side limit, charges the memory
 * and then ties that charge to the grid's lifetime. Operations over a whole grid also charge their
 * work before they touch a cell.
 */
#include "combat/ai/AILuaBinding.h"

#include <string>
#include <vector>

#include "actor/ActorLuaBinding.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "actor/skill/PlayerTargetMgr.h"
#include "combat/ai/AIActionQueue.h"
#include "combat/ai/AIUtil.h"
#include "combat/ai/BattleInfluenceFieldMgr.h"
#include "combat/ai/PlayerAI.h"
#include "combat/ai/PlayerScriptAI.h"
#include "combat/ai/PlayerStateRangeMgr.h"
#include "combat/ai/StateInfluenceQuery.h"
#include "core/ValueField.h"
#include "platform/lua/LuaClass.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using RFS = StateInfluenceQuery::ResultForSkill;
using Result = StateInfluenceQuery::Result;

// A grid is at most as wide and high as the battle's own (BattleInfluenceFieldMgr::Recreate).
constexpr int kMaxFieldSide = 2048;

// The memory of a grid of x by y cells, charged to the run under way before the grid is made
// (refused past its budget); it counts while the grid lives.
std::shared_ptr<const void> ChargeField(int x, int y) {
  // The charge goes to ScriptMgr's environment. Without one the result is null and the grid is
  // still made, just uncounted.
  lua::LuaState* ls = ScriptMgr::Instance().env();
  // Negative sides count as 0, since a cast of -1 to size_t would give a huge number. Both factors
  // are widened before they are multiplied: 2048 by 2048 cells of 4 bytes come to 16,777,216.
  const size_t bytes = static_cast<size_t>(std::max(x, 0)) * static_cast<size_t>(std::max(y, 0)) * sizeof(float);
  return ls ? ls->ChargeMemory(bytes) : nullptr;
}

// A grid made for a script, holding its charge while Lua holds it.
lua::LuaValue ScriptField(std::shared_ptr<const void> charge, ValueField&& vf) {
  // Member order matters: members are destroyed in reverse, so the cells are freed before the
  // charge that accounts for them is released.
  struct Held {
    std::shared_ptr<const void> charge;
    ValueField field;
  };
  // The pointer handed to Lua is an aliasing shared_ptr. It points at the field but shares
  // ownership of the whole Held, so Lua works with a plain ValueField while its last reference
  // also keeps the charge alive.
  auto held = std::make_shared<Held>(Held{std::move(charge), std::move(vf)});
  return lua::LuaValue::Object(std::shared_ptr<ValueField>(held, &held->field));
}

// The common way to a new grid for New and NewValueFieldForBattle. Each side is tested by itself,
// before anything is charged or allocated: 2048 by 2048 passes, 2049 by 1 raises the argument
// error.
lua::LuaValue NewScriptField(int x, int y) {
  if (x > kMaxFieldSide || y > kMaxFieldSide)
    throw lua::LuaArgError("a value field is at most " + std::to_string(kMaxFieldSide) + " cells a side");
  // This is a statement of its own because C++ leaves the order of argument evaluation open.
  // Written inside the call below, the grid could be allocated before its memory is charged.
  std::shared_ptr<const void> charge = ChargeField(x, y);
  return ScriptField(std::move(charge), ValueField(x, y));
}

// Work over every cell of a grid, charged to the run under way.
void ChargeCells(const ValueField& vf) {
  // Called ahead of the grid operation, so a refused charge throws while the cells are still
  // unchanged.
  lua::LuaState* ls = ScriptMgr::Instance().env();
  const int64_t cells = int64_t{vf.Width()} * vf.Height();
  // One unit per 64 cells plus one, so even a tiny or empty grid costs something: 100 by 100 cells
  // give 1 + 156 = 157 units. The error carries the sandbox's own cause for the cut.
  if (ls && !lua::LuaSandbox::Charge(ls->L(), 1 + cells / 64)) throw lua::LuaArgError(lua::LuaSandbox::CutCause());
}

// Copies the array part of a Lua table, whose indices start at 1, into a vector that starts at 0.
// An invalid table gives an empty vector, which MultiProbability answers with -1.
std::vector<float> FloatsOf(const lua::LuaTable& t) {
  std::vector<float> v;
  if (!t.IsValid()) return v;
  const int64_t n = t.Length();
  v.reserve(static_cast<size_t>(n > 0 ? n : 0));
  for (int64_t i = 1; i <= n; ++i) v.push_back(static_cast<float>(t.Get(i).ToNumber()));
  return v;
}

// The skill classes offer getters and queries but no setters, so a script can inspect chains and
// cooldowns here without assigning to them. A skill's idx and lvl are read through its src.
void DescribeSkills() {
  lua::Class<SkillItem>("SkillItem")
      .ReadOnly("idx", [](SkillItem& s) { return s.src.idx(); })
      .ReadOnly("lvl", [](SkillItem& s) { return s.src.lvl(); });
  lua::Class<PlayerSkillChain>("PlayerSkillChain")
      .Method("CurSkill", [](PlayerSkillChain& c) { return c.CurSkill(); })
      .Method("NextSkill", [](PlayerSkillChain& c) { return c.NextSkill(); })
      .Method("IsEmpty", &PlayerSkillChain::IsEmpty)
      .Method("GetCoolDownRemain", &PlayerSkillChain::GetCoolDownRemain);
  lua::Class<PlayerBattleSkillMgr>("PlayerBattleSkillMgr")
      .Method("GetChainByIndex", &PlayerBattleSkillMgr::GetChainByIndex)
      .Method("GetLastSkill", [](PlayerBattleSkillMgr& m) { return m.mLastSkill; })
      .Method("CanUseChain", &PlayerBattleSkillMgr::CanUseChain)
      .Method("ChainCD", &PlayerBattleSkillMgr::ChainCD);
}

// Describes what a script uses to judge positions: reach records, danger queries and the influence
// grid. The shared managers are passed by address, while results and grids made for a script
// travel in shared pointers.
void DescribeReach() {
  lua::Class<PlayerStateRange>("PlayerStateRange")
      .ReadOnly("nAct", [](PlayerStateRange& r) { return r.nAct; })
      .ReadOnly("nState", [](PlayerStateRange& r) { return r.nState; })
      .ReadOnly("fInnerX", [](PlayerStateRange& r) { return r.fInnerX; })
      .ReadOnly("fRx", [](PlayerStateRange& r) { return r.fRx; })
      .ReadOnly("fRz", [](PlayerStateRange& r) { return r.fRz; })
      .ReadOnly("fWeight", [](PlayerStateRange& r) { return r.fWeight; })
      .ReadOnly("bShoot", [](PlayerStateRange& r) { return r.bShoot; })
      .ReadOnly("bBati", [](PlayerStateRange& r) { return r.bBati; })
      .ReadOnly("fSwitchMoveFrame", [](PlayerStateRange& r) { return r.fSwitchMoveFrame; });
  // Records go to Lua as copies: a script cannot change the store.
  lua::Class<PlayerStateRangeMgr>("PlayerStateRangeMgr")
      .Static("Instance", [] { return &PlayerStateRangeMgr::Instance(); })
      .StaticReadOnly("CONF_FILE", [] { return std::string(PlayerStateRangeMgr::CONF_FILE); })
      .Method("GetRangeForPlayer",
              [](PlayerStateRangeMgr& m, int nAct, int nState) { return *m.GetRangeForPlayer(nAct, nState); });
  // The const_cast is there because SkillItem is described as a non-const class; its properties
  // above are read-only. A missing psr comes out as a default PlayerStateRange, so a script can
  // read its fields without testing for nil first.
  lua::Class<RFS>("StateInfluenceQuery.ResultForSkill")
      .ReadOnly("skit", [](RFS& r) { return const_cast<SkillItem*>(r.skit); })
      .ReadOnly("psr", [](RFS& r) { return r.psr ? *r.psr : PlayerStateRange{}; })
      .ReadOnly("fDanger", [](RFS& r) { return r.fDanger; });
  // A script makes a Result with New and passes it to QueryInfluence, which takes it as a pointer
  // argument. lstDangerRanges is returned by value, so changing the list a script received leaves
  // the Result as it was.
  lua::Class<Result>("StateInfluenceQuery.Result")
      .Static("New", [] { return std::make_shared<Result>(); })
      .ReadOnly("fDangerNow", [](Result& r) { return r.fDangerNow; })
      .ReadOnly("fDanger", [](Result& r) { return r.fDanger; })
      .ReadOnly("lstDangerRanges", [](Result& r) { return r.lstDangerRanges; });
  // The out record of the danger of one skill comes back as the result; nil when refused.
  lua::Class<StateInfluenceQuery>("StateInfluenceQuery")
      .Static("Instance", [] { return &StateInfluenceQuery::Instance(); })
      .Method("CalcResultForSkill",
              [](StateInfluenceQuery& q, const Vector3& d, PlayerMain* pl, SkillItem* skit, bool both) -> lua::LuaValue {
                // The query writes into this local, which is then copied into a shared object
                // because Lua may keep the result long after the call ends.
                RFS r;
                if (!q.CalcResultForSkill(d, pl, skit, both, r)) return {};
                return lua::LuaValue::Object(std::make_shared<RFS>(r));
              })
      .Method("QueryInfluence", [](StateInfluenceQuery& q, const Vector3& p, PlayerMain* pl, Result* res) {
        q.QueryInfluence(p, pl, res);
      });
  // Calls on single cells are bound directly and cost no cell charge. The ones wrapped in lambdas
  // go over the grid and call ChargeCells first; a new whole-grid operation needs the same wrapper
  // to count against the script's run.
  lua::Class<ValueField>("ValueField")
      .Static("New", [](int x, int y) { return NewScriptField(x, y); })
      .Method("Width", &ValueField::Width)
      .Method("Height", &ValueField::Height)
      .Method("Get", &ValueField::Get)
      .Method("Set", &ValueField::Set)
      .Method("GetClamped", &ValueField::GetClamped)
      .Method("CloneNew", [](ValueField& vf) {
        // A clone is charged twice, for the work of copying the cells and for the memory of the
        // second grid, and both come before the copy is made. The clone holds its own charge,
        // independent of the source's lifetime.
        ChargeCells(vf);
        std::shared_ptr<const void> charge = ChargeField(vf.Width(), vf.Height());
        return ScriptField(std::move(charge), vf.CloneNew());
      })
      .Method("CopyFrom", [](ValueField& vf, const ValueField& from) {
        ChargeCells(vf);
        vf.CopyFrom(from);
      })
      .Method("Add", [](ValueField& vf, const ValueField& other) {
        ChargeCells(vf);
        vf.Add(other);
      })
      .Method("SetAll", [](ValueField& vf, float v) {
        ChargeCells(vf);
        vf.SetAll(v);
      })
      .Method("Mul", [](ValueField& vf, float v) {
        ChargeCells(vf);
        vf.Mul(v);
      })
      .Method("AddRect", [](ValueField& vf, int x1, int y1, int x2, int y2, float v) {
        // The price follows the whole grid and not the rectangle: adding to a single cell of a 100
        // by 100 grid still costs 157 units.
        ChargeCells(vf);
        vf.AddRect(x1, y1, x2, y2, v);
      })
      .Method("ComputeBlur", [](ValueField& vf, ValueField& dest, int ext) {
        ChargeCells(vf);
        vf.ComputeBlur(dest, ext);
      });
  // The origin and cell counts are read-only for scripts and change through Recreate. A grid from
  // NewValueFieldForBattle keeps the size it was made with, so after a Recreate its cells may no
  // longer match PosToCellx and PosToCellz.
  lua::Class<BattleInfluenceFieldMgr>("BattleInfluenceFieldMgr")
      .Static("Instance", [] { return &BattleInfluenceFieldMgr::Instance(); })
      .StaticReadOnly("fCellSize", [] { return BattleInfluenceFieldMgr::fCellSize; })
      .ReadOnly("fMinX", [](BattleInfluenceFieldMgr& m) { return m.fMinX; })
      .ReadOnly("fMinZ", [](BattleInfluenceFieldMgr& m) { return m.fMinZ; })
      .ReadOnly("nCellCountX", [](BattleInfluenceFieldMgr& m) { return m.nCellCountX; })
      .ReadOnly("nCellCountZ", [](BattleInfluenceFieldMgr& m) { return m.nCellCountZ; })
      .Method("Recreate",
              [](BattleInfluenceFieldMgr& m, lua::LuaValue btt) {
                // Without the fnToBattle hook the manager gets a null battle. Recreate passes that
                // on to its bounds hook, and the old grid stays when no bounds come back.
                m.Recreate(AILuaBinding::fnToBattle ? AILuaBinding::fnToBattle(btt) : nullptr);
              })
      .Method("NewValueFieldForBattle",
              [](BattleInfluenceFieldMgr& m) { return NewScriptField(m.nCellCountX, m.nCellCountZ); })
      .Method("PosToCellx", &BattleInfluenceFieldMgr::PosToCellx)
      .Method("PosToCellz", &BattleInfluenceFieldMgr::PosToCellz)
      .Method("CellToPosx", &BattleInfluenceFieldMgr::CellToPosx)
      .Method("CellToPosz", &BattleInfluenceFieldMgr::CellToPosz);
}

// Lambdas stand where the C++ signature needs adapting, as for MultiProbability, which is
// overloaded and takes a span. Its result stays zero-based: for the weights {0.2, 0.3, 0.5} a
// script gets 0, 1 or 2, so it must add 1 to index its own table.
void DescribeUtil() {
  lua::Class<AIUtil>("AIUtil")
      .StaticReadOnly("ATTACK_RANGE_MARGIN", [] { return AIUtil::ATTACK_RANGE_MARGIN; })
      .Static("PlayerIsNear", &AIUtil::PlayerIsNear)
      .Static("PlayerIsNearPoint", &AIUtil::PlayerIsNearPoint)
      .Static("PlayerInAttackRange", &AIUtil::PlayerInAttackRange)
      .Static("ClipMoveDestX", &AIUtil::ClipMoveDestX)
      .Static("ClipMoveDest", [](const Vector2& v) { return AIUtil::ClipMoveDest(v); })
      .Static("Probability", &AIUtil::Probability)
      .Static("RandomBetween", &AIUtil::RandomBetween)
      .Static("MultiProbability", [](lua::LuaTable t) { return AIUtil::MultiProbability(FloatsOf(t)); })
      .Static("CanHitBySkill",
              [](PlayerMain* pl, PlayerMain* targ, SkillItem* skit) { return AIUtil::CanHitBySkill(pl, targ, skit); })
      .Static("GetSkillBounds", [](SkillItem* skit) { return AIUtil::GetSkillBounds(skit); });
}

// Scripts steer an AI by pushing actions and by writing the few fields bound with Property; the
// rest is read-only. lstLog is copied into a new vector on each read, so a script adds entries
// through AddLog and not by changing that list.
void DescribeAI() {
  lua::Class<ScriptObject>("ScriptObject").Method("GetTable", [](ScriptObject& o) { return o.GetTable(); });
  lua::Class<PlayerAI>("PlayerAI")
      .Base<engine::Component>()
      .ReadOnly("m_Player", [](PlayerAI& a) { return a.m_Player; })
      .ReadOnly("sAIID", [](PlayerAI& a) { return a.sAIID; })
      .ReadOnly("m_bAIInitOK", [](PlayerAI& a) { return a.m_bAIInitOK; })
      .ReadOnly("m_fTimeEllaps", [](PlayerAI& a) { return a.m_fTimeEllaps; })
      .ReadOnly("lstLog", [](PlayerAI& a) { return std::vector<std::string>(a.lstLog.begin(), a.lstLog.end()); })
      .Property("m_AIOutput", &PlayerAI::m_AIOutput)
      .Property("m_fUpdateInterval", &PlayerAI::m_fUpdateInterval)
      .Property("m_fIdleTime", &PlayerAI::m_fIdleTime)
      .Method("AddLog", &PlayerAI::AddLog)
      .Method("SetMsg", &PlayerAI::SetMsg)
      .Method("ForceUpdate", &PlayerAI::ForceUpdate)
      .Method("Clear", &PlayerAI::Clear)
      .Method("PushActionWait", &PlayerAI::PushActionWait)
      .Method("PushActionMove", &PlayerAI::PushActionMove)
      .Method("PushActionFollowMove", &PlayerAI::PushActionFollowMove)
      .Method("PushActionTurnToTarget", &PlayerAI::PushActionTurnToTarget)
      .Method("PushActionState", &PlayerAI::PushActionState)
      .Method("PushActionAttack", &PlayerAI::PushActionAttack)
      .Method("PushActionAttackForce", &PlayerAI::PushActionAttackForce)
      .Method("PushActionAddLog", &PlayerAI::PushActionAddLog)
      .Method("PushActionSkill", &PlayerAI::PushActionSkill)
      // The two actions only scripts make: a status text, and a target scan of a rectangle.
      .Method("PushActionMsg",
              [](PlayerAI& ai, std::string sMsg) {
                // The action is built inside the queue. An AI without a queue drops the push
                // silently, and the same test guards the scan below.
                if (ai.m_ActionQueue) ai.m_ActionQueue->Emplace<AIAction_Msg>(std::move(sMsg));
              })
      .Method("PushActionScanTarget", [](PlayerAI& ai, float x, float y, float w, float h) {
        if (ai.m_ActionQueue) ai.m_ActionQueue->Emplace<AIAction_ScanTarget>(TargetRect{x, y, w, h});
      });
  // Assigning mScriptObj stores a new ScriptObject copied from the one given, so the AI's lifetime
  // does not depend on the script's object. A null pointer clears it.
  lua::Class<PlayerScriptAI>("PlayerScriptAI")
      .Base<PlayerAI>()
      .StaticReadOnly("LUA_AI_ROOT_INDEX", [] { return std::string(PlayerScriptAI::LUA_AI_ROOT_INDEX); })
      .ReadOnly("ScriptClassName", [](PlayerScriptAI& a) { return a.ScriptClassName(); })
      .Property("sUpdateFunc", &PlayerScriptAI::sUpdateFunc)
      .Property(
          "mScriptObj", [](PlayerScriptAI& a) { return a.mScriptObj; },
          [](PlayerScriptAI& a, ScriptObject* o) { a.mScriptObj = o ? std::make_shared<ScriptObject>(*o) : nullptr; });
  // mBattleSkills is passed as a bare pointer and the character keeps ownership, so a script must
  // not use it after the character is gone.
  lua::Class<PlayerMain>("PlayerMain")
      .ReadOnly("mAI", [](PlayerMain& p) { return p.mAI; })
      .ReadOnly("mBattleSkills", [](PlayerMain& p) { return p.mBattleSkills.get(); })
      .Method("GetAITable", [](PlayerMain& p) { return lua::LuaTable(p.GetAITable()); });
}

}  // namespace

// The flag is set before the work, so a nested call returns at once, but a description that throws
// halfway is not tried again. The plain static has no lock and relies on the main thread rule.
void AILuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ActorLuaBinding::DescribeClasses();
  DescribeSkills();
  DescribeReach();
  DescribeUtil();
  DescribeAI();
}

// Call it once for each environment; the descriptions are shared, the globals are not. A null
// environment still gets the classes described.
void AILuaBinding::Publish(lua::LuaState* ls) {
  DescribeClasses();
  if (!ls) return;
  // The classes listed have static members, which need a global to be reached. PlayerAI,
  // PlayerMain and the skill classes have none here and arrive as objects. A class given its first
  // static must be added to this list.
  ls->PublishClass(lua::ClassInfoOf<AIUtil>());
  ls->PublishClass(lua::ClassInfoOf<PlayerStateRangeMgr>());
  ls->PublishClass(lua::ClassInfoOf<StateInfluenceQuery>());
  ls->PublishClass(lua::ClassInfoOf<StateInfluenceQuery::Result>());
  ls->PublishClass(lua::ClassInfoOf<BattleInfluenceFieldMgr>());
  ls->PublishClass(lua::ClassInfoOf<ValueField>());
  ls->PublishClass(lua::ClassInfoOf<PlayerScriptAI>());
}
