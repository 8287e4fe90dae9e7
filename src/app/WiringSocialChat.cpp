// The hooks of the chat model (features/social).
#include "app/Wiring.h"

#include "features/social/ChatMgr.h"
#include "platform/lua/LuaSandbox.h"
#include "script/ScriptMgr.h"

// A "//" chat line is typed text (builds with the GM tools only; a line pasted from a stranger
// is typed too): it runs in a sandbox of its own, with a data chunk's limits. The team join of
// an advertisement row and the clip player come with the team model and the chat form
// (src/app/seams.txt).
void WireSocialChat() {
  ChatMgr::fnRunLocalScript = [](const std::string& line) {
    static constexpr lua::SandboxEnv kChatLineEnv{"chatline"};
    if (lua::LuaState* ls = ScriptMgr::Instance().env()) lua::LuaSandbox::Run(*ls, kChatLineEnv, line);
  };
}
