/*
 * Answers questions about one skill item from its attribute row, its detail row and its base row:
 * damage factor, fitting slots, muted chains, icon name, texts and unit states. The table texts
 * are lists, so most answers go through Split, with ';' between entries and ',' inside one. skattr
 * and skdetail may be null, and each method has its own fallback for that. arMute is derived from
 * skdetail, so RefreshMuteSkillChainList must run again after that row is replaced.
 */
#include "item/SkillItem.h"

#include <cmath>
#include <string_view>

#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "data/GameLang.h"
#include "item/ItemProMgr.h"

namespace {

// Every piece, empty ones included: an empty text is one empty piece.
std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  // A separator at the end gives a last empty piece: "5;" becomes "5" and "", and "a,,b" becomes
  // three pieces.
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return out;
    start = at + 1;
  }
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  // The search resumes behind the inserted text, so a replacement that contains the pattern is not
  // replaced again. The pattern must not be empty, since an empty one matches everywhere and the
  // loop would not end.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}

std::optional<SkillItem::Ustate> UstateAt(const std::string& list, int32_t index) {
  if (index < 0) return std::nullopt;
  const std::vector<std::string> entries = Split(list, ';');
  if (size_t(index) >= entries.size()) return std::nullopt;
  // An empty entry keeps its place in the list: in "10,2,1,1;;11,3,1,1" index 1 gives none and
  // index 2 gives the entry with idx 11.
  return SkillItem::Ustate::ParseAsNew(entries[size_t(index)]);
}

}  // namespace

std::optional<SkillItem::Ustate> SkillItem::Ustate::ParseAsNew(const std::string& s) {
  // Must come before the split: an empty text is one piece, which would be logged as malformed.
  if (s.empty()) return std::nullopt;
  const std::vector<std::string> parts = Split(s, ',');
  if (parts.size() < 4) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, GameLang::GetText(474) + s);
    return std::nullopt;
  }
  Ustate u;
  if (!GameUtils::TryParseInt(parts[0], u.idx)) u.idx = 0;
  u.dur = GameUtils::String2Float(parts[1]);
  u.str = GameUtils::String2Float(parts[2]);
  u.prob = GameUtils::String2Float(parts[3]);
  return u;
}

float SkillItem::GetSkillDamageMul() const {
  if (!skattr) return 1;
  if (src.lvl() < 1) return 0;
  if (!skdetail) {
    // Skills of the tables always have a detail row; one without scales nothing.
    if (!bNoDetailLogged) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, "no ability detail row for skill " + std::to_string(src.idx()) +
                                                 ": damage multiplier 1");
      bNoDetailLogged = true;
    }
    return 1;
  }
  // Also a reference that is not a number reads as none.
  if (!(skdetail->dam_ref() > 0)) return 1;
  // A row damage of 3 over a reference of 2 gives 1.5. The check above keeps a zero divisor out.
  return skattr->dam() / skdetail->dam_ref();
}

bool SkillItem::CanEquipInField(int32_t field) const { return pro && IsSubclassFitField(pro->subclass(), field); }

bool SkillItem::IsSubclassFitField(int32_t nSubclass, int32_t field) {
  switch (nSubclass) {
    // Subclass 130 fits five neighbouring slots, while 131 to 133 each fit one slot in either of
    // the two chains that FieldToChainIndex numbers 1 and 2.
    case 130: return 6301 <= field && field <= 6305;
    case 131: return field == 6311 || field == 6321;
    case 132: return field == 6312 || field == 6322;
    case 133: return field == 6313 || field == 6323;
    case 135: return field == 6100;
    case 136: return field == 6200;
    default: return false;
  }
}

int32_t SkillItem::FieldToChainIndex(int32_t nField) {
  if (6311 <= nField && nField <= 6315) return 1;
  if (6321 <= nField && nField <= 6325) return 2;
  if (nField == 6100) return 3;
  if (nField == 6200) return 4;
  // Slots outside the four cases, 6301 to 6305 among them, belong to no chain and give 0.
  return 0;
}

