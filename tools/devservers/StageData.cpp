/*
 * Serialises one chapter row or one free-entries row, chosen by table type; with the option off,
 * or for any other type, the result is an empty string.
 */
#include "StageData.h"

#include "Cfg/CounterBase.pb.h"
#include "Cfg/SceneChapter.pb.h"

namespace devservers {

std::string StageTable(const Options& o, int32_t type) {
  if (!o.bPVELevel) return {};
  if (type == 504) {
    Config::SceneChapter t;
    auto* c = t.add_item();
    c->set_idx(kStageChapter);
    c->set_name("Loopback Chapter");
    c->set_res("1");  // the page PVEChap1
    c->set_type(10);
    c->set_serial(1);
    // Start and end name the same scene, so the chapter spans just that one level.
    c->set_startscene(DevServers::kLevelScene);
    c->set_endscene(DevServers::kLevelScene);
    return t.SerializeAsString();
  }
  if (type == 901) {
    Config::CounterBase t;
    auto* r = t.add_item();
    r->set_idx(17010);  // free entries of category 10
    r->set_val(kStageFreeEntries);
    return t.SerializeAsString();
  }
  return {};
}

}  // namespace devservers
