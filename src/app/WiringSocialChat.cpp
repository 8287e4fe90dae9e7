// The hooks of the chat model (features/social).
#include "app/Wiring.h"

#include "features/social/ChatMgr.h"
#include "script/ScriptMgr.h"

// A "//" chat line is the local developer's own typing (builds with the GM tools only), run in
// the game's environment. The team join of an advertisement row and the clip player come
// with the team model and the chat form (src/app/seams.txt).
void WireSocialChat() {
  ChatMgr::fnRunLocalScript = [](const std::string& line) { ScriptMgr::Instance().ScriptDoString(line); };
}
