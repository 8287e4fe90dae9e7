#pragma once
// The named configuration texts of the text-table bundle. For now a plain store that the
// loading code fills; GetConfigText is the look-up every configuration reader uses.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/Singleton.h"

class ConfigMgr : public Singleton<ConfigMgr> {
 public:
  // The text of that exact name, or none.
  std::optional<std::string> GetConfigText(std::string_view sName) const;
  void SetConfigText(std::string sName, std::string sText);
  void RemoveConfigText(std::string_view sName);

 private:
  std::map<std::string, std::string, std::less<>> mapTexts;
};
