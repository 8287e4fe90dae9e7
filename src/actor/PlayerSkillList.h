#pragma once
// A character's skills: the skill items in list order and the duplicates whose index is
// already held. Seam until the skill model lands: adds, replaces, finds and deletes; tells
// nobody yet. Owned by its character, main thread only.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "item/Item.h"

class PlayerSkillList {
 public:
  // Replaces the skill of the same id, else appends it (or keeps it as a duplicate when its
  // index is already held).
  void AddUpdate(const ItemPtr& sk, bool /*bNotify*/) {
    if (!sk) return;
    for (ItemPtr& s : lstSkills)
      if (s->src.id() == sk->src.id()) {
        s = sk;
        return;
      }
    if (FindByIndex(sk->src.idx())) lstRedundant.push_back(sk);
    else lstSkills.push_back(sk);
  }
  void DelItem(const ItemPtr& sk) {
    std::erase(lstSkills, sk);
    std::erase(lstRedundant, sk);
  }
  ItemPtr FindById(int64_t id) const { return Find(lstSkills, [&](const Item& s) { return s.src.id() == id; }); }
  ItemPtr FindByIndex(int32_t idx) const { return Find(lstSkills, [&](const Item& s) { return s.src.idx() == idx; }); }
  ItemPtr FindByField(int32_t field) const { return Find(lstSkills, [&](const Item& s) { return s.src.field() == field; }); }
  ItemPtr GetRedundantSkillByID(int64_t id) const { return Find(lstRedundant, [&](const Item& s) { return s.src.id() == id; }); }
  void Clear() {
    lstSkills.clear();
    lstRedundant.clear();
  }

  std::vector<ItemPtr> lstSkills;
  std::vector<ItemPtr> lstRedundant;

 private:
  template <class P>
  static ItemPtr Find(const std::vector<ItemPtr>& l, P pred) {
    for (const ItemPtr& s : l)
      if (pred(*s)) return s;
    return nullptr;
  }
};
