/*
 * Shows gained items, dresses, wings and titles one batch at a time on a single shared form. The
 * static Show methods get the form from _MakeSure, which loads it on first need, and queue a batch
 * through _Add. The front of lstShowBatch is the batch on screen; it stays there until OnHideUI
 * removes it and shows the next one or hides the form. ReceiveMessage routes the widgets' messages
 * to OnHideUI and OnPressItem.
 */
#include "item/UIGainAwards.h"

#include <algorithm>

#include "core/LogMgr.h"
#include "core/PubAudioPlayer.h"
#include "data/GameLang.h"
#include "item/ItemKinds.h"
#include "item/ItemLuaBinding.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/ScrollView.h"
#include "ui/HUDInfo.h"
#include "ui/UIFormRes.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

namespace {
void SetShown(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void UIGainAwards::RegisterFields(engine::ComponentTypeBuilder<UIGainAwards>& b) {
  b.Field("lstItems", &UIGainAwards::lstItems)
      .Field("grItems", &UIGainAwards::grItems)
      .Field("btnTitle", &UIGainAwards::btnTitle)
      .Field("txtMsg", &UIGainAwards::txtMsg)
      .Field("svItems", &UIGainAwards::svItems);
}

void UIGainAwards::Awake() {
  // Both tips are read once here, and _SetTouchTip later only chooses between them.
  sNormalTip = GameLang::GetText(405);
  sDressTip = GameLang::GetText(406);
}

void UIGainAwards::OnDestroy() {
  // Only a HUD that is still there: one made now would go under an anchor whose scene is going.
  if (HUDInfo::Instance().goUIInfo) HUDInfo::Instance().HideUIMiniItem();
  // Reset only if the shared handle still points at this form, so destroying another copy does not
  // drop the current one.
  if (_instance.Get() == this) _instance.Reset();
  lstShowBatch.clear();
}

UIGainAwards* UIGainAwards::_MakeSure() {
  if (!_instance) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    if (!anchor) return nullptr;
    engine::GameObject* go = UIFormRes::LoadUIObjectFromBundle("", "UIGainAwards", anchor->transform());
    if (!go) return nullptr;
    _instance = go->GetComponent<UIGainAwards>();
    if (!_instance) return nullptr;
  }
  UIGainAwards* ga = _instance.Get();
  // OnHideUI deactivates the form instead of destroying it, so a later award finds it hidden and
  // has to switch it on again.
  if (!ga->gameObject()->activeSelf()) ga->gameObject()->SetActive(true);
  return ga;
}

void UIGainAwards::ShowItems(const std::vector<ItemIdxNumPair>& lstAwards, int32_t oper) {
  UIGainAwards* ga = _MakeSure();
  if (!ga) return;
  ShowBatch b{"", oper, {}};
  // An award for which no item can be made is left out, and the rest are still shown.
  for (const ItemIdxNumPair& p : lstAwards)
    if (ItemPtr it = Item::CreateTempItem(p.idx, p.num)) b.lstItem.push_back(std::move(it));
  ga->_Add(std::move(b));
}

void UIGainAwards::ShowHighDress(const ItemPtr& it, int32_t oper) {
  UIGainAwards* ga = _MakeSure();
  if (ga && it) ga->_Add({"dress", oper, {it}});
}

void UIGainAwards::ShowWing(const ItemPtr& wing, int32_t oper) {
  UIGainAwards* ga = _MakeSure();
  if (ga && wing) ga->_Add({"wing", oper, {wing}});
}

// The listener is a function-local static, so the reference stays valid whether or not a form
// exists. Items that are neither high dress nor wing are ignored.
ItemOPNotifier::Listener& UIGainAwards::SlotListener() {
  struct Slots : ItemOPNotifier::Listener {
    void OnItemNewInSlot(const ItemPtr& it, int32_t oper) override {
      if (dynamic_cast<HighDressItem*>(it.get())) ShowHighDress(it, oper);
      else if (dynamic_cast<WingItem*>(it.get())) ShowWing(it, oper);
    }
  };
  static Slots slots;
  return slots;
}

void UIGainAwards::ShowTitle(int32_t idx) {
  UIGainAwards* ga = _MakeSure();
  if (!ga) return;
  ItemPtr it = Item::CreateTempItem(idx, 1);
  if (it && it->pro) ga->_Add({"title", 0, {it}});
}

void UIGainAwards::_Add(ShowBatch b) {
  lstShowBatch.push_back(std::move(b));
  // A size of 1 means the queue was empty and nothing was on screen. Otherwise the batch waits, as
  // drawing now would replace one the player has not closed.
  if (lstShowBatch.size() == 1) _ShowItemBatch();
}

void UIGainAwards::_SetTouchTip() {
  widgets::Label* l = txtMsg.Get();
  if (!l) return;
  const bool dress = !lstShowBatch.empty() && (lstShowBatch.front().sType == "dress" || lstShowBatch.front().sType == "wing");
  l->SetText(dress ? sDressTip : sNormalTip);
}

void UIGainAwards::_ShowItemBatch() {
  if (lstShowBatch.empty()) return;
  const ShowBatch& b = lstShowBatch.front();
  // Headless, the log is the screen.
  std::string told;
  for (const ItemPtr& it : b.lstItem) told += (told.empty() ? "" : ", ") + it->name() + " x" + std::to_string(it->src.stack());
  LogMgr::Log(LogMgr::LOG_UI, "award: " + (b.sType.empty() ? std::string("items") : b.sType) + " " + told);
  // A title uses its own button instead of the list, and returns before the grid and the sound.
  if (b.sType == "title") {
    SetShown(lstItems.Get(), false);
    SetShown(btnTitle.Get(), true);
    _SetTouchTip();
    if (UIItemButton* cell = btnTitle.Get(); cell && !b.lstItem.empty()) cell->ShowItemContent(b.lstItem.front());
    return;
  }
  SetShown(lstItems.Get(), true);
  SetShown(btnTitle.Get(), false);
  _SetTouchTip();
  UIWidgetRepositioner* grid = grItems.Get();
  if (!grid) return;
  const bool one = b.sType == "dress" || b.sType == "wing";
  const int n = one ? 1 : static_cast<int>(b.lstItem.size());
  if (UIList* list = lstItems.Get()) {
    list->Duplicate(n);
    // Bounded by the active cells as well as the items, since the list may have fewer cells than
    // were asked for.
    for (int i = 0; i < list->ActiveCount() && i < static_cast<int>(b.lstItem.size()); ++i)
      if (auto* cell = dynamic_cast<UIItemButton*>(list->At(i))) cell->ShowItemContent(b.lstItem[static_cast<size_t>(i)]);
  }
  // Runs after the cells are made and filled, so it places the new set; the scroll position is
  // reset last, on the finished layout.
  grid->Reposition();
  if (!one)
    if (PubAudioPlayer* pub = PubAudioPlayer::GetCurrent()) {
      // One item with this index is enough to change the sound for the whole batch.
      const bool energy = std::any_of(b.lstItem.begin(), b.lstItem.end(),
                                      [](const ItemPtr& it) { return it->src.idx() == 502002; });
      pub->PlaySound(energy ? "ui/energygain" : "ui/itemgain", 1, 1, PubAudioPlayer::ePubAudioType::ui1);
    }
  if (widgets::ScrollView* sv = svItems.Get()) sv->ResetPosition();
}

void UIGainAwards::OnHideUI() {
  if (lstShowBatch.empty()) {
    gameObject()->SetActive(false);
    return;
  }
  // Copied before the pop, because a reference into the front batch would dangle after it.
  const std::string sType = lstShowBatch.front().sType;
  lstShowBatch.pop_front();
  if (!lstShowBatch.empty()) {
    _ShowItemBatch();
    return;
  }
  // Hidden before the hook runs, so if the hook shows a new award, the form it switches on is not
  // hidden again. The hook depends on the last batch only: a dress followed by plain items does
  // not call it.
  gameObject()->SetActive(false);
  if ((sType == "dress" || sType == "wing") && fnInvokeEquipForm) fnInvokeEquipForm(sType);
}

void UIGainAwards::OnPressItem(UIItemButton* btn) {
  if (!btn) return;
  ItemLuaBinding::DescribeClasses();
  // The button's pressed state decides: pressing opens the small item view at the button,
  // releasing closes it.
  if (btn->bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

bool UIGainAwards::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  if (name == "OnHideUI") {
    OnHideUI();
    return true;
  }
  if (name == "OnPressItem") {
    // An argument of another kind becomes null, which OnPressItem ignores; the message still
    // counts as handled.
    auto* c = widgets::ArgOr<engine::Component*>(arg, nullptr);
    OnPressItem(dynamic_cast<UIItemButton*>(c));
    return true;
  }
  return false;
}
