/*
 * Shows the worn grail, lets the player mark bag pieces and feeds them to it. Marking goes through
 * OnChooseItem, which keeps mLstChoseItem in step with the visible marks and redraws the attribute
 * rows with the expected gain. OnBtnStrengthen sends the marked pieces and sets bFeeding;
 * OnItemOper or the timer in crFeedWait clears it. A successful answer plays the flight, then
 * empties the choice and rebuilds both lists. Since the choice holds cells and not items, it has
 * to be emptied whenever the cells are filled anew.
 */
#include "features/equip/UIEquipGrail.h"

#include <algorithm>

#include "Msg/OperItems.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/ClientSettings.h"
#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"
#include "item/EquipItemProMgr.h"
#include "item/EquipmentList.h"
#include "item/ItemDef.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "lobby/Lobby.h"
#include "lobby/UILobby.h"
#include "net/NetworkManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/widgets/Sprite.h"
#include "script/ScriptObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

void UIEquipGrail::RegisterFields(engine::ComponentTypeBuilder<UIEquipGrail>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("plViewRules", &UIEquipGrail::plViewRules)
      .Field("btnGrail", &UIEquipGrail::btnGrail)
      .Field("txtGrailtip", &UIEquipGrail::txtGrailtip)
      .Field("uiGrail", &UIEquipGrail::uiGrail)
      .Field("uilstJew", &UIEquipGrail::uilstJew)
      .Field("grJew", &UIEquipGrail::grJew)
      .Field("svJew", &UIEquipGrail::svJew)
      .Field("uilstAttrsNow", &UIEquipGrail::uilstAttrsNow)
      .Field("grAttrsNow", &UIEquipGrail::grAttrsNow)
      .Field("svAttrsNow", &UIEquipGrail::svAttrsNow)
      .Field("txtNotHaveOrange", &UIEquipGrail::txtNotHaveOrange)
      .Field("mGrailNow", &UIEquipGrail::mGrailNow)
      .Field("effUpdated", &UIEquipGrail::effUpdated)
      .Field("uilstEffFly", &UIEquipGrail::uilstEffFly);
}

void UIEquipGrail::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  // The list is rebuilt below: a choice kept from before would name cells that now show
  // other pieces, and a feed would consume pieces that show no mark.
  mLstChoseItem.clear();
  sGrailError = GameLang::GetText(kTextNoGrail);
  sStrengthenError = GameLang::GetText(kTextNothingChosen);
  // Showing the form again while it is still subscribed must not add a second subscription, which
  // could deliver one answer twice.
  if (mShown.Empty()) mShown.JoinInstance<ItemOPNotifier>(this);
  MainRole* me = PlayerManager::CurMainRole();
  if (UIGrail* grail = uiGrail.Get(); grail && me) grail->ShowGrail(me);
  FormKit::Show(plViewRules, false);
  ShowGridContent();
  ShowOrangeJewelry();
}

void UIEquipGrail::_OnHide() {
  UIForm::_OnHide();
  mLstChoseItem.clear();
  mShown.LeaveAll();
}

