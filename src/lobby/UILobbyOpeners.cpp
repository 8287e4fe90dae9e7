// The hub's feature openers: each loads its form once into its cache and shows it through the
// full-screen routine, the animated show, a plain modal or non-modal show, or hands the
// request to the hub's Lua companion.
#include <utility>

#include "actor/MainRole.h"
#include "actor/Player.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "item/SkillItem.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "lobby/UILobbyPanels.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "scene/SceneConfMgr.h"
#include "ui/UIForm.h"
#include "ui/UIFormRes.h"
#include "ui/UILuaBinding.h"
#include "platform/lua/LuaClass.h"

namespace {
// Turns an optional parameter set into an owned one. The show routines run on after the opener has
// returned, and openers such as OpenUISelectPveIfHidden pass a pointer to a local, so the routines
// need their own copy.
FunctionParamSet Copy(const FunctionParamSet* fps) { return fps ? *fps : FunctionParamSet(); }

FunctionParamSet One(const char* name, FunctionParam::Value v) {
  FunctionParamSet fps;
  fps.Set(name, std::move(v));
  return fps;
}

}  // namespace

// ---------------------------------------------------------------- common steps

UIForm* UILobby::_Load(engine::Handle<UIForm>& cache, std::string_view bundle, std::string_view tmpl,
                       bool modalAnchor) {
  // A form already in the cache is returned as it is; bundle, template and anchor matter only for
  // the first load.
  if (cache) return cache.Get();
  engine::GameObject* go =
      UIFormRes::LoadUIObjectFromBundle(bundle, tmpl, modalAnchor ? trAnchorFormModal : trAnchorForm);
  // A failed load, or an object without a UIForm, leaves the cache empty, so the next call tries
  // again and callers must accept null.
  cache = go ? go->GetComponent<UIForm>() : nullptr;
  return cache.Get();
}

// The same caching rules as _Load, for forms found by name and resource path instead of by bundle.
UIForm* UILobby::_LoadRes(engine::Handle<UIForm>& cache, std::string_view name, std::string_view path,
                          bool modalAnchor) {
  if (cache) return cache.Get();
  engine::GameObject* go = UIFormRes::LoadUIObject(name, path, modalAnchor ? trAnchorFormModal : trAnchorForm);
  cache = go ? go->GetComponent<UIForm>() : nullptr;
  return cache.Get();
}

// Passes null through, so a loader call can be nested directly inside; the returned form lets
// callers send it messages once it is shown.
UIForm* UILobby::_ShowLoaded(UIForm* fr, bool bModal, const FunctionParamSet* fps) {
  if (fr) ShowForm(fr, bModal, fps);
  return fr;
}

void UILobby::_InvokeFullScreen(engine::Handle<UIForm>& cache, std::string bundle, std::string tmpl,
                                FunctionParamSet fps, bool stop, bool shrink, std::function<void(UIForm*)> before,
                                std::function<void(UIForm*)> after) {
  // Stops every routine running on the hub, not only an earlier opener: a dialog still waiting in
  // crInvokeUINPCDlgDelay is dropped too. It has to come before StartCoroutine, or it would end
  // the routine started here.
  if (stop) StopAllCoroutines();
  // The cache travels as a pointer so that the routine can fill it later; it must therefore be a
  // member of the hub and not a local. Everything else is moved in by value.
  StartCoroutine(_crInvokeFullScreen(&cache, std::move(bundle), std::move(tmpl), std::move(fps), shrink,
                                     std::move(before), std::move(after)));
}

