/*
 * Runs the form that strengthens and promotes worn equipment. Showing the form picks a slot,
 * builds mItem from the worn piece and passes it to ShowItemDetail, which chooses between
 * strengthening, promotion and maxed and sets every widget to match. The buttons check the rules
 * on the client and send one kind of request through _OperItems; the reply comes back to
 * OnItemOper, which replaces mItem and redraws. Bag and currency changes redraw the same piece.
 * The listeners joined in _OnShow stay until _OnHide, and the two upgrade pages run as Lua scripts
 * that are fed the form and mItem.
 */
#include "features/equip/UIEquipStrengthen.h"

#include <algorithm>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerMain.h"
#include "actor/PlayerMainForGUI.h"
#include "actor/PlayerManager.h"
#include "actor/attachments/PlayerWing.h"
#include "core/ClientSettings.h"
#include "core/FunctionParamSet.h"
#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "core/TextFormat.h"
#include "fx/PlayerEffectMgr.h"
#include "fx/ui/UI3DMiniSceneRoot.h"
#include "item/ItemDef.h"
#include "item/UIAttrLines.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/LobbyFunctionOpenMgr.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "net/ServerEchoFlag.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/widgets/Animator.h"
#include "platform/widgets/EventListener.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"
#include "ui/UIWaitBlock.h"

namespace {
// The attribute line of a list cell: the cell's own component or one below it.
template <class T>
T* StrCellPart(UIList* list, int i) {
  // A missing list, cell or component gives null, and the callers skip such a cell, so one badly
  // built cell does not stop the rest of the list from being filled.
  UIListItem* cell = list ? list->At(i) : nullptr;
  if (!cell) return nullptr;
  if (T* t = cell->gameObject()->GetComponent<T>()) return t;
  return cell->gameObject()->GetComponentInChildren<T>(true);
}
}  // namespace

void UIEquipStrengthen::RegisterFields(engine::ComponentTypeBuilder<UIEquipStrengthen>& b) {
  // lstTag is inherited from UIForm and is bound through the base class; the other members belong
  // to this form.
  b.Field("lstTag", &UIForm::lstTag)
      .Field("mUIRoleEquip", &UIEquipStrengthen::mUIRoleEquip)
      .Field("tggTab", &UIEquipStrengthen::tggTab)
      .Field("tgStr", &UIEquipStrengthen::tgStr)
      .Field("tgUprank", &UIEquipStrengthen::tgUprank)
      .Field("tgUpStar", &UIEquipStrengthen::tgUpStar)
      .Field("goLockUprank", &UIEquipStrengthen::goLockUprank)
      .Field("goLockUpStar", &UIEquipStrengthen::goLockUpStar)
      .Field("goStrength", &UIEquipStrengthen::goStrength)
      .Field("nodeUprankOP", &UIEquipStrengthen::nodeUprankOP)
      .Field("nodeUprankDetail", &UIEquipStrengthen::nodeUprankDetail)
      .Field("nodeUpStarOP", &UIEquipStrengthen::nodeUpStarOP)
      .Field("btnItem", &UIEquipStrengthen::btnItem)
      .Field("uilstAttr", &UIEquipStrengthen::uilstAttr)
      .Field("grAttr", &UIEquipStrengthen::grAttr)
      .Field("uilstAttrUpRank", &UIEquipStrengthen::uilstAttrUpRank)
      .Field("grAttrUpRank", &UIEquipStrengthen::grAttrUpRank)
      .Field("uilstCost", &UIEquipStrengthen::uilstCost)
      .Field("grCost", &UIEquipStrengthen::grCost)
      .Field("uilstAdvance", &UIEquipStrengthen::uilstAdvance)
      .Field("grAdvance", &UIEquipStrengthen::grAdvance)
      .Field("btnAdvance2", &UIEquipStrengthen::btnAdvance2)
      .Field("trStrengthCost", &UIEquipStrengthen::trStrengthCost)
      .Field("trAdvanceCost", &UIEquipStrengthen::trAdvanceCost)
      .Field("btnEnhance", &UIEquipStrengthen::btnEnhance)
      .Field("btnEnhance10", &UIEquipStrengthen::btnEnhance10)
      .Field("txtEnhance10", &UIEquipStrengthen::txtEnhance10)
      .Field("txtAdvance", &UIEquipStrengthen::txtAdvance)
      .Field("txtLv", &UIEquipStrengthen::txtLv)
      .Field("txtType", &UIEquipStrengthen::txtType)
      .Field("txtName", &UIEquipStrengthen::txtName)
      .Field("masterLevel", &UIEquipStrengthen::masterLevel)
      .Field("txtTips1", &UIEquipStrengthen::txtTips1)
      .Field("txtTips2", &UIEquipStrengthen::txtTips2)
      .Field("txtTips3", &UIEquipStrengthen::txtTips3)
      .Field("csUpgFull", &UIEquipStrengthen::csUpgFull)
      .Field("goNotifStr", &UIEquipStrengthen::goNotifStr)
      .Field("goNotifUpQuality", &UIEquipStrengthen::goNotifUpQuality)
      .Field("goNotifUpStar", &UIEquipStrengthen::goNotifUpStar)
      .Field("mbox", &UIEquipStrengthen::mbox)
      .Field("effStrengthen", &UIEquipStrengthen::effStrengthen)
      .Field("goRoleDrag", &UIEquipStrengthen::goRoleDrag)
      .Field("fLastRoleRotate", &UIEquipStrengthen::fLastRoleRotate);
}

// ---- show and hide ----

void UIEquipStrengthen::_OnAwake() {
  engine::GameObject* area = goRoleDrag.Get();
  if (!area) return;
  // The callback captures a handle and not this, because the drag listener may outlive the form;
  // once the form is gone Get gives null and the drag is ignored.
  engine::Handle<UIEquipStrengthen> self(this);
  widgets::EventListener::Get(area)->onDrag = [self](engine::GameObject*, engine::Vector2 delta) {
    if (UIEquipStrengthen* form = self.Get()) form->OnRoleDrag(delta);
  };
}

