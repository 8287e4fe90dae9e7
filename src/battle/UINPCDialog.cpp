/*
 * Steps through a dialog with two counters, mCurDlgIndex for the node and mCurDlgLine for the page
 * inside it. SetDialog must come before the show, because _OnShow starts from the node list it
 * stored. From there each OnContinue moves one step: _ShowDlgNode splits a node's text into pages,
 * _ShowDlgLine fills the speech box and _ShowSpeaker changes the figures. After the last page the
 * quest is handed in and OnClose hides the form and notifies goEvent.
 */
#include "battle/UINPCDialog.h"

#include <ranges>
#include <utility>

#include "Msg/SetQuest.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/act/PlayerStateMgr.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "net/NetworkManager.h"
#include "fx/ui/UIPlayer3D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/lua/LuaSandbox.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/UIFormManager.h"
#include "ui/UIView.h"
#include "ui/UISmallWidgets.h"
#include "ui/UIWaitBlock.h"

namespace {
// A node's chunk comes with the table: it runs closed off, and a failure only skips it.
constexpr lua::SandboxEnv kDialogEnv{"dialog"};

}  // namespace

void UINPCDialog::RegisterFields(engine::ComponentTypeBuilder<UINPCDialog>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("goDlgL", &UINPCDialog::goDlgL)
      .Field("goDlgR", &UINPCDialog::goDlgR)
      .Field("goClickAny", &UINPCDialog::goClickAny)
      .Field("txtNameL", &UINPCDialog::txtNameL)
      .Field("txtNameR", &UINPCDialog::txtNameR)
      .Field("ttContentL", &UINPCDialog::ttContentL)
      .Field("ttContentR", &UINPCDialog::ttContentR)
      .Field("btnContinue", &UINPCDialog::btnContinue)
      .Field("antFade", &UINPCDialog::antFade)
      .Field("antStandL", &UINPCDialog::antStandL)
      .Field("antStandR", &UINPCDialog::antStandR)
      .Field("trOffsetL", &UINPCDialog::trOffsetL)
      .Field("trOffsetR", &UINPCDialog::trOffsetR)
      .Field("uipStandL", &UINPCDialog::uipStandL)
      .Field("uipStandR", &UINPCDialog::uipStandR);
}

// Leaves mFinishQuest alone, so SetFinishQuest may be called before or after it. OnClose clears
// the quest, so it has to be set anew for a later dialog.
void UINPCDialog::SetDialog(int32_t id, engine::GameObject* target, std::string sFunc) {
  nDialogId = id;
  mDlgConf = NPCDialogConf::Instance().GetDlgByID(id);
  goEvent = target;
  sEventFunc = std::move(sFunc);
}

void UINPCDialog::ShowLikeBattleDlg() { FormKit::Show(goClickAny, true); }
void UINPCDialog::ShowLikeSimpleDlg() { FormKit::Show(goClickAny, false); }

void UINPCDialog::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // With no nodes to play the form closes at once. That goes through OnClose, so the event target
  // still gets its message and does not wait for a dialog that never ran.
  if (!mDlgConf || mDlgConf->arDlg.empty()) {
    OnClose();
    return;
  }
  mInstance = this;
  if (widgets::Animator* a = antFade.Get()) a->Play("In");
  LogMgr::Log(LogMgr::LOG_UI, "box: dialog " + std::to_string(mDlgConf->id));
  mCurDlgIndex = 0;
  _ShowDlgNode(mDlgConf->arDlg[0]);
}

void UINPCDialog::_OnHide() {
  UIForm::_OnHide();
  // Another dialog form may have taken mInstance since, and its entry must stay.
  if (mInstance.Get() == this) mInstance = nullptr;
  for (auto* h : {&uipStandL, &uipStandR})
    if (UIPlayer3D* stand = h->Get()) stand->ReleasePlayer();
  // The stands are empty now. With the old id kept, the same speaker on the same side would count
  // as still shown at the next opening and get no figure.
  nPlayerIdOld = -1;
}

