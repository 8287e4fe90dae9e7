/*
 * Registers projectiles, their catalogue records, their manager, scene objects, curves and the hit
 * functions as Lua classes. DescribeClasses first has the actor, hit and AI bindings describe
 * theirs, then adds the record parts and last the classes that hand those parts out. Many entries
 * forward straight to a member; lambdas step in where a handle must be resolved, a null refused, a
 * const record exposed or loose script arguments gathered. The calls that start a projectile,
 * Init, CreateShoot and SyncCreateShoot, share ParamOf for that gathering.
 */
#include "battle/ShootLuaBinding.h"

#include <memory>
#include <vector>

#include "BattleSync/ShootDie.pb.h"
#include "actor/ActorLuaBinding.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/PlayerMain.h"
#include "battle/SceneObj.h"
#include "battle/ShootConf.h"
#include "battle/ShootMgr.h"
#include "battle/ShootMotion.h"
#include "battle/ShootObj.h"
#include "combat/BattleDamage.h"
#include "combat/HitLuaBinding.h"
#include "combat/ai/AILuaBinding.h"
#include "core/Spline.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"

namespace {

using V = engine::Vector3;

// The creation arguments a script gives: owner, kind, start, direction and target; the
// owner's last battle skill goes with it. False for an unknown kind.
bool ParamOf(ShootCreateParam& p, PlayerMain* att, int kind, V pos, V dir, PlayerMain* target) {
  // The kind is looked up before anything else is written, so on failure the rest of p is
  // untouched. p shares the record, which keeps it alive even if the catalogue is reloaded
  // meanwhile.
  p.mPro = ShootConfMgr::Instance().GetPro(kind);
  if (!p.mPro) return false;
  p.mPlayer = att;
  p.vInitPos = pos;
  p.vDir = dir;
  p.mTarget = target;
  // The target's position is read once, at creation. Without a target the point is a default
  // vector, so a script that wants another point must set vTargetPos on the projectile afterwards.
  p.vTargetPos = target ? target->GetPos() : V{};
  // An owner without battle skills, or no owner at all, leaves the skill as ShootCreateParam
  // starts it.
  if (att && att->mBattleSkills) p.mSkill = att->mBattleSkills->GetLastSkill();
  return true;
}

// The records are shared by every projectile of a kind, so the entries for them only read. The
// four clusters are handed out as raw pointers into the state and are null when the text has no
// such element.
void DescribeShootParts() {
  // Counts the Action elements alone: a cluster with two effects and no Action reports 0 although
  // running it may still do something.
  lua::Class<ShootActionClust>("ShootActionClust")
      .ReadOnly("nActionCount", [](ShootActionClust& c) { return static_cast<int>(c.arAction.size()); });
  lua::Class<ShootStateConf>("ShootStateConf")
      .ReadOnly("id", [](ShootStateConf& c) { return c.id; })
      .ReadOnly("sEff", [](ShootStateConf& c) { return c.sEff; })
      .ReadOnly("fCollideRadius", [](ShootStateConf& c) { return c.fCollideRadius; })
      .ReadOnly("Action_HitWall", [](ShootStateConf& c) { return c.Action_HitWall.get(); })
      .ReadOnly("Action_HitGround", [](ShootStateConf& c) { return c.Action_HitGround.get(); })
      .ReadOnly("Action_TimeEnd", [](ShootStateConf& c) { return c.Action_TimeEnd.get(); })
      .ReadOnly("Action_MotionFail", [](ShootStateConf& c) { return c.Action_MotionFail.get(); });
  lua::Class<ShootConf>("ShootConf")
      .ReadOnly("id", [](ShootConf& c) { return c.id; })
      .ReadOnly("nStateCount", [](ShootConf& c) { return static_cast<int>(c.arShootState.size()); })
      .Method("GetState", [](ShootConf& c, int i) -> ShootStateConf* {
        // The index starts at 0, unlike Lua's own tables: with two states 0 and 1 answer, while -1
        // and 2 give null.
        return i >= 0 && i < static_cast<int>(c.arShootState.size()) ? &c.arShootState[static_cast<size_t>(i)] : nullptr;
      });
  lua::Class<ShootAttackBox>("ShootAttackBox").Base<engine::Component>();
  lua::Class<ShootAttackBoxMgr>("ShootAttackBoxMgr")
      .Base<engine::Component>()
      .ReadOnly("mAttBox", [](ShootAttackBoxMgr& m) { return m.mAttBox.Get(); });
  lua::Class<ShootMotion>("ShootMotion").Method("GetDeltaMove", [](ShootMotion& m, float from, float to) {
    // The member answers through an out parameter, which a script cannot pass, so the script
    // receives two values: the success flag and the move. The vector is copied into an object of
    // its own because d ends with this call, and it is returned even when the flag is false, so
    // check the flag first.
    V d;
    const bool ok = m.GetDeltaMove(from, to, d);
    return lua::LuaValues{lua::LuaValue(ok), lua::LuaValue::Object(std::make_shared<V>(d))};
  });
  // GetLastPlayer gives null while the history has no last entry.
  lua::Class<ShootHitHistory>("ShootHitHistory")
      .Method("GetHitCount", &ShootHitHistory::GetHitCount)
      .Method("CheckHist", &ShootHitHistory::CheckHist)
      .Method("Clear", &ShootHitHistory::Clear)
      .Method("GetLastPlayer", [](ShootHitHistory& h) { return h.GetLast() ? h.GetLast()->pl : nullptr; });
}

}  // namespace

void ShootLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the work starts, so a call that comes back here from one of the other bindings
  // returns at once instead of describing the classes twice.
  done = true;
  ActorLuaBinding::DescribeClasses();
  HitLuaBinding::DescribeClasses();
  AILuaBinding::DescribeClasses();  // the skill a projectile carries
  DescribeShootParts();
  lua::Class<Spline>("Spline")
      .Method("AddPoint", [](Spline& s, const V& v) { s.AddPoint(v); })
      .Method("AddPointXYZ", &Spline::AddPointXYZ)
      .Method("PointNum", &Spline::PointNum)
      .Method("GetPoint", &Spline::GetPoint);
  // Three entries supply arguments the script does not give. HandelHitSceneObj and
  // CheckBoxCanHitPlayer use the box stored in mLastHitBoxConf, so their result depends on the hit
  // before them, while CheckCanHitPlayer passes null for its second argument. ExecuteActionList
  // answers false for a null cluster, so a script can pass on a state's missing cluster without
  // testing it.
  lua::Class<ShootObj>("ShootObj")
      .Base<engine::Component>()
      .Method("OnUpdate", &ShootObj::OnUpdate)
      .Method("Init",
              [](ShootObj& s, PlayerMain* att, int kind, V pos, V dir, PlayerMain* target, int nShootID) {
                ShootCreateParam p;
                // An unknown kind skips Init and leaves the projectile as it was; the script gets
                // no result that tells it so.
                if (ParamOf(p, att, kind, pos, dir, target)) s.Init(p, nShootID);
              })
      .Method("TriggerHitPlayer", &ShootObj::TriggerHitPlayer)
      .Method("ExecuteActionList", [](ShootObj& s, ShootActionClust* c) { return c && s.ExecuteActionList(c); })
      .Method("ChangeState", &ShootObj::ChangeState)
      .Method("HitDirect", &ShootObj::HitDirect)
      .Method("PostProcHitPlayer", &ShootObj::PostProcHitPlayer)
      .Method("HandelHitSceneObj",
              [](ShootObj& s, SceneObj* o, V pos) { s.HandelHitSceneObj(o, s.mLastHitBoxConf, pos); })
      .Method("CheckCanHitPlayer", [](ShootObj& s, PlayerMain* pl) { return s.CheckCanHitPlayer(pl, nullptr); })
      .Method("CheckBoxCanHitPlayer",
              [](ShootObj& s, PlayerMain* pl) { return s.CheckBoxCanHitPlayer(pl, s.mLastHitBoxConf); })
      .Method("SelectTargetExcept",
              [](ShootObj& s, int sort, float r, PlayerMain* ex) {
                // The number is cast without a range check, so scripts must pass the value of a
                // real eTargetSort entry. SelectTarget below has the same rule.
                return s.SelectTargetExcept(static_cast<PlayerDef::eTargetSort>(sort), r, ex);
              })
      .Method("SelectTarget",
              [](ShootObj& s, int sort, float r) { return s.SelectTarget(static_cast<PlayerDef::eTargetSort>(sort), r); })
      .Method("DeactivateWaitDestroy", &ShootObj::DeactivateWaitDestroy)
      .Method("DeactivateWaitDestroy_Imp", &ShootObj::DeactivateWaitDestroy_Imp)
      .Method("GetTarget", &ShootObj::GetTarget)
      .Method("GetPos", &ShootObj::GetPos)
      .Method("GetDir", &ShootObj::GetDir)
      .Method("GetAttackDir", &ShootObj::GetAttackDir)
      .Method("GetLastHit", &ShootObj::GetLastHit)
      .Method("EmitEffect", &ShootObj::EmitEffect)
      .Method("_DirToFaceDir", [](ShootObj&, V v) { return ShootObj::_DirToFaceDir(v); })
      .Method("GetTimeScale", &ShootObj::GetTimeScale)
      .Method("SetTeam", &ShootObj::SetTeam)
      .ReadOnly("nShootKind", [](ShootObj& s) { return s.mShootConf ? s.mShootConf->id : 0; })
      // Both go through the handles that the motions and clusters read.
      .Property("mPlayer", [](ShootObj& s) { return s.mPlayer.Get(); }, [](ShootObj& s, PlayerMain* pl) { s.mPlayer = pl; })
      .Property("mTarget", [](ShootObj& s) { return s.mTarget.Get(); }, [](ShootObj& s, PlayerMain* pl) { s.mTarget = pl; })
      .ReadOnly("mShootConf", [](ShootObj& s) { return const_cast<ShootConf*>(s.mShootConf.get()); })
      .ReadOnly("mAttBoxMgr", [](ShootObj& s) { return s.mAttBoxMgr; })
      .ReadOnly("mMotion", [](ShootObj& s) { return s.mMotion.get(); })
      .ReadOnly("mHitHist", [](ShootObj& s) { return s.mHitHist.get(); })
      .ReadOnly("mSkill", [](ShootObj& s) { return s.mSkill.get(); })
      // A state of the projectile's own kind only.
      .Property("mCurStateConf", [](ShootObj& s) { return const_cast<ShootStateConf*>(s.mCurStateConf); },
                [](ShootObj& s, ShootStateConf* st) {
                  // States are matched by address and not by id, so one from another kind, or from
                  // a record that a reload has replaced, is ignored even if its id is the same.
                  // That keeps mCurStateConf pointing into the record that mShootConf holds alive.
                  // Only the pointer is set here.
                  if (!st || !s.mShootConf) return;
                  for (const ShootStateConf& own : s.mShootConf->arShootState)
                    if (&own == st) s.mCurStateConf = st;
                })
      .ReadOnly("lstGoFlyEff",
                [](ShootObj& s) {
                  // A snapshot for the script: effects already gone are skipped, and changing the
                  // returned list does not touch the projectile.
                  std::vector<engine::GameObject*> out;
                  for (const auto& h : s.lstGoFlyEff)
                    if (engine::GameObject* go = h.Get()) out.push_back(go);
                  return out;
                })
      .Property("vTargetPos", &ShootObj::vTargetPos)
      .Property("fCurFrame", &ShootObj::fCurFrame)
      .Property("mvLastPos", &ShootObj::mvLastPos)
      .Property("vStartDir", &ShootObj::vStartDir)
      .Property("nTeam", &ShootObj::nTeam)
      .Property("nUniqueIDByPlayer", &ShootObj::nUniqueIDByPlayer);
  lua::Class<ShootMgr>("ShootMgr")
      .Static("Cur", [] { return ShootMgr::Cur(); })
      .Method("CreateShoot",
              [](ShootMgr& m, PlayerMain* att, int kind, V pos, V dir, PlayerMain* target) -> ShootObj* {
                ShootCreateParam p;
                // Null means an unknown kind or a failed creation. This entry may announce the
                // shot to the peers, which SyncCreateShoot below does not.
                return ParamOf(p, att, kind, pos, dir, target) ? m.CreateShoot(p) : nullptr;
              })
      .Method("SyncCreateShoot",
              [](ShootMgr& m, PlayerMain* att, int kind, V pos, V dir, PlayerMain* target) -> ShootObj* {
                ShootCreateParam p;
                return ParamOf(p, att, kind, pos, dir, target) ? m.SyncCreateShoot(p) : nullptr;
              })
      .Method("RecvShootDie",
              [](ShootMgr& m, lua::LuaTable t) {
                BattleSync::ShootDie packet;
                // An invalid table does not stop the call: the packet then goes on with its
                // default field values.
                if (t.IsValid()) ProtoLua::FromLua(t, packet);
                m.RecvShootDie(packet);
              })
      .ReadOnly("lstShoot",
                [](ShootMgr& m) {
                  // Projectiles that are gone are left out here, while ShootCount counts their
                  // handles until the next update, so the two can differ.
                  std::vector<ShootObj*> out;
                  for (const auto& h : m.lstShoot)
                    if (ShootObj* s = h.Get()) out.push_back(s);
                  return out;
                })
      .Method("OnUpdate", &ShootMgr::OnUpdate)
      .Method("DestroyShoot", &ShootMgr::DestroyShoot)
      .Method("Clear", &ShootMgr::Clear)
      .Method("NotifyShootDeactivate", &ShootMgr::NotifyShootDeactivate)
      .Method("GetShootByPlayerAndID", &ShootMgr::GetShootByPlayerAndID)
      .Method("ShootCount", [](ShootMgr& m) { return static_cast<int>(m.lstShoot.size()); });
  lua::Class<SceneObj>("SceneObj")
      .Base<engine::Component>()
      .Method("SetState", &SceneObj::SetState)
      .Method("CheckTag", &SceneObj::CheckTag)
      .Method("GetHP", &SceneObj::GetHP)
      .Method("GetPos", &SceneObj::GetPos);
  // The hit entry points that name a projectile or a scene object.
  using D = BattleDamage;
  lua::Class<D>("BattleDamage")
      .Static("PlayerHitByShoot",
              [](ShootObj* s, PlayerMain* targ, int id, SkillItem* sk, engine::Transform* tr, ShootAttackBox* ab) {
                // A null projectile or target answers false before the damage code is reached. The
                // skill, transform and box are passed on as they come, null included.
                return s && targ && D::PlayerHitByShoot(s, targ, id, sk, tr, ab);
              })
      .Static("PlayerHitByShoot_ProcResult",
              [](ShootObj* s, PlayerMain* targ, PlayerHitResult& r) { return s && targ && D::PlayerHitByShoot_ProcResult(s, targ, r); })
      .Static("PlayerHitSceneObj",
              [](PlayerMain* pl, SceneObj* so, int id, V pos) { return pl && so && D::PlayerHitSceneObj(pl, so, id, pos); })
      .Static("ShootHitSceneObj", [](ShootObj* s, SceneObj* so, int id, SkillItem* sk, V pos) {
        // The same guard for scene objects: projectile and object must be there, while the skill
        // may be null.
        return s && so && D::ShootHitSceneObj(s, so, id, sk, pos);
      });
}
