/*
 * Runs a two-step form: choosing a kind swaps the panels and rebuilds that kind's stage buttons,
 * and a tapped button comes back as a message that starts the scene change. Both kinds share one
 * path, because _Gold and _YB bundle references to their own widgets and vectors for _Rebuild. The
 * entrance rows are read in _OnShow, so the form must have been shown before a kind is opened, or
 * its list is empty.
 */
#include "features/economy/UIActivityEvent.h"

#include <string>

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "data/GameLang.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneManager.h"
#include "ui/FormKit.h"
#include "ui/UICloneUtils.h"
#include "ui/UIWaitBlock.h"

// lstTag is a member of the base form but is registered here with the rest. The button and row
// vectors are left out because they are filled at run time.
void UIActivityEvent::RegisterFields(engine::ComponentTypeBuilder<UIActivityEvent>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("plSelType", &UIActivityEvent::plSelType)
      .Field("btnTypeGold", &UIActivityEvent::btnTypeGold)
      .Field("btnTypeYB", &UIActivityEvent::btnTypeYB)
      .Field("plSelDifficultyGold", &UIActivityEvent::plSelDifficultyGold)
      .Field("plSelDifficultyYB", &UIActivityEvent::plSelDifficultyYB)
      .Field("pfBtnGoldPve", &UIActivityEvent::pfBtnGoldPve)
      .Field("pfBtnYBPve", &UIActivityEvent::pfBtnYBPve)
      .Field("grListGoldPve", &UIActivityEvent::grListGoldPve)
      .Field("grListYBPve", &UIActivityEvent::grListYBPve)
      .Field("plCDGoldPve", &UIActivityEvent::plCDGoldPve)
      .Field("plCDYBPve", &UIActivityEvent::plCDYBPve)
      .Field("cdGoldPve", &UIActivityEvent::cdGoldPve)
      .Field("cdYBPve", &UIActivityEvent::cdYBPve)
      .Field("txtGoldCostStatus", &UIActivityEvent::txtGoldCostStatus)
      .Field("txtYBCostStatus", &UIActivityEvent::txtYBCostStatus)
      .Field("txtGoldVipTip", &UIActivityEvent::txtGoldVipTip)
      .Field("txtYBVipTip", &UIActivityEvent::txtYBVipTip);
}

// The result refers to this form's members, so _Rebuild changes the form's own button vector
// through it. Use it at once and never keep it beyond the form.
UIActivityEvent::Kind UIActivityEvent::_Gold() {
  return {pfBtnGoldPve, grListGoldPve, plCDGoldPve, txtGoldVipTip, lstGoldPve, lstGoldPveConf};
}
UIActivityEvent::Kind UIActivityEvent::_YB() { return {pfBtnYBPve, grListYBPve, plCDYBPve, txtYBVipTip, lstYBPve, lstYBPveConf}; }

// Each showing starts at the kind panel again, whichever stage list was open before.
void UIActivityEvent::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  OnBackToType();
  // Copies: the form outlives a redelivery of the entrance table.
  auto rows = [](int32_t ev) {
    std::vector<Config::SceneEntrance::Item> out;
    for (const auto* r : SceneConfMgr::Instance().GetPveByEntrance(ev)) out.push_back(*r);
    return out;
  };
  lstGoldPveConf = rows(kEventGold);
  lstYBPveConf = rows(kEventYB);
}

void UIActivityEvent::OnBattleGold() { _ShowKind(true); }
void UIActivityEvent::OnBattleYB() { _ShowKind(false); }

// Exactly one difficulty panel ends up visible. It is switched on before the rebuild, so the
// buttons are made under a panel already shown.
void UIActivityEvent::_ShowKind(bool bGold) {
  FormKit::Show(plSelType, false);
  FormKit::Show(plSelDifficultyGold, bGold);
  FormKit::Show(plSelDifficultyYB, !bGold);
  _Rebuild(bGold ? _Gold() : _YB());
}

