#pragma once
// Holder of the scene table and its three companions (categories, chapters, entrances):
// each delivery replaces one table whole; every lookup is a linear search in table order
// that takes the first match. Pointers handed out live as long as the table they came from.
// Held rows: none; a scene keeps a copy of its row, other users look a row up again by index
// at each use. Process-wide, main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Cfg/SceneAttr.pb.h"
#include "Cfg/SceneBase.pb.h"
#include "Cfg/SceneChapter.pb.h"
#include "Cfg/SceneEntrance.pb.h"
#include "core/Singleton.h"
#include "platform/engine/Math.h"

class SceneConfMgr : public Singleton<SceneConfMgr> {
 public:
  using SceneRow = Config::SceneBase::Item;
  using AttrRow = Config::SceneAttr::Item;
  using ChapterRow = Config::SceneChapter::Item;
  using EntranceRow = Config::SceneEntrance::Item;

  // Challenge entrances are the ids of this range.
  static constexpr int32_t sChanllengeIdMin = 2000;
  static constexpr int32_t sChanllengeIdMax = 2999;

  std::shared_ptr<Config::SceneBase> mSceneBaseConf;
  std::shared_ptr<Config::SceneAttr> mSceneAttrConf;
  std::shared_ptr<Config::SceneChapter> mSceneChpt;
  std::shared_ptr<Config::SceneEntrance> mSceneEntrance;

  bool data_complete() const { return mSceneBaseConf && mSceneAttrConf && mSceneChpt && mSceneEntrance; }

  const SceneRow* GetSceneConf(int32_t idx) const;
  const AttrRow* GetSceneAttr(int32_t cate) const;
  // The category row of the scene's category; none for an unknown scene.
  const AttrRow* GetSceneAttrByIdx(int32_t idx) const;
  bool CheckSceneNeedTicket(int32_t nSceneSubType) const;
  bool CheckPVEMultiplayer(int32_t nSceneSubType) const;
  // The scenes of a category by ascending idx (rows of one idx keep table order).
  std::vector<const SceneRow*> GetSceneConfByCate(int32_t cate) const;

  std::vector<const EntranceRow*> GetPveByEntrance(int32_t eventid) const;
  // The first row naming the scene, else the first row naming the scene's chapter.
  const EntranceRow* GetEntranceByPve(int32_t pveID) const;
  const EntranceRow* GetEntranceByChapter(int32_t chptidx) const;
  std::vector<int32_t> GetChanllengeEntranceList() const;
  int32_t GetLobbyByPve(int32_t pveID) const;

  const ChapterRow* GetChapter(int32_t chp_idx) const;
  // The first chapter whose scene range holds the index.
  const ChapterRow* GetChapterByPVE(int32_t pveidx) const;
  // Every known chapter named by an entrance row, in entrance order; entr does not narrow it.
  std::vector<const ChapterRow*> GetChapterByEntrance(int32_t entr) const;
  std::vector<ChapterRow> GetAllChapters() const;
  const ChapterRow* GetChapterBySerial(int32_t type, int32_t serial) const;
  // The scenes inside the chapter's range, in table order; empty for an unknown chapter.
  std::vector<const SceneRow*> GetPVEByChapter(int32_t chpt_idx) const;
  int32_t GetChapterReqLevel(int32_t chpt_idx) const;

  // The difficulty text (930 to 932 for 1 to 3, else 933) and its colour (else white).
  static std::string SceneDifficultyToString(int32_t d);
  static engine::Color SceneDifficultyToColor(int32_t d);

  // No scene-group table is ever held: both give none.
  const SceneRow* GetSceneGroup(int32_t /*nGr*/) const { return nullptr; }
  const SceneRow* GetASceneForGroup(int32_t /*nGr*/) const { return nullptr; }
};

// Normal and challenge scenes: a scene whose entrance lies in the challenge range.
class SceneVals {
 public:
  static constexpr int32_t ChanllengeSceneIdBegin = 2000;
  static constexpr int32_t ChanllengeSceneIdEnd = 2999;
  enum SceneType { ST_NORMAL = 0, ST_CHANLLENGE = 1 };

  static SceneType GetSceneType(int32_t idx);
  static int32_t GetNextLvId(int32_t cur_id) { return GetSceneType(cur_id) == ST_CHANLLENGE ? 1 : 0; }
};
