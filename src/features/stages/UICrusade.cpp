/*
 * Draws the crusade run from one snapshot, mCStatus, and turns clicks into requests to the server.
 * _RegetStatus takes the snapshot, _RegetPVEList and _CreatePVEBtns turn it into stage buttons and
 * boxes, and _RefreshUIStatus colours them, so the steps have to run in that order. Buttons and
 * boxes send named messages with themselves as the argument, and UICrusade::ReceiveMessage routes
 * these to the handlers. A reset, sweep or claim changes nothing on screen by itself: the redraw
 * happens in the counter and mail listeners, which are joined while the form is shown.
 */
#include "features/stages/UICrusade.h"

#include <algorithm>
#include <cmath>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/CounterConf.h"
#include "features/stages/UISelectBattleDetail.h"
#include "item/ItemGroupConfMgr.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Root.h"
#include "scene/SceneConfMgr.h"
#include "script/MainRoleScriptInterface.h"
#include "script/ProtoLua.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
using Iface = ScriptInterface::MainRoleScriptInterface;

// Null while there is no current role, so callers test it before use; Vip() then counts as 0.
const MainRole* Me() { return PlayerManager::CurMainRole(); }
int32_t Vip() { return Me() ? Me()->mRoleInfo.vip() : 0; }
int32_t ConfValue(int32_t idx, int32_t def) { return CounterConf::Instance().GetCounterValue(idx, def); }
}  // namespace

// ---------------------------------------------------------------- a stage

void UICrusadePVEBtn::RegisterFields(engine::ComponentTypeBuilder<UICrusadePVEBtn>& b) {
  // The base class members are bound through UISelectBattleBtn. sType is not bound here, because
  // _CreatePVEBtns fills it from arIcons.
  b.Field("txtPveName", &UISelectBattleBtn::txtPveName)
      .Field("picIcon", &UISelectBattleBtn::picIcon)
      .Field("picBoss", &UISelectBattleBtn::picBoss)
      .Field("goEvent", &UISelectBattleBtn::goEvent)
      .Field("sEvent", &UISelectBattleBtn::sEvent)
      .Field("effCur", &UICrusadePVEBtn::effCur)
      .Field("sEffPrefix", &UICrusadePVEBtn::sEffPrefix);
}

// Keeps its own copy of the stage row, so the caller's list may be rebuilt afterwards. A null
// stage empties mPveConf but still draws the icon. sType must be set before this call, since it
// names the sprite.
void UICrusadePVEBtn::ShowPveContent(const Config::SceneBase::Item* stage) {
  if (stage) mPveConf = *stage;
  else mPveConf.reset();
  if (widgets::Label* l = txtPveName.Get()) l->SetText("");
  if (widgets::Sprite* s = picIcon.Get()) {
    s->SetSpriteName(sType);
    s->MakePixelPerfect();
  }
}

// A passed stage keeps its normal colour but cannot be clicked; only the next one is enabled and
// plays the effect. With both flags false the stage is grey and disabled.
void UICrusadePVEBtn::SetStatus(bool next, bool passed) {
  const engine::Color c = next || passed ? UIDef::COLOR_FUNCTION_NORMAL : UIDef::COLOR_FUNCTION_GRAY;
  if (widgets::Sprite* s = picIcon.Get()) s->SetColor(c);
  if (widgets::Sprite* s = picBoss.Get()) s->SetColor(c);
  if (auto* bt = gameObject()->GetComponent<widgets::Button>()) bt->SetIsEnabled(next);
  if (UIEffectObjSpawn* e = effCur.Get()) {
    if (next) {
      // The path has to be set before PlayEffect, as it is put together from the prefix and this
      // stage's icon name.
      e->sEffectPath = sEffPrefix + sType;
      e->PlayEffect();
    } else {
      e->ClearEffect();
    }
  }
}

// ---------------------------------------------------------------- a box

