#include "item/UIGainAwards.h"

#include "core/LogMgr.h"

void UIGainAwards::_Show(const ItemPtr& it, int32_t oper, bool bWing) {
  if (!it) return;
  lstQueue.push_back({it, oper, bWing});
  LogMgr::Log(LogMgr::LOG_UI, std::string("award: ") + (bWing ? "wing " : "costume ") + it->name());
}
