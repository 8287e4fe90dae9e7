/*
 * Edits the inherited text list by swapping whole entries, so a replaced text keeps its place in
 * the order and holders of the old one are unaffected.
 */
#include "data/ConfigMgr.h"

#include <algorithm>

void ConfigMgr::SetConfigText(std::string sName, std::string sText) {
  auto ta = std::make_shared<const TextAsset>(TextAsset{std::move(sName), std::move(sText)});
  for (auto& t : lstTA) {
    if (t->name == ta->name) {
      t = std::move(ta);
      return;
    }
  }
  lstTA.push_back(std::move(ta));
}

void ConfigMgr::RemoveConfigText(std::string_view sName) {
  std::erase_if(lstTA, [&](const TextAssetPtr& t) { return t->name == sName; });
}