void UICrusadeAwardBtn::RegisterFields(engine::ComponentTypeBuilder<UICrusadeAwardBtn>& b) {
  b.Field("goActive", &UICrusadeAwardBtn::goActive)
      .Field("btn", &UICrusadeAwardBtn::btn)
      .Field("picIcon", &UICrusadeAwardBtn::picIcon)
      .Field("goAlreadyGot", &UICrusadeAwardBtn::goAlreadyGot)
      .Field("effCur", &UICrusadeAwardBtn::effCur)
      .Field("goEvent", &UICrusadeAwardBtn::goEvent)
      .Field("sEvent", &UICrusadeAwardBtn::sEvent);
}

// nIndex is the zero-based stage number that UICrusade::OnBtnAward later uses to tell which box
// was clicked, so it is refreshed together with the look.
void UICrusadeAwardBtn::SetStatus(int32_t index, bool canGet, bool alreadyGot, const std::string& suffix) {
  nIndex = index;
  bCanGet = canGet;
  bAlreadyGot = alreadyGot;
  FormKit::Show(goActive, canGet);
  FormKit::Show(goAlreadyGot, alreadyGot);
  if (widgets::Sprite* s = picIcon.Get()) {
    // The suffix picks the box style and the flag picks its state: with suffix "2" an opened box
    // uses "openbox2", and a claimable or unearned one uses "box2".
    s->SetSpriteName(std::string(alreadyGot ? "openbox" : "box") + suffix);
    s->MakePixelPerfect();
  }
  if (UIEffectObjSpawn* e = effCur.Get()) {
    if (canGet) e->PlayEffect();
    else e->ClearEffect();
  }
}

// The box passes itself along as a Component pointer, which the form casts back to
// UICrusadeAwardBtn. Without a target object the click does nothing.
void UICrusadeAwardBtn::OnClick() {
  if (engine::GameObject* go = goEvent.Get()) widgets::SendMessage(go, sEvent, static_cast<engine::Component*>(this));
}

bool UICrusadeAwardBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name != "OnClick") return false;
  OnClick();
  return true;
}

// ---------------------------------------------------------------- the form

void UICrusade::RegisterFields(engine::ComponentTypeBuilder<UICrusade>& b) {
  // Only the members wired from outside are bound. Run state such as mCStatus, lstPVE and
  // nHPOriWidth is left out, because the form fills it itself.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("plPageDrag", &UICrusade::plPageDrag)
      .Field("uilstBtns", &UICrusade::uilstBtns)
      .Field("trPosParent", &UICrusade::trPosParent)
      .Field("trPathParent", &UICrusade::trPathParent)
      .Field("playDesc", &UICrusade::playDesc)
      .Field("uilstAwards", &UICrusade::uilstAwards)
      .Field("posAwards", &UICrusade::posAwards)
      .Field("txtResetTip", &UICrusade::txtResetTip)
      .Field("btnReset", &UICrusade::btnReset)
      .Field("picReset", &UICrusade::picReset)
      .Field("goSelfSt", &UICrusade::goSelfSt)
      .Field("txtMyName", &UICrusade::txtMyName)
      .Field("picMyFace", &UICrusade::picMyFace)
      .Field("picMyHP", &UICrusade::picMyHP)
      .Field("txtMyHP", &UICrusade::txtMyHP)
      .Field("goArrow", &UICrusade::goArrow)
      .Field("mDetail", &UICrusade::mDetail)
      .Field("txtBoxRewGold", &UICrusade::txtBoxRewGold)
      .Field("picBoxRewBG", &UICrusade::picBoxRewBG)
      .Field("arIcons", &UICrusade::arIcons)
      .Field("arBoxs", &UICrusade::arBoxs)
      .Field("svPage", &UICrusade::svPage)
      .Field("txtResetBtn", &UICrusade::txtResetBtn);
}