// Strings, parameters and callbacks are taken by value because the routine's frame outlives the
// call that started it; a reference to a caller's temporary would dangle after the first wait.
engine::Routine UILobby::_crInvokeFullScreen(engine::Handle<UIForm>* cache, std::string bundle, std::string tmpl,
                                             FunctionParamSet fps, bool shrink, std::function<void(UIForm*)> before,
                                             std::function<void(UIForm*)> after) {
  co_await crPrepareShowNMForm();
  UIForm* fr = _Load(*cache, bundle, tmpl, false);
  // The before callback prepares the form ahead of its first display, while the after callback
  // acts on a form that has already been shown.
  if (fr) {
    if (before) before(fr);
    ShowForm(fr, false, &fps);
    if (after) after(fr);
  }
  // Runs with a null form too, so each prepare step that finishes is followed by its closing step
  // even when the load failed.
  co_await crPostShowNMForm(fr);
  if (shrink && mSysEntrance) mSysEntrance->ShrinkAll();
}

void UILobby::_InvokeAnimated(engine::Handle<UIForm>& cache, std::string_view bundle, std::string_view tmpl,
                              const FunctionParamSet* fps) {
  // The load happens at once and only the show is a routine, which is not started when the form is
  // missing. Routines already running are left alone, unlike in _InvokeFullScreen with stop set.
  if (UIForm* fr = _Load(cache, bundle, tmpl, false)) StartCoroutine(crShowFormAnimated(fr, Copy(fps)));
}

// ---------------------------------------------------------------- full-screen openers

