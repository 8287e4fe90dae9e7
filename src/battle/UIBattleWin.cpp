/*
 * Holds the shared behaviour of the forms that end a fight, won or lost. Buttons and animations
 * reach them as named messages, which ReceiveMessage turns into calls; its false return tells a
 * derived form or the sender that the name was not handled. Both sides leave through one helper
 * that raises the wait overlay and picks the lobby. The defeat side also turns a table row, chosen
 * by the main role's level, into up to three pieces of advice.
 */
#include "battle/UIBattleWin.h"

#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "battle/Battle.h"
#include "battle/Battle_Duel.h"
#include "battle/UIBattle.h"
#include "battle/UIBattleResultParts.h"
#include "fx/ui/UIEffectObjSpawn.h"
#include "item/UIItemButton.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptMgr.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIList.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

void UIBattleResultPlay(UIEffectObjSpawn* eff) {
  if (!eff) return;
  // The object is activated before its effect plays, and UIBattleResultClear undoes the two steps
  // in reverse order.
  eff->gameObject()->SetActive(true);
  eff->PlayEffect();
}
void UIBattleResultClear(UIEffectObjSpawn* eff) {
  if (!eff) return;
  eff->ClearEffect();
  eff->gameObject()->SetActive(false);
}

namespace {
// Leaving through the HUD's battle; false without a battle or its HUD.
bool ResultLeave(UIBattle::eReturnType type, bool bRulingToVice) {
  UIWaitBlock::ShowUI("");
  Battle* b = Battle::Cur();
  if (!b || !b->mUIBattle.Get()) return false;
  // The duel is looked up only when the caller wants ruling duels sent to the secondary lobby. In
  // that mode the return type is not used; every other case passes it on to ReturnToLobby.
  const Battle_Duel* duel = bRulingToVice ? Battle_Duel::Cur() : nullptr;
  if (duel && duel->mDuelMode == Battle_Duel::eDuelMode::ruling) b->ReturnToViceLobby();
  else b->ReturnToLobby(int32_t(type));
  return true;
}
}  // namespace

// ---- win side ----

void UIBattleWin::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& gains) {
  mBattleRes = res;
  cnItemGain = gains;
}

void UIBattleWin::OnBattleExit() {
  ResultLeave(UIBattle::eReturnType::BACK_LOBBY, true);
  // The tip is otherwise hidden by the release of a cell, so leaving with a cell still pressed
  // needs this call.
  HUDInfo::Instance().HideUIMiniItem();
}

void UIBattleWin::InvokeViewItem(UIItemButton* cell) {
  UIBattle* hud = UIBattle::Instance();
  if (!cell || !Battle::Cur() || !hud) return;
  hud->InvokeViewItem(cell->mItem.get(), cell, kViewItemType);
}

void UIBattleWin::InvokePressItem(UIItemButton* cell, bool bPressed) {
  // An item is needed for the release as well as the press, since this test comes before both.
  if (!cell || !cell->mItem) return;
  if (bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(cell->mItem), cell->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

bool UIBattleWin::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnBattleExit") {
    OnBattleExit();
    return true;
  }
  // An argument that is missing or is not an item cell becomes null here. Both handlers below
  // accept null and do nothing, yet the message still counts as handled.
  auto* cell = dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr));
  if (name == "InvokeViewItem") {
    InvokeViewItem(cell);
    return true;
  }
  if (name == "InvokePressItem") {
    InvokePressItem(cell, cell && cell->bPressed);
    return true;
  }
  return false;
}

// ---- defeat side ----

std::string UIBattleResultFail::FeatureOfFunction(int32_t fun) {
  switch (fun) {
    case 1: return "skill";
    case 3: return "equip_str";
    case 11: return "jewelry";
    case 15: return "gem";
    case 17: return "dungeon";
    case 18: return "artifact";
    case 21: return "weapon";
    default: return "";
  }
}

