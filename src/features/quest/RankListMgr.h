#pragma once
// The rank lists. Stand-in until the rank lists land.
#include "core/Singleton.h"

class RankListMgr : public Singleton<RankListMgr> {
 public:
  void Clear() {}
};
