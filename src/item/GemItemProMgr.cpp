/*
 * Answers gem lookups from two sources: the kind map, filled when the holder is made, and the
 * delivered socket table, which is scanned from its start on each call.
 */
#include "item/GemItemProMgr.h"

#include "core/ConfTextRows.h"
#include "data/ConfigMgr.h"

GemItemProMgr::GemItemProMgr() { LoadGemTypeDesc(); }

void GemItemProMgr::LoadGemTypeDesc() {
  TextAssetPtr ta = ConfigMgr::Instance().GetConfigText("GemTypeDesc");
  if (!ta) return;
  mapGemTypeDesc.clear();
  using ConfTextRows::IntOrZero;
  ConfTextRows::ForEachRow(ta->text, 3, [&](const std::vector<std::string_view>& c) {
    // The column views own no characters, so the name is copied into its own string.
    GemTypeDesc d{IntOrZero(c[0]), std::string(c[1]), IntOrZero(c[2])};
    // A kind standing on two lines keeps its last one.
    mapGemTypeDesc[d.gem_type] = std::move(d);
  });
}

const GemTypeDesc* GemItemProMgr::GetGemTypeDesc(int32_t index) const {
  auto it = mapGemTypeDesc.find(index);
  // The pointer goes into the map and is dead once LoadGemTypeDesc clears it.
  return it == mapGemTypeDesc.end() ? nullptr : &it->second;
}

std::vector<const GemItemProMgr::Rule*> GemItemProMgr::GetGemMountRuleByParentEquipType(int32_t eq_type) const {
  std::vector<const Rule*> out;
  // Before the table arrives the answer is an empty list, the same as for a field without rows.
  if (!mGemEmbedConf) return out;
  for (const Rule& r : mGemEmbedConf->item())
    if (r.field() == eq_type) out.push_back(&r);
  return out;
}

const GemItemProMgr::Rule* GemItemProMgr::GetGemEmbedMountRule(int32_t field) const {
  if (!mGemEmbedConf) return nullptr;
  for (const Rule& r : mGemEmbedConf->item())
    if (r.field() == field) return &r;
  return nullptr;
}
