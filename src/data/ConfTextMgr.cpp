/*
 * Keeps the text assets of a bundle as shared copies in a list, which the lookups scan from the
 * front.
 */
#include "data/ConfTextMgr.h"

#include "platform/engine/AssetBundle.h"

void ConfTextMgr::LoadAssetList(const engine::AssetBundle* asb, std::string_view, bool) {
  lstTA.clear();
  if (!asb) return;
  for (auto& name : asb->GetAllAssetNames()) {
    const engine::AssetBundle::Asset* a = asb->Find(name);
    if (!a || a->kind == engine::AssetKind::Template) continue;
    // Name and data are copied, so the texts outlive the bundle.
    lstTA.push_back(std::make_shared<const TextAsset>(TextAsset{name, a->data}));
  }
}

TextAssetPtr ConfTextMgr::GetConfigText(std::string_view sName) const {
  for (auto& ta : lstTA)
    if (ta->name == sName) return ta;
  return nullptr;
}

std::vector<TextAssetPtr> ConfTextMgr::GetConfigCategory(std::string_view sConfigCate) const {
  std::vector<TextAssetPtr> out;
  for (auto& ta : lstTA) {
    std::string_view n = ta->name;
    // "Act" takes "Act" and "Act@2" but not "Action"; the size test comes first so that the index
    // of '@' exists.
    if (n == sConfigCate || (n.size() > sConfigCate.size() && n.substr(0, sConfigCate.size()) == sConfigCate &&
                             n[sConfigCate.size()] == '@'))
      out.push_back(ta);
  }
  return out;
}
