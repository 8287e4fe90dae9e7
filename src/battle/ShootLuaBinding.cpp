#include "battle/ShootLuaBinding.h"

#include "actor/ActorLuaBinding.h"
#include "actor/PlayerMain.h"
#include "battle/SceneObj.h"
#include "battle/ShootMgr.h"
#include "battle/ShootObj.h"
#include "core/Spline.h"
#include "platform/lua/LuaClass.h"

void ShootLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  ActorLuaBinding::DescribeClasses();
  using V = engine::Vector3;
  lua::Class<Spline>("Spline")
      .Method("AddPoint", [](Spline& s, const V& v) { s.AddPoint(v); })
      .Method("AddPointXYZ", &Spline::AddPointXYZ)
      .Method("PointNum", &Spline::PointNum)
      .Method("GetPoint", &Spline::GetPoint);
  lua::Class<ShootObj>("ShootObj")
      .Base<engine::Component>()
      .Method("OnUpdate", &ShootObj::OnUpdate)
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
      .Property("vTargetPos", &ShootObj::vTargetPos)
      .Property("fCurFrame", &ShootObj::fCurFrame)
      .Property("mvLastPos", &ShootObj::mvLastPos)
      .Property("vStartDir", &ShootObj::vStartDir)
      .Property("nTeam", &ShootObj::nTeam)
      .Property("nUniqueIDByPlayer", &ShootObj::nUniqueIDByPlayer);
  lua::Class<ShootMgr>("ShootMgr")
      .Static("Cur", [] { return ShootMgr::Cur(); })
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
}
