/*
 * Answers scene, category, chapter and entrance queries by scanning the held tables. A scene leads
 * to its category through cate, to its chapter through the chapter's index range, and to its
 * entrance directly or by way of that chapter. No index or cache is kept, so a replaced table
 * takes effect at the next call. Where a row is missing, the derived numbers and flags fall back
 * to 0 or false.
 */
#include "scene/SceneConfMgr.h"

#include <algorithm>

#include "data/GameLang.h"
#include "data/ProtoUtils.h"
#include "ui/UIUtils.h"

namespace {
// Gives the row list of a table, or null while that table is not held; the searches pass this on
// without a test of their own.
template <class Table>
const auto* Rows(const std::shared_ptr<Table>& t) {
  return t ? &t->item() : nullptr;
}
}  // namespace

const SceneConfMgr::SceneRow* SceneConfMgr::GetSceneConf(int32_t idx) const {
  return ProtoUtils::RepeatedFind(Rows(mSceneBaseConf), [idx](const auto& r) { return r.idx() == idx; });
}

const SceneConfMgr::AttrRow* SceneConfMgr::GetSceneAttr(int32_t cate) const {
  return ProtoUtils::RepeatedFind(Rows(mSceneAttrConf), [cate](const auto& r) { return r.cate() == cate; });
}

const SceneConfMgr::AttrRow* SceneConfMgr::GetSceneAttrByIdx(int32_t idx) const {
  const SceneRow* s = GetSceneConf(idx);
  return s ? GetSceneAttr(s->cate()) : nullptr;
}

// The argument is compared with the category, not with a scene index; an unknown category needs no
// ticket.
bool SceneConfMgr::CheckSceneNeedTicket(int32_t nSceneSubType) const {
  const AttrRow* a = GetSceneAttr(nSceneSubType);
  return a && a->ticket_cond() != 0;
}

bool SceneConfMgr::CheckPVEMultiplayer(int32_t nSceneSubType) const {
  const AttrRow* a = GetSceneAttr(nSceneSubType);
  return a && a->role_max() > 1;
}

std::vector<const SceneConfMgr::SceneRow*> SceneConfMgr::GetSceneConfByCate(int32_t cate) const {
  std::vector<const SceneRow*> out;
  if (mSceneBaseConf)
    for (const auto& r : mSceneBaseConf->item())
      if (r.cate() == cate) out.push_back(&r);
  std::stable_sort(out.begin(), out.end(), [](const SceneRow* a, const SceneRow* b) { return a->idx() < b->idx(); });
  return out;
}

std::vector<const SceneConfMgr::EntranceRow*> SceneConfMgr::GetPveByEntrance(int32_t eventid) const {
  std::vector<const EntranceRow*> out;
  if (mSceneEntrance)
    for (const auto& r : mSceneEntrance->item())
      if (r.event() == eventid) out.push_back(&r);
  return out;
}

const SceneConfMgr::EntranceRow* SceneConfMgr::GetEntranceByPve(int32_t pveID) const {
  if (const auto* e = ProtoUtils::RepeatedFind(Rows(mSceneEntrance), [pveID](const auto& r) { return r.scene() == pveID; }))
    return e;
  // Example: scene 105 has no entrance row of its own, but chapter 7 spans 100 to 110, so the
  // first entrance row naming chapter 7 is the answer.
  const ChapterRow* c = GetChapterByPVE(pveID);
  return c ? GetEntranceByChapter(c->idx()) : nullptr;
}

const SceneConfMgr::EntranceRow* SceneConfMgr::GetEntranceByChapter(int32_t chptidx) const {
  return ProtoUtils::RepeatedFind(Rows(mSceneEntrance), [chptidx](const auto& r) { return r.chapter() == chptidx; });
}

std::vector<int32_t> SceneConfMgr::GetChanllengeEntranceList() const {
  std::vector<int32_t> out;
  if (mSceneEntrance)
    for (const auto& r : mSceneEntrance->item())
      if (r.event() >= sChanllengeIdMin && r.event() <= sChanllengeIdMax) out.push_back(r.event());
  std::sort(out.begin(), out.end());
  return out;
}

