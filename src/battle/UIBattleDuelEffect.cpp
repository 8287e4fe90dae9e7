/*
 * Introduces the two duellists and counts down to the start. DoStart fills both sides and starts
 * the first animation; Update then turns the negative sync frame into seconds until the fight has
 * begun, and switches to the second animation. Messages from the animation come in through
 * ReceiveMessage, run the spark and in the end remove the object.
 */
#include "battle/UIBattleDuelEffect.h"

#include <cstdio>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "battle/Battle_Duel.h"
#include "battle/FrameSync.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"

void UIBattleDuelEffect::RegisterFields(engine::ComponentTypeBuilder<UIBattleDuelEffect>& b) {
  b.Field("antStart", &UIBattleDuelEffect::antStart)
      .Field("txtSelfName", &UIBattleDuelEffect::txtSelfName)
      .Field("txtSelfWin", &UIBattleDuelEffect::txtSelfWin)
      .Field("picSelfFace", &UIBattleDuelEffect::picSelfFace)
      .Field("txtTargName", &UIBattleDuelEffect::txtTargName)
      .Field("txtTargWin", &UIBattleDuelEffect::txtTargWin)
      .Field("picTargFace", &UIBattleDuelEffect::picTargFace)
      .Field("effVS", &UIBattleDuelEffect::effVS)
      .Field("txtCountDown", &UIBattleDuelEffect::txtCountDown);
}

namespace {
constexpr int32_t kDuelWinCounter = 10000221;

// The player must not be null, while each widget may be. A player without the counter is shown
// with 0 wins.
void DuelEffectShowSide(const Player* pl, int32_t winText, widgets::Label* name, widgets::Label* wins, widgets::Sprite* face) {
  const Def::Counter* c = pl->GetCounter(kDuelWinCounter);
  if (name) name->SetText(pl->mRoleInfo.name());
  if (wins) wins->SetText(GameLang::GetText(winText) + std::to_string(c ? c->num() : 0));
  if (face) face->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(pl->mRoleInfo.cls()));
}
}  // namespace

void UIBattleDuelEffect::DoStart() {
  bCountDownFinish = false;
  if (widgets::Animator* a = antStart.Get()) a->Play("Start");
  if (!Battle::Cur()) return;
  MainRole* me = PlayerManager::CurMainRole();
  if (me) DuelEffectShowSide(me, 136, txtSelfName.Get(), txtSelfWin.Get(), picSelfFace.Get());
  PlayerManager* players = PlayerManager::Cur();
  // The first player who is not the main role fills the other side. Without a main role, the self
  // side keeps its template content and the first player found goes here.
  for (int32_t i = 0; players && i < players->GetPlayerCount(); ++i)
    if (Player* p = players->GetPlayerByIndex(i); p && p != me) {
      DuelEffectShowSide(p, 137, txtTargName.Get(), txtTargWin.Get(), picTargFace.Get());
      break;
    }
}

void UIBattleDuelEffect::Update() {
  Battle_Duel* duel = Battle_Duel::Cur();
  FrameSync* fs = duel ? duel->mFrameSync.get() : nullptr;
  if (!fs || bCountDownFinish) return;
  widgets::Label* txt = txtCountDown.Get();
  const int32_t f = fs->nClientSyncFrame;
  // Both conditions are needed: the frame must have reached 0 and the duel must have left
  // not_start. The flag makes the switch happen once for each DoStart.
  if (f >= 0 && duel->mState != Battle::State::not_start) {
    bCountDownFinish = true;
    if (widgets::Animator* a = antStart.Get()) a->Play("Start2");
    if (txt) txt->SetText("");
    return;
  }
  // Before the start arrives the clock stands at 0: nothing to count yet.
  if (f >= 0) return;
  // Frames before the start are negative, so the sign is turned: at 0.05 s per frame, frame -30
  // shows "1.5".
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", -f * ClientSettings::Instance().fFrameSyncSecPerFSPack);
  // Many frames share the same tenth; comparing first limits the label change and the log line to
  // real changes of the text.
  if (!txt || txt->text() == buf) return;
  txt->SetText(buf);
  LogMgr::Log(LogMgr::LOG_UI, std::string("countdown: ") + buf);
}

void UIBattleDuelEffect::OnAnmEvent(std::string_view sEvent) {
  if (sEvent == "OnAnmEnd") {
    // Switched off first, so it is out of sight whenever the destruction itself takes effect.
    gameObject()->SetActive(false);
    engine().Destroy(gameObject());
  } else if (UIEffectObjSpawn* vs = effVS.Get()) {
    if (sEvent == "OnVSSmash") vs->PlayEffect();
    else if (sEvent == "OnVSLeave") vs->ClearEffect();
  }
}

bool UIBattleDuelEffect::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  // Only these three names are claimed, and they count as handled even when there is no spark to
  // play.
  if (name != "OnAnmEnd" && name != "OnVSSmash" && name != "OnVSLeave") return false;
  OnAnmEvent(name);
  return true;
}
