#pragma once
// A quest of the role: the server record with its configuration row (the detail table below
// index 1000000, the base table from there on); either row may be missing. Value type.
#include "Def/Quest.pb.h"

class RoleQuest {
 public:
  static RoleQuest ParsePB(const Def::Quest& src_);
  // Whether the record found its configuration row.
  bool HasConf() const { return bDetail || bBase; }

  Def::Quest src;
  bool bDetail = false;
  bool bBase = false;
};