void UILobby::InvokeUIRoleInfo() {
  // The target is set in the before callback, so the view already points at the main role when it
  // is shown. This view's cache is shared with the openers for other players and for the role
  // head.
  _InvokeFullScreen(mUIRoleView, "", "UIRoleView", One("enterType", std::string("package")), true, false,
                    [](UIForm* f) {
                      if (fnSetTargetPlayer) fnSetTargetPlayer(f, PlayerManager::CurMainRole());
                    });
}
void UILobby::InvokeUIRoleInfo_Player(Player* player) {
  if (!player) return;
  // Works on a copy of the role data, so the view does not depend on the player object still
  // existing when the routine gets to it.
  Def::Role role = player->mRoleInfo;
  InvokeUIRoleInfo_RoleData(role);
}
void UILobby::InvokeUIRoleInfo_RoleData(const Def::Role& role) {
  // Other players' data is handed over after the show, and the lambda captures the role by value
  // because it runs only once the routine has passed its wait. Stop is false here, so other
  // routines on the hub carry on.
  _InvokeFullScreen(mUIRoleView, "", "UIRoleView", {}, false, false, {}, [role](UIForm* f) {
    if (fnShowOtherPlayer) fnShowOtherPlayer(f, role);
  });
}
void UILobby::OnClickUIRoleHead() {
  // Differs from InvokeUIRoleInfo in the enterType value and in the message sent afterwards, which
  // goes out only once the form has been shown.
  _InvokeFullScreen(
      mUIRoleView, "", "UIRoleView", One("enterType", std::string("role")), true, false,
      [](UIForm* f) {
        if (fnSetTargetPlayer) fnSetTargetPlayer(f, PlayerManager::CurMainRole());
      },
      [](UIForm* f) { widgets::SendMessage(f->gameObject(), "SwitchToAttrPl"); });
}
// The last true folds the system entrance after the show; openers passing false there leave it as
// it is.
void UILobby::InvokeUIEquipStr(const FunctionParamSet* fps) {
  _InvokeFullScreen(mUIEquipStr, "UIEquip", "UIEquipStrength", Copy(fps), true, true);
}
void UILobby::InvokeUIEquipJew(const FunctionParamSet* fps) {
  _InvokeFullScreen(mUIEquipJew, "UIEquip", "UIEquipJewelry", Copy(fps), true, true);
}
void UILobby::InvokeUIGem(const FunctionParamSet* fps) { _InvokeFullScreen(mUIGem, "", "UIGem", Copy(fps), true, false); }
void UILobby::InvokeUIEquipWeapon(const FunctionParamSet* fps) {
  _InvokeFullScreen(mUIEquipWeapon, "", "UIEquipWeapon", Copy(fps), true, true);
}
void UILobby::InvokeUIDungeon(const FunctionParamSet* fps) {
  _InvokeFullScreen(mUIDungeon, "", "UIDungeon", Copy(fps), true, false);
}
void UILobby::InvokeUIDungeonItemDetail(std::any it) {
  FunctionParamSet fps;
  // The item is carried as an opaque object reference, so this opener needs no knowledge of its
  // type.
  fps.Set("AtlasItem", FunctionParam::ObjectRef{std::move(it)});
  _InvokeFullScreen(mUIDungeonItemDetail, "", "UIDungeonAtlasDetail", fps, true, false);
}
void UILobby::InvokeUIArtifact(const FunctionParamSet* fps) {
  _InvokeFullScreen(mUIArtifact, "UIArtifact", "UIArtifact", Copy(fps), true, true);
}
void UILobby::InvokeBattleSelect(const FunctionParamSet* fps) {
  _InvokeFullScreen(mUISelBattle, "", "UISelectBattle", Copy(fps), true, false);
}
void UILobby::OnBtnFight() { _InvokeFullScreen(mUILobbyFight, "", "UIExperience", {}, true, false); }
void UILobby::InvokeUISkill() { _InvokeFullScreen(mUISkill, "UISkill", "UISkill_new", {}, true, true); }
void UILobby::InvokeMultiplayerMatchView() {
  // The type is passed as the text "2", not as a number, so whoever reads it must ask for a
  // string.
  _InvokeFullScreen(mUIBattleMatching, "", "UIRulingBattleMatch", One("type", std::string("2")), true, false);
}
// The quest openers share one cached form and differ in the tab they pass: 0 here, the given quest
// type in the next one, 12 for the day quests. Only the day quest opener stops running routines
// first.
void UILobby::InvokeUIQuest() { _InvokeFullScreen(mUIQuest, "", "UIQuest", One("tab", 0), false, false); }
void UILobby::InvokeUIQuestWithType(int32_t quest_type) {
  _InvokeFullScreen(mUIQuest, "", "UIQuest", One("tab", quest_type), false, false);
}
void UILobby::InvokeUIDayQuest() { _InvokeFullScreen(mUIQuest, "", "UIQuest", One("tab", 12), true, false); }
void UILobby::InvokeGuildWar() { _InvokeFullScreen(mUIGuildWar, "", "UIFort", {}, true, false); }
void UILobby::InvokeUIEquipDecorate() { _InvokeFullScreen(mUIEquipDress, "", "UIEquipDress", {}, true, false); }
void UILobby::InvokeUIEquipWind() { _InvokeFullScreen(mUIEquipWing, "", "UIEquipWing", {}, true, false); }
void UILobby::InvokeUIBattleTower() { _InvokeFullScreen(mUITower, "", "UITower", {}, true, false); }
void UILobby::InvokeUICrusade() { _InvokeFullScreen(mUICrusade, "", "UICrusade", {}, true, false); }
void UILobby::InvokeUIsuzerain_Tower() { _InvokeFullScreen(mUILoadTower, "", "UILordOfTower", {}, true, false); }
void UILobby::InvokeUIAbyssPVE() { _InvokeFullScreen(mUIAbyss, "", "UIAbyssPVE", {}, true, false); }

void UILobby::InvokePVENormal() { InvokeBattleSelect(nullptr); }
// Does nothing while the selection form is still active, so an open form keeps its current scene.
// The local parameter set may go out of scope on return because InvokeBattleSelect copies it.
void UILobby::OpenUISelectPveIfHidden(int32_t nSceneIdx) {
  if (StillActive(mUISelBattle)) return;
  FunctionParamSet fps = One("scene", nSceneIdx);
  InvokeBattleSelect(&fps);
}
void UILobby::DirectOpenUISelectPveIfHidden(int32_t) {
  if (StillActive(mUISelBattle)) return;
  FunctionParamSet fps = One("flag", 1);
  InvokeBattleSelect(&fps);
}

