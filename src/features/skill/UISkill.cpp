/*
 * Runs the skill form and its edit-scene variant. Showing the form subscribes its listener, sorts
 * the skills of the role's class into lists and opens the list panel; the edit button swaps that
 * panel for the chain panel. Arm and unarm only send a request and change no skill here. Changes
 * arrive through the listener, which passes them to whichever panel is active and raises the gain
 * and star tips. The variant goes straight on to the chain panel and, after a save, hides itself
 * and renews the role's battle skills.
 */
#include "features/skill/UISkill.h"

#include "Cfg/AbilityUpgrade.pb.h"
#include "Def/Common.pb.h"
#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerAttr.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerManager.h"
#include "actor/skill/PlayerBattleSkillMgr.h"
#include "actor/skill/SkillConfMgr.h"
#include "battle/Battle.h"
#include "battle/BattleUISkill.h"
#include "battle/UIBattle.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "features/skill/UISkillChainPanel.h"
#include "features/skill/UISkillDragDrop.h"
#include "features/skill/UISkillListPanel.h"
#include "features/skill/UISkillSlot.h"
#include "features/skill/UISkillBtn.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/ItemProMgr.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "scene/SceneManager.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIToggleGroup.h"
#include "ui/UIWaitBlock.h"

namespace {

constexpr int32_t kSkillFormEditSceneFunc = 13;
constexpr int32_t kSkillFormEditScene = 100001;

// Each request carries num 1. Without a network manager it is dropped, and the caller is not told.
void SkillFormSendOper(int32_t oper, int64_t id, int32_t field) {
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_oper(oper);
  req.set_id(id);
  req.set_field(field);
  req.set_num(1);
  net->SendPack("Msg.OperItems.Req", req);
}

// A panel under an inactive parent counts as inactive too. Callers use the handle directly after a
// true result, so the null test here covers them.
template <class Comp>
bool SkillFormPanelActive(const engine::Handle<Comp>& h) {
  Comp* c = h.Get();
  return c && c->gameObject()->activeInHierarchy();
}

}  // namespace

// The combo filter and any value outside the enum take the default branch. The helper and ultra
// lists have no filter and are read directly. The reference stays valid while the form lives, but
// RefreshSkillList changes its contents.
const std::vector<UISkill::Row>& UISkill::GetFilterList(eSkillFilter f) const {
  switch (f) {
    case eSkillFilter::combo1: return lstCombo1SkillPro;
    case eSkillFilter::combo2: return lstCombo2SkillPro;
    case eSkillFilter::combo3: return lstCombo3SkillPro;
    default: return lstComboSkillPro;
  }
}

void UISkill::OnClose() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UISkill::OnBtnEdit() {
  bEditMode = true;
  _SwitchToEditPanel();
}

void UISkill::_SwitchToEditPanel() {
  // Each handle is tested separately, so a missing list panel does not keep the editor from
  // opening.
  if (UISkillListPanel* l = plAllSk.Get()) l->gameObject()->SetActive(false);
  if (UISkillChainPanel* c = plSkChain.Get()) {
    c->gameObject()->SetActive(true);
    c->StartShow();
  }
}

void UISkill::OnBtnEditInScene() {
  LobbyFunctionOpenMgr* fo = LobbyFunctionOpenMgr::Cur();
  if (!fo || !fo->IsFunctionOpen(kSkillFormEditSceneFunc)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(956));
    return;
  }
  // The wait block goes up only after the function check has passed, so a refused click leaves no
  // block on the screen.
  UIWaitBlock::ShowUI(GameLang::GetText(957));
  SceneManager::Instance().ReqChangeScene(kSkillFormEditScene);
}

// Drag and drop and OnArmSkill both end here, so the field check covers both. A skill that does
// not fit the field gives an error message and no request.
void UISkill::_ArmSkillIntoSlot(const SkillPtr& skit, int32_t nField) {
  if (!skit) return;
  if (!skit->CanEquipInField(nField)) {
    HUDInfo::ShowErrorMsg(GameLang::GetText(960));
    return;
  }
  SkillFormSendOper(Def::EVENT_ITEM_ARM, skit->src.id(), nField);
}

