/*
 * Takes in the two quest tables, indexes them and answers lookups. RegisterHolders ties each table
 * type to its setter; a setter swaps the table and rebuilds what is derived from it, and the
 * getters read only that state. Positions and tables must change together, since a position means
 * nothing in another table.
 */
#include "features/quest/QuestConfMgr.h"

#include "Def/Common.pb.h"
#include "data/ServerConfigMgr.h"

namespace {

// try_emplace leaves an existing key alone, which is what makes the first row win: idx values 5,
// 7, 5 give 5 at position 0 and 7 at position 1.
template <class Table>
std::unordered_map<int32_t, int> FirstPositions(const Table& t) {
  std::unordered_map<int32_t, int> m;
  for (int i = 0; i < t.item_size(); ++i) m.try_emplace(t.item(i).idx(), i);
  return m;
}

template <class Row, class Table>
std::shared_ptr<const Row> RowAt(const std::shared_ptr<const Table>& t, const std::unordered_map<int32_t, int>& pos,
                                 int32_t idx) {
  if (!t) return nullptr;
  auto it = pos.find(idx);
  if (it == pos.end()) return nullptr;
  // The aliasing constructor points at the row but shares ownership of the whole table, so no row
  // is copied and the table lives as long as the row pointer does.
  return std::shared_ptr<const Row>(t, &t->item(it->second));
}

// Scans the whole table on each call and keeps table order. Rows sharing an idx are all returned
// here, unlike in the idx lookup.
template <class Row, class Table>
std::vector<std::shared_ptr<const Row>> RowsOfType(const std::shared_ptr<const Table>& t, int32_t type) {
  std::vector<std::shared_ptr<const Row>> out;
  if (!t) return out;
  for (const Row& r : t->item())
    if (r.type() == type) out.emplace_back(t, &r);
  return out;
}
}  // namespace

void QuestConfMgr::RegisterHolders() {
  ServerConfigMgr::RegisterHolder<Config::QuestDetail>(300, "QuestConfMgr.mQuestDetailConf",
                                                       [](auto t) { Instance().SetQuestDetailConf(std::move(t)); });
  ServerConfigMgr::RegisterHolder<Config::QuestBase>(304, "QuestConfMgr.mQuestBaseConf",
                                                     [](auto t) { Instance().SetQuestBaseConf(std::move(t)); });
}

void QuestConfMgr::SetQuestDetailConf(std::shared_ptr<const Config::QuestDetail> conf) {
  mQuestDetailConf = std::move(conf);
  // Derived data is dropped before the null check, so a null table leaves no stale positions.
  // Emptying lstArtifact also releases its hold on the former table.
  mapDetailPos.clear();
  lstArtifact.clear();
  if (!mQuestDetailConf) return;
  mapDetailPos = FirstPositions(*mQuestDetailConf);
  // Rows are gathered in table order, not sorted by idx: if 80010 stands before 80002, order 0 is
  // 80010.
  for (const auto& r : mQuestDetailConf->item())
    if (r.idx() >= 80000 && r.idx() <= 89999 && r.end_evt() == Def::EVENT_COUNTER_INC)
      lstArtifact.emplace_back(mQuestDetailConf, &r);
}

void QuestConfMgr::SetQuestBaseConf(std::shared_ptr<const Config::QuestBase> conf) {
  mQuestBaseConf = std::move(conf);
  mapBasePos.clear();
  if (mQuestBaseConf) mapBasePos = FirstPositions(*mQuestBaseConf);
}

// Going through the setters with null empties the derived data along with the tables.
void QuestConfMgr::Clear() {
  SetQuestDetailConf(nullptr);
  SetQuestBaseConf(nullptr);
}

QuestConfMgr::DetailRow QuestConfMgr::GetQuestDetailConf(int32_t index) const {
  return RowAt<Config::QuestDetail::Item>(mQuestDetailConf, mapDetailPos, index);
}

QuestConfMgr::BaseRow QuestConfMgr::GetQuestBaseConf(int32_t index) const {
  return RowAt<Config::QuestBase::Item>(mQuestBaseConf, mapBasePos, index);
}

std::vector<QuestConfMgr::DetailRow> QuestConfMgr::GetQuestList(int32_t nQuestType) const {
  return RowsOfType<Config::QuestDetail::Item>(mQuestDetailConf, nQuestType);
}

std::vector<QuestConfMgr::BaseRow> QuestConfMgr::GetQuestBaseList(int32_t nQuestType) const {
  return RowsOfType<Config::QuestBase::Item>(mQuestBaseConf, nQuestType);
}

QuestConfMgr::DetailRow QuestConfMgr::GetArtifactQuestConfByOrder(int32_t order) const {
  // The negative check must come before the cast, as -1 would turn into a huge size_t.
  if (order < 0 || order >= static_cast<int32_t>(lstArtifact.size())) return nullptr;
  return lstArtifact[static_cast<size_t>(order)];
}

// Filtered anew on each call, with no list kept; 411001 and 412000 both count as inside.
std::vector<QuestConfMgr::DetailRow> QuestConfMgr::GetTitleQuestConfByCombat() const {
  std::vector<DetailRow> out;
  if (!mQuestDetailConf) return out;
  for (const auto& r : mQuestDetailConf->item())
    if (r.idx() >= 411001 && r.idx() <= 412000 && r.end_evt() == Def::EVENT_ROLE_COMBAT_SET)
      out.emplace_back(mQuestDetailConf, &r);
  return out;
}
