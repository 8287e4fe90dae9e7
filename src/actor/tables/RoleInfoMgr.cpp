/*
 * Loads the role class tables from local texts and answers lookups by id. The constructor runs one
 * static parser per text, each building a fresh container that is then assigned to its member.
 * Lookups hand out pointers into those containers, except for class base rows, which carry
 * ownership of their table. PlaceRoleUI applies a looked-up placement to a transform.
 */
#include "actor/tables/RoleInfoMgr.h"

#include <exception>
#include <string>
#include <utility>

#include "core/ConfTextRows.h"
#include "core/GameUtils.h"
#include "core/LogMgr.h"
#include "core/XmlUtils.h"
#include "data/ConfigMgr.h"
#include "platform/engine/Transform.h"

using ConfTextRows::FloatOrZero;
using ConfTextRows::IntOrZero;

RoleInfoMgr::RoleInfoMgr() {
  ConfigMgr& c = ConfigMgr::Instance();
  // Each text is optional on its own, so one that is absent does not stop the others from loading.
  if (std::optional<std::string> text = c.GetConfigString("Profession")) mapRoleInfo = ParseProfessionText(*text);
  if (std::optional<std::string> text = c.GetConfigString("RoleBase")) mRoleBaseConf = ParseRoleBaseText(*text);
  if (std::optional<std::string> text = c.GetConfigString("WakeGodClient"))
    lstWakeGodClientConf = ParseWakeGodText(*text);
  if (std::optional<std::string> text = c.GetConfigString("RoleUIParam")) mapRoleUIConf = ParseRoleUIParamText(*text);
}

std::shared_ptr<const Config::RoleBase> RoleInfoMgr::ParseRoleBaseText(std::string_view text) {
  auto t = std::make_shared<Config::RoleBase>();
  // Column 1 is not read, but it counts toward the minimum of 3 columns.
  ConfTextRows::ForEachRow(text, 3, [&](const std::vector<std::string_view>& cols) {
    auto* r = t->add_item();
    r->set_cls(IntOrZero(cols[0]));
    r->set_act_id(IntOrZero(cols[2]));
  });
  return t;
}

std::map<int32_t, RoleInfo> RoleInfoMgr::ParseProfessionText(std::string_view text) {
  std::map<int32_t, RoleInfo> out;
  pugi::xml_document doc;
  if (pugi::xml_parse_result res = doc.load_buffer(text.data(), text.size()); !res) {
    LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("Profession unreadable: ") + res.description());
    return out;
  }
  ConfTextRows::ForEachElement(doc, "RoleInfo", [&](const pugi::xml_node& el) {
    RoleInfo r;
    try {
      // A malformed integer throws here. The catch sits inside the callback, so one bad element is
      // dropped while the walk over the rest goes on.
      r.id = XmlUtils::XmlGetAttr_Int(el, "id", 0);
    } catch (const std::exception& e) {
      LogMgr::LogError(LogMgr::LOG_FUNCTION, std::string("Profession RoleInfo id skipped: ") + e.what());
      return;
    }
    r.name = el.attribute("name").value();
    r.desc = el.attribute("desc").value();
    r.desc2 = el.attribute("desc2").value();
    r.difficulty = el.attribute("difficulty").value();
    r.facepic = el.attribute("facepic").value();
    r.standpic = el.attribute("standpic").value();
    const int32_t id = r.id;
    // try_emplace leaves the map unchanged when the id exists, so the first element in document
    // order wins.
    if (!out.try_emplace(id, std::move(r)).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Duplicate key in Profession " + std::to_string(id));
  });
  return out;
}

std::vector<WakeGodClientConf> RoleInfoMgr::ParseWakeGodText(std::string_view text) {
  std::vector<WakeGodClientConf> out;
  ConfTextRows::ForEachRow(text, 3, [&](const std::vector<std::string_view>& c) {
    out.push_back({IntOrZero(c[0]), std::string(c[1]), std::string(c[2])});
  });
  return out;
}

std::map<int32_t, RoleUIConf> RoleInfoMgr::ParseRoleUIParamText(std::string_view text) {
  std::map<int32_t, RoleUIConf> out;
  ConfTextRows::ForEachRow(text, 6, [&](const std::vector<std::string_view>& c) {
    RoleUIConf r;
    r.id = IntOrZero(c[0]);
    r.offset = GameUtils::String2Vector3(c[2]);
    r.rot = FloatOrZero(c[3]);
    r.scale = FloatOrZero(c[4]);
    // Any number other than 1 means not flipped, and so does text that is no number.
    r.flip = IntOrZero(c[5]) == 1;
    if (!out.try_emplace(r.id, r).second)
      LogMgr::LogWarning(LogMgr::LOG_FUNCTION, "Duplicate key in RoleUIParam " + std::to_string(r.id));
  });
  return out;
}

const RoleInfo* RoleInfoMgr::Find(int32_t nID) const {
  auto it = mapRoleInfo.find(nID);
  return it == mapRoleInfo.end() ? nullptr : &it->second;
}

// The aliasing shared_ptr points at the row but counts a reference on the whole table. Replacing
// mRoleBaseConf therefore does not free a row that is still held.
RoleInfoMgr::RoleBaseRow RoleInfoMgr::FindRoleBaseInfo(int32_t nID) const {
  if (!mRoleBaseConf) return nullptr;
  for (const auto& r : mRoleBaseConf->item())
    if (r.cls() == nID) return RoleBaseRow(mRoleBaseConf, &r);
  return nullptr;
}

// Returns a bare pointer into mRoleEventConf without ownership; it must not be kept past the
// replacement of that table.
const Config::RoleEvent::Item* RoleInfoMgr::FindRoleEventInfo(int64_t nID) const {
  if (!mRoleEventConf) return nullptr;
  for (const auto& r : mRoleEventConf->item())
    if (r.id() == nID) return &r;
  return nullptr;
}

// Scans in text order, so the first of several entries with the same idx is returned.
const WakeGodClientConf* RoleInfoMgr::GetWakeGodClientConf(int32_t nIdx) const {
  for (const auto& e : lstWakeGodClientConf)
    if (e.idx == nIdx) return &e;
  return nullptr;
}

const RoleUIConf* RoleInfoMgr::FindRoleUIConf(int32_t id) const {
  auto it = mapRoleUIConf.find(id);
  return it == mapRoleUIConf.end() ? nullptr : &it->second;
}

std::string RoleInfoMgr::GetRoleFacePic(int32_t cls) const {
  const RoleInfo* r = Find(cls);
  return r ? r->facepic : std::string();
}

void RoleInfoMgr::PlaceRoleUI(engine::Transform* t, int32_t id) const {
  if (!t) return;
  const RoleUIConf* conf = FindRoleUIConf(id);
  const float scale = conf ? conf->scale : 1.0f;
  // Only x changes sign, which mirrors the figure left to right: scale 1.5 with flip gives (-1.5,
  // 1.5, 1.5).
  t->SetLocalScale({conf && conf->flip ? -scale : scale, scale, scale});
  // The three local values are set even without a row, so a transform used before for another role
  // does not keep its old placement.
  t->SetLocalPosition(conf ? conf->offset : engine::Vector3{});
  t->SetLocalEulerAngles({0, conf ? conf->rot : 0.0f, 0});
}