void UISkill::OnBtnUnArm(const SkillPtr& skit) {
  if (skit) SkillFormSendOper(Def::EVENT_ITEM_UNARM, skit->src.id(), 0);
}

// The drag may start at a button or at a slot, and the button is tried first. No source, no target
// or an empty source ends it without a request. A drag from slot to slot sends one arm request for
// the target's field and no unarm for the source.
void UISkill::OnSkillDragDrop(UISkillDragDrop* ctrl) {
  if (!ctrl) return;
  engine::GameObject* from = ctrl->goDragFrom.Get();
  UISkillSlot* target = ctrl->mDragTarget();
  if (!from || !target) return;
  SkillPtr sk;
  if (UISkillBtn* btn = from->GetComponent<UISkillBtn>()) sk = btn->mSkItem;
  else if (UISkillSlot* slot = from->GetComponent<UISkillSlot>()) sk = slot->mSkItem;
  if (!sk) return;
  _ArmSkillIntoSlot(sk, target->nSlotField);
}

UISkill::eSkillFilter UISkill::FilterOfTabs(const UIToggleGroup* group, const widgets::Toggle* combo,
                                            const widgets::Toggle* combo1, const widgets::Toggle* combo2,
                                            const widgets::Toggle* combo3) {
  const widgets::Toggle* cur = group ? group->GetSelection() : nullptr;
  // Past this test cur is not null, so a tab passed in as null can never match. A selected toggle
  // that is none of the four also ends as combo.
  if (!cur || cur == combo) return eSkillFilter::combo;
  if (cur == combo1) return eSkillFilter::combo1;
  if (cur == combo2) return eSkillFilter::combo2;
  if (cur == combo3) return eSkillFilter::combo3;
  return eSkillFilter::combo;
}

void UISkill::ShowSkillUpgradeOP(const SkillPtr& skit) {
  engine::GameObject* pl = plSkillUp.Get();
  if (!skit || !pl) return;
  // The object is activated before the hook runs. OnSkillUpdate later forwards changes to this
  // panel only while it is active.
  pl->SetActive(true);
  if (fnUpgradeOPShowFresh) fnUpgradeOPShowFresh(pl, this, skit);
}

void UISkill::OnBtnPreviewSkill(int32_t nIdx) {
  // Index 0 means that there is nothing to preview; UISkillBtn::ShownIdx returns it for a cell
  // with neither skill nor row.
  if (nIdx != 0) StartCoroutine(crShowSkillScene(nIdx));
}

// Keeps the blocker shown while the preview scene is active, looking once per frame. Both ways out
// hide it again; a new early exit must do the same or the blocker stays up.
engine::Routine UISkill::crShowSkillScene(int32_t idx) {
  FormKit::Show(goUIBlocker, true);
  UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
  if (!root) {
    FormKit::Show(goUIBlocker, false);
    co_return;
  }
  // The scene can destroy itself between two frames, so it is held by a handle and tested after
  // each wait; a raw pointer could dangle.
  engine::Handle<UI3DMiniScene> scene(root->CreateMiniScene("UIMiniSceneSkillPreview"));
  // Only a skill preview scene ends itself; any other scene ends the preview at once.
  if (scene && !(fnPreviewShowSkill && fnPreviewShowSkill(scene.Get(), idx))) scene = {};
  while (scene && scene->gameObject()->activeInHierarchy()) co_await engine::NextFrame();
  FormKit::Show(goUIBlocker, false);
}