void UIEquipStrengthen::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // These texts must be loaded before the first ShowItemDetail below, which uses them as tips and
  // as format strings.
  sStrength = FormKit::Text(603);
  sAdvance = FormKit::Text(604);
  sStrengthTip = FormKit::Text(605);
  strAdvanceTip = FormKit::Text(606);
  sAdvanceTip = FormKit::Text(607);
  sMaxLevelTip = FormKit::Text(608);
  // Forget the piece of the last showing, so that a listener firing before the selection below has
  // nothing old to redraw.
  mItem.reset();
  AddTag("FullScreen");
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) anim->Play("FadeIn", 0, 0);
  FormKit::Show(mbox, false);

  MainRole* me = PlayerManager::CurMainRole();
  // The form listens to the bag, to item operations and to the worn equipment only while it is
  // shown; _OnHide ends them all with LeaveAll.
  mShown.Join(&ItemPackage::Cur, this);
  mShown.JoinInstance<ItemOPNotifier>(this);
  mShown.Join(&PlayerItemUtils::MainRoleEquipList, this);

  if (UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur()) {
    UI3DMiniScene* scene = root->CreateMiniScene("UIMiniSceneEquip");
    mMiniScene = scene;
    engine::Transform* roleRoot = scene ? scene->gameObject()->transform()->Find("RoleRoot") : nullptr;
    p3dPlayerModel = roleRoot ? roleRoot->gameObject()->GetComponent<UIPlayer3D>() : nullptr;
  }
  if (UIPlayer3D* model = p3dPlayerModel.Get(); model && me) {
    model->ShowPlayerDirect(me, false, true);
    // The angle is a member that outlives a showing, so the model comes back turned the way the
    // player last dragged it.
    model->SetRotation(fLastRoleRotate);
    if (PlayerMainForGUI* shown = model->mPlayerObj.Get()) {
      if (auto* fx = dynamic_cast<PlayerEffectMgr*>(shown->mActEffectMgr.Get()))
        fx->StartEffect(std::string("Prefab/Effect/common/RoleRing2"));
      if (PlayerWing* wing = shown->mWing.Get()) FormKit::Show(wing, false);
    }
  }

  UIRoleEquipPl* panel = mUIRoleEquip.Get();
  if (panel && me) {
    panel->goParentForm = gameObject();
    mShown.Join(&PlayerItemUtils::MainRoleEquipList, mUIRoleEquip);
    panel->Refresh(me, UIRoleEquipPl::EQUIP_STR);
  }
  // Field 11 is selected unless the caller passes a piece under the key "Item", in which case the
  // field of that piece wins.
  int32_t field = 11;
  if (fps) {
    std::shared_ptr<EquipItem> pre;
    const FunctionParam::Value v = fps->Get("Item");
    if (const auto* ref = std::get_if<FunctionParam::ObjectRef>(&v)) {
      // any_cast matches the exact stored type only, so a caller who stored an ItemPtr would be
      // missed by the first cast; the second one takes it and narrows it to EquipItem. With
      // neither type the default field stays.
      if (const auto* p = std::any_cast<std::shared_ptr<EquipItem>>(&ref->obj)) pre = *p;
      else if (const auto* q = std::any_cast<ItemPtr>(&ref->obj)) pre = std::dynamic_pointer_cast<EquipItem>(*q);
    }
    if (pre) field = pre->src.field();
  }
  if (panel) {
    panel->SetCurSelection(field);
    if (UIRoleEquipSlot* cell = panel->GetSlotByField(field)) {
      auto eq = std::dynamic_pointer_cast<EquipItem>(cell->mCurItem());
      if (eq) {
        // The parameter only chose the slot: the piece shown is the one worn there. mItem is
        // parsed from its src record and does not share the pointer held by the cell.
        mItem = std::dynamic_pointer_cast<EquipItem>(Item::ParsePBAsEquipItem(eq->src));
        ShowItemDetail(mItem);
      } else {
        ShowNullItem();
      }
    }
  }
  if (widgets::Label* name = txtName.Get(); name && me)
    name->SetText(TextFormat::FormatData("Lv{0:d}. {1}", me->mRoleInfo.lvl(), me->mRoleInfo.name()));
  if (UIToggleGroup* tabs = tggTab.Get()) tabs->SetSelection(tgStr.Get(), false);
  // The form opens on the strengthen tab, so the Lua pages are hidden by hand here, with no
  // feeding of their scripts.
  _ShowLuaPage(nodeUprankOP.Get(), false, false);
  _ShowLuaPage(nodeUprankDetail.Get(), false, false);
  _ShowLuaPage(nodeUpStarOP.Get(), false, false);
  FormKit::Show(goStrength, true);
  LobbyFunctionOpenMgr* funcs = LobbyFunctionOpenMgr::Cur();
  // Each tab toggle and its lock are exact opposites, so one of the two is visible. Without a
  // function manager both tabs count as locked.
  const bool rankOpen = funcs && funcs->IsFunctionOpen(kFuncUpRank);
  const bool starOpen = funcs && funcs->IsFunctionOpen(kFuncUpStar);
  FormKit::Show(tgUprank, rankOpen);
  FormKit::Show(goLockUprank, !rankOpen);
  FormKit::Show(tgUpStar, starOpen);
  FormKit::Show(goLockUpStar, !starOpen);
  ShowNotify();
  StartCoroutine(crShow());
}

engine::Routine UIEquipStrengthen::crShow() {
  co_await engine::WaitForSeconds(0.5f);
  RebuildMainPanel(false);
}

void UIEquipStrengthen::_OnHide() {
  UIForm::_OnHide();
  // Only our own scene: a form shown since may have made the root's current one.
  UI3DMiniSceneRoot* root = UI3DMiniSceneRoot::GetCur();
  if (root && mMiniScene && root->mCurScene.Get() == mMiniScene.Get()) root->ClearMiniScene();
  mMiniScene.Reset();
  // Undoes the joins of _OnShow, including the one made for the role panel, so that a hidden form
  // gets no item events and a second showing does not join twice.
  mShown.LeaveAll();
  if (UIPlayer3D* model = p3dPlayerModel.Get()) model->ReleasePlayer();
  // Both upgrade scripts get OnHide here whether or not their page was the open one; switching
  // tabs only changes visibility and sends no such call.
  for (UILuaNode* node : {nodeUprankOP.Get(), nodeUpStarOP.Get()})
    if (node && node->mScrObj) node->mScrObj->CallMember("OnHide", {});
}