void UICrusade::_OnAwake() {
  sReset = FormKit::Text(245);
  sSweep = FormKit::Text(246);
  sResetTip = FormKit::Text(247);
  sSweepTip = FormKit::Text(248);
  // The full bar width has to be read before _RefreshUIStatus first shrinks the sprite, since each
  // later width is a share of this value.
  if (widgets::Sprite* s = picMyHP.Get()) nHPOriWidth = s->width();
  if (widgets::Widget* w = picBoxRewBG.Get()) w->gameObject()->SetActive(false);
  if (widgets::Panel* p = plPageDrag.Get()) {
    // The page is as wide as the screen in UI units.
    const auto* root = gameObject()->GetComponentInParent<widgets::Root>();
    const auto& app = engine().app();
    if (root && app.screenHeight > 0) {
      // Example: an active height of 720 on a 1920 by 1080 screen gives 720 / 1080 * 1920 = 1280
      // units. The casts to float keep the division from being cut to a whole number.
      const float w = float(root->activeHeight()) / float(app.screenHeight) * float(app.screenWidth);
      p->SetClipRegion(p->clipCenter(), {w, p->clipSize().y});
    }
  }
}

// Replaces the whole snapshot, including the award mail held in it, so pointers into the old
// mCStatus must not be kept across this call.
void UICrusade::_RegetStatus() { mCStatus = CrusadeMgr::Instance().GetStatus(); }

// Builds the complete view first and joins the notifiers afterwards, so the listeners work on a
// form that already has its buttons. mShown.LeaveAll in _OnHide is the counterpart of the joins.
void UICrusade::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  FormKit::Show(goArrow, false);
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) a->Play("FadeIn");
  AddTag("FullScreen");
  AddTag("DontShowGainAwards");
  _RegetStatus();
  _RefreshMyFace();
  _RegetPVEList();
  _CreatePVEBtns();
  _RefreshUIStatus();
  mShown.Join(&ItemPackage::Cur, this);
  mShown.Join(&MailManager::Cur, this);
  mShown.JoinInstance<MainRoleNotifier>(this);
  // The position markers are hidden once the buttons have been placed on them; they serve only as
  // coordinates.
  FormKit::Show(trPosParent, false);
  LogMgr::Log(LogMgr::LOG_UI, "crusade form: " + mCStatus.ToString() + (mCStatus.mMailAward ? ", a box waits" : ""));
  // With no stage passed, the box index p - 1 is -1 and matches no box, so a waiting mail could
  // not be claimed by clicking one. A message box offers it instead.
  if (mCStatus.mMailAward && mCStatus.nPassedLevelCount < 1) {
    UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
    // The callback may run after the form is gone, so it captures a handle and tests it rather
    // than using a raw this.
    engine::Handle<UICrusade> self(this);
    UIMessageBox::ShowMessage(FormKit::Text(249), FormKit::Text(1126),
                              [self](UIMessageBox::Message&) {
                                if (self) self->OnConfirmGetReward();
                              },
                              {});
    return;
  }
  _AutoReset();
  lua::LuaValues ret;
  ScriptMgr::Instance().ScriptStaticCall("ErrorReport.CheckCrusadeScene", {lua::LuaValue(mCStatus.ToString())}, ret);
  StartCoroutine(crRebuild());
}

// Runs as a coroutine so that _OnShow returns at once and the main panel is rebuilt half a second
// later.
engine::Routine UICrusade::crRebuild() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UICrusade::_RefreshMyFace() {
  const MainRole* me = Me();
  if (!me) return;
  FormKit::SetText(txtMyName, me->mRoleInfo.name());
  if (widgets::Sprite* s = picMyFace.Get()) s->SetSpriteName(RoleInfoMgr::Instance().GetRoleFacePic(me->mRoleInfo.cls()));
}

void UICrusade::_RegetPVEList() {
  lstPVE.clear();
  for (int32_t idx : mCStatus.arSceneIdx) {
    const auto* row = SceneConfMgr::Instance().GetSceneConf(idx);
    if (!row) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, FormKit::Text(250) + std::to_string(idx));
      // Stopping at the first unknown scene keeps lstPVE a gapless prefix of the run. Skipping the
      // bad index instead would move each later scene onto the button before it.
      break;
    }
    lstPVE.push_back(*row);
  }
}