// ---------------------------------------------------------------- animated openers

void UILobby::InvokeUIFriend() { _InvokeAnimated(mUIFriend, "UIFriend", "UIFriends", nullptr); }
void UILobby::InvokeMyFlower() { _InvokeAnimated(mUIMyFlower, "UIFriend", "UIMyFlower", nullptr); }
void UILobby::InvokeTitleView() { _InvokeAnimated(mUITitle, "", "UITitle", nullptr); }
// Uses the same cached form as InvokeTitleView; only the Type parameter tells the two apart. The
// set is a local, which is fine because _InvokeAnimated copies it for its routine.
void UILobby::InvokeYuxiangTitleView() {
  FunctionParamSet fps = One("Type", 1);
  _InvokeAnimated(mUITitle, "", "UITitle", &fps);
}

// ---------------------------------------------------------------- modal openers

UIForm* UILobby::InvokeUIEquipWeaponWash() {
  return _ShowLoaded(_Load(mUIEquipWeaponWash, "UIEquip", "UIWeaponWash", true), true, nullptr);
}
// The anchor and the modal flag are separate choices: this form is loaded under the normal anchor,
// yet shown as modal.
void UILobby::InvokeUIArtifactSkill() {
  _ShowLoaded(_Load(mUIArtifactSkill, "UIArtifact", "UIArtifactSkill", false), true, nullptr);
}
void UILobby::InvokeUIWeaponDevelop(std::any mEquippedWeapon) {
  FunctionParamSet fps;
  fps.Set("mEquippedWeapon", FunctionParam::ObjectRef{std::move(mEquippedWeapon)});
  _ShowLoaded(_Load(uiweapDevelop, "UIEquip", "UIWeaponDevelop", false), true, &fps);
}
void UILobby::InvokeUISys() { _ShowLoaded(_Load(mUISystem, "", "UISystem", true), true, nullptr); }
void UILobby::InvokeFlower(const FunctionParamSet* fps) {
  _ShowLoaded(_Load(mUIFlower, "UIFriend", "UIFlower", false), true, fps);
}
void UILobby::InvokeEgg(const FunctionParamSet* fps) { _ShowLoaded(_Load(mUIEgg, "UIFriend", "UIEgg", false), true, fps); }
UIForm* UILobby::InvokePlayerInfo() { return _ShowLoaded(_Load(mPlayerInfo, "", "UIPlayerInfo", true), true, nullptr); }
UIForm* UILobby::InvokeGuildInfo() {
  return _ShowLoaded(_Load(mGuildInfo, "UIGuild", "UIGuildInfo", true), true, nullptr);
}
UIForm* UILobby::InvokeUINPCDlg(int32_t dlg_id) {
  // The dialog's existence is checked before any form is loaded, so an unknown id or an unassigned
  // hook returns null and leaves the screen unchanged.
  if (!fnHasDialog || !fnHasDialog(dlg_id, false)) return nullptr;
  UIForm* fr = _Load(mUINPCDlg, "", "UINPCDialog", true);
  // The content is set before the show, so a cached form does not come up with the previous
  // dialog's text.
  if (fr && fnSetDialog) fnSetDialog(fr, dlg_id, false);
  return _ShowLoaded(fr, true, nullptr);
}
UIForm* UILobby::InvokeUINPCLobbyDlg(int64_t npcID) {
  // Lobby dialogs are looked up at an offset from the NPC id: NPC 12 uses dialog 909012. The true
  // passed to both hooks separates this lookup from that of InvokeUINPCDlg, which passes false.
  const int64_t id = npcID + 909000;
  if (!fnHasDialog || !fnHasDialog(id, true)) {
    // The log gives the plain NPC id; add 909000 to find the dialog that was looked for.
    engine::Debug::LogError("No exit dlg--" + std::to_string(npcID));
    return nullptr;
  }
  UIForm* fr = _Load(mUINPCLobbyDlg, "", "UINPCLobbyDialog", true);
  if (fr && fnSetDialog) fnSetDialog(fr, id, true);
  return _ShowLoaded(fr, true, nullptr);
}
// Energy and gold share one form, and the ShowType message picks its mode: 2 here, 1 for gold. It
// is sent on each call because the cached form may still be in the other mode.
void UILobby::InvokeBuyEnergy() {
  if (UIForm* fr = _ShowLoaded(_Load(mBuyMoney, "", "UIBuymoney", false), true, nullptr))
    widgets::SendMessage(fr->gameObject(), "ShowType", 2);
}
void UILobby::InvokeBuyGold() {
  if (UIForm* fr = _ShowLoaded(_Load(mBuyMoney, "", "UIBuymoney", false), true, nullptr))
    widgets::SendMessage(fr->gameObject(), "ShowType", 1);
}
void UILobby::InvokeUIFightBadgeStr() {
  _ShowLoaded(_Load(mUIFightBadgeStr, "UIEquip", "UIFightBadgeStr", true), true, nullptr);
}
void UILobby::InvokeUIEquipGrail() {
  _ShowLoaded(_Load(mUIEquipGrail, "UIEquip", "UIEquipJewelryStcx", true), true, nullptr);
}
void UILobby::InvokeUIChangeName(int32_t nEventType) {
  const FunctionParamSet fps = One("eventType", nEventType);
  _ShowLoaded(_Load(mUIChangeName, "UIChangeName", "UIChangeName", true), true, &fps);
}
UIForm* UILobby::InvokeUIFriendSel() {
  return _ShowLoaded(_Load(mUIFriendSel, "UIFriend", "UIFriendSelect", true), true, nullptr);
}
void UILobby::InvokeUISkillUpStarTip(const std::shared_ptr<SkillItem>& skit) {
  // The skill is handed over only after the show; when the load fails the returned form is null
  // and the hook is skipped.
  UIForm* fr = _ShowLoaded(_Load(mSkUpStarTip, "UISkill", "UISkillUpStar", false), true, nullptr);
  if (fr && fnSkillUpStarShowSkill) fnSkillUpStarShowSkill(fr, skit);
}
void UILobby::InvokeUIBattleAutoProc(const std::any& param) {
  // An empty parameter opens nothing; the check comes first so that the form is not shown without
  // a task.
  if (!param.has_value()) return;
  UIForm* fr = _ShowLoaded(_Load(mUIBattleAutoProc, "", "UIBattleAutoProc", true), true, nullptr);
  if (fr && fnAutoProcStart) fnAutoProcStart(fr, param);
}
// Shares its form with InvokeUIBattleAutoProc but starts it through a different hook. A null list
// opens nothing, whereas an empty list still shows the form and is passed on.
void UILobby::InvokeUIBattleAutoSweep(const std::vector<std::shared_ptr<ItemContainer>>* lstIcr, int32_t level) {
  if (!lstIcr) return;
  UIForm* fr = _ShowLoaded(_Load(mUIBattleAutoProc, "", "UIBattleAutoProc", true), true, nullptr);
  if (fr && fnAutoProcStartCrusadeSweep) fnAutoProcStartCrusadeSweep(fr, *lstIcr, level);
}
void UILobby::InvokeBattleFailTips(int32_t curBattleNum, int32_t recommendBattleNum, std::any c) {
  FunctionParamSet fps;
  fps.Set("curbattleNum", curBattleNum);
  fps.Set("recommondBattleNum", recommendBattleNum);
  fps.Set("SceneBaseItem", FunctionParam::ObjectRef{std::move(c)});
  // Has to be read before _Load, which fills the cache and would make this false every time.
  // ShowResult is thus sent only to a freshly loaded form, ahead of its show; later calls reuse
  // the form and pass just the new parameters.
  const bool first = !mUIBattleFailTips;
  UIForm* fr = _Load(mUIBattleFailTips, "", "UIBattleTips", false);
  if (fr && first) widgets::SendMessage(fr->gameObject(), "ShowResult");
  _ShowLoaded(fr, true, &fps);
}