// Without a main role the old lists stay. With a role but no upgrade table they end up empty,
// because they are cleared first. Rows keep the order of the upgrade table.
void UISkill::RefreshSkillList() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me) return;
  for (auto* l : {&lstComboSkillPro, &lstCombo1SkillPro, &lstCombo2SkillPro, &lstCombo3SkillPro, &lstHelperSkillPro,
                  &lstUltraSkillPro})
    l->clear();
  const auto& upg = SkillConfMgr::Instance().mAbilityUpg;
  if (!upg) return;
  const int32_t cls = me->mRoleInfo.cls();
  for (const auto& row : upg->item()) {
    Row pro = ItemProMgr::Instance().Find(row.idx());
    if (!pro || pro->cls() != cls) continue;
    switch (pro->subclass()) {
      // Combo rows go into two lists: a COMBO2 row lands in lstCombo2SkillPro and in
      // lstComboSkillPro, which is thus the union of the three kinds. Helper and ultra rows go
      // into one list each, and other subclasses are skipped.
      case Def::ITEM_ABILITY_COMBO1: lstCombo1SkillPro.push_back(pro); lstComboSkillPro.push_back(pro); break;
      case Def::ITEM_ABILITY_COMBO2: lstCombo2SkillPro.push_back(pro); lstComboSkillPro.push_back(pro); break;
      case Def::ITEM_ABILITY_COMBO3: lstCombo3SkillPro.push_back(pro); lstComboSkillPro.push_back(pro); break;
      case Def::ITEM_ABILITY_HELPER: lstHelperSkillPro.push_back(pro); break;
      case Def::ITEM_ABILITY_ULTRA: lstUltraSkillPro.push_back(pro); break;
      default: break;
    }
  }
}

// Inactive panels are passed over; they are set up again by InitShow or StartShow when the form
// switches to them.
void UISkill::RefreshAllSkills() {
  if (SkillFormPanelActive(plAllSk)) plAllSk->InitShow();
  if (SkillFormPanelActive(plSkChain)) plSkChain->RefreshAll();
}

void UISkill::SwitchToAllSkillTab() {
  bEditMode = false;
  if (UISkillListPanel* l = plAllSk.Get()) {
    l->gameObject()->SetActive(true);
    l->InitShow();
  }
  if (UISkillChainPanel* c = plSkChain.Get()) c->gameObject()->SetActive(false);
}

// Common end of the three saves: the notice differs by its text id only, then the form returns to
// the list.
void UISkill::_SaveDoneNotice(int32_t text) {
  HUDInfo::ShowNotifyMsg(GameLang::GetText(text), engine::Color{1, 1, 1, 1});
  SwitchToAllSkillTab();
}

void UISkill::OnSaveSkillChainDone() { _SaveDoneNotice(961); }
void UISkill::OnSaveHelperSkillDone() { _SaveDoneNotice(962); }
void UISkill::OnSaveUltraSkillDone() { _SaveDoneNotice(963); }

void UISkill::OnSkillAdd(const SkillPtr& psk) {
  RefreshAllSkills();
  if (UILobby* hub = Lobby::UI()) hub->InvokeUISkillGainTip(psk);
}

void UISkill::OnSkillUpdate(const SkillPtr& pskold, const SkillPtr& psk) {
  if (SkillFormPanelActive(plAllSk)) plAllSk->OnSkillChange(pskold, psk);
  if (SkillFormPanelActive(plSkChain)) plSkChain->OnSkillChange(pskold, psk);
  // Level 0 marks a skill not yet activated: going from 0 to 1 raises the gain tip, from 1 to 2
  // nothing here. Stars are compared separately, so one update can raise both tips.
  if (pskold && psk && pskold->src.lvl() == 0 && psk->src.lvl() > 0) _OnSkillActivateSucc(psk);
  if (pskold && psk && psk->src.star() > pskold->src.star()) _OnSkUpStarSucc(pskold, psk);
  engine::GameObject* up = plSkillUp.Get();
  if (up && up->activeInHierarchy() && fnUpgradeOPSkChanged) fnUpgradeOPSkChanged(up, pskold, psk);
}

void UISkill::_OnSkillActivateSucc(const SkillPtr& psk) {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUISkillGainTip(psk);
}