void UINPCDialog::_ShowDlgNode(const NPCDialogNode& node) {
  arCurDlgLine.clear();
  // "A|B" gives two pages, and "A||B" gives three with an empty one in the middle. The pages are
  // copies, so they do not depend on the node's text.
  for (auto part : std::views::split(std::string_view(node.text), '|')) arCurDlgLine.emplace_back(part.begin(), part.end());
  if (arCurDlgLine.empty()) arCurDlgLine.emplace_back();  // an empty text is one empty page
  mCurDlgLine = 0;
  _ShowDlgLine(node, 0);
  _ShowSpeaker(node, node.stand_style == eNPCDialogStyle::left_stand);
}

void UINPCDialog::_ShowDlgLine(const NPCDialogNode& node, int32_t page) {
  const bool left = node.stand_style == eNPCDialogStyle::left_stand;
  // Another stand style leaves both boxes as they are, yet its pages still count, so OnContinue
  // goes through them as usual.
  if (!left && node.stand_style != eNPCDialogStyle::right_stand) return;
  FormKit::Show(left ? goDlgR : goDlgL, false);
  FormKit::Show(left ? goDlgL : goDlgR, true);
  const std::string name = _SpeakerName(node.npc_id);
  if (widgets::Label* l = (left ? txtNameL : txtNameR).Get()) l->SetText(name);
  // Callers keep the page in range: _ShowDlgNode asks for page 0 of a list it has made non-empty,
  // and OnContinue checks before it counts up.
  const std::string& text = arCurDlgLine.at(size_t(page));
  if (UILabelTypeWriter* tw = (left ? ttContentL : ttContentR).Get()) tw->ShowText(text);
  LogMgr::Log(LogMgr::LOG_UI, "box: " + name + ": " + text);
}

void UINPCDialog::_ShowSpeaker(const NPCDialogNode& node, bool left) {
  UIPlayer3D* mine = (left ? uipStandL : uipStandR).Get();
  // The id alone is not enough: a speaker who changes sides needs the figure on the other stand.
  // The id -1 means that no speaker has been shown since the form was last hidden.
  const bool same = nPlayerIdOld != -1 && bLeftOrRightOld == left && nPlayerIdOld == node.npc_id;
  if (!same) {
    const Config::RoleNPC::Item* row = nullptr;
    MainRole* role = nullptr;
    // Id 0 stands for the player's own role, here and in _SpeakerName; other ids are looked up in
    // the NPC table.
    if (node.npc_id != 0) row = NPCRoleConf::Instance().Find(node.npc_id);
    else role = PlayerManager::CurMainRole();
    // Leaves before the old speaker is overwritten, so the figure already standing stays and is
    // still recognised if its speaker talks next.
    if (!row && !role) return;
    if (mine) {
      if (row) mine->ShowNPC(row);
      else mine->ShowPlayerDirect(role, true, false);
    }
    if (UIPlayer3D* other = (left ? uipStandR : uipStandL).Get()) other->ReleasePlayer();
    if (widgets::Animator* a = (left ? antStandL : antStandR).Get()) a->Play("In");
    if (widgets::Animator* a = (left ? antStandR : antStandL).Get()) a->Play("Out");
    if (row) _PlaceNPC(row->idx(), left);
  }
  bLeftOrRightOld = left;
  nPlayerIdOld = node.npc_id;
  // Reached for a kept speaker too, so each node's script runs when the node is shown, not just
  // when the figure changes.
  if (node.script.empty()) return;
  if (lua::LuaState* ls = ScriptMgr::Instance().env()) lua::LuaSandbox::Run(*ls, kDialogEnv, node.script);
}

void UINPCDialog::_PlaceNPC(int32_t npcIdx, bool left) {
  if (engine::GameObject* go = (left ? trOffsetL : trOffsetR).Get()) RoleInfoMgr::Instance().PlaceRoleUI(go->transform(), npcIdx);
}

std::string UINPCDialog::_SpeakerName(int32_t npc_id) {
  if (npc_id != 0) {
    const Config::RoleNPC::Item* row = NPCRoleConf::Instance().Find(npc_id);
    // An NPC id without a row gives an empty name; the box and its text are still shown.
    return row ? row->name() : std::string();
  }
  MainRole* role = PlayerManager::CurMainRole();
  return role ? role->mRoleInfo.name() : std::string();
}