// ---------------------------------------------------------------- non-modal openers

void UILobby::InvokeUISkillEditScene() {
  // Bypasses the caching loader and asks for a new object on each call. The handle is replaced
  // only when that object has a UIForm; otherwise the previous form, if there is one, is shown
  // again.
  engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UISkillEditScene", trAnchorForm);
  if (UIForm* fresh = go ? go->GetComponent<UIForm>() : nullptr) mUISkillEditScene = fresh;
  _ShowLoaded(mUISkillEditScene.Get(), false, nullptr);
}
UIForm* UILobby::InvokeUIHeroHall() { return _ShowLoaded(_Load(mUIHeroHall, "", "UIHeroHall", false), false, nullptr); }
void UILobby::InvokeUIGemCombine(int32_t dest_item_idx) {
  UIForm* fr = _ShowLoaded(_LoadRes(mUIGemCombine, "UIGemCombine", "Prefab/GUI/Forms/UIGemCombine", false), false, nullptr);
  // A destination of 0 means no preset target, so the message is skipped and the form just opens.
  if (fr && dest_item_idx != 0) widgets::SendMessage(fr->gameObject(), "SetCombineDest", dest_item_idx);
}
void UILobby::InvokeUIBugReport() {
  _ShowLoaded(_LoadRes(mUIBugReport, "UIBugReporter", "Prefab/GUI/Forms/UIBugReporter", false), false, nullptr);
}
void UILobby::InvokeActivityBattle() {
  _ShowLoaded(_LoadRes(mUIEventBattle, "UIEvents", "Prefab/GUI/Forms/UIEvents", false), false, nullptr);
}
void UILobby::InvokeUIFirstCharge() {
  _ShowLoaded(_LoadRes(mUIFirstCharge, "UI1stCharge", "Prefab/GUI/Forms/UI1stCharge", false), false, nullptr);
}
void UILobby::InvokeWorldMap() {
  _ShowLoaded(_LoadRes(mWorldMap, "UIWorldMap", "Prefab/GUI/Forms/UIWorldMap", false), false, nullptr);
}
void UILobby::InvokeTeamMatch(const FunctionParamSet* fps) {
  _ShowLoaded(_Load(mTeamMatch, "", "UITeamMatch", false), false, fps);
}
void UILobby::InvokeAthleticsMatch(const FunctionParamSet* fps) {
  _ShowLoaded(_Load(mAthleticsMatch, "", "UIAthleticsMatch", false), false, fps);
}
void UILobby::InvokeSecretRoom() { _ShowLoaded(_Load(mSecretRoom, "", "UISecretRoom", false), false, nullptr); }
void UILobby::InvokeTeamPVEEntr() { _ShowLoaded(_Load(mTeamPVEEntr, "", "UITeamPVEEntr", false), false, nullptr); }

