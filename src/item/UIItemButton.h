#pragma once
// The item cell of every item list (UIItemButton): icon, rank frame, stars, level, two texts
// from templates ("#NAME#", "#NUM#", "#LVL#"), equipped mark, and a click and press that go
// to a target object by message name (or, with autoView, to the hub's script). Three marker
// kinds derive from it: the bag cell (better-equipment mark), the reward cell (first-pass and
// received marks) and the toggle cell. Every child widget is optional: a missing one is
// skipped without a message. A cell shares the item it shows and never changes it; it
// holds it until the next show or clear. Owned by its object; main thread.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "item/Item.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Message.h"
#include "platform/widgets/Sprite.h"
#include "ui/UIList.h"
#include "ui/UILuaNode.h"

class Player;

// The view types the hub's script receives with a cell's item.
enum class UIItemViewType : int { package = 1, equip = 2, shop = 3, otherequip = 4, other = 5, combine = 6, pet = 7 };

class UIItemButton : public UIListItem, public widgets::MessageReceiver {
 public:
  enum eShowNumMode : int { eBEOneHide = 1, eZeroHide = 1, eShowAll = 2 };

  // The hub's script shows the item's details (item, cell, view type); the grail widget of a
  // role's cell shows that role. Set by the process wiring.
  static inline std::function<void(const ItemPtr&, UIItemButton*, int)> fnInvokeViewItem;
  static inline std::function<void(engine::GameObject* goGrail, Player* role)> fnShowGrail;

  ItemPtr mItem;
  engine::Handle<engine::GameObject> goEvent;
  engine::Handle<UILuaNode> nodeEvent;
  std::string sEvent = "InvokeViewItem";
  std::string sPressEvent;
  std::string sNullItemEvent;
  engine::Handle<widgets::Sprite> picIcon;
  engine::Handle<widgets::Label> txtNameNum;
  std::string sTxtFormat = "#NAME#";
  engine::Handle<widgets::Label> txtNameNum2;
  std::string sTxtFormat2 = "#NUM#";
  engine::Handle<widgets::Sprite> picStar;
  engine::Handle<widgets::Sprite> picNotif;
  engine::Handle<widgets::Sprite> picFrame;
  engine::Handle<widgets::Label> txtLv;
  engine::Handle<widgets::Label> txtExp;
  engine::Handle<widgets::Label> txtUseLv;
  engine::Handle<widgets::Label> txtRank;
  engine::Handle<widgets::Sprite> picEquipped;
  // The equipped effect's spawner and the grail widget, by their objects: the cell only shows
  // and hides them.
  engine::Handle<engine::GameObject> effEquipped;
  engine::Handle<engine::GameObject> uiGrail;
  bool bPressed = false;
  int curType = static_cast<int>(UIItemViewType::package);
  bool bDontAutoSetTextColor = false;
  int mShowNumMode = eBEOneHide;
  int nOriStarW = 0;
  bool autoView = false;

  virtual void ShowNullItem();
  // None, or an item without a row, clears the cell.
  virtual void ShowItemContent(const ItemPtr& it);
  virtual void OnClick();
  void OnPress(bool bPress_);
  void ShowContent(const std::string& info);
  void ShowAsEquipped(bool b);
  void ShowEffEquipped(bool b);
  void ShowGrail(Player* role);
  void _ShowStar(int star);
  void _ShowEquipStar(int star);
  std::string _NumString(int32_t n) const;
  std::string _NameNumString(const std::string& tmpl) const;

  bool ReceiveMessage(std::string_view name, const widgets::MessageArg& arg) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIItemButton>& b) { AddFields(b); }
  template <class T>
  static void AddFields(engine::ComponentTypeBuilder<T>& b) {
    b.Field("goEvent", &UIItemButton::goEvent)
        .Field("nodeEvent", &UIItemButton::nodeEvent)
        .Field("sEvent", &UIItemButton::sEvent)
        .Field("sPressEvent", &UIItemButton::sPressEvent)
        .Field("sNullItemEvent", &UIItemButton::sNullItemEvent)
        .Field("picIcon", &UIItemButton::picIcon)
        .Field("txtNameNum", &UIItemButton::txtNameNum)
        .Field("sTxtFormat", &UIItemButton::sTxtFormat)
        .Field("txtNameNum2", &UIItemButton::txtNameNum2)
        .Field("sTxtFormat2", &UIItemButton::sTxtFormat2)
        .Field("picStar", &UIItemButton::picStar)
        .Field("picNotif", &UIItemButton::picNotif)
        .Field("picFrame", &UIItemButton::picFrame)
        .Field("txtLv", &UIItemButton::txtLv)
        .Field("txtExp", &UIItemButton::txtExp)
        .Field("txtUseLv", &UIItemButton::txtUseLv)
        .Field("txtRank", &UIItemButton::txtRank)
        .Field("picEquipped", &UIItemButton::picEquipped)
        .Field("effEquipped", &UIItemButton::effEquipped)
        .Field("uiGrail", &UIItemButton::uiGrail)
        .Field("curType", &UIItemButton::curType)
        .Field("bDontAutoSetTextColor", &UIItemButton::bDontAutoSetTextColor)
        .Field("mShowNumMode", &UIItemButton::mShowNumMode)
        .Field("autoView", &UIItemButton::autoView);
  }

 protected:
  // The creation step: one star's width, measured once.
  void Awake() override;
  void _ShowIcon();
  // The label's text, in the item's display colour unless the cell keeps its labels' own.
  void _SetText(widgets::Label* l, std::string s, bool colour) const;
  // The star strip shown for a star of 1 or more, hidden below; none when hidden or missing.
  widgets::Sprite* _StarStrip(int star);
};

// The bag cell: marks equipment better than the worn piece.
class UIPackageItemButton : public UIItemButton {
 public:
  engine::Handle<widgets::Sprite> picRecomm;

  void ShowNullItem() override;
  void ShowItemContent(const ItemPtr& it) override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIPackageItemButton>& b) {
    AddFields(b);
    b.Field("picRecomm", &UIPackageItemButton::picRecomm);
  }

 protected:
  void Awake() override;
};

// A reward cell with the first-pass and received marks.
class UIRewardItemButton : public UIItemButton {
 public:
  engine::Handle<engine::GameObject> goFirstPass;
  engine::Handle<widgets::Sprite> picGot;

  void ShowItem(const ItemPtr& it, bool bFirstPass, bool bGot);
  void ShowNullItem() override;
  static void RegisterFields(engine::ComponentTypeBuilder<UIRewardItemButton>& b) {
    AddFields(b);
    b.Field("goFirstPass", &UIRewardItemButton::goFirstPass).Field("picGot", &UIRewardItemButton::picGot);
  }
};

// A cell with an on/off mark; a click flips it first when bToggleByClick.
class UIToggleItemButton : public UIItemButton {
 public:
  engine::Handle<engine::GameObject> goToggle;
  bool bToggle = false;
  bool bToggleByClick = true;
  engine::Handle<UIItemButton> btnTwin;  // kept for the forms

  void OnClick() override;
  void SetToggle(bool t);
  static void RegisterFields(engine::ComponentTypeBuilder<UIToggleItemButton>& b) {
    AddFields(b);
    b.Field("goToggle", &UIToggleItemButton::goToggle)
        .Field("bToggle", &UIToggleItemButton::bToggle)
        .Field("bToggleByClick", &UIToggleItemButton::bToggleByClick)
        .Field("btnTwin", &UIToggleItemButton::btnTwin);
  }
};
