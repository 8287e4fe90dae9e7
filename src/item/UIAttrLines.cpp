/*
 * Turns attribute types and numbers into label texts for three kinds of line. The upgrade line
 * works out the gain in _ShowGain, which both of its comparing methods share, while its other
 * methods write plain name and value pairs. Nothing is remembered between calls, so a label that a
 * call does not write keeps its earlier text.
 */
#include "item/UIAttrLines.h"

#include "core/TextFormat.h"
#include "item/ItemDef.h"

namespace {
void LineText(const engine::Handle<widgets::Label>& h, std::string s) {
  if (widgets::Label* l = h.Get()) l->SetText(std::move(s));
}
}  // namespace

void UIAttrLine::Show(int tp, int val) {
  if (UIImageFrame* f = picIcon.Get()) f->SetSprite(tp);
  LineText(txtName, ItemDef::ItemAttrTypeToString(tp));
  // The value is formatted for its type first and then put into sValueFormat, whose default "{0}"
  // shows it unchanged.
  LineText(txtValue, TextFormat::FormatData(sValueFormat, EquipItemAttrValue(tp, val).FormatValue()));
}

void UIAttrLine::RegisterFields(engine::ComponentTypeBuilder<UIAttrLine>& b) {
  b.Field("txtValue", &UIAttrLine::txtValue)
      .Field("txtName", &UIAttrLine::txtName)
      .Field("picIcon", &UIAttrLine::picIcon)
      .Field("tgChose", &UIAttrLine::tgChose)
      .Field("picState", &UIAttrLine::picState)
      .Field("txtValuePercent", &UIAttrLine::txtValuePercent)
      .Field("sValueFormat", &UIAttrLine::sValueFormat);
}

void UIEquipAttrUpgradeLine::_ShowGain(const EquipItemAttrValue& attr, int32_t to) {
  // Subtracted in 64 bits, because the difference of two 32-bit values can overflow. From 100 to
  // 130 the value reads "100  [00FF60]+30[-]" and txtValueAdd "+30".
  const int64_t d = int64_t(to) - attr.v;
  // Name and value are written only if both labels exist; txtValueAdd is handled on its own.
  if (txtName && txtValue) {
    txtName->SetText(ItemDef::ItemAttrTypeToString(attr.t));
    txtValue->SetText(std::to_string(attr.v) + "  [00FF60]+" + std::to_string(d) + "[-]");
  }
  LineText(txtValueAdd, d < 0 ? std::string() : "+" + std::to_string(d));
}

// Only v of the second attribute is read; the name comes from the type of the first.
void UIEquipAttrUpgradeLine::ShowAttrUpgrade(const EquipItemAttrValue& attr, const EquipItemAttrValue& attrup) {
  _ShowGain(attr, attrup.v);
}

void UIEquipAttrUpgradeLine::ShowAttrMax(const EquipItemAttrValue& attr, const EquipItemAttrValue& next_attr) {
  _ShowGain(attr, next_attr.v);
}

void UIEquipAttrUpgradeLine::ShowAttr(const EquipItemAttrValue* attr) {
  if (!attr) {
    // Only the value is emptied, so the name label keeps what it last showed.
    LineText(txtValue, "");
    return;
  }
  if (!txtName || !txtValue) return;
  txtName->SetText(ItemDef::ItemAttrTypeToString(attr->t));
  txtValue->SetText("+" + std::to_string(attr->v));
}

void UIEquipAttrUpgradeLine::ShowAttr(const std::string& name, const std::string& value) {
  if (!txtName || !txtValue) return;
  txtName->SetText(name);
  txtValue->SetText("+" + value);
}

void UIEquipAttrUpgradeLine::ShowText(const std::string& name, const std::string& value) {
  if (!txtName || !txtValue) return;
  txtName->SetText(name);
  txtValue->SetText(value);
}

void UIEquipAttrUpgradeLine::RegisterFields(engine::ComponentTypeBuilder<UIEquipAttrUpgradeLine>& b) {
  b.Field("txtName", &UIEquipAttrUpgradeLine::txtName)
      .Field("txtValue", &UIEquipAttrUpgradeLine::txtValue)
      .Field("txtNameAdd", &UIEquipAttrUpgradeLine::txtNameAdd)
      .Field("txtValueAdd", &UIEquipAttrUpgradeLine::txtValueAdd);
}

void UIEquipAttrValue::initAttrValue(const std::string& name, int value, int value1, bool isSet) {
  const int64_t gain = int64_t(value1) - value;
  // With isSet, 100 against 130 reads "[00ccff]100 [00FF60](+30)[-]", and without a gain just
  // "100". Without isSet it reads "+100" and value1 has no effect.
  if (isSet && gain > 0)
    LineText(battleValue, "[00ccff]" + std::to_string(value) + TextFormat::Format(" [00FF60](+{0})[-]", gain));
  else
    LineText(battleValue, TextFormat::Format(isSet ? "{0}" : "+{0}", value));
  LineText(battleName, name);
}

void UIEquipAttrValue::RegisterFields(engine::ComponentTypeBuilder<UIEquipAttrValue>& b) {
  b.Field("battleValue", &UIEquipAttrValue::battleValue).Field("battleName", &UIEquipAttrValue::battleName);
}