// Makes one button and one box per position marker, at most MAX_STAGES. It runs again on counter
// updates, so it sets each field afresh rather than relying on earlier values.
void UICrusade::_CreatePVEBtns() {
  engine::GameObject* pos = trPosParent.Get();
  UIList* list = uilstBtns.Get();
  if (!pos || !list) return;
  const int c = std::min(pos->transform()->childCount(), int(MAX_STAGES));
  list->Duplicate(c);
  for (int i = 0; i < c; ++i) {
    auto* b = dynamic_cast<UICrusadePVEBtn*>(list->At(i));
    if (!b) continue;
    b->mParent = this;
    b->transform()->SetPosition(pos->transform()->GetChild(i)->position());
    b->goEvent = gameObject();
    // This name and "OnBtnAward" below have to match the strings compared in ReceiveMessage,
    // otherwise the click is not handled.
    b->sEvent = "OnClickBtnPve";
    // With fewer icons than stages, the rest use the first icon; with no icons at all the name
    // stays empty.
    b->sType = size_t(i) < arIcons.size() ? arIcons[size_t(i)] : (arIcons.empty() ? std::string() : arIcons[0]);
    // Markers beyond the known scenes still get a button, but with a null stage. With 10 markers
    // and 7 scenes, buttons 7 to 9 carry no scene.
    b->ShowPveContent(size_t(i) < lstPVE.size() ? &lstPVE[size_t(i)] : nullptr);
  }
  if (UIList* boxes = uilstAwards.Get(); boxes && posAwards) {
    boxes->Duplicate(c);
    posAwards->Reposition();
    for (int i = 0; i < c; ++i)
      if (auto* x = dynamic_cast<UICrusadeAwardBtn*>(boxes->At(i))) {
        x->goEvent = gameObject();
        x->sEvent = "OnBtnAward";
      }
  }
}

// Entries of another type are kept as null rather than dropped, so that position i in the result
// is still stage i. Callers have to test each pointer; Boxes() follows the same rule.
std::vector<UICrusadePVEBtn*> UICrusade::StageButtons() const {
  std::vector<UICrusadePVEBtn*> out;
  if (UIList* list = uilstBtns.Get())
    for (int i = 0; i < list->ActiveCount(); ++i) out.push_back(dynamic_cast<UICrusadePVEBtn*>(list->At(i)));
  return out;
}

std::vector<UICrusadeAwardBtn*> UICrusade::Boxes() const {
  std::vector<UICrusadeAwardBtn*> out;
  if (UIList* list = uilstAwards.Get())
    for (int i = 0; i < list->ActiveCount(); ++i) out.push_back(dynamic_cast<UICrusadeAwardBtn*>(list->At(i)));
  return out;
}

// An index outside arBoxs falls back to the first style, and an empty list gives an empty suffix.
std::string UICrusade::_GetBoxIconSurfix(int32_t n) const {
  if (arBoxs.empty()) return {};
  return n >= 0 && size_t(n) < arBoxs.size() ? arBoxs[size_t(n)] : arBoxs[0];
}