void UIEquipGrail::OnClose() {
  mLstChoseItem.clear();
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

void UIEquipGrail::OnBtnViewRules() {
  if (engine::GameObject* rules = plViewRules.Get()) rules->SetActive(!rules->activeSelf());
}

// ---- the grail and its rows ----

void UIEquipGrail::ShowGridContent() {
  UIItemButton* cell = mGrailNow.Get();
  MainRole* me = PlayerManager::CurMainRole();
  if (!cell || !me || !me->mEquipList) return;
  // Assigned even when nothing is worn, so mGrailItem becomes null and OnBtnStrengthen answers
  // with sGrailError.
  mGrailItem = me->mEquipList->GetEquipByField(UIGrail::kFieldGrail);
  if (!mGrailItem) return;
  cell->ShowItemContent(mGrailItem);
  _ShowGrailAttrs();
}

int32_t UIEquipGrail::_GetAttrByAttrType(int32_t type, int32_t lvl) const {
  return UIGrail::_GetAttrByAttrType(mGrailItem.get(), type, lvl);
}

const std::string& UIEquipGrail::_ValueToColor(int32_t value) const {
  // Tier(value) indexes this array unchecked, so it must stay within 0 to 4 and the formats must
  // keep this order.
  const std::string* formats[] = {&sAttrWhite, &sAttrAddGreen, &sAttrAddBlue, &sAttrAddPurple, &sAttrAddOrange};
  return *formats[UIGrail::Tier(value)];
}

const std::string& UIEquipGrail::_GetSpriteName(int32_t type) const {
  static const std::string none;
  if (type == 1) return sHpIcon;
  if (type == 2) return sAttackIcon;
  if (type == 3) return sDefenseIcon;
  return none;
}

void UIEquipGrail::_ShowGrailAttrs() {
  UIList* rows = uilstAttrsNow.Get();
  UIGrid* grid = grAttrsNow.Get();
  widgets::ScrollView* sv = svAttrsNow.Get();
  if (!rows || !grid || !sv || !mGrailItem || !mGrailItem->pro || !mGrailItem->src.has_rnd_attr()) return;
  const auto& attrs = mGrailItem->src.rnd_attr().item();
  if (attrs.empty()) return;
  // Hp goes last; a grail that does not lead with hp shows no rows.
  std::vector<const Def::ItemAttr*> order;
  if (attrs[0].type() == 1) {
    for (int i = 1; i < attrs.size(); ++i) order.push_back(&attrs[i]);
    order.push_back(&attrs[0]);
  }
  rows->Duplicate(static_cast<int>(order.size()));
  grid->Reposition();
  sv->ResetPosition();
  const std::map<int32_t, int32_t> gains = _AddDetailAttr();
  const auto* group = EquipItemProMgr::Instance().GetEqAttrGroup(mGrailItem->pro->attr_idx());
  // Without an attribute group there is no last row, so no attribute counts as maxed and gains
  // stay visible.
  const auto* last = group ? EquipItemProMgr::AttrGroupForEq::GetConfigLastAttr(&group->lstLvlAttr) : nullptr;
  for (int i = 0; i < rows->ActiveCount() && i < static_cast<int>(order.size()); ++i) {
    const Def::ItemAttr& a = *order[static_cast<size_t>(i)];
    UIListItem* row = rows->At(i);
    if (!row) continue;
    widgets::Label* label = row->gameObject()->GetComponent<widgets::Label>();
    if (!label) label = row->gameObject()->GetComponentInChildren<widgets::Label>(true);
    if (label) {
      const int32_t value = _GetAttrByAttrType(a.type(), a.lvl());
      const bool atMax = last && a.lvl() >= last->lvl();
      std::string text = TextFormat::FormatData(_ValueToColor(value), ItemDef::ItemAttrTypeToString(a.type()),
                                                UIGrail::Percent(static_cast<double>(value) / nHundred),
                                                atMax ? std::string("(max)") : std::string());
      auto gain = gains.find(a.type());
      if (gain != gains.end() && gain->second != 0 && !atMax) {
        // The gain is shown as a range from 80 to 120 percent of the experience sum, held in
        // hundredths: a sum of 250 gives 250 * 80 / 100 = 200 and 250 * 120 / 100 = 300, so 2.0
        // and 3.0 go to Percent. The 64-bit copy keeps the product from overflowing.
        const int64_t s = gain->second;
        text += TextFormat::FormatData(sAttrAdd, UIGrail::Percent(static_cast<double>(s * 80 / nHundred) / nHundred),
                                       UIGrail::Percent(static_cast<double>(s * 120 / nHundred) / nHundred));
      }
      label->SetText(text);
    }
    if (auto* pic = row->gameObject()->GetComponentInChildren<widgets::Sprite>(true))
      if (const std::string& icon = _GetSpriteName(a.type()); !icon.empty()) UIUtils::SetAtlasAndSprite(pic, icon);
  }
}

// Sums by attribute type what the chosen pieces would give. A piece adds its full experience for
// each nonzero attribute in its row, not the attribute's value: a piece worth 100 with types 2 and
// 3 and one worth 50 with type 2 give 150 for type 2 and 100 for type 3. Pieces without pro or an
// experience row add nothing.
std::map<int32_t, int32_t> UIEquipGrail::_AddDetailAttr() const {
  std::map<int32_t, int32_t> out;
  for (const auto& h : mLstChoseItem) {
    UIJewelryItemButton* cell = h.Get();
    const ItemPtr piece = cell ? cell->mItem : nullptr;
    if (!piece || !piece->pro) continue;
    const auto* group = EquipItemProMgr::Instance().GetEqAttrGroup(piece->pro->attr_idx());
    if (!group) return out;
    const EquipItemProMgr::AttrPtr row = group->GetAttrForLvl(piece->src.lvl());
    const ItemExpMgr::Row exp = ItemExpMgr::Instance().Find(piece->src.idx());
    if (!exp) continue;
    for (const EquipItemAttrValue& v : PlayerItemUtils::GetAttrValueList(row.get()))
      if (v.v != 0) out[v.t] += exp->exp();
  }
  return out;
}

// ---- the orange pieces and the choice ----

void UIEquipGrail::ShowOrangeJewelry() {
  UIList* list = uilstJew.Get();
  UIGrid* grid = grJew.Get();
  widgets::ScrollView* sv = svJew.Get();
  if (!list || !grid || !sv) return;
  // The wanted rank is one above the number of entries in arjewelryRanks: four entries give 5.
  const int32_t orange = static_cast<int32_t>(ItemDef::arjewelryRanks().size()) + 1;
  const auto pieces = PlayerItemUtils::GetJewelryByRank({orange});
  const bool any = !pieces.empty();
  if (widgets::Button* feed = btnGrail.Get()) feed->SetIsEnabled(any);
  FormKit::Show(txtGrailtip, any);
  FormKit::Show(txtNotHaveOrange, !any);
  list->Duplicate(static_cast<int>(pieces.size()));
  grid->Reposition();
  sv->ResetPosition();
  for (int i = 0; i < list->ActiveCount() && i < static_cast<int>(pieces.size()); ++i) {
    auto* cell = dynamic_cast<UIJewelryItemButton*>(list->At(i));
    if (!cell) continue;
    cell->ShowItemContent(pieces[static_cast<size_t>(i)]);
    // A reused cell may still carry a mark from the former list, and a mark without an entry in
    // mLstChoseItem would make the next click unmark the cell instead of choosing it.
    cell->ShowAsEquipped(false);
  }
}

void UIEquipGrail::OnChooseItem(UIJewelryItemButton* jewBtn) {
  if (!jewBtn || !jewBtn->mItem) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "Grail you chose item is error");
    return;
  }
  // The mark itself is the toggle state. It is read again after the change because
  // activeInHierarchy also depends on the parents: a cell that has no mark, or whose mark cannot
  // become visible, is not added to the choice. The lookup before emplace_back keeps a cell from
  // being listed twice.
  widgets::Sprite* mark = jewBtn->picEquipped.Get();
  const bool now = !(mark && mark->gameObject()->activeInHierarchy());
  jewBtn->ShowAsEquipped(now);
  const bool marked = mark && mark->gameObject()->activeInHierarchy();
  auto at = std::find_if(mLstChoseItem.begin(), mLstChoseItem.end(),
                         [&](const engine::Handle<UIJewelryItemButton>& h) { return h.Get() == jewBtn; });
  if (marked && at == mLstChoseItem.end()) mLstChoseItem.emplace_back(jewBtn);
  else if (!marked && at != mLstChoseItem.end()) mLstChoseItem.erase(at);
  _ShowGrailAttrs();
}