void UILobby::InvokeBossBreakThrough() {
  // Takes the first scene of category 53 and opens team matching for it. Without such a scene or
  // without a current hub nothing opens; the emptiness check also guards the front() call below.
  const auto rows = SceneConfMgr::Instance().GetSceneConfByCate(53);
  UILobby* hub = Lobby::UI();
  if (rows.empty() || !hub) return;
  const auto* row = rows.front();
  FunctionParamSet fps;
  fps.SetObject("scene", row);
  hub->InvokeTeamMatch(&fps);
}

// ---------------------------------------------------------------- outside the stacks

void UILobby::InvokeGuildWarMatchView() {
  // ShowForm is not used here, so the object is activated and sent OnShow by hand, on repeated
  // calls as well. Activation comes first, so the form is active when the message arrives.
  if (_Load(mUIGuildWarMatch, "UIGuild", "UIGuildWarMatch", false)) {
    mUIGuildWarMatch->gameObject()->SetActive(true);
    widgets::SendMessage(mUIGuildWarMatch->gameObject(), "OnShow");
  }
}
void UILobby::InvokeShowEnergyInfo() {
  UIFormRes::LoadUIObject("UIPlayerEnergyInfo", "Prefab/GUI/Forms/UIPlayerEnergyInfo", trAnchorFormModal);
}

