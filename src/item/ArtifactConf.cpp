/*
 * Searches the held artifact table from the front; without a table the lookups behave as if no row
 * matched.
 */
#include "item/ArtifactConf.h"

const ArtifactConf::Row* ArtifactConf::GetArtifactBaseByIdx(int32_t idx, int32_t lvl) const {
  if (!mArtifactBase) return nullptr;
  for (const Row& r : mArtifactBase->item())
    if (r.idx() == idx && r.lvl() == lvl) return &r;
  return nullptr;
}

const ArtifactConf::Row& ArtifactConf::GetArtifactBase(int32_t idx) const {
  if (mArtifactBase)
    for (const Row& r : mArtifactBase->item())
      if (r.idx() == idx) return r;
  // The default instance is static, so the returned reference outlives any table.
  return Row::default_instance();
}