// Redraws everything that depends on mCStatus without fetching it, so callers run _RegetStatus
// first. Here p is the number of stages passed and l the number of resets left.
void UICrusade::_RefreshUIStatus() {
  const int32_t p = mCStatus.nPassedLevelCount, l = mCStatus.nResetTotal - mCStatus.nResetUsed;
  FormKit::Show(goArrow, false);
  const MainRole* me = Me();
  if (mCStatus.nCurHP > 0) {
    FormKit::Show(goSelfSt, true);
    const int32_t max = me ? me->mRoleInfo.attr().hp() : 0;
    // An unknown maximum (0) would divide by zero: the bar is then full, its share clamped.
    const double share = max > 0 ? std::clamp(double(mCStatus.nCurHP) / double(max), 0.0, 1.0) : 1.0;
    // Example: an original width of 200 with 300 of 1200 hit points gives a share of 0.25 and a
    // width of 50.
    if (widgets::Sprite* s = picMyHP.Get()) s->SetWidth(int(std::lround(nHPOriWidth * share)));
    FormKit::SetText(txtMyHP, TextFormat::Format("{0}/{1}", mCStatus.nCurHP, max));
  } else {
    FormKit::Show(goSelfSt, false);
  }
  FormKit::SetText(txtResetBtn, _CanSweep() ? sSweep : sReset);
  if (txtResetTip && btnReset && picReset) {
    // Sprite and enabled state are put back to normal first, because an earlier refresh may have
    // greyed the button and the branches below only ever grey it again.
    picReset->SetSpriteName("ui/Btbl1");
    btnReset->SetIsEnabled(true);
    if (l < 1 && _CanSweep()) {
      FormKit::SetText(txtResetTip, TextFormat::Format(sSweepTip, me ? me->GetCounterNum(COUNTER_CRUSADE_MAX, 0) : 0));
    } else {
      // Without resets left, a role above MIN_VIP_RESET_TIMES gets a disabled button. A role
      // exactly at that level keeps a live button labelled as a sweep, and pressing it tells which
      // VIP level the sweep needs.
      if (l < 1 && Vip() > MIN_VIP_RESET_TIMES) {
        picReset->SetSpriteName("ui/Btbl");
        btnReset->SetIsEnabled(false);
      } else if (l < 1 && Vip() == MIN_VIP_RESET_TIMES) {
        FormKit::SetText(txtResetBtn, sSweep);
      }
      // The count is held at 0 so that the tip cannot show a negative number of resets.
      FormKit::SetText(txtResetTip, TextFormat::Format(sResetTip, std::max(l, 0)));
    }
  }
  const std::vector<UICrusadePVEBtn*> btns = StageButtons();
  const std::vector<UICrusadeAwardBtn*> boxes = Boxes();
  const bool mail = mCStatus.mMailAward.has_value();
  auto arrowOn = [&](engine::Component* x) {
    if (engine::GameObject* a = goArrow.Get(); a && x) {
      a->SetActive(true);
      a->transform()->SetPosition(x->transform()->position());
    }
  };
  for (size_t i = 0; i < btns.size(); ++i) {
    const int32_t n = int32_t(i);
    UICrusadePVEBtn* b = btns[i];
    UICrusadeAwardBtn* x = i < boxes.size() ? boxes[i] : nullptr;
    const std::string suffix = _GetBoxIconSurfix(n);
    bool next = false, passed = false, canGet = false, got = false;
    // Example with p = 3: stages 0 and 1 are passed with opened boxes, and stage 2 is passed with
    // its box claimable if a mail waits, opened otherwise. Stage 3 is next only when no mail
    // waits; later ones stay locked.
    if (n < p - 1) {
      passed = got = true;
    } else if (n == p - 1) {
      passed = true;
      canGet = mail;
      got = !mail;
      if (x) x->gameObject()->SetActive(true);
      if (mail) arrowOn(x);
    } else if (n == p && !mail) {
      // The next stage opens only after the waiting box is claimed, so the arrow points either at
      // a box or at a stage, not at both.
      next = true;
      arrowOn(b);
    }
    if (b) b->SetStatus(next, passed);
    if (x) x->SetStatus(n, canGet, got, suffix);
  }
  // After a full run p equals the number of buttons, so it is clamped: with 10 stages passed out
  // of 10 the view scrolls to button 9.
  if (widgets::ScrollView* sv = svPage.Get(); sv && !btns.empty())
    if (UICrusadePVEBtn* b = btns[size_t(std::clamp(p, 0, int32_t(btns.size()) - 1))]) UIUtils::DraggablePanelShowChild(sv, b);
}

// Three conditions must hold together: the VIP level is high enough, the resets used equal the
// configured number exactly, and the run is still below the best one. With a best run of 7, a run
// that has passed 7 stages cannot sweep.
bool UICrusade::_CanSweep() const {
  const MainRole* me = Me();
  if (!me) return false;
  return me->mRoleInfo.vip() >= ConfValue(CONST_CRUSADE_SWEEP_VIP_LIMIT, 0) &&
         mCStatus.nResetUsed == ConfValue(CONST_CRUSADE_SWEEP_RESET_TIMES, 0) &&
         mCStatus.nPassedLevelCount < me->GetCounterNum(COUNTER_CRUSADE_MAX, 0);
}

