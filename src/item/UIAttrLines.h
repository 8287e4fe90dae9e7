#pragma once
// List lines that show one attribute each: UIAttrLine (icon frame, name, formatted value),
// UIEquipAttrUpgradeLine (name and value with the gain of an upgrade, or free texts) and
// UIEquipAttrValue (name and value with an optional gain). Gains are drawn in the labels'
// colour markup. Names come from ItemDef::ItemAttrTypeToString. A missing label is skipped;
// the template's other parts (tgChose, picState, txtValuePercent, txtNameAdd) are the forms'.
// Owned by their objects; main thread.
#include <cstdint>
#include <string>

#include "Cfg/ItemBase.pb.h"
#include "item/EquipItemProMgr.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/widgets/Label.h"
#include "platform/widgets/Toggle.h"
#include "ui/UIList.h"
#include "ui/UIUtils.h"

class UIAttrLine : public UIListItem {
 public:
  engine::Handle<widgets::Label> txtValue;
  engine::Handle<widgets::Label> txtName;
  engine::Handle<UIImageFrame> picIcon;
  engine::Handle<widgets::Toggle> tgChose;
  engine::Handle<UIImageFrame> picState;
  engine::Handle<widgets::Label> txtValuePercent;
  std::string sValueFormat = "{0}";

  void Show(int tp, int val);
  static void RegisterFields(engine::ComponentTypeBuilder<UIAttrLine>& b);
};

class UIEquipAttrUpgradeLine : public engine::Component {
 public:
  engine::Handle<widgets::Label> txtName;
  engine::Handle<widgets::Label> txtValue;
  engine::Handle<widgets::Label> txtNameAdd;
  engine::Handle<widgets::Label> txtValueAdd;

  void ShowAttrUpgrade(const EquipItemAttrValue& attr, const EquipItemAttrValue& attrup);
  void ShowAttrMax(const EquipItemAttrValue& attr, const EquipItemAttrValue& next_attr);
  // Null: the value text is emptied.
  void ShowAttr(const EquipItemAttrValue* attr);
  void ShowAttr(const std::string& name, const std::string& value);
  void ShowText(const std::string& name, const std::string& value);
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipAttrUpgradeLine>& b);

 private:
  void _ShowGain(const EquipItemAttrValue& attr, int32_t to);
};

class UIEquipAttrValue : public UIListItem {
 public:
  engine::Handle<widgets::Label> battleValue;
  engine::Handle<widgets::Label> battleName;

  void initAttrValue(const std::string& name, int value, int value1, bool isSet);
  void updateDressData(const Config::ItemBase::Item*) {}
  static void RegisterFields(engine::ComponentTypeBuilder<UIEquipAttrValue>& b);
};