void UIBattleResultFail::_OnStart() {
  // Both stay hidden until the animation's end sends OnAnmDone.
  FormKit::Show(btnBack, false);
  FormKit::Show(txtTip, false);
  // The template's animation runs from the form's start; its end calls OnAnmDone.
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("Start");
  const MainRole* me = PlayerManager::CurMainRole();
  // The picture is named after the role's class: class 2 gives "2Result".
  if (me && picRole.Get()) picRole->SetSpriteName(std::to_string(me->mRoleInfo.cls()) + "Result");
}

void UIBattleResultFail::ShowResult(const Msg::PassLevel::Res& res, const ItemContainer& /*gains*/) {
  mBattleRes = res;
  FillAdvice(uilstRoles.Get(), grRoles.Get(), BattleRe, [this](UIBattleResultRewardItem& advice) { advice.owner = this; });
}

// Static and working only on what is passed in, so a form with its own list can use it; setOwner
// lets that caller tie each shown entry to itself.
void UIBattleResultFail::FillAdvice(UIList* list, UIGrid* grid, BattleResultNode& chosen,
                                    const std::function<void(UIBattleResultRewardItem&)>& setOwner) {
  if (!list || !grid) return;
  list->Duplicate(3);
  grid->Reposition();
  const MainRole* me = PlayerManager::CurMainRole();
  // Without a main role the row is looked up for level 0.
  const BattleResultNode* row = BattleResultFailConf::Instance().GetNodeForLevel(me ? me->mRoleInfo.lvl() : 0);
  if (!row) return;
  // The caller gets its own copy of the row, while the table below only refers to the row's
  // strings for the length of this call.
  chosen = *row;
  const struct {
    int32_t fun;
    const std::string& icon;
    const std::string& bref;
  } tips[3] = {{row->fun1, row->icon1, row->bref1}, {row->fun2, row->icon2, row->bref2}, {row->fun3, row->icon3, row->bref3}};
  for (int i = 0; i < 3; ++i) {
    UIListItem* entry = list->At(i);
    auto* advice = dynamic_cast<UIBattleResultRewardItem*>(entry);
    // Function id 0 marks an unused slot: ids 1, 0, 15 show the first and third entries and hide
    // the second.
    if (tips[i].fun == 0 || !advice) {
      FormKit::Show(entry, false);
      continue;
    }
    // Shown explicitly, because an earlier fill may have hidden this entry.
    FormKit::Show(entry, true);
    if (widgets::Sprite* icon = advice->picIcon.Get()) UIUtils::SetAtlasAndSprite(icon, tips[i].icon);
    if (widgets::Label* name = advice->txtName.Get()) name->SetText(tips[i].bref);
    // Only the first slot carries the recommendation mark; if that slot is unused, no entry shows
    // it.
    FormKit::Show(advice->recommd.Get(), i == 0);
    setOwner(*advice);
    advice->SetId(tips[i].fun);
  }
}

void UIBattleResultFail::OnBattleExit() { ResultLeave(UIBattle::eReturnType::BACK_LOBBY, true); }

void UIBattleResultFail::OnCrusadeExit() {
  // The entry target is set first, because OnBattleExit starts the return to the lobby.
  ScriptMgr::Instance().ScriptStaticCall("UILobbyEnterProc.SetEnterProc", {lua::LuaValue("UICrusade"), lua::LuaValue("")});
  OnBattleExit();
}

// Passing false keeps a ruling duel from being diverted to the secondary lobby, so the
// strengthening return type is used in every case.
void UIBattleResultFail::OnExitToStrength() { ResultLeave(UIBattle::eReturnType::ENHANCE_COMBAT, false); }

void UIBattleResultFail::OnAnmDone() {
  FormKit::Show(txtTip, true);
  FormKit::Show(btnBack, true);
}

bool UIBattleResultFail::ReceiveMessage(std::string_view name, const widgets::MessageArg&) {
  if (name == "OnBattleExit") OnBattleExit();
  else if (name == "OnCrusadeExit") OnCrusadeExit();
  else if (name == "OnExitToStrength") OnExitToStrength();
  else if (name == "OnAnmDone") OnAnmDone();
  else return false;
  return true;
}
