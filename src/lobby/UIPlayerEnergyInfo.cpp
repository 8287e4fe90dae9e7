/*
 * Shows the energy purchases left and a countdown to the next energy point. Start subscribes,
 * fills the widgets and plays the opening animation. A change of the purchase counter or of the
 * energy item runs _RefreshCtrl again, which also sets the countdown anew. Closing plays an
 * animation and destroys the object, and OnDestroy then ends the subscriptions.
 */
#include "lobby/UIPlayerEnergyInfo.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/GameTime.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Label.h"
#include "ui/UICountDown.h"

namespace {
constexpr float kEnergyCloseSeconds = 0.1f;
}

void UIPlayerEnergyInfo::Start() {
  mLifelong.JoinInstance<MainRoleNotifier>(this);
  mLifelong.Join(&ItemPackage::Cur, this);
  _RefreshCtrl();
  if (widgets::Animator* a = anim.Get()) a->Play("UIEnergyInfo");
}

void UIPlayerEnergyInfo::OnDestroy() {
  mLifelong.LeaveAll();
}

void UIPlayerEnergyInfo::_RefreshCtrl() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  const int32_t limit = CounterConf::Instance().GetVipConfValue(COUNTER_TIMES_BUY_STRENGTH, me->mRoleInfo.vip(), 0);
  // A counter the role does not have yet counts as 0 purchases. With a limit of 5 and 2 used the
  // label reads "3/5".
  const int32_t used = me->GetCounterNum(COUNTER_TIMES_BUY_STRENGTH, 0);
  const std::string left = TextFormat::FormatData("{0}/{1}", limit - used, limit);
  if (widgets::Label* l = txtCurBuyCount.Get()) l->SetText(left);
  // At server second 725 the remainder is 5, so 355 seconds are left. Exactly on the grid, at 720,
  // the result is a full 360 and not 0.
  const int32_t next = SecondsToNextGen(GameTime::CurServerTime());
  if (UICountDown* cd = cdNextGenTime.Get()) cd->SetCountDownSecond(next);
  LogMgr::Log(LogMgr::LOG_SYSTEM, "Energy purchases left " + left + ", next point in " + std::to_string(next) + " s");
}

void UIPlayerEnergyInfo::OnClose() { StartCoroutine(crClose()); }

engine::Routine UIPlayerEnergyInfo::crClose() {
  if (widgets::Animator* a = anim.Get()) a->Play("UIEnergyInfoClose");
  // The object must outlive the closing animation, so it is destroyed only after this wait, which
  // runs even without an animator.
  co_await engine::WaitForSeconds(kEnergyCloseSeconds);
  engine().Destroy(gameObject());
}

bool UIPlayerEnergyInfo::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClose") return false;
  OnClose();
  return true;
}

void UIPlayerEnergyInfo::RegisterFields(engine::ComponentTypeBuilder<UIPlayerEnergyInfo>& b) {
  b.Field("txtCurBuyCount", &UIPlayerEnergyInfo::txtCurBuyCount)
      .Field("cdNextGenTime", &UIPlayerEnergyInfo::cdNextGenTime)
      .Field("anim", &UIPlayerEnergyInfo::anim);
}
