#include "features/social/SocialManagersLua.h"

#include <stdexcept>

#include "features/social/ChatMgr.h"
#include "features/social/FriendManager.h"
#include "features/social/GuildManager.h"
#include "features/social/MailManager.h"
#include "features/social/TeamMgr.h"
#include "platform/lua/LuaClass.h"
#include "script/ProtoLua.h"

void SocialManagersLua::DescribeClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  lua::Class<TeamMgr>("TeamMgr")
      .Method("SendBeginMatch", [](TeamMgr& m, int32_t idx) { m.SendBeginMatch(idx); })
      .Method("SendAbortMatch", [](TeamMgr& m) { m.SendAbortMatch(); });
  // A script's chat line is only chat: a "/" line would run as a command, "//" ones as Lua.
  lua::Class<ChatMgr>("ChatMgr")
      .Method("SendChat",
              [](ChatMgr& m, std::string msg, int32_t ch) {
                if (msg.rfind('/', 0) == 0) throw std::invalid_argument("a line beginning with \"/\" is refused");
                m.SendChat(msg, ch);
              })
      .Method("CheckHasNewChat", [](ChatMgr& m) { return m.CheckHasNewChat(); });
  lua::Class<FriendManager>("FriendManager")
      .Method("GetFriendCount", [](FriendManager& m) { return int64_t(m.GetFriend().size()); })
      .Method("IsInBlackList", [](FriendManager& m, int64_t id) { return m.IsInBlackList(id); });
  lua::Class<MailManager>("MailManager").Method("FindByID", [](MailManager& m, int64_t id) -> lua::LuaValue {
    MailPtr ml = m.FindByID(id);
    return ml ? ProtoLua::ToLua(*ml) : lua::LuaValue();
  });
  lua::Class<GuildManager>("GuildManager")
      .Method("GetCounterNum", [](GuildManager& m, int32_t type, int32_t def) { return m.GetCounterNum(type, def); })
      .Method("CurGuild", [](GuildManager& m) -> lua::LuaValue {
        const Def::Guild* g = m.CurGuild();
        return g ? ProtoLua::ToLua(*g) : lua::LuaValue();
      });
}
