// The hooks of the feature areas (features).
#include "app/Wiring.h"

#include "features/social/ChatMgr.h"
#include "script/ScriptMgr.h"

// The chat's local command lines run as Lua.
void WireFeatures() {
  ChatMgr::fnRunLocalScript = [](const std::string& line) { ScriptMgr::Instance().ScriptDoString(line); };
}
