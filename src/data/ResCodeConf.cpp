/*
 * Looks up the text of a result code by scanning the table's rows in order.
 */
#include "data/ResCodeConf.h"

#include "data/ProtoUtils.h"

std::string ResCodeConf::GetMsg(int32_t code) const {
  if (!mConf) return {};
  const auto* r = ProtoUtils::RepeatedFind(&mConf->item(), [code](const auto& row) { return row.code() == code; });
  return r ? r->info() : std::string();
}
