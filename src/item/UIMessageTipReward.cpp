/*
 * Shows a reward tip by finding or loading one of two shared objects and filling it in place. The
 * static entry points go through _MakeSure and then _ShowMessageTip, which rewrites text, cells
 * and count-down, so a second call replaces what the first one showed. Closing only deactivates
 * the object and leaves it for the next tip; destroying it clears its handle. Presses and button
 * clicks come in by name through ReceiveMessage.
 */
#include "item/UIMessageTipReward.h"

#include "core/LogMgr.h"
#include "item/ItemLuaBinding.h"
#include "item/UIItemButton.h"
#include "platform/engine/Engine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Label.h"
#include "ui/HUDInfo.h"
#include "ui/UICountDown.h"
#include "ui/UIFormRes.h"
#include "ui/UIList.h"
#include "ui/UIWidgetRepositioner.h"

namespace {
void ShowObj(engine::GameObject* go, bool on) {
  if (go) go->SetActive(on);
}
void ShowComp(engine::Component* c, bool on) {
  if (c) c->gameObject()->SetActive(on);
}
}  // namespace

void UIMessageTipReward::RegisterFields(engine::ComponentTypeBuilder<UIMessageTipReward>& b) {
  b.Field("txtContent", &UIMessageTipReward::txtContent)
      .Field("txtTitle", &UIMessageTipReward::txtTitle)
      .Field("mPrefsTip", &UIMessageTipReward::mPrefsTip)
      .Field("ur", &UIMessageTipReward::ur)
      .Field("uilst", &UIMessageTipReward::uilst)
      .Field("btnRank", &UIMessageTipReward::btnRank)
      .Field("plRank", &UIMessageTipReward::plRank)
      .Field("BtnRule", &UIMessageTipReward::BtnRule)
      .Field("textReward", &UIMessageTipReward::textReward)
      .Field("plTime", &UIMessageTipReward::plTime)
      .Field("cd", &UIMessageTipReward::cd)
      .Field("playDescPanel", &UIMessageTipReward::playDescPanel);
}

// The handle is passed by reference so that both variants share this loading path and still keep
// separate objects. Without an engine or an anchor it stays empty, the callers show nothing, and
// the next call tries again.
UIMessageTipReward* UIMessageTipReward::_MakeSure(engine::Handle<UIMessageTipReward>& inst, const char* asset) {
  if (!inst) {
    engine::Engine* e = engine::Engine::Current();
    engine::GameObject* anchor = e ? e->Find("Anchor_Center_Up") : nullptr;
    engine::GameObject* go = anchor ? UIFormRes::LoadUIObjectFromBundle("", asset, anchor->transform()) : nullptr;
    if (go) inst = go->GetComponent<UIMessageTipReward>();
  }
  return inst.Get();
}

void UIMessageTipReward::ShowMessageTip(const std::string& tip, const std::vector<ItemPtr>& listitem, bool withRule,
                                        int32_t cdTime) {
  UIMessageTipReward* t = _MakeSure(mInstance, "UIMessageTipReward");
  if (!t) return;
  // The object outlives a single tip, so both buttons are set on each call instead of keeping the
  // state of the previous one.
  ShowComp(t->btnRank.Get(), false);
  ShowComp(t->BtnRule.Get(), withRule);
  t->_ShowMessageTip(tip, listitem, cdTime);
}

void UIMessageTipReward::ShowMessageTipWorldBoss(const std::string& tip, const std::vector<ItemPtr>& listitem, bool,
                                                 int32_t cdTime) {
  if (UIMessageTipReward* t = _MakeSure(mInstanceWorldBoss, "UIMessageTipBossReward"))
    t->_ShowMessageTip(tip, listitem, cdTime);
}

void UIMessageTipReward::_ShowMessageTip(const std::string& tip, const std::vector<ItemPtr>& items, int32_t cdTime) {
  // A tip closed earlier is inactive and has to be switched on again.
  gameObject()->SetActive(true);
  if (widgets::Label* l = txtContent.Get()) l->SetText(tip);
  std::string told;
  if (!items.empty()) {
    ShowComp(textReward.Get(), true);
    if (UIList* list = uilst.Get()) {
      list->Duplicate(static_cast<int>(items.size()));
      // Indexing items by cell number relies on Duplicate leaving no more active cells than it was
      // asked for.
      for (int i = 0; i < list->ActiveCount(); ++i)
        if (auto* cell = dynamic_cast<UIItemButton*>(list->At(i))) cell->ShowItemContent(items[static_cast<size_t>(i)]);
    }
    // Each name brings its own leading space, and an empty entry reads as "?". Tip T with items A
    // and B and 30 seconds is logged as "tip: T | A B | 30 s".
    for (const ItemPtr& it : items) told += " " + (it ? it->name() : std::string("?"));
  } else {
    if (UIList* list = uilst.Get()) list->Duplicate(0);
    ShowComp(textReward.Get(), false);
  }
  // Comes after the cells and the reward caption are switched, so that the layout works on their
  // final state.
  if (UIWidgetRepositioner* grid = ur.Get()) grid->Reposition();
  const bool timed = cdTime != kNoCountDown;
  // Only kNoCountDown turns the count-down off; 0 or another negative number is still handed to cd
  // and the panel is shown.
  if (plTime && cd) {
    if (timed) cd->SetCountDownSecond(cdTime);
    ShowObj(plTime.Get(), timed);
  }
  // Headless, the log is the screen.
  LogMgr::Log(LogMgr::LOG_UI, "tip: " + tip + (told.empty() ? "" : " |" + told) +
                                  (timed ? " | " + std::to_string(cdTime) + " s" : ""));
}

void UIMessageTipReward::OnPressItem(UIItemButton* btn) {
  if (!btn) return;
  ItemLuaBinding::DescribeClasses();
  // The same message serves press and release: bPressed decides whether the mini item opens at the
  // cell or is hidden.
  if (btn->bPressed) HUDInfo::Instance().ShowUIMiniItem(lua::LuaValue::Object(btn->mItem), btn->transform());
  else HUDInfo::Instance().HideUIMiniItem();
}

void UIMessageTipReward::ShowRank() { ShowObj(plRank.Get(), true); }
void UIMessageTipReward::CloseRank() { ShowObj(plRank.Get(), false); }
void UIMessageTipReward::ShowDescPanel() { ShowObj(playDescPanel.Get(), true); }
void UIMessageTipReward::HideDescPanel() { ShowObj(playDescPanel.Get(), false); }

void UIMessageTipReward::OnClose() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void UIMessageTipReward::OnDestroy() {
  // The comparison keeps the other variant's handle intact when only this object goes.
  if (mInstance.Get() == this) mInstance.Reset();
  if (mInstanceWorldBoss.Get() == this) mInstanceWorldBoss.Reset();
}

bool UIMessageTipReward::ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) {
  // An argument that is missing or is not an item cell becomes null, which OnPressItem ignores.
  if (name == "OnPressItem") OnPressItem(dynamic_cast<UIItemButton*>(widgets::ArgOr<engine::Component*>(arg, nullptr)));
  else if (name == "ShowRank") ShowRank();
  else if (name == "CloseRank") CloseRank();
  else if (name == "ShowDescPanel") ShowDescPanel();
  else if (name == "HideDescPanel") HideDescPanel();
  else if (name == "OnClose") OnClose();
  else return false;
  return true;
}
