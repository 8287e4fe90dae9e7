/*
 * Runs a single small battle with a scene of fixed bounds. CreateInstance publishes it through
 * sMiniBattle, OnUpdate steps its effects, shots and colliders, and ReleaseInstance clears the
 * shots through a hook before destroying it.
 */
#include "battle/MiniBattle.h"

#include "actor/npc/NPCSpawner.h"
#include "battle/ShootMgr.h"
#include "fx/HitEffectMgr.h"
#include "mode/BattlePubEffectContainer.h"
#include "platform/engine/Engine.h"
#include "scene/CColliderManager.h"

MiniBattleScene::MiniBattleScene() : GameScene(Config::SceneBase::Item(), nullptr) { mDirty = false; }

engine::Bounds MiniBattleScene::GetMovableBounds() { return engine::Bounds({0, 0, 0}, {100, 100, 100}); }

engine::Bounds MiniBattleScene::GetTotalBounds() { return engine::Bounds({0, 0, 0}, {100, 100, 100}); }

MiniBattle::MiniBattle() {
  mNPCSpawner.reset();
  mState = State::run;
  mPubEffContainer = BattlePubEffectContainer::FindOrCreate();
  mGameScene = std::make_unique<MiniBattleScene>();
  mGameScene->mOwner = this;
}

MiniBattle::~MiniBattle() {
  // The pointer is cleared only if it still names this object, so destroying another instance
  // leaves it alone.
  if (sMiniBattle == this) sMiniBattle = nullptr;
}

MiniBattle* MiniBattle::CreateInstance() {
  if (_Instance) return _Instance.get();
  _Instance = std::make_unique<MiniBattle>();
  sMiniBattle = _Instance.get();
  return _Instance.get();
}

void MiniBattle::ReleaseInstance() {
  if (!_Instance) return;
  // Runs while the object is still whole and published, so the hook can still reach the battle.
  _Instance->Clear();
  sMiniBattle = nullptr;
  _Instance.reset();
}

void MiniBattle::Clear() {
  if (fnClearShoots) fnClearShoots(this);
}

void MiniBattle::AddRefTempPlayer(const std::shared_ptr<Player>& pl) {
  if (pl) lstTempPlayer.push_back(pl);
}

void MiniBattle::OnUpdate() {
  engine::Engine* eng = engine::Engine::Current();
  const float dt = eng ? eng->time().deltaTime : 0.0f;
  // Both are written before the steps below, so code reading them there sees this frame's time, or
  // 0 without an engine.
  GameModeTiming::fUpdateLogicDeltaTime = dt;
  GameModeTiming::fUpdateVisualDeltaTime = dt;
  mHitEffMgr->Update(dt);
  if (fnUpdateShoot) fnUpdateShoot(this, dt);
  if (fnUpdateForceField) fnUpdateForceField(this, dt);
  if (BattlePubEffectContainer* c = mPubEffContainer.Get()) c->DoUpdate(dt);
  CColliderManager::Instance().Update();
}

// The lock keeps a player alive during its call and skips those already gone. f must not call
// AddRefTempPlayer, which would change the list being walked.
void MiniBattle::ForEachCharacter(const std::function<void(Player*)>& f) const {
  for (const std::weak_ptr<Player>& w : lstTempPlayer)
    if (std::shared_ptr<Player> p = w.lock()) f(p.get());
}
