/*
 * Runs a character's entrance as a chain of coroutines. Init records the spawn point, resets the
 * clock and starts crBorn, which waits for crShowPlayer and then crMoveCurve to finish before it
 * goes on. Update only advances fTimeEllaps, which crMoveCurve turns into a place on the curve.
 * The character is fetched from its handle again after waits, because it may be gone by then.
 */
#include "fx/born/PlayerBornEffect.h"

#include <optional>
#include <string>

#include "actor/PlayerMain.h"
#include "actor/PlayerModel.h"
#include "actor/act/PlayerStateMgr.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace {

engine::GameObject* BornModelObject(PlayerMain* pl) {
  return pl && pl->mModel ? pl->mModel->goModel.Get() : nullptr;
}

void BornSetState(PlayerMain* pl, int param) {
  if (pl && pl->mStateMgr) pl->mStateMgr->SetStateByParam(param);
}

void BornPlaySound(const std::optional<BattleAudioConf>& s) {
  if (!s) return;
  if (PubAudioPlayer* a = PubAudioPlayer::Cur()) a->PlayBattleSound(*s);
}

}  // namespace

void PlayerBornEffect::Init(PlayerBornEffectConfPtr conf) {
  // A move still running would share the reset clock and spawn point with the new one, so old
  // routines stop before either changes.
  StopAllCoroutines();
  mConf = std::move(conf);
  vStartPos = transform()->position();
  fTimeEllaps = 0;
  mPlayer = gameObject()->GetComponent<PlayerMain>();
  // An unassigned fnIsBattleCurrent counts as no fight.
  const bool battle = PlayerMain::fnIsBattleCurrent && PlayerMain::fnIsBattleCurrent();
  if (mPlayer.Get() && battle && mConf) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, "spawn-in " + mConf->name + " on " + gameObject()->name());
    StartCoroutine(crBorn());
  }
}

void PlayerBornEffect::Update() { fTimeEllaps += engine().time().deltaTime; }

engine::Routine PlayerBornEffect::crBorn() {
  // The local pointer keeps the record alive across the waits below.
  const PlayerBornEffectConfPtr conf = mConf;
  BornPlaySound(conf->StartSound);
  if (conf->modeleff.nWaitState > 0) BornSetState(mPlayer.Get(), conf->modeleff.nWaitState);
  for (const auto& e : conf->arEff)
    if (fnSpawnPubEffect) fnSpawnPubEffect(e.file, vStartPos);
  if (conf->modeleff.fShowDelay > 0 && BornModelObject(mPlayer.Get())) co_await crShowPlayer();
  // A parameter without a state (0 among them) changes nothing.
  BornSetState(mPlayer.Get(), conf->modeleff.nAppearState);
  if (conf->curve && !conf->curve->empty() && conf->curve_duration > 0) co_await crMoveCurve();
  BornPlaySound(conf->EndSound);
  engine().Destroy(this);
}

engine::Routine PlayerBornEffect::crShowPlayer() {
  // A handle crosses the wait, so a model object destroyed meanwhile reads as null and is skipped.
  engine::Handle<engine::GameObject> model = BornModelObject(mPlayer.Get());
  if (model.Get()) model->SetActive(false);
  co_await engine::WaitForSeconds(mConf->modeleff.fShowDelay);
  if (model.Get()) model->SetActive(true);
}

engine::Routine PlayerBornEffect::crMoveCurve() {
  const PlayerBornEffectConfPtr conf = mConf;
  CurveDataPtr cv = PlayerBornEffectConfMgr::Instance().GetCurve(*conf->curve);
  // One point would make n - 1 zero in the division below.
  if (!cv || cv->arVtx.size() < 2) co_return;
  engine::AnimationCurve x, y, z;
  const size_t n = cv->arVtx.size();
  for (size_t i = 0; i < n; ++i) {
    // Keys are spaced evenly by index, whatever the distance between points: five points sit at 0,
    // 0.25, 0.5, 0.75 and 1.
    const float u = static_cast<float>(i) / static_cast<float>(n - 1);
    x.AddKey(u, cv->arVtx[i].x);
    y.AddKey(u, cv->arVtx[i].y);
    z.AddKey(u, cv->arVtx[i].z);
  }
  // Facing is read once, so a turn during the move does not flip the path.
  const bool mirrored = mPlayer.Get() && mPlayer->GetFace() == ePlayerFaceDir::right;
  // The clock is the time since Init: a hidden model uses up part of the move.
  while (true) {
    PlayerMain* pl = mPlayer.Get();
    if (!pl) co_return;
    if (fTimeEllaps >= conf->curve_duration) {
      pl->SetPos(vStartPos.x, vStartPos.y, vStartPos.z);
      co_return;
    }
    // After a show delay of 0.5 with a duration of 2, the first offset is taken near u = 0.25; a
    // delay of 2 or more goes straight to the spawn point.
    const float u = fTimeEllaps / conf->curve_duration;
    engine::Vector3 off(x.Evaluate(u), y.Evaluate(u), z.Evaluate(u));
    if (mirrored) off.x = -off.x;
    const engine::Vector3 p = vStartPos + off;
    pl->SetPos(p.x, p.y, p.z);
    co_await engine::WaitForSeconds(0.01f);
  }
}
