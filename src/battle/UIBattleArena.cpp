#include "battle/UIBattleArena.h"

#include "battle/Battle.h"
#include "core/LogMgr.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

UIBattleArena* UIBattleArena::Load(engine::Transform* parent) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || !parent) return nullptr;
  engine::GameObject* go = eng->CreateGameObject("UIBattleArena", parent);
  UIBattleArena* ui = go->AddComponent<UIBattleArena>();
  LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattle.Load UIBattleArena");
  return ui;
}

void UIBattleArena::OnArenaBegin(int32_t nMyRank) {
  nMyRankAtBegin = nMyRank;
  LogMgr::Log(LogMgr::LOG_FUNCTION, "UIBattle.OnArenaBegin " + std::to_string(nMyRank));
  if (fnPlayStartEffect) {
    engine::Handle<UIBattleArena> self(this);
    fnPlayStartEffect(this, [self] {
      if (UIBattleArena* ui = self.Get()) ui->_StartBattle();
    });
    return;
  }
  bStartPending = true;
}

void UIBattleArena::Update() {
  if (!bStartPending) return;
  bStartPending = false;
  _StartBattle();
}

void UIBattleArena::_StartBattle() {
  if (mBattle && mBattle == Battle::Cur()) mBattle->BattleStart();
}
