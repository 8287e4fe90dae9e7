#include "data/ServerVariableMgr.h"

#include <algorithm>

void ServerVariableMgr::AddUpdate(const Def::Variable& sv) {
  mapVars[sv.idx()] = sv;
  // The stored copy is what listeners see, so a listener cannot be handed a dangling
  // reference by a caller's temporary.
  const Def::Variable& stored = mapVars[sv.idx()];
  ++mNotifying;
  struct Guard {
    ServerVariableMgr* m;
    ~Guard() {
      if (--m->mNotifying == 0) m->_Compact();
    }
  } guard{this};
  // Index-based: listeners added during the notice are called too; removed ones are skipped.
  for (size_t i = 0; i < lstListener.size(); ++i)
    if (Listener* l = lstListener[i]) l->OnVariableUpdate(stored);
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

int32_t ServerVariableMgr::GetStamp(int32_t idx, int32_t nDefault) const {
  const Def::Variable* v = GetByIndex(idx);
  return v ? v->stamp() : nDefault;
}

void ServerVariableMgr::AddListener(Listener* ls) {
  if (ls) lstListener.push_back(ls);
}

void ServerVariableMgr::RemoveListener(Listener* ls) {
  auto it = std::find(lstListener.begin(), lstListener.end(), ls);
  if (it == lstListener.end() || !ls) return;
  if (mNotifying) *it = nullptr;
  else lstListener.erase(it);
}

void ServerVariableMgr::RemoveAllListener() {
  if (mNotifying) std::fill(lstListener.begin(), lstListener.end(), nullptr);
  else lstListener.clear();
}

void ServerVariableMgr::_Compact() { std::erase(lstListener, nullptr); }