engine::Routine UIEquipStrengthen::crHide() {
  // The wait belongs to the fade: a form without an animator goes straight to the hidden state.
  if (auto* anim = gameObject()->GetComponent<widgets::Animator>()) {
    anim->Play("FadeOut", 0, 0);
    co_await engine::WaitForSeconds(UILobby::fFadeMiddleTime);
  }
  SeteStatus(hide);
  gameObject()->SetActive(false);
}

void UIEquipStrengthen::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

// ---- the chosen piece ----

void UIEquipStrengthen::ShowNullItem() {
  // With mItem empty the action methods, the tab dots and the reply handler all return early, so
  // an empty slot cannot send a request.
  mItem.reset();
  if (widgets::Label* l = txtLv.Get()) l->SetText("");
  if (widgets::Label* l = txtType.Get()) l->SetText("");
}

void UIEquipStrengthen::UpRankLevelInfo() {
  widgets::Label* label = masterLevel.Get();
  if (!label) return;
  MainRole* me = PlayerManager::CurMainRole();
  // The label shows the level of the piece in field 38 less one: a piece at level 5 reads as 4.
  // With no role, no equipment list or no such piece the label is emptied.
  const ItemPtr master = me && me->mEquipList ? me->mEquipList->GetEquipByField(38) : nullptr;
  label->SetText(master ? TextFormat::FormatData(FormKit::Text(1232), master->src.lvl() - 1) : std::string());
}