void UISkill::_OnSkUpStarSucc(const SkillPtr&, const SkillPtr& psk) {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUISkillUpStarTip(psk);
  if (PubAudioPlayer* p = PubAudioPlayer::Cur()) p->PlaySound("ui/starup", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

void UISkill::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  AddTag("FullScreen");
  if (widgets::Animator* a = anmForm.Get()) a->Play("FadeIn");
  // Created on the first show and kept for later ones; only the subscriptions are renewed per
  // show, joined below and left in _OnHide.
  if (!_ListenerImp) _ListenerImp = std::make_unique<Listener_Imp>(this);
  if (engine::GameObject* up = plSkillUp.Get()) up->SetActive(false);
  if (UISkillChainPanel* c = plSkChain.Get()) {
    c->mOwner = this;
    c->gameObject()->SetActive(false);
  }
  FormKit::Show(goUIBlocker, false);
  mShown.Join(&ItemPackage::Cur, _ListenerImp.get());
  mShown.JoinInstance<PlayerSkillNotifier>(_ListenerImp.get());
  bEditMode = false;
  // The lists are rebuilt and the owner is set before InitShow, so whatever the panel reads from
  // the form is current.
  RefreshSkillList();
  if (UISkillListPanel* l = plAllSk.Get()) {
    l->mOwner = this;
    l->gameObject()->SetActive(true);
    l->InitShow();
  }
  StartCoroutine(crShow());
}

engine::Routine UISkill::crShow() {
  // _OnShow starts this last, so the main panel is rebuilt half a second into the show.
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UISkill::_OnHide() {
  // Leaving first keeps skill events from reaching the form while its panel and base are being
  // hidden.
  mShown.LeaveAll();
  if (UISkillListPanel* l = plAllSk.Get()) l->OnHide();
  UIForm::_OnHide();
}

engine::Routine UISkill::crHide() {
  if (widgets::Animator* a = anmForm.Get()) {
    a->Play("FadeOut");
    // Deactivating the object before this wait would cut the fade short. Without an animator the
    // form hides at once.
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

// An argument that is not a UISkillDragDrop is cast to null, which OnSkillDragDrop ignores.
// Unknown names return false, as not handled.
bool UISkill::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnClose") OnClose();
  else if (name == "OnBack") OnBack();
  else if (name == "OnBtnEdit") OnBtnEdit();
  else if (name == "OnBtnEditInScene") OnBtnEditInScene();
  else if (name == "OnSkillDragDrop")
    OnSkillDragDrop(dynamic_cast<UISkillDragDrop*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else return false;
  return true;
}

// A template because each form has its own builder type; a field added here is registered for both
// forms.
template <class Form>
static void RegisterSkillFormFields(engine::ComponentTypeBuilder<Form>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("plAllSk", &UISkill::plAllSk)
      .Field("plSkChain", &UISkill::plSkChain)
      .Field("plSkillUp", &UISkill::plSkillUp)
      .Field("btnClose", &UISkill::btnClose)
      .Field("goUIBlocker", &UISkill::goUIBlocker)
      .Field("anmForm", &UISkill::anmForm);
}

void UISkill::RegisterFields(engine::ComponentTypeBuilder<UISkill>& b) { RegisterSkillFormFields(b); }
void UISkillEditScene::RegisterFields(engine::ComponentTypeBuilder<UISkillEditScene>& b) { RegisterSkillFormFields(b); }

void UISkillEditScene::_OnShow(const FunctionParamSet* fps) {
  // The base opens the list and clears bEditMode, so the switch to the editor has to follow it.
  UISkill::_OnShow(fps);
  bEditMode = true;
  _SwitchToEditPanel();
}

void UISkillEditScene::OnExitEditNoSave() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
}

void UISkillEditScene::_CloseAfterSave() {
  if (UIFormManager* fm = UIFormManager::Cur()) fm->HideUIForm(this);
  _RefreshPlayerSkillAndUI();
}

// Does nothing without a battle HUD. The battle skills are set up before the keys, so the keys are
// initialised for a role whose skills are already renewed; the attributes come last.
void UISkillEditScene::_RefreshPlayerSkillAndUI() {
  MainRole* me = PlayerManager::CurMainRole();
  PlayerMain* pm = me ? me->mPlayerComponent.Get() : nullptr;
  if (!pm) return;
  Battle* b = Battle::Cur();
  UIBattle* hud = b ? b->mUIBattle.Get() : nullptr;
  if (!hud) return;
  if (pm->mBattleSkills) pm->mBattleSkills->InitForBattle();
  if (BattleUISkill* keys = hud->mUISkill.Get()) keys->Init(me);
  if (pm->mPlayerAttr) pm->mPlayerAttr->RefreshBattleAttr();
}