void UIEquipGrail::OnBtnFastSelect() {
  UIList* list = uilstJew.Get();
  if (!list) return;
  // Caps the run at 15 cells or the cells on show, whichever is fewer. Each goes through the
  // toggle in OnChooseItem, so one that is already marked loses its mark.
  const int n = std::min(kFastSelect, list->ActiveCount());
  for (int i = 0; i < n; ++i) OnChooseItem(dynamic_cast<UIJewelryItemButton*>(list->At(i)));
}

void UIEquipGrail::OnBtnStrengthen() {
  if (!mGrailItem) {
    HUDInfo::ShowErrorMsg(sGrailError, ClientSettings::clErrorMsg);
    return;
  }
  if (mLstChoseItem.empty()) {
    HUDInfo::ShowErrorMsg(sStrengthenError, ClientSettings::clErrorMsg);
    return;
  }
  // A second press before the answer would feed the same pieces again.
  if (bFeeding) return;
  NetworkManager* net = NetworkManager::Cur();
  if (!net) return;
  Msg::OperItems::Req req;
  req.set_id(mGrailItem->src.id());
  req.set_oper(kEventGrailUpgrade);
  // Should two cells show the same item, this list of ids keeps it from entering the request
  // twice.
  std::vector<int64_t> ids;
  for (const auto& h : mLstChoseItem) {
    UIJewelryItemButton* cell = h.Get();
    if (!cell || !cell->mItem) continue;
    if (std::find(ids.begin(), ids.end(), cell->mItem->src.id()) != ids.end()) continue;
    ids.push_back(cell->mItem->src.id());
    *req.add_item() = cell->mItem->src;
  }
  net->SendPack("Msg.OperItems.Req", req);
  bFeeding = true;
  StartCoroutine(crFeedWait(++nFeedSeq));
}