// Makes the given piece current and redraws everything that depends on it, so it can be called
// again whenever the piece, the bag or the currencies change. A null piece refreshes only the
// master label and leaves mItem as it was.
void UIEquipStrengthen::ShowItemDetail(const std::shared_ptr<EquipItem>& it) {
  UpRankLevelInfo();
  if (!it) return;
  mItem = it;
  MainRole* me = PlayerManager::CurMainRole();
  PlayerItemUtils::AutoSetEquipSubItem(it.get(), me);
  const EquipItemProMgr& pro = EquipItemProMgr::Instance();
  const auto* group = it->pro ? pro.GetEqAttrGroup(it->pro->attr_idx()) : nullptr;
  // A piece that has table data but no attribute group is logged and the method stops. From here
  // on a non-null it->pro therefore means a non-null group, which the level lookup below relies
  // on.
  if (it->pro && !group) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, TextFormat::FormatData(FormKit::Text(609), it->src.idx()));
    return;
  }
  const Config::ItemUpgrade::Item* row = pro.GetUpgradeConfByItem(*it);
  // Without table data or attributes the costs and attribute lines are emptied, so that no numbers
  // of the piece shown before remain beside the empty button.
  if (!it->pro || !it->attr) {
    if (UIItemButton* b = btnItem.Get()) b->ShowNullItem();
    if (UIList* l = uilstCost.Get()) l->Duplicate(0);
    if (UIList* l = uilstAttr.Get()) l->Duplicate(0);
    return;
  }
  if (UIItemButton* b = btnItem.Get()) b->ShowItemContent(it);
  // Everything further down compares with the role's level, so without a role only the item button
  // is filled.
  if (!me) return;

  const int32_t lvl = it->src.lvl();
  if (widgets::Label* tip = txtTips1.Get()) {
    const int32_t first = PlayerItemUtils::EquipItemGetFirstUpgradeLevel(it.get());
    // The tip is for a piece that has never been strengthened and a role still too low to begin.
    // With a first upgrade level of 10, a role of level 8 sees it on a level 1 piece; at level 10,
    // or on a level 2 piece, it is hidden.
    const bool show = lvl == 1 && me->mRoleInfo.lvl() < first;
    FormKit::Show(tip, show);
    if (show) tip->SetText(TextFormat::FormatData(sStrength, first));
  }
  // The mode decides every part of the detail below, so that nothing of an earlier piece or
  // mode is left behind.
  const EquipItemProMgr::AttrPtr next = group->GetAttrForLvl(lvl + 1);
  // No attributes for the next level means the piece is at the end of its group; it can then be
  // promoted only if its upgrade row says so. Say the group ends at level 20: a level 19 piece
  // with a row is strengthened, a level 20 piece with a promoted row is promoted, and any other
  // case, also a next level without an upgrade row, falls through to maxed.
  const bool promote = !next && row && row->promoted();
  const bool strengthen = next && row;
  const std::vector<EquipItemAttrValue> attrs = PlayerItemUtils::GetAttrValueList(it->attr.get());
  widgets::Label* lv = txtLv.Get();
  widgets::Label* type = txtType.Get();
  if (lv && type) {
    type->SetText(promote ? strAdvanceTip : sStrengthTip);
    lv->SetText("Lv." + std::to_string(lvl) + (strengthen ? "  [00FF60]+1[-]" : ""));
  }
  if (widgets::Label* tip = txtTips2.Get()) tip->SetText("");
  // Both attribute lists get one cell per attribute before anything is written, since StrCellPart
  // can only fill cells that exist. The loops below use the same n for the cells and for attrs.
  const int n = static_cast<int>(attrs.size());
  if (UIList* l = uilstAttr.Get()) l->Duplicate(n);
  if (UIList* l = uilstAttrUpRank.Get()) l->Duplicate(n);
  if (UIGrid* g = grAttr.Get()) g->Reposition();
  if (UIGrid* g = grAttrUpRank.Get()) g->Reposition();
  // _ShowMaxLevelItem is what moves the switcher to state 1, so it is put back first for the modes
  // that do not call it.
  if (UIChildrenSwitcher* sw = csUpgFull.Get()) sw->SetChildState(0);

  // Fills the current and next value of each line. The flag selects the look: the strengthen view
  // for a step of one level, the other one for the change to the promoted item.
  auto lines = [&](const std::vector<EquipItemAttrValue>& to, bool upgrade) {
    for (int i = 0; i < n; ++i) {
      auto* line = StrCellPart<UIEquipAttrUpgradeLine>(uilstAttr.Get(), i);
      if (!line) continue;
      // A next row with fewer attributes gains nothing on the lines it lacks.
      const EquipItemAttrValue& cur = attrs[static_cast<size_t>(i)];
      const EquipItemAttrValue& nx = static_cast<size_t>(i) < to.size() ? to[static_cast<size_t>(i)] : cur;
      if (upgrade) line->ShowAttrUpgrade(cur, nx);
      else line->ShowAttrMax(cur, nx);
    }
  };
  // Set only in the last branch. A promotable piece whose next item or attributes cannot be found
  // still counts as promotable, so its cost and button are shown.
  bool maxed = false;
  if (strengthen) {
    lines(PlayerItemUtils::GetAttrValueList(next.get()), true);
  } else if (promote) {
    // The promoted form of a piece is taken to be the next idx in the item table: idx 100 looks up
    // 101.
    const int32_t nextIdx = it->src.idx() + 1;
    const auto nextPro = ItemProMgr::Instance().Find(nextIdx);
    if (!nextPro) {
      // The table lacks the promoted item: the piece shows what it has now, whole.
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "ItemProNotFound:" + std::to_string(nextIdx));
      _ShowMaxLevelItem(attrs);
      // _ShowMaxLevelItem has just switched to the full state; it was called only for its plain
      // attribute lines, so the switcher goes back.
      if (UIChildrenSwitcher* sw = csUpgFull.Get()) sw->SetChildState(0);
    } else {
      // The target values are those of the promoted item at the level given by the upgrade row,
      // not at the current level of the piece.
      const EquipItemProMgr::AttrPtr nextAttr = pro.GetItemAttr(nextPro->attr_idx(), row->lvl());
      if (nextAttr) lines(PlayerItemUtils::GetAttrValueList(nextAttr.get()), false);
      else _ShowMaxLevelItem(attrs);
      if (UIChildrenSwitcher* sw = csUpgFull.Get()) sw->SetChildState(0);
    }
    // The tip appears only while the role is below the required level; it was emptied further up,
    // so a role that has reached the level sees no text from earlier.
    const int32_t required = PlayerItemUtils::EquipItemGetUprankLevel(it.get(), row);
    if (widgets::Label* tip = txtTips2.Get(); tip && me->mRoleInfo.lvl() < required) {
      tip->SetColor(UIUtils::COLOR_CANT_DO);
      FormKit::Show(tip, true);
      tip->SetText(TextFormat::FormatData(sAdvance, required));
    }
  } else {
    maxed = true;
    _ShowMaxLevelItem(attrs);
  }

  // The bonus is in ten-thousandths: 1500 with an attribute value of 240 prints 15% and 36, from
  // 1500 * 240 / 10000. Both divisions drop the fraction, so 1250 prints as 12%. The product is
  // taken in 64 bits because it can exceed 32 bits before it is divided. A bonus of zero clears
  // the line.
  const int32_t bonus = PlayerItemUtils::EquipItemRankAddAttrR(it->src.quality());
  for (int i = 0; i < n; ++i) {
    auto* label = StrCellPart<widgets::Label>(uilstAttrUpRank.Get(), i);
    if (!label) continue;
    const EquipItemAttrValue& a = attrs[static_cast<size_t>(i)];
    label->SetText(bonus == 0 ? std::string()
                              : TextFormat::FormatData("{0}{1}：[00FF60]{2}%（{3}）[-]", ItemDef::ItemAttrTypeToString(a.t),
                                                       FormKit::Text(1246), bonus / 100,
                                                       static_cast<int32_t>(int64_t{bonus} * a.v / 10000)));
  }

  // One button serves two actions and is visible in every mode. The label shown on it,
  // txtEnhance10 or txtAdvance, is also its state: OnOneKeyAndAdvance reads which of them is
  // active to decide what to do. Each branch below must therefore set both; in the maxed branch
  // both are off and a press does nothing.
  FormKit::Show(btnEnhance10, true);
  if (strengthen) {
    _ShowCostItems(*it, row, grCost.Get(), uilstCost.Get(), true);
    // The cost list of the other mode is emptied, so that switching between pieces leaves no cells
    // behind.
    if (UIList* l = uilstAdvance.Get()) l->Duplicate(0);
    FormKit::Show(btnEnhance, true);
    FormKit::Show(txtEnhance10, true);
    FormKit::Show(trStrengthCost, true);
    FormKit::Show(txtAdvance, false);
    FormKit::Show(trAdvanceCost, false);
    FormKit::Show(txtTips3, false);
    FormKit::Show(btnAdvance2, false);
  } else if (!maxed) {
    // The last argument is false for promotion, which moves the first cost out of the list and
    // onto btnAdvance2.
    _ShowCostItems(*it, row, grAdvance.Get(), uilstAdvance.Get(), false);
    if (UIList* l = uilstCost.Get()) l->Duplicate(0);
    FormKit::Show(btnEnhance, false);
    FormKit::Show(txtEnhance10, false);
    FormKit::Show(trStrengthCost, false);
    FormKit::Show(txtAdvance, true);
    FormKit::Show(trAdvanceCost, true);
    if (widgets::Label* tip = txtTips3.Get()) {
      tip->SetText(sAdvanceTip);
      FormKit::Show(tip, true);
    }
  } else {
    // A maxed piece: nothing left to pay and one tip that says so.
    if (UIList* l = uilstCost.Get()) l->Duplicate(0);
    if (UIList* l = uilstAdvance.Get()) l->Duplicate(0);
    FormKit::Show(btnEnhance, false);
    FormKit::Show(txtEnhance10, false);
    FormKit::Show(txtAdvance, false);
    FormKit::Show(trStrengthCost, false);
    FormKit::Show(trAdvanceCost, false);
    FormKit::Show(btnAdvance2, false);
    if (widgets::Label* tip = txtTips3.Get()) {
      tip->SetText(sMaxLevelTip);
      FormKit::Show(tip, true);
    }
  }
  // Reads mItem, so it has to come after the assignment at the top; the early returns above skip
  // it.
  ShowNotifyOnTabs();
}

