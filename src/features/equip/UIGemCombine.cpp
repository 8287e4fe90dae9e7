/*
 * Lists the combine rules, shows the chosen one and sends a combine request for it. A ticked entry
 * sends a message to the form, whose ReceiveMessage turns message names into calls, and the choice
 * reaches the panel through SetCombineDest; a filter change rebuilds the list and picks its first
 * entry instead. Entries, filter, combine button and request share one bag check, CombinePays. The
 * panel, the scrolling and the request read the same mCurRule, so it has to be set before the
 * first two are refreshed.
 */
#include "features/equip/UIGemCombine.h"

#include "Msg/CombineItem.pb.h"
#include "actor/MainRole.h"
#include "actor/PlayerManager.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/GemItem.h"
#include "item/ItemProMgr.h"
#include "item/PlayerItemUtils.h"
#include "net/NetworkManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "ui/FormKit.h"
#include "ui/HUDInfo.h"
#include "ui/UICloneUtils.h"
#include "ui/UIFormManager.h"
#include "ui/UIUtils.h"

namespace {
// A null rule counts as not payable, so callers can hand over a lookup result unchecked. The
// shortfall that CheckCombineRule writes to missing is dropped, as callers need only yes or no.
bool CombinePays(const Config::ItemCombine::Item* rule) {
  int32_t missing = 0;
  return rule && PlayerItemUtils::CheckCombineRule(rule, missing);
}
// Gems (40 to 45, 47) and atlas cards (46).
bool CombineListed(const Config::ItemCombine::Item& rule) {
  const auto pro = ItemProMgr::Instance().Find(rule.idx());
  return pro && pro->type() == 1 && pro->subclass() >= 40 && pro->subclass() <= 47;
}
void CombineShow(UIItemButton* b, const ItemPtr& it) {
  if (!b) return;
  if (it) b->ShowItemContent(it);
  else b->ShowNullItem();
}
void CombineIcon(UIItemButton* b, bool on) {
  if (b) FormKit::Show(b->picIcon, on);
}
}  // namespace

// ---------------------------------------------------------------- rule key

const Config::ItemCombine::Item* GemCombineRuleKey::Get() const {
  const auto& table = ItemCombineConfMgr::Instance().mCombineConf;
  // Product 0 means no rule, so a default key answers none before its row is looked at.
  if (!table || nIdx == 0) return nullptr;
  // The row number alone is not enough: in a newly delivered table row 3 may make something else.
  // The product is compared as well, and a mismatch falls through to the search by product.
  if (nRow >= 0 && nRow < table->item_size() && table->item(nRow).idx() == nIdx) return &table->item(nRow);
  return ItemCombineConfMgr::Instance().GetConfByDestItem(nIdx);
}

// The first row wins when several make the product. An unknown product gives the default key,
// whose Get() answers none.
GemCombineRuleKey GemCombineRuleKey::ByDest(int32_t item_dest_idx) {
  const auto& table = ItemCombineConfMgr::Instance().mCombineConf;
  if (table)
    for (int32_t i = 0; i < table->item_size(); ++i)
      if (table->item(i).idx() == item_dest_idx) return {i, item_dest_idx};
  return {};
}

// ---------------------------------------------------------------- rule entry

void UIGemCombineRuleBtn::RegisterFields(engine::ComponentTypeBuilder<UIGemCombineRuleBtn>& b) {
  b.Field("btnItem", &UIGemCombineRuleBtn::btnItem)
      .Field("txtAvaliable", &UIGemCombineRuleBtn::txtAvaliable)
      .Field("goEvent", &UIGemCombineRuleBtn::goEvent)
      .Field("sEvent", &UIGemCombineRuleBtn::sEvent);
}

