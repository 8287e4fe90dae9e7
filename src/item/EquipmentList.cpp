/*
 * Writes each change of the worn items to the function log and then passes it to the listeners as
 * an (old, new) pair.
 */
#include "item/EquipmentList.h"

#include "core/LogMgr.h"
#include "core/TextFormat.h"
#include "data/GameLang.h"

namespace {
void LogChange(int text, const Item& it) {
  std::string line;
  // An exception leaving here would skip the Notify that follows in each hook, so a text that
  // cannot be formatted falls back to plain joining.
  try {
    line = TextFormat::Format(GameLang::GetText(text), it.name_count(), it.src.id());
  } catch (const std::exception&) {
    line = GameLang::GetText(text) + " " + it.name_count() + " " + std::to_string(it.src.id());
  }
  LogMgr::Log(LogMgr::LOG_FUNCTION, line);
}
}  // namespace

ItemPtr EquipmentList::GetEquipByField(int32_t eq_type) const {
  for (const ItemPtr& i : lstItem)
    if (i->src.field() == eq_type) return i;
  return nullptr;
}

void EquipmentList::_OnItemAdd(const ItemPtr& it) {
  LogChange(459, *it);
  lstListener.Notify([&](Listener& l) { l.OnEquipUpdate(nullptr, it); });
}

void EquipmentList::_OnItemUpdate(const ItemPtr& itold, const ItemPtr& it) {
  LogChange(460, *it);
  lstListener.Notify([&](Listener& l) { l.OnEquipUpdate(itold, it); });
}

void EquipmentList::_OnItemDelete(const ItemPtr& it) {
  LogChange(461, *it);
  lstListener.Notify([&](Listener& l) { l.OnEquipUpdate(it, nullptr); });
}