// Writes the current values alone, with no next value beside them. It expects uilstAttr to hold a
// cell for each attribute already and moves the switcher to its full state, which callers that
// only want the lines must undo.
void UIEquipStrengthen::_ShowMaxLevelItem(const std::vector<EquipItemAttrValue>& attrs) {
  for (int i = 0; i < static_cast<int>(attrs.size()); ++i)
    if (auto* line = StrCellPart<UIEquipAttrUpgradeLine>(uilstAttr.Get(), i)) line->ShowAttr(&attrs[static_cast<size_t>(i)]);
  if (UIChildrenSwitcher* sw = csUpgFull.Get()) sw->SetChildState(1);
}

// Lays out up to three costs of an upgrade row. Despite its name, promote is true when
// ShowItemDetail strengthens: cost a then goes into the list. When it is false, cost a is shown on
// btnAdvance2 and the list holds b and c only.
void UIEquipStrengthen::_ShowCostItems(const EquipItem&, const Config::ItemUpgrade::Item* row, UIGrid* gr, UIList* uilst,
                                       bool promote) {
  if (!row) {
    if (uilst) uilst->Duplicate(0);
    return;
  }
  // A cost counts only with a real id and a positive amount; an entry with either at zero takes no
  // cell.
  auto counts = [](int32_t id, int32_t num) { return id >= 1 && num > 0; };
  const bool a = counts(row->cost_a(), row->num_a()), b = counts(row->cost_b(), row->num_b()),
             c = counts(row->cost_c(), row->num_c());
  // With a and c set and b empty, the flag true gives two cells, a then c; the flag false gives
  // one cell for c, while a appears on btnAdvance2.
  const int cells = (c ? 1 : 0) + (b ? 1 : 0) + (promote && a ? 1 : 0);
  if (gr && uilst) {
    uilst->Duplicate(cells);
    int pos = 0;
    auto fill = [&](bool on, int32_t id, int32_t num) {
      // pos moves on only for a cost that counts, so the filled cells stay next to each other; a
      // cell without a button still uses up its position.
      if (!on || pos >= cells) return;
      if (auto* btn = StrCellPart<UIItemButton>(uilst, pos)) _ShowReqMtrl(btn, id, num, promote);
      ++pos;
    };
    fill(promote && a, row->cost_a(), row->num_a());
    fill(b, row->cost_b(), row->num_b());
    fill(c, row->cost_c(), row->num_c());
    gr->Reposition();
  }
  if (UIItemButton* adv = btnAdvance2.Get()) {
    if (!a || promote) {
      FormKit::Show(adv, false);
    } else {
      FormKit::Show(adv, true);
      adv->ShowItemContent(Item::CreateTempItem(row->cost_a(), row->num_a()));
    }
  }
}

void UIEquipStrengthen::_ShowReqMtrl(UIItemButton* btn, int32_t idx, int32_t num, bool promote) {
  const auto row = ItemProMgr::Instance().Find(idx);
  const int32_t sub = row ? row->subclass() : 0;
  int32_t have = 0;
  // Subclasses 21 to 26 are counted by GetJewelryNum, the rest by the bag. An idx without a table
  // row has subclass 0 and goes to the bag; with no bag the count stays 0.
  if (sub >= 21 && sub <= 26) have = PlayerItemUtils::GetJewelryNum(idx);
  else if (ItemPackage* bag = ItemPackage::Cur()) have = bag->GetItemNum(idx);
  // The temporary item carries the needed amount when the flag is true and the owned amount
  // otherwise, so the number drawn by the button itself means different things in the two modes.
  const ItemPtr shown = Item::CreateTempItem(idx, promote ? num : have);
  if (!shown) {
    LogMgr::Log(LogMgr::LOG_DEBUG, "strength runes is null");
    return;
  }
  btn->ShowItemContent(shown);
  widgets::Label* count = btn->txtNameNum2.Get();
  if (!count) return;
  // Holding 3 of 5 needed reads "3/5". A numeric item keeps the text that ShowItemContent gave it,
  // and only its colour changes.
  if (!Item::IsNumericItem(shown.get())) count->SetText(TextFormat::FormatData("{0}/{1}", have, num));
  count->SetColor(have < num ? engine::Color{1, 1, 1, 1} : UIUtils::COLOR_CAN_DO);
}

// ---- actions ----

void UIEquipStrengthen::_OperItems(int32_t times) {
  NetworkManager* net = NetworkManager::Cur();
  // Single steps, one-key strengthening, promotion and the confirmed purchase all end here and
  // differ only in times. Nothing is changed locally: the level on screen moves when the reply
  // reaches OnItemOper.
  if (!mItem || !net) return;
  Msg::OperItems::Req req;
  req.set_id(mItem->src.id());
  req.set_times(times);
  req.set_oper(kEventItemUpgrade);
  net->SendPack("Msg.OperItems.Req", req);
}

void UIEquipStrengthen::OnEquipStrengthen() { EquipStrength(FormKit::Text(615)); }

void UIEquipStrengthen::EquipStrength(const std::string& msg) {
  if (!mItem) return;
  std::string reason;
  std::vector<int32_t> missing;
  PlayerItemUtils::UpgradeConfRow row;
  // The check fills reason, and for "cost" also the missing ids and the row that the purchase path
  // needs. A refusal for another reason than level or cost passes without a message.
  if (PlayerItemUtils::EquipCanStrengthen(mItem.get(), reason, missing, row)) {
    _OperItems(1);
    UIWaitBlock::ShowUI(msg);
  } else if (reason == "level") {
    HUDInfo::ShowErrorMsg(FormKit::Text(612), ClientSettings::clErrorMsg);
  } else if (reason == "cost") {
    _EquipStrengthCostInfo(missing, row);
  }
}

