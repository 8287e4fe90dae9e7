// The rank lists, the rank reward table and the role requests (feature_quest, actor); the
// friends' ranking reads the friend model (feature_social).
#include "app/Wiring.h"

#include "actor/RoleRequestMgr.h"
#include "actor/RoleTipRequestMgr.h"
#include "features/quest/RankListMgr.h"
#include "features/quest/RankRewConfMgr.h"
#include "features/social/FriendManager.h"
#include "script/LuaNotifier.h"

namespace {
// Lua hears the rank lists and the role answers as notifier events.
struct LuaRankRelay : RankListMgr::Listener, RoleRequestMgr::Listener, RoleTipRequestMgr::Listener {
  static ScriptInterface::LuaNotifier& Lua() { return ScriptInterface::LuaNotifier::Instance(); }
  void OnSelfRankUpdate() override { Lua().OnSelfRankUpdate(); }
  void OnRankUpdate(int32_t type) override { Lua().OnRankUpdate(type); }
  void OnRecvRole(const Def::Role& role) override { Lua().OnRecvRole(role); }
  void OnRecvRoles(const Msg::GetRoles::Res& roles) override { Lua().OnRecvRoles(roles); }
  void OnRecvRoleTip(const Def::RoleTip& roleTip) override { Lua().OnRecvRoleTip(roleTip); }
};
LuaRankRelay gLuaRankRelay;
}  // namespace

void WireSocialRank() {
  RankRewConfMgr::RegisterHolder();
  // The friends' tower ranking reads the friend model's friends.
  RankListMgr::fnGetFriends = [] {
    std::vector<Def::Buddy> out;
    if (const FriendManager* fm = FriendManager::Cur())
      for (const auto& fr : fm->GetFriend())
        if (fr) out.push_back(*fr);
    return out;
  };
  RankListMgr::Instance().AddListener(&gLuaRankRelay);
  RoleRequestMgr::Instance().AddListener(&gLuaRankRelay);
  RoleTipRequestMgr::Instance().AddListener(&gLuaRankRelay);
}
