#include "features/social/MonumentPro.h"

#include "data/ServerConfigMgr.h"
#include "features/social/MailManager.h"
#include "platform/lua/LuaClass.h"
#include "script/ConfRowLua.h"

void MonumentPro::RegisterHolders() {
  ServerConfigMgr::RegisterHolder<Config::MonumentBase>(913, "MonumentPro.SetMonumentConf",
                                                        [](auto t) { Instance().SetMonumentConf(std::move(t)); });
}

void MonumentPro::SetMonumentConf(std::shared_ptr<const Config::MonumentBase> conf) {
  lstReward.clear();
  if (!conf) return;
  lstReward.reserve(size_t(conf->item_size()));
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
    if (r && mails->CheckRewardByMailType(MailType(*r))) return true;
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
            row->set_group_id(int32_t(r.Get("group_id").ToInt64()));
            rows.push_back(row);
          }
        return IsMonumentHasReward(rows);
      });
}
