/*
 * Runs the secret room's result form, which shows either a choice of blessings or the final gains.
 * The stage serial modulo 3 decides which, and _OnStart and ShowResult must apply the same test so
 * that the gains land in the visible panel. ShowResult also sends the remaining HP to the room's
 * counter. OnNextStep stores the picked blessing under the current scene index before it asks for
 * the following scene.
 */
#include "battle/UISelectBuff.h"

#include <cstdint>
#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_PVESecretRoom.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleDefeatForms.h"
#include "combat/UstateConfig.h"
#include "core/PubAudioPlayer.h"
#include "mode/GameMode.h"
#include "platform/engine/Math.h"
#include "platform/widgets/Label.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "script/MainRoleScriptInterface.h"

namespace {
// The serial of the current mode's scene row; 0 without one.
int32_t BuffStageSn() {
  // Without a scene row the 0 returned is divisible by 3, so callers take the final gains branch.
  const GameMode* m = GameMode::Cur();
  const auto* row = m ? m->SceneConf() : nullptr;
  return row ? row->sn() : 0;
}

void BuffStrengthText(widgets::Label* l, int32_t id) {
  if (l) l->SetText("+" + std::to_string(UISelectBuff::_GetValueConst(id)) + "%");
}
}  // namespace

int32_t UISelectBuff::_GetValueConst(int32_t id) {
  const UstateConfigPtr conf = UstateConfigMgr::Instance().Find(id);
  // Only the first logic entry sets the strength shown.
  if (!conf || conf->arLogic.empty()) return 0;
  // A hair above, so that a float just under a whole percent is not cut to the one below.
  return engine::Mathf::ToIntSaturated(double(conf->arLogic.front().fValueConst) * 100 + 1e-4);
}

void UISelectBuff::_OnStart() {
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) {
    audio->PlaySound("common/victorybg", 0.5f, 1, PubAudioPlayer::ePubAudioType::ui1);
    audio->PlaySound("common/victorysound", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
  }
  const GameMode* m = GameMode::Cur();
  const auto* row = m ? m->SceneConf() : nullptr;
  const int32_t sn = row ? row->sn() : 0;
  // Serials 1 and 2 offer blessings, 3 shows the gains, 4 and 5 offer blessings again.
  const bool bBlessing = sn % 3 != 0;
  if (goBuff.Get() && goResult.Get()) {
    goBuff->SetActive(bBlessing);
    goResult->SetActive(!bBlessing);
  }
  if (widgets::Label* desc = txtSceneDesc.Get()) desc->SetText(row ? row->brief() : "");
  if (bBlessing && txtAttack.Get() && txtDefense.Get() && txtHp.Get()) {
    BuffStrengthText(txtDefense.Get(), nDEFUstateId);
    BuffStrengthText(txtAttack.Get(), nATKUstateId);
    BuffStrengthText(txtHp.Get(), nHPUstateId);
  }
}

void UISelectBuff::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  // The result is kept even when the role or the room is gone and the rest is skipped.
  mBattleRes = res;
  PlayerMain* me = PlayerManager::CurMainRoleComponent();
  if (!me || !Battle_PVESecretRoom::Cur()) return;
  // The next stage of the group starts with what is left; a room outside the nine has no HP
  // counter, and counter 0 is no counter to write.
  const int32_t hpCounter = Battle_PVESecretRoom::GetCounterTypeOfScene();
  if (me->mPlayerAttr && hpCounter != 0)
    ScriptInterface::MainRoleScriptInterface::SendCounterAndUpdate(hpCounter,
                                                                   engine::Mathf::ToIntSaturated(me->mPlayerAttr->GetHP()));
  cnItemGain = gains;
  // Each panel has its own list and grid, hence the two calls.
  if (BuffStageSn() % 3 != 0) UIBattleResultFillGains(uilstAwardItem.Get(), grAwardItem.Get(), gains, gameObject());
  else UIBattleResultFillGains(uilstAwards.Get(), grAwards.Get(), gains, gameObject());
}

void UISelectBuff::OnNextStep() {
  const GameMode* m = GameMode::Cur();
  // All the toggles must be bound: with one missing, a comparison below could match null against
  // an empty selection.
  if (!tggAll.Get() || !tgAttack.Get() || !tgDefense.Get() || !tgHp.Get() || !m || !Battle_PVESecretRoom::Cur()) return;
  const int32_t idx = m->SceneIdx();
  const widgets::Toggle* cur = tggAll->GetSelection();
  int32_t us = 0;
  if (cur == tgAttack.Get()) us = nATKUstateId;
  else if (cur == tgDefense.Get()) us = nDEFUstateId;
  else if (cur == tgHp.Get()) us = nHPUstateId;
  // With nothing picked us stays 0; no blessing is saved, but the next stage is still requested.
  if (us != 0) Battle_PVESecretRoom::SaveUstateId(idx, us);
  // The limit test keeps idx + 1 from overflowing. If no scene is configured at that index, the
  // form simply stays.
  if (idx < INT32_MAX && SceneConfMgr::Instance().GetSceneConf(idx + 1)) SceneManager::Instance().ReqChangeScene(idx + 1);
}

void UISelectBuff::OnBack() {
  if (Battle* b = Battle::Cur()) b->ReturnToLobby(int32_t(UIBattle::eReturnType::BACK_LOBBY));
}

bool UISelectBuff::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // The form's own messages are taken here and reported as handled; any other name goes to the
  // base form, whose answer is passed on.
  if (name == "OnNextStep") OnNextStep();
  else if (name == "OnBack") OnBack();
  else if (name == "OnToggleSelect") OnToggleSelect(nullptr);
  else return UIBattleWin::ReceiveMessage(name, arg);
  return true;
}