void UIEquipStrengthen::OnOneKeyAndAdvance() {
  MainRole* me = PlayerManager::CurMainRole();
  if (!me || !mItem || !EquipItemProMgr::Instance().GetUpgradeConfByItem(*mItem)) return;
  widgets::Label* adv = txtAdvance.Get();
  widgets::Label* one = txtEnhance10.Get();
  // The labels set by ShowItemDetail tell the mode: only txtAdvance active means promotion, only
  // txtEnhance10 means strengthening as often as possible. Both or neither does nothing, which
  // covers a maxed piece.
  const bool advShown = adv && adv->gameObject()->activeSelf();
  const bool oneShown = one && one->gameObject()->activeSelf();
  if (advShown && !oneShown) {
    _EquipUpRank();
  } else if (!advShown && oneShown) {
    std::string reason;
    // times is how many steps can be done now, sent as one request: 7 affordable steps become a
    // single message with times 7. When none is possible the reason is either the level, which is
    // told, or else the player is led to buying gold.
    const int32_t times = PlayerItemUtils::GetCanStrengthTimes(mItem.get(), reason);
    if (times >= 1) {
      _OperItems(times);
      UIWaitBlock::ShowUI(FormKit::Text(616));
      // The steps land in one reply; the echo tells when the server has applied them.
      StartCoroutine(crWaitForItemStrServerSync());
    } else if (reason == "level") {
      HUDInfo::ShowErrorMsg(FormKit::Text(617), ClientSettings::clErrorMsg);
    } else if (UILobby* hub = Lobby::UI()) {
      hub->InvokeBuyGold();
    }
  }
}

void UIEquipStrengthen::_EquipUpRank() {
  MainRole* me = PlayerManager::CurMainRole();
  const Config::ItemUpgrade::Item* row = mItem ? EquipItemProMgr::Instance().GetUpgradeConfByItem(*mItem) : nullptr;
  if (!me || !row) return;
  // The role level is tested first, so a role that is too low hears about the level even when
  // materials are missing too.
  const int32_t required = PlayerItemUtils::EquipItemGetUprankLevel(mItem.get(), row);
  if (me->mRoleInfo.lvl() < required) {
    HUDInfo::ShowErrorMsg(FormKit::Text(613), ClientSettings::clErrorMsg);
    return;
  }
  std::string reason;
  std::vector<int32_t> missing;
  PlayerItemUtils::UpgradeConfRow up;
  if (PlayerItemUtils::EquipCanPromote(mItem.get(), false, reason, missing, up)) {
    _OperItems(1);
    UIWaitBlock::ShowUI(FormKit::Text(614));
  } else if (reason == "cost") {
    _EquipStrengthCostInfo(missing, up);
  }
}

// Turns missing materials into either a price the player can confirm or a pointer to where to get
// them. The sum stays in nTotalPrice, because OnConfirmEquipStrength reads it later, when the box
// is answered.
void UIEquipStrengthen::_EquipStrengthCostInfo(const std::vector<int32_t>& lstCostId, const UpgradeRow& it_up) {
  if (!it_up) return;
  nTotalPrice = 0;
  ItemPackage* bag = ItemPackage::Cur();
  for (int32_t id : lstCostId) {
    const auto pro = ItemProMgr::Instance().Find(id);
    if (!pro) continue;
    // Missing gold ends the whole search: the gold purchase opens and no confirm box follows, even
    // if other materials were already priced.
    if (id == kGold) {
      if (UILobby* hub = Lobby::UI()) hub->InvokeBuyGold();
      return;
    }
    int32_t need = 0;
    bool matched = true;
    if (it_up->cost_a() == id) need = it_up->num_a();
    else if (it_up->cost_b() == id) need = it_up->num_b();
    else if (it_up->cost_c() == id) need = it_up->num_c();
    else matched = false;
    if (matched) {
      // Needing 5 and holding 2 at a buy_price of 10 adds 30. The sum is built in 64 bits and
      // clamped, since the product could overflow the 32-bit member.
      const int64_t shortBy = int64_t{need} - (bag ? bag->GetItemNum(id) : 0);
      const int64_t total = nTotalPrice + shortBy * pro->buy_price();
      nTotalPrice = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
    }
    // An item with a buy_price of 0 adds nothing; while the total is still 0 the player is shown
    // how to obtain that item instead.
    if (nTotalPrice == 0)
      if (UILobby* hub = Lobby::UI())
        hub->InvokeItemGetMethod(Item::CreateTempItem(id, 1), static_cast<int32_t>(UIItemViewType::other));
  }
  if (nTotalPrice >= 1 && mbox) _ShowBox(TextFormat::FormatData("[00ccff]{0}[-]", nTotalPrice));
}

// The box is used without a null test, so the caller must check mbox first, as
// _EquipStrengthCostInfo does.
void UIEquipStrengthen::_ShowBox(const std::string& text) {
  UIMessageBox* box = mbox.Get();
  if (widgets::Label* msg = box->txtMsg.Get()) msg->SetText(text);
  FormKit::Show(box, true);
  LogMgr::Log(LogMgr::LOG_UI, "box: " + text + " [OK] [Cancel]");
}

void UIEquipStrengthen::OnConfirmEquipStrength() {
  FormKit::Show(mbox, false);
  ItemPackage* bag = ItemPackage::Cur();
  // Compares with the total left by the last _EquipStrengthCostInfo. Too little currency, or no
  // bag to read it from, leads to the charge page and sends no request.
  if (bag && bag->GetYBNum() >= nTotalPrice) {
    _OperItems(1);
    UIWaitBlock::ShowUI(FormKit::Text(611));
  } else if (UILobby* hub = Lobby::UI()) {
    hub->InvokeUICharge();
  }
}

void UIEquipStrengthen::OnQuitEquipStrength() { FormKit::Show(mbox, false); }

void UIEquipStrengthen::OnBuyYB() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUICharge();
}

void UIEquipStrengthen::OnBtnCombine() {
  if (UILobby* hub = Lobby::UI()) hub->InvokeUIGemCombine(0);
}