int32_t SceneConfMgr::GetLobbyByPve(int32_t pveID) const {
  const EntranceRow* e = GetEntranceByPve(pveID);
  return e ? e->lobby() : 0;
}

const SceneConfMgr::ChapterRow* SceneConfMgr::GetChapter(int32_t chp_idx) const {
  return ProtoUtils::RepeatedFind(Rows(mSceneChpt), [chp_idx](const auto& r) { return r.idx() == chp_idx; });
}

const SceneConfMgr::ChapterRow* SceneConfMgr::GetChapterByPVE(int32_t pveidx) const {
  return ProtoUtils::RepeatedFind(Rows(mSceneChpt), [pveidx](const auto& r) {
    // Both ends count: a chapter from 100 to 110 holds 110 as well. Where ranges overlap, the
    // earlier row wins.
    return r.startscene() <= pveidx && pveidx <= r.endscene();
  });
}

// A chapter named by two entrances is listed twice; rows with chapter 0 or an unknown chapter are
// passed over.
std::vector<const SceneConfMgr::ChapterRow*> SceneConfMgr::GetChapterByEntrance(int32_t /*entr*/) const {
  std::vector<const ChapterRow*> out;
  if (mSceneEntrance)
    for (const auto& r : mSceneEntrance->item())
      if (r.chapter() != 0)
        if (const ChapterRow* c = GetChapter(r.chapter())) out.push_back(c);
  return out;
}

// Returns copies of the rows, so unlike the pointer lookups the result outlives a replaced table.
std::vector<SceneConfMgr::ChapterRow> SceneConfMgr::GetAllChapters() const { return ProtoUtils::RepeatedToList(Rows(mSceneChpt)); }

const SceneConfMgr::ChapterRow* SceneConfMgr::GetChapterBySerial(int32_t type, int32_t serial) const {
  return ProtoUtils::RepeatedFind(Rows(mSceneChpt), [&](const auto& r) { return r.type() == type && r.serial() == serial; });
}

std::vector<const SceneConfMgr::SceneRow*> SceneConfMgr::GetPVEByChapter(int32_t chpt_idx) const {
  std::vector<const SceneRow*> out;
  const ChapterRow* c = GetChapter(chpt_idx);
  if (!c || !mSceneBaseConf) return out;
  for (const auto& r : mSceneBaseConf->item())
    if (r.idx() >= c->startscene() && r.idx() <= c->endscene()) out.push_back(&r);
  return out;
}

// The level a chapter asks for is that of its first scene; 0 also stands for an unknown chapter or
// first scene.
int32_t SceneConfMgr::GetChapterReqLevel(int32_t chpt_idx) const {
  const ChapterRow* c = GetChapter(chpt_idx);
  const SceneRow* s = c ? GetSceneConf(c->startscene()) : nullptr;
  return s ? s->rolelv_limit() : 0;
}

std::string SceneConfMgr::SceneDifficultyToString(int32_t d) { return GameLang::GetText(d >= 1 && d <= 3 ? 929 + d : 933); }

engine::Color SceneConfMgr::SceneDifficultyToColor(int32_t d) {
  switch (d) {
    case 1: return UIUtils::COLOR_CAN_DO;
    case 2: return {0, 1, 1, 1};
    case 3: return {1, 0, 1, 1};
    default: return {1, 1, 1, 1};
  }
}

// The bounds are included: events 2000 and 2999 are challenge, 3000 is normal, and so is a scene
// without an entrance. SceneVals has its own copy of the range, which must agree with the one in
// SceneConfMgr.
SceneVals::SceneType SceneVals::GetSceneType(int32_t idx) {
  const SceneConfMgr::EntranceRow* e = SceneConfMgr::Instance().GetEntranceByPve(idx);
  return e && e->event() >= ChanllengeSceneIdBegin && e->event() <= ChanllengeSceneIdEnd ? ST_CHANLLENGE : ST_NORMAL;
}
