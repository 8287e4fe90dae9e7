#pragma once
// The result forms as the result bundle ships them, read from the source tree, for the tests
// of the forms that deal cards.
#include <map>
#include <string>

#include "HUDTemplatesSupport.h"

namespace cardfliptest {

inline std::map<std::string, std::string> ShippedResultTemplates() { return hudtest::ShippedBundleTemplates("UIBattleResult"); }

}  // namespace cardfliptest
