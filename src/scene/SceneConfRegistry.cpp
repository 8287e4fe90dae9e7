/*
 * Binds six scene tables, under the numbers 500 to 505, to the objects that hold them. Each
 * callback moves the table it is given into its holder, which is looked up at the time of the
 * call.
 */
#include "scene/SceneConfRegistry.h"

#include "data/ServerConfigMgr.h"
#include "scene/SceneConfMgr.h"
#include "scene/SceneEventConf.h"
#include "scene/SceneNpcConf.h"

void RegisterSceneConfHolders() {
  using S = ServerConfigMgr;
  S::RegisterHolder<Config::SceneBase>(500, "SceneConfMgr.mSceneBaseConf",
                                       [](auto t) { SceneConfMgr::Instance().mSceneBaseConf = std::move(t); });
  S::RegisterHolder<Config::SceneEntrance>(501, "SceneConfMgr.mSceneEntrance",
                                           [](auto t) { SceneConfMgr::Instance().mSceneEntrance = std::move(t); });
  // Goes through SetConfig rather than into a plain member, because the rows must be regrouped by
  // scene on each delivery.
  S::RegisterHolder<Config::SceneEvent>(502, "SceneEventConf.SetConfig",
                                        [](auto t) { SceneEventConf::Instance().SetConfig(std::move(t)); });
  S::RegisterHolder<Config::SceneNPC>(503, "SceneNpcConf.SetConfig",
                                      [](auto t) { SceneNpcConf::Instance().SetConfig(std::move(t)); });
  S::RegisterHolder<Config::SceneChapter>(504, "SceneConfMgr.mSceneChpt",
                                          [](auto t) { SceneConfMgr::Instance().mSceneChpt = std::move(t); });
  // data_complete turns true once this, the base, chapter and entrance tables are all held, in
  // whatever order they came.
  S::RegisterHolder<Config::SceneAttr>(505, "SceneConfMgr.mSceneAttrConf",
                                       [](auto t) { SceneConfMgr::Instance().mSceneAttrConf = std::move(t); });
}