engine::Routine UIEquipGrail::crFeedWait(int32_t nFeed) {
  co_await engine::WaitForSeconds(kFeedWaitSeconds);
  // OnItemOper also raises nFeedSeq, so an old timer finds a different number. Feed 1 is answered
  // and the count goes to 2, the next feed takes 3, and the first timer wakes with 1 and leaves
  // bFeeding set for feed 3.
  if (nFeed == nFeedSeq) bFeeding = false;
}

void UIEquipGrail::InvokeItemView(UIItemButton* btn) {
  if (!btn || !btn->mItem) return;
  UILobby* hub = Lobby::UI();
  UILuaNode* node = hub ? hub->mLuaUILobby.Get() : nullptr;
  if (!node || !node->mScrObj) return;
  node->mScrObj->CallMember("InvokeItemJewelry", {lua::LuaValue::Object(btn->mItem), lua::LuaValue(0)});
}

// ---- the answer ----

void UIEquipGrail::OnItemOper(const Msg::OperItems::Res& res, const std::vector<ItemIdxNumPair>&) {
  // Answers to other operations must not release the feed lock.
  if (res.oper() != kEventGrailUpgrade) return;
  // Released on failure as well, with the marks left in place so the player can try again; only
  // code 0 goes on to the flight and the refresh.
  bFeeding = false;
  ++nFeedSeq;
  if (res.code() == 0) StartCoroutine(crPlayGrailEffet());
}

void UIEquipGrail::_PlayEffect(UIEffectObjSpawn* obj) {
  if (!obj) return;
  if (obj->gameObject()->activeInHierarchy()) obj->PlayEffect();
  else obj->gameObject()->SetActive(true);
}

void UIEquipGrail::_RefreshGrail() {
  // The choice is emptied before ShowGridContent, whose rows would otherwise still show the gain
  // of the pieces just fed.
  mLstChoseItem.clear();
  ShowGridContent();
  ShowOrangeJewelry();
}

engine::Routine UIEquipGrail::crPlayGrailEffet() {
  UIList* fly = uilstEffFly.Get();
  if (mLstChoseItem.empty() || !fly) co_return;
  std::vector<engine::Vector3> from;
  for (const auto& h : mLstChoseItem)
    if (UIJewelryItemButton* cell = h.Get()) from.push_back(cell->gameObject()->transform()->position());
  UIGrail* grail = uiGrail.Get();
  const engine::Vector3 target = grail ? grail->gameObject()->transform()->position() : engine::Vector3{};
  fly->Duplicate(static_cast<int>(from.size()));
  for (int i = 0; i < fly->ActiveCount() && i < static_cast<int>(from.size()); ++i) {
    UIListItem* cell = fly->At(i);
    if (!cell) continue;
    cell->gameObject()->transform()->SetPosition(from[static_cast<size_t>(i)]);
    if (auto* eff = cell->gameObject()->GetComponent<UIEffectObjSpawn>()) eff->PlayEffect();
    UIUtils::BeginTweenPositionPara(cell->gameObject(), 1.0f, target, {0.2f, 0, 0}, true);
  }
  // Matches the 1.0f given to the tween call above; change both together, or the update effect and
  // the refresh no longer meet the end of the flight.
  co_await engine::WaitForSeconds(1.0f);
  _PlayEffect(effUpdated.Get());
  // Fetched again after the wait, because the list may have been destroyed while the routine was
  // suspended.
  if (UIList* still = uilstEffFly.Get()) still->Duplicate(0);
  _RefreshGrail();
}

bool UIEquipGrail::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Null when the argument is no component; the two handlers that take a cell return early on
  // null.
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "OnClose") OnClose();
  else if (name == "OnBtnViewRules") OnBtnViewRules();
  else if (name == "OnBtnFastSelect") OnBtnFastSelect();
  else if (name == "OnBtnStrengthen") OnBtnStrengthen();
  else if (name == "OnChooseItem") OnChooseItem(c ? dynamic_cast<UIJewelryItemButton*>(c) : nullptr);
  else if (name == "InvokeItemView") InvokeItemView(c ? dynamic_cast<UIItemButton*>(c) : nullptr);
  else return false;
  return true;
}