void UIEquipStrengthen::OnBtnLockedEquipUpRank() {
  LobbyFunctionOpenMgr* funcs = LobbyFunctionOpenMgr::Cur();
  // The text names the level at which the function opens, or 0 when there is no manager to ask.
  HUDInfo::ShowErrorMsg(
      TextFormat::FormatData(FormKit::Text(108), funcs ? funcs->GetFunctionLimitLevel(kFuncUpRank) : 0));
}

void UIEquipStrengthen::OnBtnLockedEquipUpStar() {
  LobbyFunctionOpenMgr* funcs = LobbyFunctionOpenMgr::Cur();
  HUDInfo::ShowErrorMsg(
      TextFormat::FormatData(FormKit::Text(108), funcs ? funcs->GetFunctionLimitLevel(kFuncUpStar) : 0));
}

void UIEquipStrengthen::OnRoleDrag(engine::Vector2 offset) {
  // A drag across the whole screen is one full turn: on a width of 1920, moving 480 adds 90
  // degrees. The lower bound of 1 keeps a width of zero from dividing by zero.
  const float width = static_cast<float>(std::max(1, engine().app().screenWidth));
  fLastRoleRotate += offset.x / width * 360.0f;
  if (UIPlayer3D* model = p3dPlayerModel.Get()) model->SetRotation(fLastRoleRotate);
}

void UIEquipStrengthen::ShowViewItem(UIItemButton* btn) {
  if (!btn) return;
  // An empty button clears the shown item and stops at the next line; mItem and the detail below
  // keep the former piece.
  if (UIItemButton* shown = btnItem.Get()) shown->ShowItemContent(btn->mItem);
  if (!btn->mItem) return;
  if (UIRoleEquipPl* panel = mUIRoleEquip.Get()) panel->SetCurSelection(btn->mItem->src.field());
  // The detail comes before the page refreshes because it sets mItem, which is what the Lua pages
  // are handed.
  ShowItemDetail(std::dynamic_pointer_cast<EquipItem>(Item::ParsePBAsEquipItem(btn->mItem->src)));
  _RefreshItemUpRankOP();
  _RefreshItemUpStarOP();
}

void UIEquipStrengthen::OnViewGunes(UIItemButton* btn) {
  UILobby* hub = Lobby::UI();
  if (btn && hub) hub->InvokeViewItem(btn->mItem, btn->gameObject()->transform(), static_cast<int32_t>(UIItemViewType::package));
}

// ---- tabs and Lua pages ----

void UIEquipStrengthen::_ShowLuaPage(UILuaNode* node, bool on, bool feed) {
  if (!node) return;
  FormKit::Show(node, on);
  // Only a page that is being shown with feed set has its script called. The casts fix the handed
  // types as UIForm and Item; with no current piece the script gets an empty value as second
  // argument.
  if (!on || !feed || !node->mScrObj) return;
  node->mScrObj->CallMember("OnShow", {lua::LuaValue::Object(static_cast<UIForm*>(this)),
                                       mItem ? lua::LuaValue::Object(std::static_pointer_cast<Item>(mItem))
                                             : lua::LuaValue()});
}

void UIEquipStrengthen::OnSelectTab(widgets::Toggle* tg) {
  if (!tg) return;
  // Each known toggle shows its own page and hides the other two, and opening an upgrade page
  // feeds it the current piece. A toggle that is none of the three changes nothing.
  if (tg == tgStr.Get()) {
    _ShowLuaPage(nodeUprankOP.Get(), false, false);
    _ShowLuaPage(nodeUpStarOP.Get(), false, false);
    FormKit::Show(goStrength, true);
  } else if (tg == tgUprank.Get()) {
    _ShowLuaPage(nodeUprankOP.Get(), true, true);
    FormKit::Show(goStrength, false);
    _ShowLuaPage(nodeUpStarOP.Get(), false, false);
  } else if (tg == tgUpStar.Get()) {
    _ShowLuaPage(nodeUpStarOP.Get(), true, true);
    _ShowLuaPage(nodeUprankOP.Get(), false, false);
    FormKit::Show(goStrength, false);
  }
}

void UIEquipStrengthen::OnUprankDetail() {
  UILuaNode* node = nodeUprankDetail.Get();
  if (!node) return;
  FormKit::Show(node, true);
  node->OnEvent("OnShow");
}

void UIEquipStrengthen::_RefreshItemUpRankOP() {
  UILuaNode* node = nodeUprankOP.Get();
  // A closed page is left alone: it receives the current piece from OnSelectTab when it is opened.
  if (node && node->gameObject()->activeInHierarchy()) _ShowLuaPage(node, true, true);
}

void UIEquipStrengthen::_RefreshItemUpStarOP() {
  UILuaNode* node = nodeUpStarOP.Get();
  if (node && node->gameObject()->activeInHierarchy()) _ShowLuaPage(node, true, true);
}

// ---- dots ----

bool UIEquipStrengthen::_CheckNotifyPromote(const EquipItem* piece) const {
  MainRole* me = PlayerManager::CurMainRole();
  // Only the promoted row and the role's level are tested here, not the materials.
  const auto* row = piece ? EquipItemProMgr::Instance().GetUpgradeConfByItem(*piece) : nullptr;
  return me && row && row->promoted() &&
         me->mRoleInfo.lvl() >= PlayerItemUtils::EquipItemGetUprankLevel(piece, row);
}

// Goes over the worn pieces in the body fields, not over mItem, so every occupied slot gets its
// dot set from its own piece. One possible action out of four is enough for a dot.
void UIEquipStrengthen::ShowNotify() {
  MainRole* me = PlayerManager::CurMainRole();
  UIRoleEquipPl* panel = mUIRoleEquip.Get();
  if (!me || !me->mEquipList || !panel) return;
  for (int32_t field : ItemDef::arBodyEquipFields) {
    const ItemPtr worn = me->mEquipList->GetEquipByField(field);
    const auto* piece = dynamic_cast<const EquipItem*>(worn.get());
    if (!piece) continue;
    panel->SetNotify(field, _CheckNotifyPromote(piece) || PlayerItemUtils::EquipCanStrengthen(piece) ||
                                PlayerItemUtils::EquipCanUpQuality(piece) || PlayerItemUtils::EquipCanUpStar(piece));
  }
}