// The key is stored before the lookup, so the entry keeps it even if no rule is found now, in
// which case the widgets stay untouched. A temporary item stands for the product, as the bag need
// not hold one.
void UIGemCombineRuleBtn::ShowRule(const GemCombineRuleKey& key) {
  pRule = key;
  const Config::ItemCombine::Item* rule = key.Get();
  if (!rule) return;
  if (UIItemButton* b = btnItem.Get()) b->ShowItemContent(Item::CreateTempItem(rule->idx(), 1));
  if (widgets::Label* l = txtAvaliable.Get()) {
    const bool pays = CombinePays(rule);
    l->SetText(GameLang::GetText(pays ? 704 : 705));
    l->SetColor(pays ? UIUtils::COLOR_CAN_DO : UIUtils::COLOR_CANT_DO);
  }
}

// Only switching on is reported, so an entry that loses its tick does not cause a selection in the
// form. The entry itself travels as the argument, cast to Component because the form's
// ReceiveMessage reads that type.
void UIGemCombineRuleBtn::OnCheck(bool chk) {
  engine::GameObject* target = goEvent.Get();
  if (chk && target && !sEvent.empty()) widgets::SendMessage(target, sEvent, static_cast<engine::Component*>(this));
}

bool UIGemCombineRuleBtn::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name != "OnCheck") return false;
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  // The argument may be the toggle itself or a plain bool; one that is neither counts as off.
  auto* tg = c ? dynamic_cast<widgets::Toggle*>(c) : nullptr;
  OnCheck(tg ? tg->value() : widgets::ArgOr(arg, false));
  return true;
}

// ---------------------------------------------------------------- animation sprites

void UIGemCombineAnm::RegisterFields(engine::ComponentTypeBuilder<UIGemCombineAnm>& b) {
  b.Field("mEff", &UIGemCombineAnm::mEff).Field("arPicSrc", &UIGemCombineAnm::arPicSrc).Field("picDest", &UIGemCombineAnm::picDest);
}

// Every material sprite gets the same name, matching the panel, which fills its four material
// cells from one item, cost_a.
void UIGemCombineAnm::SetGemCombineItem(const std::string& sSrcPic, const std::string& sDestPic) {
  for (auto& pic : arPicSrc)
    if (widgets::Sprite* s = pic.Get()) s->SetSpriteName(sSrcPic);
  if (widgets::Sprite* d = picDest.Get()) d->SetSpriteName(sDestPic);
}

// ---------------------------------------------------------------- the form

void UIGemCombine::RegisterFields(engine::ComponentTypeBuilder<UIGemCombine>& b) {
  b.Field("lstTag", &UIForm::lstTag)
      .Field("chkShowAll", &UIGemCombine::chkShowAll)
      .Field("chkShowAvaliable", &UIGemCombine::chkShowAvaliable)
      .Field("chgFilter", &UIGemCombine::chgFilter)
      .Field("dpList", &UIGemCombine::dpList)
      .Field("grRuleList", &UIGemCombine::grRuleList)
      .Field("goRuleBtnPrefab", &UIGemCombine::goRuleBtnPrefab)
      .Field("btnMaterial1", &UIGemCombine::btnMaterial1)
      .Field("btnMaterial2", &UIGemCombine::btnMaterial2)
      .Field("btnMaterial3", &UIGemCombine::btnMaterial3)
      .Field("btnMaterial4", &UIGemCombine::btnMaterial4)
      .Field("btnCombineDest", &UIGemCombine::btnCombineDest)
      .Field("txtCostGold", &UIGemCombine::txtCostGold)
      .Field("btnDoCombine", &UIGemCombine::btnDoCombine);
}

void UIGemCombine::_OnShow(const FunctionParamSet* fps) {
  UIForm::_OnShow(fps);
  bShowAvaliable = false;
  if (UIToggleGroup* g = chgFilter.Get()) g->SetSelection(chkShowAll.Get(), false);
  // The choice is cleared before both refreshes, so the panel opens without a rule. The delayed
  // focus then finds nothing to scroll to, unless SetCombineDest has set a rule by that time.
  mCurRule = {};
  _RefreshCombineRuleList();
  _RefreshCombinePanel();
  _FocusLater();
}