// ---------------------------------------------------------------- controls

void UICrusade::OnClickBtnPve(UISelectBattleBtn* button) {
  // The run's hit points carry over from stage to stage, so at zero no stage can be started and
  // the player gets a message instead.
  if (mCStatus.nCurHP < 1) return HUDInfo::ShowErrorMsg(FormKit::Text(253));
  UISelectBattleDetail* d = mDetail.Get();
  if (!d || !button) return;
  d->gameObject()->SetActive(true);
  // The level override is set before ShowPve so that it is already in place when the panel is
  // filled.
  if (UIPveNPCAndRewards* npc = d->mplNpcRewards.Get()) npc->nNPCLevelOverride = CrusadeMgr::Instance().GetNPCLevel();
  d->ShowPve(button->mPveConf ? &*button->mPveConf : nullptr);
  // The title uses the passed count plus one, not the button's index. Both agree because SetStatus
  // enables only the next stage.
  FormKit::SetText(d->txtPveName, TextFormat::Format(FormKit::Text(254), mCStatus.nPassedLevelCount + 1));
  LogMgr::Log(LogMgr::LOG_UI, "crusade form: stage " + std::to_string(mCStatus.nPassedLevelCount + 1) + " (scene " +
                                  std::to_string(button->mPveConf ? button->mPveConf->idx() : 0) + ")");
}

// Shared by the box click and the message box; they differ only in the waiting text. Without a
// mail manager or a waiting mail it does nothing, so a repeated confirmation after the snapshot
// has lost its mail is harmless.
void UICrusade::_ClaimAwardMail(int32_t waitText) {
  MailManager* mails = MailManager::Cur();
  if (!mails || !mCStatus.mMailAward) return;
  LogMgr::Log(LogMgr::LOG_UI, "crusade form: claiming box mail " + std::to_string(mCStatus.mMailAward->id()));
  mails->SendGetMailItem(&*mCStatus.mMailAward);
  UIWaitBlock::ShowUI(FormKit::Text(waitText));
}

void UICrusade::OnConfirmGetReward() { _ClaimAwardMail(251); }

void UICrusade::OnBtnAward(UICrusadeAwardBtn* box) {
  if (!box) return;
  const int32_t n = box->nIndex, p = mCStatus.nPassedLevelCount;
  // Only the box of the last passed stage can be claimed: after 3 passed stages that is index 2.
  // Boxes before it fall through to the next test and do nothing.
  if (p == n + 1 && mCStatus.mMailAward) return _ClaimAwardMail(264);
  if (n < p || !picBoxRewBG || !txtBoxRewGold) return;
  // Unearned boxes preview their reward. The item groups are spaced by REW_ITEMGROUP_STEP, so box
  // 3 reads group 1700012 + 10 * 3 = 1700042.
  const ItemIdxNumPair fixed = ItemGroupConfMgr::Instance().GetAFixedItemInGroup(REW_ITEMGROUP_START + REW_ITEMGROUP_STEP * n);
  FormKit::SetText(txtBoxRewGold, std::to_string(fixed.num));
  picBoxRewBG->gameObject()->SetActive(true);
  UIUtils::AlignUI(picBoxRewBG->transform(), picBoxRewBG->transform(), box->transform(), UIUtils::ALIGN_TOP);
}

void UICrusade::OnBtnHideRewTip() {
  if (widgets::Widget* w = picBoxRewBG.Get()) w->gameObject()->SetActive(false);
}

