/*
 * Turns a delivered monument table into shared row handles and derives a reward mail type and
 * winner variables from each row's kind and goal. Both derivations use one offset, so a row
 * refused for one is refused for the other. The table arrives through the holder registered with
 * ServerConfigMgr, and the reward test asks the current MailManager about each row's mail type.
 * Lua uses the same methods, with rows travelling as tables.
 */
#include "features/social/MonumentPro.h"

#include <optional>

#include "data/ServerConfigMgr.h"
#include "features/social/MailManager.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

namespace {
// 1000 x kind + goal, taken in 64 bits; none outside the monument mail range.
std::optional<int32_t> MonumentOffset(const MonumentPro::Row& r) {
  // Kind 3 with goal 25 gives 3025, hence mail type 33025; kind 10 with goal 0 gives 10000, which
  // is already outside the range.
  const int64_t o = int64_t{r.type()} * 1000 + r.group_id();
  if (o < 0 || o >= MonumentPro::MAIL_MONUMENT_END - MonumentPro::MAIL_MONUMENT) return std::nullopt;
  return int32_t(o);
}
}  // namespace

int32_t MonumentPro::MailType(const Row& r) {
  const std::optional<int32_t> o = MonumentOffset(r);
  return o ? MAIL_MONUMENT + *o : 0;
}

int32_t MonumentPro::WinnerVariable(const Row& r, int32_t slot) {
  const std::optional<int32_t> o = MonumentOffset(r);
  // Ten numbers are set apart per goal, so the slots of neighbouring goals do not meet: offset
  // 3025, slot 0 gives 820000 + 1 + 30250 = 850251.
  return o ? VARIABLE_MONUMENT_TOP + 1 + *o * 10 + slot : 0;
}

void MonumentPro::RegisterHolders() {
  ServerConfigMgr::RegisterHolder<Config::MonumentBase>(913, "MonumentPro.SetMonumentConf",
                                                        [](auto t) { Instance().SetMonumentConf(std::move(t)); });
}

void MonumentPro::SetMonumentConf(std::shared_ptr<const Config::MonumentBase> conf) {
  lstReward.clear();
  // A null table therefore leaves no rows, and data_complete() turns false.
  if (!conf) return;
  lstReward.reserve(size_t(conf->item_size()));
  // The handle points at the row but shares ownership of conf, so no row is copied.
  for (const Row& r : conf->item()) lstReward.push_back(RowPtr(conf, &r));
}

std::vector<MonumentPro::RowPtr> MonumentPro::GetRewardLstByType(int32_t iType) const {
  std::vector<RowPtr> out;
  for (const RowPtr& r : lstReward)
    if (r->type() == iType) out.push_back(r);
  return out;
}

bool MonumentPro::IsMonumentHasReward(const std::vector<RowPtr>& lst) {
  const MailManager* mails = MailManager::Cur();
  if (!mails) return false;
  for (const RowPtr& r : lst)
    if (const int32_t type = r ? MailType(*r) : 0; type != 0 && mails->CheckRewardByMailType(type)) return true;
  return false;
}

void MonumentPro::DescribeClass() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<MonumentPro>("MonumentPro")
      .ReadOnly("data_complete", [](MonumentPro& m) { return m.data_complete(); })
      .Method("GetLstReward", [](MonumentPro& m) { return ConfRowLua::Rows(m.GetLstReward()); })
      .Method("GetRewardLstByType", [](MonumentPro& m, int32_t iType) { return ConfRowLua::Rows(m.GetRewardLstByType(iType)); })
      .Method("IsMonumentHasReward", [](MonumentPro&, lua::LuaValue lst) {
        // The script's rows are copies: each is read back by its kind and goal.
        std::vector<RowPtr> rows;
        if (lua::LuaTable t = lst.ToTable(); t.IsValid())
          for (int64_t i = 1; i <= t.Length(); ++i) {
            lua::LuaTable r = t.Get(i).ToTable();
            if (!r.IsValid()) continue;
            auto row = std::make_shared<Row>();
            row->set_type(int32_t(r.Get("type").ToInt64()));
            // These two fields are enough, because the reward test reads a row only through
            // MailType.
            row->set_group_id(int32_t(r.Get("group_id").ToInt64()));
            rows.push_back(row);
          }
        return IsMonumentHasReward(rows);
      });
}
