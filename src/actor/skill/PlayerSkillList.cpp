#include "actor/skill/PlayerSkillList.h"

#include <algorithm>
#include <string>

#include "actor/skill/PlayerSkillNotifier.h"
#include "core/LogMgr.h"
#include "platform/lua/LuaState.h"

namespace {

template <class P>
PlayerSkillList::SkillPtr FindIn(const std::vector<PlayerSkillList::SkillPtr>& l, P pred) {
  for (const PlayerSkillList::SkillPtr& s : l)
    if (pred(*s)) return s;
  return nullptr;
}

}  // namespace

PlayerSkillList::~PlayerSkillList() { lua::LuaState::ForgetEverywhere(this); }

bool PlayerSkillList::AddUpdate(const ItemPtr& it, bool bNotify) {
  if (!it) return false;
  SkillPtr sk = std::dynamic_pointer_cast<SkillItem>(it);
  if (!sk) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, "not a skill item: " + std::to_string(it->src.idx()));
    return false;
  }
  SkillPtr old;
  auto at =
      std::find_if(lstSkills.begin(), lstSkills.end(), [&](const SkillPtr& s) { return s->src.id() == sk->src.id(); });
  if (at != lstSkills.end()) {
    old = *at;
    lstSkills.erase(at);
  }
  if (FindByIndex(sk->src.idx())) {
    // Another item of this idx is in use; the copy waits here (the old one stays removed).
    lstSkillsRedundant.push_back(sk);
    return false;
  }
  lstSkills.push_back(sk);
  if (bNotify) {
    if (old)
      PlayerSkillNotifier::Instance().OnSkillUpdate(old, sk);
    else
      PlayerSkillNotifier::Instance().OnSkillAdd(sk);
  }
  return true;
}

void PlayerSkillList::DelItem(const ItemPtr& skit) {
  if (!skit) return;
  const int64_t id = skit->src.id();
  auto byId = [&](const SkillPtr& s) { return s->src.id() == id; };
  if (auto at = std::find_if(lstSkills.begin(), lstSkills.end(), byId); at != lstSkills.end()) lstSkills.erase(at);
  if (auto at = std::find_if(lstSkillsRedundant.begin(), lstSkillsRedundant.end(), byId);
      at != lstSkillsRedundant.end())
    lstSkillsRedundant.erase(at);
}

PlayerSkillList::SkillPtr PlayerSkillList::FindById(int64_t id) const {
  return FindIn(lstSkills, [&](const SkillItem& s) { return s.src.id() == id; });
}
PlayerSkillList::SkillPtr PlayerSkillList::FindByIndex(int32_t idx) const {
  return FindIn(lstSkills, [&](const SkillItem& s) { return s.src.idx() == idx; });
}
PlayerSkillList::SkillPtr PlayerSkillList::FindByField(int32_t f) const {
  return FindIn(lstSkills, [&](const SkillItem& s) { return s.src.field() == f; });
}
PlayerSkillList::SkillPtr PlayerSkillList::GetRedundantSkillByID(int64_t id) const {
  return FindIn(lstSkillsRedundant, [&](const SkillItem& s) { return s.src.id() == id; });
}
PlayerSkillList::SkillPtr PlayerSkillList::GetRedundantSkill(int32_t idx) const {
  return FindIn(lstSkillsRedundant, [&](const SkillItem& s) { return s.src.idx() == idx; });
}
bool PlayerSkillList::IsRedundantSkill(const ItemPtr& skit) const {
  return skit && GetRedundantSkillByID(skit->src.id()) != nullptr;
}

std::vector<PlayerSkillList::SkillPtr> PlayerSkillList::_GetSkillsInField(int32_t nStart, int32_t nEnd,
                                                                          bool bSkipNull) const {
  std::vector<SkillPtr> out;
  for (int32_t f = nStart; f < nEnd; ++f) {
    SkillPtr s = FindByField(f);
    if (s || !bSkipNull) out.push_back(std::move(s));
  }
  return out;
}

std::vector<PlayerSkillList::SkillPtr> PlayerSkillList::GetSkillsOfFieldAndSubClass(int32_t field,
                                                                                    int32_t subcls) const {
  std::vector<SkillPtr> out;
  for (const SkillPtr& s : lstSkills)
    if (s->pro && s->pro->subclass() == subcls && (field == -1 || s->src.field() == field)) out.push_back(s);
  return out;
}

PlayerSkillChainAttr PlayerSkillList::_CalcSkillChainAttr(const std::vector<SkillPtr>& list) {
  PlayerSkillChainAttr r;
  for (const SkillPtr& s : list) {
    if (!s || !s->skattr) continue;
    const auto& a = *s->skattr;
    r.dam += a.dam_ch();
    r.atk += a.atk_ch();
    r.def += a.def_ch();
    r.crir += a.crir_ch();
    r.criv += a.criv_ch();
    r.des += a.des_ch();
    r.cddec += a.cddec();
  }
  return r;
}