// One button serves both reset and sweep. The snapshot is fetched again first, then a waiting mail
// takes precedence over both, then the sweep is tried, and the reset is what remains.
void UICrusade::OnBtnReset() {
  const MainRole* me = Me();
  if (!me) return;
  _RegetStatus();
  const int32_t p = mCStatus.nPassedLevelCount, l = mCStatus.nResetTotal - mCStatus.nResetUsed;
  engine::Handle<UICrusade> self(this);
  if (mCStatus.mMailAward) {
    UIMessageBox::SetOPStyle(UIMessageBox::OPSTYLE_OK);
    UIMessageBox::ShowMessage(FormKit::Text(255), FormKit::Text(1126),
                              [self](UIMessageBox::Message&) {
                                if (self) self->OnConfirmGetReward();
                              },
                              {});
    return;
  }
  if (!_CanSweep()) {
    const int32_t vip = me->mRoleInfo.vip();
    if (l >= 1) {
      // A reset is offered only if the run has been touched, by passing a stage or losing all hit
      // points. Otherwise it would spend a reset on a fresh run.
      if (mCStatus.nCurHP < 1 || p > 0)
        UIMessageBox::ShowMessage(FormKit::Text(262), FormKit::Text(1233),
                                  [self](UIMessageBox::Message& m) {
                                    if (self) self->OnConfirmReset(m);
                                  },
                                  {});
      else HUDInfo::ShowErrorMsg(FormKit::Text(261));
    } else if (vip >= MIN_VIP_RESET_TIMES + 1) {
      HUDInfo::ShowErrorMsg(FormKit::Text(258));
    } else if (vip == MIN_VIP_RESET_TIMES) {
      HUDInfo::ShowErrorMsg(TextFormat::Format(FormKit::Text(260), ConfValue(CONST_CRUSADE_SWEEP_VIP_LIMIT, 0)));
    } else if (UILobby* hub = Lobby::UI()) {
      hub->GuideToUpgradeVIP(FormKit::Text(259));
    }
    return;
  }
  const int32_t best = me->GetCounterNum(COUNTER_CRUSADE_MAX, 0);
  // A best run that already covers all stages needs no question. A shorter one is confirmed first,
  // with the number of stages the sweep will reach.
  if (best >= ClientSettings::Instance().nCrusadeCount) return _ConfirmSweep();
  // The recover value is divided by 100 as whole numbers for display, so 3000 is shown as 30.
  UIMessageBox::ShowMessage(sSweep, TextFormat::Format(FormKit::Text(257), best, ConfValue(CONST_CRUSADE_SWEEP_HP_RECOVER, 0) / 100),
                            [self](UIMessageBox::Message& m) {
                              if (self && m.result == UIMessageBox::RESULT_OK) self->_ConfirmSweep();
                            },
                            {});
}

// Only sends the request and puts up the wait block. The buttons are rebuilt in OnCounterUpdate.
void UICrusade::OnConfirmReset(UIMessageBox::Message& m) {
  if (m.result != UIMessageBox::RESULT_OK) return;
  LogMgr::Log(LogMgr::LOG_UI, "crusade form: reset the run");
  Iface::SendCounter(CrusadeMgr::COUNTER_CRUSADE_RESET, 1);
  UIWaitBlock::ShowUI(FormKit::Text(252));
}

void UICrusade::_ConfirmSweep() {
  LogMgr::Log(LogMgr::LOG_UI, "crusade form: sweep");
  Iface::SendEvent(CrusadeMgr::EVENT_CRUSADE_SWEEP, 0);
  UIWaitBlock::ShowUI(FormKit::Text(263));
}

// Offers a reset once all stages are passed, the last box is claimed and a reset is left. The mail
// check comes first, so the player is not asked while a reward is waiting.
void UICrusade::_AutoReset() {
  const int32_t l = mCStatus.nResetTotal - mCStatus.nResetUsed;
  if (mCStatus.mMailAward || l < 1 || mCStatus.nPassedLevelCount < int32_t(mCStatus.arSceneIdx.size())) return;
  engine::Handle<UICrusade> self(this);
  UIMessageBox::ShowMessage(FormKit::Text(262), TextFormat::Format(FormKit::Text(1127), l),
                            [self](UIMessageBox::Message& m) {
                              if (self) self->OnConfirmReset(m);
                            },
                            {});
}

