/*
 * Describes SceneConfMgr to Lua as one class whose methods forward to the holder's lookups. Table
 * rows and lists of them pass through Row or Rows before they reach a script, while flags,
 * numbers, text and the list of entrance ids are returned directly. The strings are what scripts
 * call, so they keep their spelling, even an odd one, when the C++ side is renamed.
 */
#include "scene/SceneConfLuaBinding.h"

#include "platform/lua/LuaClass.h"
#include "scene/SceneConfMgr.h"
#include "script/ConfRowLua.h"

void SceneConfLuaBinding::DescribeClasses() {
  static bool done = false;
  if (done) return;
  // Set before the description starts, so one that throws partway is not tried again by a later
  // call.
  done = true;
  using ConfRowLua::Row;
  using ConfRowLua::Rows;
  using M = SceneConfMgr;
  // A new lookup that yields a table row needs the Row or Rows wrapper as well, since the raw
  // pointer can die with its table on the next delivery.
  lua::Class<M>("SceneConfMgr")
      .ReadOnly("data_complete", [](M& m) { return m.data_complete(); })
      .Method("GetSceneConf", [](M& m, int32_t idx) { return Row(m.GetSceneConf(idx)); })
      .Method("GetSceneAttr", [](M& m, int32_t cate) { return Row(m.GetSceneAttr(cate)); })
      .Method("GetSceneAttrByIdx", [](M& m, int32_t idx) { return Row(m.GetSceneAttrByIdx(idx)); })
      .Method("CheckSceneNeedTicket", [](M& m, int32_t sub) { return m.CheckSceneNeedTicket(sub); })
      .Method("CheckPVEMultiplayer", [](M& m, int32_t sub) { return m.CheckPVEMultiplayer(sub); })
      .Method("GetSceneConfByCate", [](M& m, int32_t cate) { return Rows(m.GetSceneConfByCate(cate)); })
      .Method("GetPveByEntrance", [](M& m, int32_t ev) { return Rows(m.GetPveByEntrance(ev)); })
      .Method("GetEntranceByPve", [](M& m, int32_t pve) { return Row(m.GetEntranceByPve(pve)); })
      .Method("GetEntranceByChapter", [](M& m, int32_t chpt) { return Row(m.GetEntranceByChapter(chpt)); })
      .Method("GetChanllengeEntranceList", [](M& m) { return m.GetChanllengeEntranceList(); })
      .Method("GetLobbyByPve", [](M& m, int32_t pve) { return m.GetLobbyByPve(pve); })
      .Method("GetChapter", [](M& m, int32_t chpt) { return Row(m.GetChapter(chpt)); })
      .Method("GetChapterByPVE", [](M& m, int32_t pve) { return Row(m.GetChapterByPVE(pve)); })
      .Method("GetChapterByEntrance", [](M& m, int32_t entr) { return Rows(m.GetChapterByEntrance(entr)); })
      .Method("GetAllChapters", [](M& m) { return Rows(m.GetAllChapters()); })
      .Method("GetChapterBySerial", [](M& m, int32_t type, int32_t serial) { return Row(m.GetChapterBySerial(type, serial)); })
      .Method("GetPVEByChapter", [](M& m, int32_t chpt) { return Rows(m.GetPVEByChapter(chpt)); })
      .Method("GetChapterReqLevel", [](M& m, int32_t chpt) { return m.GetChapterReqLevel(chpt); })
      .Static("SceneDifficultyToString", [](int32_t d) { return M::SceneDifficultyToString(d); });
}
