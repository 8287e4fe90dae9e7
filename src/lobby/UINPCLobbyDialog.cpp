/*
 * Runs the greeting dialog of a town NPC. SetDialog must choose the greeting before the form is
 * shown, since _OnShow reads node 0 of it to set up figure, name, text and voice. The go button
 * closes the form and then opens the hub feature named by the same node. Hiding runs through
 * crHide, which plays the closing animations, and _OnHide, which releases the figure.
 */
#include "lobby/UINPCLobbyDialog.h"

#include <ranges>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "actor/npc/NPCRoleConf.h"
#include "actor/tables/RoleInfoMgr.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "fx/ui/UIPlayer3D.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "ui/UISmallWidgets.h"
#include "ui/UIView.h"

void UINPCLobbyDialog::RegisterFields(engine::ComponentTypeBuilder<UINPCLobbyDialog>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("goDlgL", &UINPCLobbyDialog::goDlgL)
      .Field("txtNameL", &UINPCLobbyDialog::txtNameL)
      .Field("ttContentL", &UINPCLobbyDialog::ttContentL)
      .Field("btnGo", &UINPCLobbyDialog::btnGo)
      .Field("btnClose", &UINPCLobbyDialog::btnClose)
      .Field("uipStandL", &UINPCLobbyDialog::uipStandL)
      .Field("antFade", &UINPCLobbyDialog::antFade)
      .Field("antStandL", &UINPCLobbyDialog::antStandL)
      .Field("antStandR", &UINPCLobbyDialog::antStandR)
      .Field("trOffsetL", &UINPCLobbyDialog::trOffsetL);
}

void UINPCLobbyDialog::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // With no greeting, or one without nodes, the form closes itself at once; the code below relies
  // on node 0 being there.
  if (!mDlgLobbyConf || mDlgLobbyConf->arDlg.empty()) {
    OnClose();
    return;
  }
  if (widgets::Animator* a = antFade.Get()) a->Play("In");
  const NPCLobbyDlgNode& node = mDlgLobbyConf->arDlg[0];
  arCurDlgLine.clear();
  // The text is cut into pages at each bar: "Hello|Bye" gives two, and "a||b" keeps an empty one
  // in the middle. Only the first page is written out below.
  for (auto part : std::views::split(std::string_view(node.text), '|')) arCurDlgLine.emplace_back(part.begin(), part.end());
  if (arCurDlgLine.empty()) arCurDlgLine.emplace_back();  // an empty text is one empty page
  if (engine::GameObject* go = goDlgL.Get()) go->SetActive(true);
  // npcidx picks the speaker. A non-zero index is looked up in the NPC table, and 0 stands for the
  // player's own role. An index missing from the table gives neither, and then the stand is
  // emptied and the stand animators are left alone.
  const Config::RoleNPC::Item* row = node.npcidx != 0 ? NPCRoleConf::Instance().Find(node.npcidx) : nullptr;
  const std::string name = row ? row->name() : std::string();
  MainRole* role = !row && node.npcidx == 0 ? PlayerManager::CurMainRole() : nullptr;
  if (UIPlayer3D* stand = uipStandL.Get()) {
    if (row) stand->ShowNPC(row);
    else if (role) stand->ShowPlayerDirect(role, true, false);
    else stand->ReleasePlayer();
  }
  if (row || role) {
    if (widgets::Animator* a = antStandL.Get()) a->Play("In");
    if (widgets::Animator* a = antStandR.Get()) a->Play("Out");
  }
  // Only an NPC has a table row, and both the figure's placement and the name depend on it.
  if (row) {
    if (engine::GameObject* at = trOffsetL.Get()) RoleInfoMgr::Instance().PlaceRoleUI(at->transform(), row->idx());
    StartCoroutine(crShowName(name));
  }
  const std::string& text = arCurDlgLine.front();
  if (UILabelTypeWriter* tw = ttContentL.Get()) tw->ShowText(text);
  LogMgr::Log(LogMgr::LOG_UI, "box: " + name + ": " + text);
  if (!node.audio.empty())
    if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound(node.audio, node.audiov, node.audiop);
}

// The name is taken by value because the coroutine goes on after _OnShow has returned. A reference
// to the caller's local string would dangle after the wait.
engine::Routine UINPCLobbyDialog::crShowName(std::string name) {
  co_await engine::WaitForSeconds(0.01f);
  if (widgets::Label* l = txtNameL.Get()) {
    l->gameObject()->SetActive(true);
    l->SetText(name);
  }
}

engine::Routine UINPCLobbyDialog::crHide() {
  for (auto* h : {&antStandL, &antStandR, &antFade})
    if (widgets::Animator* a = h->Get()) a->Play("Out");
  // The wait depends on the backdrop's animator alone. Without antFade the form goes at once, even
  // if the stands have just been told to play out. Deactivating and setting the hide status come
  // last, since the animations need an active object.
  if (antFade.Get()) co_await engine::WaitForSeconds(0.1f);
  gameObject()->SetActive(false);
  SeteStatus(hide);
}

void UINPCLobbyDialog::_OnHide() {
  UIForm::_OnHide();
  if (UIPlayer3D* stand = uipStandL.Get()) stand->ReleasePlayer();
}

void UINPCLobbyDialog::OnContinue() {
  // Acts only while the typewriter is visible and still writing; a tap after the line is complete
  // does nothing, so it neither closes the form nor turns a page.
  if (UILabelTypeWriter* tw = ttContentL.Get(); tw && tw->gameObject()->activeInHierarchy() && tw->IsDoing())
    tw->FastForward();
}

void UINPCLobbyDialog::OnClose() {
  // Through the view that shows it, so that a modal stack lets it go instead of showing it
  // again when the form above it closes.
  if (UIView* view = UIView::Cur())
    view->HideForm(this);
  else
    DoHideUI(false);
}

void UINPCLobbyDialog::OnGoOtherPanel() {
  // The target is copied before OnClose, so it does not depend on what closing does to the form. A
  // missing greeting gives an empty target.
  const std::string sBtn = mDlgLobbyConf && !mDlgLobbyConf->arDlg.empty() ? mDlgLobbyConf->arDlg[0].otherBtn : "";
  LogMgr::Log(LogMgr::LOG_UI, "dialog go: " + sBtn);
  OnClose();
  UILobby* hub = Lobby::UI();
  if (!hub) return;
  // These strings are keys that must match the otherBtn values in the greeting data. Some features
  // open through C++ methods of the hub, others by calling a Lua member by name, so renaming such
  // a Lua function breaks the button without a compile error.
  if (sBtn == "shipin") hub->InvokeUIEquipJew(nullptr);
  else if (sBtn == "shenhun") hub->CallLuaMember("InvokeUIDungeonShop");
  else if (sBtn == "shop") hub->CallLuaMember("InvokeUIShop", {lua::LuaValue(4)});
  else if (sBtn == "shenbing") hub->InvokeUIEquipWeapon(nullptr);
  else if (sBtn == "qianghua") hub->InvokeUIEquipStr(nullptr);
  else if (sBtn == "shizhuang") {
    // Only this branch clears the other forms before it opens its own.
    hub->HideAllForms();
    hub->InvokeUIEquipDecorate();
  } else {
    // An unknown or empty target ends here; the dialog is already closed by then, so the log entry
    // is the only trace.
    engine::Debug::LogError("没有相关按钮参数");
  }
}

bool UINPCLobbyDialog::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnContinue" || name == "OnClick") OnContinue();
  else if (name == "OnGoOtherPanel") OnGoOtherPanel();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