void UIGemCombine::_FocusLater() {
  // The delayed call takes no rule or entry along: crListFocusToBtn reads mCurRule and the list
  // when it runs, so changes made during the wait are respected.
  Invoke("crListFocusToBtn", kFocusDelay, [this] { crListFocusToBtn(); });
}

void UIGemCombine::_RefreshCombineRuleList() {
  for (auto& h : lstRuleBtn)
    if (UIGemCombineRuleBtn* btn = h.Get()) {
      // Hidden first, so the old entry is out of sight whenever Destroy takes effect.
      btn->gameObject()->SetActive(false);
      engine().Destroy(btn->gameObject());
    }
  lstRuleBtn.clear();
  engine::GameObject* tmpl = goRuleBtnPrefab.Get();
  if (!tmpl) return;
  // The template is hidden even when there is no grid to fill; its copies are switched on one by
  // one below.
  tmpl->SetActive(false);
  UIGrid* grid = grRuleList.Get();
  if (!grid) return;
  const auto& table = ItemCombineConfMgr::Instance().mCombineConf;
  if (table) {
    for (int32_t i = 0; i < table->item_size(); ++i) {
      const Config::ItemCombine::Item& row = table->item(i);
      if (bShowAvaliable && !CombinePays(&row)) continue;
      if (!CombineListed(row)) continue;
      engine::GameObject* copy = UICloneUtils::Clone(tmpl, tmpl->transform()->parent());
      if (!copy) continue;
      // Placement is read from the template and applied after SetParent, so each copy starts in
      // the grid with the template's local position and scale. Reposition runs once, after the
      // last copy.
      const engine::Vector3 pos = tmpl->transform()->localPosition();
      const engine::Vector3 scale = tmpl->transform()->localScale();
      copy->SetActive(true);
      UIGemCombineRuleBtn* btn = copy->GetComponent<UIGemCombineRuleBtn>();
      if (!btn) btn = copy->AddComponent<UIGemCombineRuleBtn>();
      lstRuleBtn.emplace_back(btn);
      // The form's own object is the target, so a ticked entry arrives in
      // UIGemCombine::ReceiveMessage as OnSelectRule.
      btn->goEvent = gameObject();
      btn->sEvent = "OnSelectRule";
      btn->ShowRule({i, row.idx()});
      copy->transform()->SetParent(grid->transform(), false);
      copy->transform()->SetLocalPosition(pos);
      copy->transform()->SetLocalScale(scale);
      copy->transform()->SetLocalRotation(engine::Quaternion{});
    }
  }
  grid->Reposition();
}

void UIGemCombine::_RefreshCombinePanel() {
  UIItemButton* cells[] = {btnMaterial1.Get(), btnMaterial2.Get(), btnMaterial3.Get(), btnMaterial4.Get()};
  const Config::ItemCombine::Item* rule = mCurRule.Get();
  if (!rule) {
    for (UIItemButton* c : cells) CombineShow(c, nullptr);
    CombineShow(btnCombineDest.Get(), nullptr);
    if (widgets::Label* l = txtCostGold.Get()) l->SetText("");
    return;
  }
  const bool pass = CombinePays(rule);
  for (UIItemButton* c : cells) CombineShow(c, Item::CreateTempItem(rule->cost_a(), 1));
  CombineShow(btnCombineDest.Get(), Item::CreateTempItem(rule->idx(), 1));
  const int32_t held = PlayerItemUtils::GetItemNum(rule->cost_a(), true);
  // The icon calls follow CombineShow so that they have the last word on visibility. With 2 of the
  // material held, the first two cells show their icon and the other two do not.
  CombineIcon(btnCombineDest.Get(), false);
  for (int k = 0; k < 4; ++k) CombineIcon(cells[k], held >= k + 1);
  if (widgets::Label* l = txtCostGold.Get()) l->SetText("");
  if (widgets::Button* b = btnDoCombine.Get()) b->SetIsEnabled(pass);
}