// Only neighbouring entries are compared: events 5, 5, 6 give two containers, while 5, 6, 5 give
// three. The mail therefore has to list the items of one stage next to each other.
std::vector<std::shared_ptr<ItemContainer>> UICrusade::SweepRuns(const Def::Mail& mail) {
  std::vector<std::shared_ptr<ItemContainer>> runs;
  bool first = true;
  int32_t event = 0;
  for (const auto& e : mail.detail().item()) {
    // The first flag forces a container for the first entry even if its event is 0, the starting
    // value. Without it, runs.back() would be called on an empty vector.
    if (first || e.event() != event) runs.push_back(std::make_shared<ItemContainer>());
    first = false;
    event = e.event();
    runs.back()->lstItem.push_back(Item::CreateTempItem(e.idx(), e.num()));
  }
  return runs;
}

void UICrusade::_CrusadeSweep(const Def::Mail& mail) {
  if (mail.type() != MAIL_CRUSADE_SWEEP_AWARD) return;
  const auto runs = SweepRuns(mail);
  UILobby* hub = Lobby::UI();
  if (hub && !runs.empty()) {
    LogMgr::Log(LogMgr::LOG_UI, "crusade form: sweep mail with " + std::to_string(runs.size()) + " stage(s)");
    // Reading item(0) is valid because a non-empty runs means the mail has at least one entry.
    hub->InvokeUIBattleAutoSweep(&runs, mail.detail().item(0).event());
  }
  // Status is a set of bits. A sweep mail with items is claimed by itself only at first sight:
  // status 0 is claimed, while a mail already read (1) or extracted (2) is not.
  const bool isNew = (mail.status() & MAIL_STATUS_READ) == 0;
  const bool claimable = mail.detail().item_size() > 0 && (mail.status() & MAIL_STATUS_EXTRACTED) == 0;
  if (isNew && claimable)
    if (MailManager* mails = MailManager::Cur()) mails->SendGetMailItem(&mail);
}

// ---------------------------------------------------------------- updates

void UICrusade::OnCounterUpdate(const Def::Counter*, const Def::Counter&) {
  _RegetStatus();
  _RegetPVEList();
  _CreatePVEBtns();
  _RefreshUIStatus();
}

// Refreshes the form before handling the mail, which matters when the new mail is the award for
// the stage just passed; a sweep mail then goes on to the report.
void UICrusade::OnMailAdd(const Def::Mail& mail) {
  _RegetStatus();
  _RefreshUIStatus();
  _CrusadeSweep(mail);
}

// Claiming the last box ends here, so _AutoReset can offer the next run at once.
void UICrusade::OnMailUpdate(const Def::Mail&, int32_t) {
  _RegetStatus();
  _RefreshUIStatus();
  _AutoReset();
}

void UICrusade::_OnHide() {
  UIForm::_OnHide();
  mShown.LeaveAll();
}

// Without an animator the form is hidden immediately, with no wait for the fade.
engine::Routine UICrusade::crHide() {
  if (auto* a = gameObject()->GetComponent<widgets::Animator>()) {
    a->Play("FadeOut");
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

bool UICrusade::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // An argument of another kind gives a null component. The casts below pass the null on, and both
  // click handlers test for it.
  auto* const* c = std::get_if<engine::Component*>(&arg);
  engine::Component* comp = c ? *c : nullptr;
  if (name == "OnClickBtnPve") OnClickBtnPve(dynamic_cast<UISelectBattleBtn*>(comp));
  else if (name == "OnBtnAward") OnBtnAward(dynamic_cast<UICrusadeAwardBtn*>(comp));
  else if (name == "OnBtnHideRewTip") OnBtnHideRewTip();
  else if (name == "OnBtnReset") OnBtnReset();
  else if (name == "_ShowPlayDesc") FormKit::Show(playDesc, true);
  else if (name == "_HidePlayDesc") FormKit::Show(playDesc, false);
  else if (name == "OnOpenCharge") {
    if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
  } else if (name == "OnClose" || name == "OnBack") {
    if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
  } else {
    return false;
  }
  return true;
}
