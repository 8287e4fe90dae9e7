#pragma once
// Which skills the skill-chain editor recommends after a skill, from the local XML text
// "SkillRecommand", read once at creation. A later element of an id replaces the earlier; an
// unreadable document or element is logged and leaves out what it held. Main thread only.
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "core/Singleton.h"

struct SkillChainRecommandConf {
  int32_t idx = 0;
  std::vector<int32_t> arNext;
  bool HasNextFor(int32_t idx) const;
};

class SkillChainRecommandConfMgr : public Singleton<SkillChainRecommandConfMgr> {
 public:
  SkillChainRecommandConfMgr();
  // Every `Skill` element anywhere: attribute id (0 when missing or empty) and next (integers
  // separated by commas; none when missing or empty).
  static std::map<int32_t, SkillChainRecommandConf> ParseText(std::string_view text);

  const SkillChainRecommandConf* GetByIndex(int32_t idx) const;

  std::map<int32_t, SkillChainRecommandConf> mapConf;
  SkillChainRecommandConf mDefaultConf;
};
