#include "battle/UIBattlePVP.h"

#include <string>

#include "actor/PlayerMain.h"
#include "battle/Battle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

UIBattlePVP* UIBattlePVP::Load(engine::Transform* parent) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng || !parent) return nullptr;
  engine::GameObject* go = eng->CreateGameObject("UIBattlePVP", parent);
  UIBattlePVP* ui = go->AddComponent<UIBattlePVP>();
  ui->fBattleResultDelay = 1;  // the one-rival fights show their result sooner
  ui->_Note("Load UIBattlePVP");
  return ui;
}

void UIBattlePVP::SetRivalHP(PlayerMain* pl) {
  mUIRivalHP = pl;
  _Note(pl ? "RivalHP.SetPlayer" : "RivalHP.SetPlayer none");
}

void UIBattlePVP::ShowDragonEffect(int nSec) {
  engine::Engine* eng = engine::Engine::Current();
  if (!eng) return;
  if (UICountDown* old = mStartCountDown.Get()) eng->Destroy(old->gameObject());
  engine::GameObject* go = eng->CreateGameObject("DragonEffect", transform());
  UICountDown* cd = go->AddComponent<UICountDown>();
  cd->bOnlySec = true;
  // The battle of the moment, not the one the HUD was made for: the HUD may outlive it.
  cd->cbTimeZero = [](UICountDown*) {
    if (Battle* b = Battle::Cur(); b && b->mState == Battle::State::not_start) b->BattleStart();
  };
  cd->SetCountDownSecond(nSec);
  mStartCountDown = cd;
  _Note("ShowDragonEffect " + std::to_string(nSec));
}

void UIBattlePVP::ShowKillEffect() { _Note("ShowKillEffect"); }
void UIBattlePVP::ShowDuelStartEffect() { _Note("ShowDuelStartEffect"); }

void UIBattlePVP::HideLuaUIBattle() {
  bLuaUIBattleShown = false;
  _Note("HideLuaUIBattle");
}
