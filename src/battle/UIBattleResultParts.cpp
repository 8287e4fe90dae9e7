/*
 * These are the small pieces placed on result forms: a star that plays its effect, sound and
 * animation, and a reward entry whose click leads to a feature. The entry turns taskId into a
 * feature name through UIBattleResultFail and hands it to the lobby script before leaving.
 */
#include "battle/UIBattleResultParts.h"

#include <string>

#include "battle/UIBattleResultWarnTip.h"
#include "battle/UIBattleWin.h"
#include "core/PubAudioPlayer.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "script/ScriptMgr.h"

namespace {
// An id outside the feature list names nothing: the call then has no arguments at all.
void ResultSetEnterProc(const std::string& feature) {
  if (feature.empty()) ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.SetEnterProc", {});
  else ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.SetEnterProc", {lua::LuaValue(feature), lua::LuaValue("")});
}
}  // namespace

void UIBattleResultStar::PlayEff() {
  UIBattleResultPlay(gameObject()->GetComponentInChildren<UIEffectObjSpawn>(true));
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur())
    audio->PlaySound("ui/endStar", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

void UIBattleResultStar::PlayAnim() {
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("Play");
}

bool UIBattleResultStar::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "PlayEff") return false;
  PlayEff();
  return true;
}

void UIBattleResultRewardItem::OnClickHandler() {
  // The destination is set before the exit starts, so the lobby script already has it when the
  // lobby is entered.
  ResultSetEnterProc(UIBattleResultFail::FeatureOfFunction(taskId));
  // The entry can belong to either form; an unset owner is simply skipped.
  if (UIBattleResultFail* f = owner.Get()) f->OnBattleExit();
  if (UIBattleResultWarnTip* t = owner1.Get()) t->OnBattleExit();
}

// Enters the lobby through the script directly, without asking an owner form to exit the battle.
void UIBattleResultRewardItem::OnClickDirectToHandler() {
  ResultSetEnterProc(UIBattleResultFail::FeatureOfFunction(taskId));
  ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.EnterLobby", {});
}

bool UIBattleResultRewardItem::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnClickHandler") OnClickHandler();
  else if (name == "OnClickDirectToHandler") OnClickDirectToHandler();
  else return false;
  return true;
}