// ---------------------------------------------------------------- Lua lobby object

void UILobby::InvokeViewItem(const ItemPtr& it, engine::Transform* uiInvoker, int32_t view_type) {
  // A missing item is passed as an empty Lua value instead of being left out, which keeps the
  // later arguments in their positions.
  _CallLua("InvokeViewItem", {it ? lua::LuaValue::Object(it) : lua::LuaValue(),
                              UILuaBinding::Obj(uiInvoker), view_type});
}
void UILobby::InvokeItemGetMethod(const ItemPtr& it, int32_t view_type) {
  _CallLua("InvokeItemGetMethod", {it ? lua::LuaValue::Object(it) : lua::LuaValue(), view_type});
}
void UILobby::InvokeUISkillGainTip(const std::shared_ptr<SkillItem>& psk) {
  _CallLua("InvokeUISkillGainTip", {psk ? lua::LuaValue::Object(psk) : lua::LuaValue()});
}
void UILobby::InvokeUIChargePanel(const std::string& sType) {
  FunctionParamSet fps = One("Type", sType);
  // The set is copied into a shared pointer, so the Lua side holds an object of its own and not a
  // reference to this function's local.
  _CallLua("InvokeUICharge", {lua::LuaValue::Object(std::make_shared<FunctionParamSet>(fps))});
}
void UILobby::InvokeUICharge() {
  // The charge and VIP entries use the same Lua call and differ only in the Type text. This one
  // also folds the system entrance, without waiting for the panel.
  InvokeUIChargePanel("Charge");
  if (mSysEntrance) mSysEntrance->ShrinkAll();
}
void UILobby::InvokeUIVIP() { InvokeUIChargePanel("VIP"); }
void UILobby::InvokePet() {
  // Goes through the current hub from Lobby::UI() and skips the Lua call when there is none; the
  // entrance folded afterwards is this object's own, with or without that hub. InvokeAwaken
  // follows the same pattern.
  if (UILobby* hub = Lobby::UI()) hub->_CallLua("InvokeUIEquipPet", {});
  if (mSysEntrance) mSysEntrance->ShrinkAll();
}
void UILobby::InvokeAwaken() {
  if (UILobby* hub = Lobby::UI()) hub->_CallLua("InvokeUIAwaken", {});
  if (mSysEntrance) mSysEntrance->ShrinkAll();
}

// ---------------------------------------------------------------- others

void UILobby::InvokeUIQuestGuide() {
  // Needs both the guide panel and the assigned hook; if either is missing the call does nothing.
  if (plQuestGuide && fnInvokeQuestGuide) fnInvokeQuestGuide();
}
void UILobby::InvokeRefreshGrid() {
  // Asks both button groups to lay themselves out again; a grid that is not there is skipped
  // without affecting the other.
  for (engine::GameObject* grid : {mTopGroupGrid.Get(), mDownGroupGrid.Get()})
    if (grid) widgets::SendMessage(grid, "Reposition");
}
// The wait runs as a routine on the hub, so a full-screen opener with stop set that starts within
// those 0.02 seconds cancels the dialog.
void UILobby::InvokeUINPCDlgDelay(int32_t dlg_id) { StartCoroutine(crInvokeUINPCDlgDelay(dlg_id)); }
engine::Routine UILobby::crInvokeUINPCDlgDelay(int32_t dlg_id) {
  co_await engine::WaitForSeconds(0.02f);
  // An id of 0 means no dialog, and the routine then ends without opening anything.
  if (dlg_id != 0) InvokeUINPCDlg(dlg_id);
}
