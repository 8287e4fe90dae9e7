/*
 * Checks that the table is present, then searches its rows by idx.
 */
#include "data/LocalMessageConf.h"

#include "data/ProtoUtils.h"

const Config::LocaleMessage::Item* LocalMessageConf::GetMesById(int32_t idx) const {
  if (!mConf) return nullptr;
  return ProtoUtils::RepeatedFind(&mConf->item(), [idx](const auto& row) { return row.idx() == idx; });
}
