#pragma once
// Holder of the gem socket rules (table 111, kept whole and replaced on each delivery) and of
// the gem kind names from the configuration text "GemTypeDesc" (read when the holder is made).
// Rows are looked up again at each use. Process-wide single instance, main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Cfg/GemEmbed.pb.h"
#include "core/Singleton.h"

// One line of "GemTypeDesc": a gem kind, its name and the index of its default gem.
struct GemTypeDesc {
  int32_t gem_type = 0;
  std::string name;
  int32_t default_idx = 0;
};

class GemItemProMgr : public Singleton<GemItemProMgr> {
 public:
  using Rule = Config::GemEmbed::Item;

  GemItemProMgr();

  // None when the kind has no line.
  const GemTypeDesc* GetGemTypeDesc(int32_t index) const;
  // Every socket row of that field, in table order.
  std::vector<const Rule*> GetGemMountRuleByParentEquipType(int32_t eq_type) const;
  // The first socket row of that field; none without one or before the table.
  const Rule* GetGemEmbedMountRule(int32_t field) const;
  bool data_complete() const { return mGemEmbedConf != nullptr; }
  // Reads "GemTypeDesc" again: header skipped, lines of fewer than three columns skipped; a
  // missing text leaves the map as it was. The constructor calls it.
  void LoadGemTypeDesc();

  std::shared_ptr<const Config::GemEmbed> mGemEmbedConf;
  std::map<int32_t, GemTypeDesc> mapGemTypeDesc;
};
