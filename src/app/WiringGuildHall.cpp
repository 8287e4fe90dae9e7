// The guild hall's reach above the towns: the guild model and its notices, the guild war's
// schedule and match, the guide's blocker, the guild marks of the scene model and the HUD's
// own HP panel.
#include "app/Wiring.h"

#include <map>
#include <memory>

#include "actor/PlayerMain.h"
#include "actor/Player.h"
#include "battle/UIPlayerHPPanels.h"
#include "features/quest/SysTimerConf.h"
#include "features/quest/UIOpGuideBlocker.h"
#include "features/social/GuildManager.h"
#include "features/social/GuildNotif.h"
#include "features/social/UIGuildWarMatch.h"
#include "lobby/GuildLobby.h"
#include "lobby/GuildLobbyScene.h"
#include "platform/engine/GameObject.h"

namespace {
// Fetched again for each use and possibly null, so the hooks below test it before reaching the
// guild model.
GuildManager* Guild() { return GuildManager::Cur(); }

// Passes the guild model's notices to one guild scene while it listens.
class SceneGuildListener : public GuildManager::Listener {
 public:
  // The scene is held as a plain pointer and called without a test, so it must be unwatched
  // through fnWatchGuild before it is destroyed.
  explicit SceneGuildListener(GuildLobbyScene* s) : scene(s) {}
  void OnGuildUpdate(const Def::Guild* gl, int32_t oper) override { scene->OnGuildUpdate(gl, oper); }
  // List refreshes and guild deletion are dropped here; of these three notices the scene hears
  // guild updates alone.
  void OnGuildListRefresh(const std::vector<Def::Guild>&) override {}
  void OnGuildDel() override {}
  GuildLobbyScene* scene;
};

// One listener per scene, made on first use of the map. The guild model is handed the listener's
// raw address, and holding it by unique_ptr keeps that address fixed while map entries come and
// go.
std::map<GuildLobbyScene*, std::unique_ptr<SceneGuildListener>>& Listeners() {
  static std::map<GuildLobbyScene*, std::unique_ptr<SceneGuildListener>> m;
  return m;
}
}  // namespace

void WireGuildHall() {
  GuildLobby::Hooks& h = GuildLobby::hooks;
  h.fnHasGuild = [] { return Guild() && Guild()->CurGuild(); };
  h.fnGuildCounter = [](int32_t type) -> const Def::Counter* { return Guild() ? Guild()->GetGuildCounter(type) : nullptr; };
  // The answer 0 covers both a missing guild model and a role without a guild, so callers cannot
  // tell the two apart.
  h.fnGuildSid = []() -> int32_t {
    const Def::Guild* g = Guild() ? Guild()->CurGuild() : nullptr;
    return g ? g->sid() : 0;
  };
  h.fnDungeonRunning = [] { return Guild() && Guild()->IsGuildDungeonEnded(); };
  h.fnDungeonCanOpen = [] { return Guild() && Guild()->CheckGuildDungeonCanOpen(); };
  h.fnDungeonCountDown = []() -> int32_t { return Guild() ? Guild()->GetGuildDungeonCountDown() : 0; };
  h.fnGuildWarSceneId = []() -> int32_t { return Guild() ? Guild()->nGuildWarSceneId : 961001; };
  h.fnGuildWarLine = []() -> int32_t { return Guild() ? Guild()->nGuildWarLine : -1; };
  h.fnHideOthers = [] { return Guild() && Guild()->bHideOthers; };
  h.fnSetHideOthers = [](bool b) {
    if (Guild()) Guild()->bHideOthers = b;
  };
  // Clears the war line and the war pets together, so that neither is left over from an earlier
  // war.
  h.fnResetGuildWar = [] {
    if (!Guild()) return;
    Guild()->ResetGuildWarLineId();
    Guild()->ResetGuildWarPets();
  };
  h.fnSendCancelMatch = [](int32_t mode) { GuildManager::SendCancelMatch(mode); };
  // Watching a scene twice, or unwatching one that is not in the map, does nothing. That keeps a
  // scene from being registered twice and hearing each update twice.
  h.fnWatchGuild = [](GuildLobbyScene* scene, bool add) {
    auto& m = Listeners();
    auto it = m.find(scene);
    if (add && it == m.end()) {
      auto lsn = std::make_unique<SceneGuildListener>(scene);
      if (Guild()) Guild()->AddListener(lsn.get());
      // Moving the unique_ptr hands over ownership but leaves the listener at the address just
      // registered.
      m.emplace(scene, std::move(lsn));
    } else if (!add && it != m.end()) {
      // The model lets go of the listener before the erase destroys it; the other order would
      // leave it with a dangling pointer.
      if (Guild()) Guild()->RemoveListener(it->second.get());
      m.erase(it);
    }
  };
  h.fnIsGuildWarOpen = [] { return SysTimerConf::Instance().IsGuildWarOpen(); };
  h.fnSecondsBeforeGuildWar = [] { return SysTimerConf::Instance().CalcCountDownPreADay(); };
  h.fnGuildWarCountDown = [] { return SysTimerConf::Instance().CalcGuildWarCountDown(false); };
  h.fnHideGuideBlocker = [] { UIOpGuideBlocker::HideUI(); };
  h.fnFindGuildNotif = [](engine::GameObject* root) -> engine::Component* {
    return root ? root->GetComponentInChildren<GuildNotif>(true) : nullptr;
  };
  h.fnSetGuildNotif = [](engine::Component* c) {
    // The cast gives null for a null component and for one of another type, and in both cases
    // nothing is set.
    if (auto* marks = dynamic_cast<GuildNotif*>(c)) marks->SetGuildNotif();
  };
  h.fnBindPlayerHP = [](engine::GameObject* panel, Player* pl) {
    // A missing panel, a panel without the HP component or a missing player leaves the panel as it
    // was.
    UISelfPlayerHP* hp = panel ? panel->GetComponent<UISelfPlayerHP>() : nullptr;
    if (hp && pl) hp->SetPlayer(pl->PlayerComponent());
  };
  // Has an effect only while the current mode is the guild lobby and its scene exists.
  UIGuildWarMatch::fnCancelSceneMatch = [] {
    if (GuildLobby* mode = GuildLobby::Cur())
      if (mode->GuildScene()) mode->GuildScene()->CancelMatch();
  };
}
