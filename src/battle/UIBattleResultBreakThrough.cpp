/*
 * Content reaches this form from two sides. ShowResult fills in the outcome, the time and the
 * first award list, while reward mails heard through the TeamFight hook refill that list later. In
 * both cases the awards are read from Battle_PVEBreakThrough::lstItemGain, not from the gains
 * handed to ShowResult. _OnStart and its coroutine handle the staged reveal.
 */
#include "battle/UIBattleResultBreakThrough.h"

#include <algorithm>
#include <cmath>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_PVETeam.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleTeamPVEPlayerDamage.h"
#include "battle/UIBattleResultGains.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/TextureMgr.h"
#include "item/UIItemButton.h"
#include "ui/FormKit.h"

void UIBattleResultBreakThrough::RegisterFields(engine::ComponentTypeBuilder<UIBattleResultBreakThrough>& b) {
  AddFields(b);
  b.Field("picRole", &UIBattleResultBreakThrough::picRole)
      .Field("antMain", &UIBattleResultBreakThrough::antMain)
      .Field("goCommonAwards", &UIBattleResultBreakThrough::goCommonAwards)
      .Field("goDamagePanel", &UIBattleResultBreakThrough::goDamagePanel)
      .Field("uilstPlayerDam", &UIBattleResultBreakThrough::uilstPlayerDam)
      .Field("grPlayerDam", &UIBattleResultBreakThrough::grPlayerDam)
      .Field("goFlipCards", &UIBattleResultBreakThrough::goFlipCards)
      .Field("costTime", &UIBattleResultBreakThrough::costTime)
      .Field("PlCostTime", &UIBattleResultBreakThrough::PlCostTime)
      .Field("plSuc", &UIBattleResultBreakThrough::plSuc)
      .Field("plFail", &UIBattleResultBreakThrough::plFail);
}

std::string UIBattleResultBreakThrough::CostTimeText(float secondsLeft) {
  // A count-down never stands below 0 nor above the fight's time.
  const int left = std::isfinite(secondsLeft) ? static_cast<int>(std::trunc(std::clamp(secondsLeft, 0.0f, float(kFightSeconds)))) : 0;
  // With 423.7 s left, 423 whole seconds count, so 177 were used and the text is "02:57".
  const int used = kFightSeconds - left;
  return TextFormat::Format("{0:D2}:{1:D2}", used / 60 % 60, used % 60);
}

void UIBattleResultBreakThrough::_OnStart() {
  FormKit::Show(goCommonAwards, true);
  FormKit::Show(goFlipCards, false);
  FormKit::Show(goDamagePanel, false);
  FormKit::Show(btnBack, false);
  UIBattleResultVictorySounds();
  if (const MainRole* me = PlayerManager::CurMainRole(); me && picRole.Get())
    picRole->SetMainTexture(TextureMgr::Instance().LoadTex("stand" + std::to_string(me->mRoleInfo.cls())));
  StartCoroutine(_crShowPanels());
  // _Listening keeps the registration single and tells OnDestroy whether there is one to undo.
  if (TeamFight::fnListenMail && !_Listening) {
    TeamFight::fnListenMail(this, true);
    _Listening = true;
  }
  if (widgets::Animator* anim = antMain.Get()) anim->Play("Show");
}

void UIBattleResultBreakThrough::OnDestroy() {
  // The hook was given a raw `this`, so the registration must end before the object does.
  if (_Listening && TeamFight::fnListenMail) TeamFight::fnListenMail(this, false);
  _Listening = false;
}

engine::Routine UIBattleResultBreakThrough::_crShowPanels() {
  // The shares are filled while the panel is still hidden. It appears after 1 s and the back
  // button 0.5 s later, so the player can't leave before the damage has been shown.
  UIBattleTeamPVEPlayerDamage::FillPanel(uilstPlayerDam.Get(), grPlayerDam.Get());
  co_await engine::WaitForSeconds(1.0f);
  FormKit::Show(goDamagePanel, true);
  co_await engine::WaitForSeconds(0.5f);
  FormKit::Show(btnBack, true);
}

void UIBattleResultBreakThrough::ShowResult(const Msg::PassLevel::Res& /*res*/, const ItemContainer& gains) {
  cnItemGain = gains;
  if (!Battle::Cur()) return;
  _ShowAwards();
  if (UIBattle* ui = UIBattle::Instance(); ui && costTime.Get()) costTime->SetText(CostTimeText(ui->BreakThroughSecondsLeft()));
  const Battle_PVEBreakThrough* bt = Battle_PVEBreakThrough::Cur();
  // isKillBoss alone decides the outcome; without a current break-through fight the form shows
  // failure. The time label is written either way, but its panel is visible only after a kill.
  const bool killed = bt && bt->isKillBoss;
  FormKit::Show(plSuc, killed);
  FormKit::Show(PlCostTime, killed);
  FormKit::Show(plFail, !killed);
  LogMgr::Log(LogMgr::LOG_UI, std::string("hud: break-through ") + (killed ? "boss killed in " : "boss standing after ") +
                                  (costTime.Get() ? costTime->text() : "?"));
}

// The list shows the awards as the mails gave them; the stored awards are never changed, so
// a refill at each mail shows each gold entry once and at its mailed amount.
void UIBattleResultBreakThrough::_ShowAwards() {
  UIBattleResultFillGains(*this, Battle_PVEBreakThrough::lstItemGain, uilstAwardItem.Get(), grAwardItem.Get(), false);
}

void UIBattleResultBreakThrough::OnMailAdd(const Def::Mail& newMail) {
  // The mail serves only as a signal and its items aren't read here, so the fight must have added
  // them to lstItemGain before this call for the refill to show them.
  if (newMail.type() != Battle_PVEBreakThrough::MAIL_PVE_BOSS_DAMAGE_AWARD &&
      newMail.type() != Battle_PVEBreakThrough::MAIL_PVE_BOSS_KILL_AWARD)
    return;
  _ShowAwards();
}

void UIBattleResultBreakThrough::OnMailUpdate(const Def::Mail& mail, int32_t /*nOldStatus*/) { OnMailAdd(mail); }

void UIBattleResultBreakThrough::OnPressAward(UIItemButton* btn) { InvokePressItem(btn, btn && btn->bPressed); }

bool UIBattleResultBreakThrough::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnPressAward") {
    // An argument of another type gives null, which OnPressAward passes on as not pressed.
    OnPressAward(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
    return true;
  }
  // Other names go to the base form, so the messages it handles keep working here.
  return UIBattleWin::ReceiveMessage(name, arg);
}