// Throws away the old buttons and clones one per row. Without a template or grid it returns before
// touching anything, so the old buttons stay too.
void UIActivityEvent::_Rebuild(const Kind& k) {
  engine::GameObject* tmpl = k.template_.Get();
  UIGrid* grid = k.grid.Get();
  if (!tmpl || !grid) return;
  tmpl->SetActive(false);
  // A handle whose button is already gone is skipped. Hiding comes before Destroy so an old button
  // is out of sight whenever the destruction takes effect.
  for (auto& b : k.buttons)
    if (UIActivityPveBtn* btn = b.Get()) {
      btn->gameObject()->SetActive(false);
      engine().Destroy(btn->gameObject());
    }
  k.buttons.clear();
  for (size_t i = 0; i < k.rows.size(); ++i) {
    engine::GameObject* go = UICloneUtils::Clone(tmpl, grid->transform());
    // A failed clone ends the list early, but the buttons made so far are still laid out below.
    if (!go) break;
    // The template was switched off above, so its copy has to be switched on.
    go->SetActive(true);
    // The zero keeps names in row order when sorted as text, for up to 100 rows: row 3 is pve03
    // and row 12 is pve12.
    go->SetName((i < 10 ? "pve0" : "pve") + std::to_string(i));
    engine::Transform* tr = go->transform();
    tr->SetLocalPosition({0, 0, 0});
    tr->SetLocalRotation(engine::Quaternion::Identity());
    tr->SetLocalScale({1, 1, 1});
    UIActivityPveBtn* btn = go->GetComponent<UIActivityPveBtn>();
    // The template need not carry the button component, since one is added when it is missing.
    if (!btn) btn = go->AddComponent<UIActivityPveBtn>();
    // The button sends its taps to this object, so without this line OnSelPve would never hear of
    // them.
    btn->goEvent = gameObject();
    const auto& rows = SceneConfMgr::Instance().mSceneBaseConf;
    // A row whose scene is not in the table still gets a button, but with a null stage: its labels
    // stay as cloned and OnSelPve ignores it.
    const auto* scene = SceneConfMgr::Instance().GetSceneConf(k.rows[i].scene());
    // The row is held with its table, so a redelivery leaves the button's row alive.
    btn->ShowPveContent(scene ? std::shared_ptr<const Config::SceneBase::Item>(rows, scene) : nullptr);
    k.buttons.emplace_back(btn);
  }
  grid->Reposition();
  FormKit::Show(k.cdPanel, false);
  MainRole* me = PlayerManager::CurMainRole();
  // The tip shows at VIP level 5 and is hidden at 6 or without a main role.
  FormKit::Show(k.vipTip, me && me->mRoleInfo.vip() < kVipNoTip);
}

void UIActivityEvent::OnBackToType() {
  FormKit::Show(plSelType, true);
  FormKit::Show(plSelDifficultyGold, false);
  FormKit::Show(plSelDifficultyYB, false);
}

// With a lobby the hub hides the form, otherwise the form hides itself.
void UIActivityEvent::OnClose() {
  if (UILobby* hub = Lobby::Cur() ? Lobby::UI() : nullptr) hub->HideForm(this);
  else DoHideUI(false);
}

// The stage is asked for by the idx of its scene row, not by the button's position in the list.
void UIActivityEvent::OnSelPve(UIActivityPveBtn* btn) {
  if (!btn || !btn->mPveConf) return;
  UIWaitBlock::ShowUI(GameLang::GetText(105));
  SceneManager::Instance().ReqChangeScene(btn->mPveConf->idx());
}

bool UIActivityEvent::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBattleGold") OnBattleGold();
  else if (name == "OnBattleYB") OnBattleYB();
  else if (name == "OnBackToType") OnBackToType();
  else if (name == "OnClose") OnClose();
  else if (name == "OnSelPve") {
    // The argument must be read as engine::Component*, the exact type UIActivityPveBtn::OnClick
    // sends. The dynamic_cast then turns any other component into null, which OnSelPve ignores.
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    OnSelPve(dynamic_cast<UIActivityPveBtn*>(c));
  } else {
    return false;
  }
  return true;
}
