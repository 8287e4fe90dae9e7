/*
 * Keeps the last record received for each server variable and answers lookups by index. AddUpdate
 * writes the record before it tells the listeners, so one that queries the manager during the
 * notice already reads the new value. The typed getters go through GetByIndex and use the caller's
 * default just for an index with no record; a stored 0 is returned as 0.
 */
#include "data/ServerVariableMgr.h"

#include "core/GameTime.h"

void ServerVariableMgr::AddUpdate(const Def::Variable& sv) {
  mapVars[sv.idx()] = sv;
  // The stored copy is what listeners see, so a listener cannot be handed a dangling
  // reference by a caller's temporary.
  const Def::Variable& stored = mapVars[sv.idx()];
  mListeners.Notify([&stored](Listener& l) { l.OnVariableUpdate(stored); });
  // Comes after the notice, so a listener that throws also keeps the shop flag from being raised.
  if (sv.idx() == 804001 || sv.idx() == 804002 || sv.idx() == 804003)
    if (RaiseShopUpdateFlag) RaiseShopUpdateFlag();
}

const Def::Variable* ServerVariableMgr::GetByIndex(int32_t idx) const {
  auto it = mapVars.find(idx);
  return it == mapVars.end() ? nullptr : &it->second;
}

int32_t ServerVariableMgr::GetVal(int32_t idx, int32_t nDefault) const {
  const Def::Variable* v = GetByIndex(idx);
  return v ? v->val_i() : nDefault;
}

int64_t ServerVariableMgr::GetLongVal(int32_t idx, int64_t nDefault) const {
  const Def::Variable* v = GetByIndex(idx);
  return v ? v->val_i64() : nDefault;
}

bool ServerVariableMgr::IsTimeStillAhead(int32_t idx) const {
  const Def::Variable* v = GetByIndex(idx);
  // No record counts as 0, which means not set. An end of 1000 gives true at server time 999 and
  // false at 1000.
  const int64_t end = v ? v->val_i() : 0;
  return end != 0 && end - int64_t{GameTime::CurServerTime()} > 0;
}

int32_t ServerVariableMgr::GetStamp(int32_t idx, int32_t nDefault) const {
  const Def::Variable* v = GetByIndex(idx);
  return v ? v->stamp() : nDefault;
}

void ServerVariableMgr::AddListener(Listener* ls) { mListeners.Add(ls); }

void ServerVariableMgr::RemoveListener(Listener* ls) { mListeners.Remove(ls); }

void ServerVariableMgr::RemoveAllListener() { mListeners.Clear(); }