// An unknown product yields an empty key, and the panel then blanks its cells instead of keeping
// the previous rule.
void UIGemCombine::SetCombineDest(int32_t item_dest_idx) {
  mCurRule = GemCombineRuleKey::ByDest(item_dest_idx);
  _RefreshCombinePanel();
  _FocusLater();
}

// Only the product is passed on, so ByDest builds the key again and it names the first row for
// that product.
void UIGemCombine::OnSelectRule(UIGemCombineRuleBtn* btn) {
  if (const Config::ItemCombine::Item* rule = btn ? btn->mRule() : nullptr) SetCombineDest(rule->idx());
}

void UIGemCombine::OnSelectFilter(widgets::Toggle* cb) {
  if (!cb) return;
  // Any toggle other than chkShowAvaliable selects the full list.
  bShowAvaliable = cb == chkShowAvaliable.Get();
  _RefreshCombineRuleList();
  if (lstRuleBtn.empty()) return;
  // The earlier choice may have been filtered out, so the first entry takes over. It hands over
  // its own key, row included, without a search by product.
  if (UIGemCombineRuleBtn* first = lstRuleBtn.front().Get()) mCurRule = first->RuleKey();
  _RefreshCombinePanel();
  _FocusLater();
}

void UIGemCombine::crListFocusToBtn() {
  const Config::ItemCombine::Item* cur = mCurRule.Get();
  if (!cur) return;
  for (auto& h : lstRuleBtn) {
    UIGemCombineRuleBtn* btn = h.Get();
    // Both keys are resolved within this call, so equal addresses mean the same row.
    if (!btn || btn->mRule() != cur) continue;
    if (widgets::ScrollView* sv = dpList.Get()) UIUtils::DraggablePanelShowChild(sv, btn);
    return;
  }
}

void UIGemCombine::OnDoCombine() {
  MainRole* me = PlayerManager::CurMainRole();
  const Config::ItemCombine::Item* rule = mCurRule.Get();
  if (!rule || !me) return;
  // The conditions are tested again here because the bag may have changed since the panel enabled
  // the button. A rule of level 30 stops a role at 29 and lets one at 30 through.
  if (me->mRoleInfo.lvl() < rule->level()) {
    const std::string t = GameLang::GetText(702);
    HUDInfo::ShowNotifyMsg(t + std::to_string(rule->level()) + t, engine::Color{1, 1, 1, 1});
    return;
  }
  if (!CombinePays(rule)) {
    LogMgr::LogWarning(LogMgr::LOG_UI, GameLang::GetText(703));
    return;
  }
  Msg::CombineItem::Req req;
  req.set_idx(rule->idx());
  req.set_num(1);
  // The first equipped item with the material's idx settles the field, because the loop ends there
  // whatever its type. The field stays 0 when that item is not a GemItem or nothing matches.
  int32_t field = 0;
  if (me->mEquipList)
    for (const ItemPtr& it : me->mEquipList->lstItem)
      if (it && it->src.idx() == rule->cost_a()) {
        if (dynamic_cast<const GemItem*>(it.get())) field = it->src.field();
        break;
      }
  req.set_field(field);
  if (NetworkManager* net = NetworkManager::Cur()) net->SendPack("Msg.CombineItem.Req", req);
  OnClose();
}

void UIGemCombine::OnClose() {
  if (UIFormManager* forms = UIFormManager::Cur()) forms->HideUIForm(this);
}

bool UIGemCombine::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // Read once for all names; it is null when the argument is no component, and the handlers that
  // take it check for that.
  auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
  if (name == "SetCombineDest") SetCombineDest(widgets::ArgOr<int32_t>(arg, 0));
  else if (name == "OnSelectRule") OnSelectRule(c ? dynamic_cast<UIGemCombineRuleBtn*>(c) : nullptr);
  else if (name == "OnSelectFilter") OnSelectFilter(c ? dynamic_cast<widgets::Toggle*>(c) : nullptr);
  else if (name == "OnDoCombine") OnDoCombine();
  else if (name == "OnClose") OnClose();
  else if (name == "crListFocusToBtn") crListFocusToBtn();
  else return false;
  return true;
}