void UINPCDialog::OnContinue() {
  // While text is still being typed, a tap only completes it, and the next tap moves on. The
  // hidden box is passed over, so a typewriter left unfinished there cannot swallow the tap.
  for (const auto* h : {&ttContentL, &ttContentR})
    if (UILabelTypeWriter* tw = h->Get(); tw && tw->gameObject()->activeInHierarchy() && tw->IsDoing()) {
      tw->FastForward();
      return;
    }
  if (!mDlgConf || mCurDlgIndex < 0 || size_t(mCurDlgIndex) >= mDlgConf->arDlg.size()) {
    OnClose();
    return;
  }
  // Pages come before nodes: with two pages in node 0, the taps show page 1, then node 1 from its
  // page 0.
  if (size_t(mCurDlgLine) + 1 < arCurDlgLine.size()) {
    _ShowDlgLine(mDlgConf->arDlg[size_t(mCurDlgIndex)], ++mCurDlgLine);
    return;
  }
  if (size_t(mCurDlgIndex) + 1 < mDlgConf->arDlg.size()) {
    _ShowDlgNode(mDlgConf->arDlg[size_t(++mCurDlgIndex)]);
    return;
  }
  // Must run before OnClose, which sets mFinishQuest to 0.
  _HandInQuest();
  OnClose();
}

void UINPCDialog::_HandInQuest() {
  // The index is cleared before the status is looked at, so a quest that is not ready is dropped
  // as well and a second call sends nothing.
  const int32_t idx = std::exchange(mFinishQuest, 0);
  if (idx == 0 || !fnQuestStatus) return;
  const std::optional<int32_t> status = fnQuestStatus(idx);
  if (!status || *status != kQuestSuccess) return;
  Msg::SetQuest::Req req;
  req.set_idx(idx);
  req.set_status(kQuestDone);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.SetQuest.Req", req);
  UIWaitBlock::ShowUI(GameLang::GetText(839));
}

engine::Routine UINPCDialog::crHide() {
  for (auto* h : {&antStandL, &antStandR, &antFade})
    if (widgets::Animator* a = h->Get()) a->Play("Out");
  if (antFade.Get()) co_await engine::WaitForSeconds(0.1f);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

void UINPCDialog::OnClose() {
  // Through the view that shows it, so that a modal stack lets it go instead of showing it
  // again when the form above it closes.
  if (UIView* view = UIView::Cur())
    view->HideForm(this);
  else
    DoHideUI(false);
  // Also covers a dialog closed before its last page, whose quest is then not handed in.
  mFinishQuest = 0;
  // The target and function name stay stored after the message, so closing again without a new
  // SetDialog sends it again.
  if (engine::GameObject* go = goEvent.Get(); go && !sEventFunc.empty()) widgets::SendMessage(go, sEventFunc);
}

// Does not go through OnClose here: this method itself sends goEvent no message and leaves
// mFinishQuest as it was.
void UINPCDialog::OnCloseQuiet() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideAllForms();
}

void UINPCDialog::PlayerChangeState(int32_t state) {
  UIPlayer3D* stand = nullptr;
  for (auto* h : {&uipStandL, &uipStandR})
    if (UIPlayer3D* s = h->Get(); s && s->IsShowing()) {
      stand = s;
      break;
    }
  // Only the first showing stand is considered. If it has no player object or state manager the
  // call does nothing, even when the right stand also shows a figure.
  PlayerMainForGUI* pl = stand ? stand->mPlayerObj.Get() : nullptr;
  if (pl && pl->mStateMgr) pl->mStateMgr->SetStateByParam(state);
}

// Both names in each pair lead to the same step and the argument is ignored. False tells the
// sender that the name is not handled here.
bool UINPCDialog::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnContinue" || name == "OnClick") {
    OnContinue();
    return true;
  }
  if (name == "OnClose" || name == "Finish") {
    OnClose();
    return true;
  }
  return false;
}