int32_t SkillItem::GetCombineItemIdx() const {
  const auto* rule = ItemCombineConfMgr::Instance().GetConfByDestItem(src.idx());
  return rule ? rule->cost_a() : 0;
}

std::shared_ptr<SkillItem> SkillItem::Duplicate(const SkillItem& dupfrom) {
  Def::Item pb;
  pb.set_idx(dupfrom.src.idx());
  pb.set_lvl(dupfrom.src.lvl());
  auto it = std::make_shared<SkillItem>(std::move(pb), nullptr);
  // The copy gets an attribute row object of its own, while the detail row is shared with the
  // source.
  if (dupfrom.skattr) it->skattr = std::make_shared<const Config::AbilityAttr::Item>(*dupfrom.skattr);
  it->skdetail = dupfrom.skdetail;
  // Has to follow the skdetail assignment, because the list is built from that row and would stay
  // empty without it.
  it->RefreshMuteSkillChainList();
  return it;
}

void SkillItem::RefreshMuteSkillChainList() {
  arMute.clear();
  if (!skdetail) return;
  auto add = [&](const std::string& groups, float len) {
    // An empty text is still one part, so it adds an entry too. A part that does not read as a
    // number is kept as chain 0.
    for (const std::string& part : Split(groups, ',')) {
      SkillMute m;
      if (!GameUtils::TryParseInt(part, m.nChain)) m.nChain = 0;
      m.fLen = len;
      arMute.push_back(m);
    }
  };
  add(skdetail->mute_groups(), skdetail->mute_groups_duration());
  add(skdetail->mute_groups2(), skdetail->mute_groups_duration2());
}

const std::string& SkillItem::IconName() {
  // The cached name is not refreshed if pro changes later; an empty result is worked out again on
  // the next call.
  if (sIconNameCached.empty()) sIconNameCached = ProToIconName(pro.get());
  return sIconNameCached;
}

std::string SkillItem::ProToIconName(const Config::ItemBase::Item* pro) {
  if (!pro) return {};
  const std::string& icon = pro->icon();
  // Only the part up to the first slash is dropped: "skill/fire" gives "fire", and "a/b/c" gives
  // "b/c".
  const size_t slash = icon.find('/');
  return slash == std::string::npos ? icon : icon.substr(slash + 1);
}

void SkillItem::GetSpecialAndDescText(std::string& sSpec, std::string& sDesc) const {
  sSpec.clear();
  sDesc.clear();
  if (!pro) return;
  const std::vector<std::string> parts = Split(pro->brief(), ';');
  // "Burn;Hits once" splits into special "Burn" and description "Hits once"; further pieces are
  // dropped. Without a ';' the whole text is the description.
  if (parts.size() >= 2) {
    sSpec = parts[0];
    sDesc = parts[1];
  } else {
    sDesc = pro->brief();
  }
}

std::string SkillItem::Desc() const {
  std::string special, desc;
  GetSpecialAndDescText(special, desc);
  return desc;
}

std::string SkillItem::GetDescWithDamage() const {
  std::string s = Desc();
  ReplaceAll(s, "|", "\n");
  // Nearest integer, ties to even (the default rounding mode).
  const float pct = std::nearbyint((skattr ? skattr->dam() : 0.0f) * 100.0f);
  // The range is tested before the cast, as converting a NaN or an oversized float to an integer
  // is undefined; such values show as 0. A damage of 0.125 is 12.5 percent and shows as "12%".
  const std::string value = std::isfinite(pct) && std::fabs(pct) < 2e9f ? std::to_string(int64_t(pct)) : "0";
  ReplaceAll(s, "#dam#", value + "%");
  return s;
}

std::optional<SkillItem::Ustate> SkillItem::GetHitUstate(int32_t index) const {
  return skattr ? UstateAt(skattr->ustatehit(), index) : std::nullopt;
}

std::optional<SkillItem::Ustate> SkillItem::GetActUstate(int32_t index) const {
  return skattr ? UstateAt(skattr->ustateact(), index) : std::nullopt;
}