// The counterpart for the current piece: here the possible actions are split among the tabs, with
// strengthening and promotion sharing the first one.
void UIEquipStrengthen::ShowNotifyOnTabs() {
  if (!mItem) return;
  FormKit::Show(goNotifStr,
               PlayerItemUtils::EquipCanStrengthen(mItem.get()) || PlayerItemUtils::EquipCanPromote(mItem.get(), true));
  FormKit::Show(goNotifUpQuality, PlayerItemUtils::EquipCanUpQuality(mItem.get()));
  FormKit::Show(goNotifUpStar, PlayerItemUtils::EquipCanUpStar(mItem.get()));
}

// ---- listeners ----

void UIEquipStrengthen::_RefreshRoleItem() {
  // Redraws the same piece, because what can be paid for may have changed. ShowItemDetail then
  // assigns mItem to itself, which a shared_ptr allows.
  if (mItem && btnItem) ShowItemDetail(mItem);
}

void UIEquipStrengthen::OnItemAdd(const ItemPtr&, int32_t) {
  _RefreshRoleItem();
  ShowNotify();
}

void UIEquipStrengthen::OnItemUpdate(const ItemPtr&, const ItemPtr&, int32_t) {
  UpRankLevelInfo();
  _RefreshRoleItem();
  ShowNotify();
}

void UIEquipStrengthen::OnNumericChange(int32_t idx, int32_t, int32_t, int32_t) {
  // Other numeric items are ignored, so the redraw of the piece and all slot dots runs only for
  // gold and premium currency.
  if (idx != kGold && idx != kPremium) return;
  _RefreshRoleItem();
  ShowNotify();
}

void UIEquipStrengthen::OnEquipUpdate(const ItemPtr&, const ItemPtr&) { UpRankLevelInfo(); }

void UIEquipStrengthen::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  if (!mItem) return;
  for (const Def::Item& rec : res.item()) {
    // A reply may carry several records; only the one with the id of the current piece matters,
    // and the search ends there.
    if (rec.id() != mItem->src.id()) continue;
    // Has to be read before ShowItemDetail, which replaces mItem with the new piece and would make
    // both levels equal.
    const int32_t before = mItem->src.lvl();
    auto fresh = std::dynamic_pointer_cast<EquipItem>(Item::ParsePBAsEquipItem(rec));
    if (!fresh) return;
    ShowItemDetail(fresh);
    ShowNotify();
    // The effect needs a real rise in level: from 7 to 8 plays it, and from 7 to 17 in one reply
    // also plays it once. An equal or lower level stays silent.
    if (res.oper() == kEventItemUpgrade && rec.lvl() > before) NotifyStrengthenSucc();
    return;
  }
}

// ---- feedback and the echo wait ----

void UIEquipStrengthen::NotifyStrengthenSucc() {
  if (UIEffectObjSpawn* eff = effStrengthen.Get()) eff->PlayEffect();
  if (PubAudioPlayer* audio = PubAudioPlayer::Cur()) audio->PlaySound("ui/equipstr", 1, 1, PubAudioPlayer::ePubAudioType::ui2);
}

engine::Routine UIEquipStrengthen::crWaitForItemStrServerSync() {
  // The upgrade request must have been sent before this point, as OnOneKeyAndAdvance does, since
  // the echo is taken as the sign that the server has dealt with it.
  ServerEchoFlag::Instance().RequestEcho(ServerEchoFlag::ITEM_STR);
  UIWaitBlock::ShowUI(FormKit::Text(618));
  const double start = engine().time().time;
  // Polls ten times a second instead of blocking the main thread. The flag going down ends the
  // wait normally; the time limit ends it otherwise, and both ways out remove the wait block,
  // which would otherwise stay over the form.
  while (ServerEchoFlag::Instance().GetFlag(ServerEchoFlag::ITEM_STR, false)) {
    if (engine().time().time - start >= kEchoWaitSeconds) {
      // No echo: the link is gone or the server dropped it; the player is told, not held.
      ServerEchoFlag::Instance().SetFlag(ServerEchoFlag::ITEM_STR, false);
      UIWaitBlock::HideUI();
      HUDInfo::ShowErrorMsg(FormKit::Text(kTextEchoTimeout), ClientSettings::clErrorMsg);
      co_return;
    }
    co_await engine::WaitForSeconds(0.1f);
  }
  UIWaitBlock::HideUI();
}

// ---- messages ----

bool UIEquipStrengthen::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // An argument of another kind, or none, becomes null; ShowViewItem and OnViewGunes both accept
  // that and do nothing.
  auto button = [&]() -> UIItemButton* {
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    return c ? dynamic_cast<UIItemButton*>(c) : nullptr;
  };
  // The strings are the message names senders use, so a new handler needs its own branch here. An
  // unknown name returns false, which tells the caller that the form did not take the message.
  if (name == "OnClose") OnClose();
  else if (name == "OnEquipStrengthen") OnEquipStrengthen();
  else if (name == "OnOneKeyAndAdvance") OnOneKeyAndAdvance();
  else if (name == "OnConfirmEquipStrength") OnConfirmEquipStrength();
  else if (name == "OnQuitEquipStrength") OnQuitEquipStrength();
  else if (name == "OnBuyYB") OnBuyYB();
  else if (name == "OnSelectTab") {
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    OnSelectTab(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  } else if (name == "OnUprankDetail") OnUprankDetail();
  else if (name == "OnBtnCombine") OnBtnCombine();
  else if (name == "OnBtnLockedEquipUpRank") OnBtnLockedEquipUpRank();
  else if (name == "OnBtnLockedEquipUpStar") OnBtnLockedEquipUpStar();
  else if (name == "OnRoleDrag") OnRoleDrag(widgets::ArgOr<engine::Vector2>(arg, {}));
  else if (name == "ShowViewItem") ShowViewItem(button());
  else if (name == "OnViewGunes") OnViewGunes(button());
  else return false;
  return true;
}
