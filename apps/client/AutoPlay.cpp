#include "AutoPlay.h"

#include "AutoActivity.h"
#include "AutoArena.h"
#include "AutoBounty.h"
#include "AutoDungeon.h"
#include "AutoChat.h"
#include "AutoDuel.h"
#include "AutoFight.h"
#include "AutoFightPanel.h"
#include "AutoFriends.h"
#include "AutoHubSettings.h"
#include "AutoGains.h"
#include "AutoGuild.h"
#include "AutoHubPanels.h"
#include "AutoEquip.h"
#include "AutoJewelry.h"
#include "AutoGems.h"
#include "AutoArtifact.h"
#include "AutoRoleView.h"
#include "AutoWings.h"
#include "AutoWeapon.h"
#include "AutoWeaponDevelop.h"
#include "AutoQuestForm.h"
#include "AutoRoad.h"
#include "AutoGuildWar.h"
#include "AutoMatch.h"
#include "AutoPause.h"
#include "AutoTower.h"
#include "AutoChatForm.h"
#include "AutoAtlas.h"
#include "AutoFriendForms.h"
#include "AutoEscort.h"
#include "AutoMateStage.h"
#include "AutoVice.h"
#include "AutoEscortLobby.h"
#include "AutoGuildHall.h"
#include "AutoAbyss.h"
#include "AutoItems.h"
#include "AutoPetRide.h"
#include "AutoSkill.h"
#include "AutoQuest.h"
#include "AutoGuideDialog.h"
#include "AutoScript.h"
#include "AutoShop.h"
#include "AutoSkillPops.h"
#include "AutoSweep.h"
#include "AutoTeamFight.h"
#include "AutoTowerFight.h"
#include "AutoRank.h"
#include "AutoCharge.h"
#include "AutoSchedule.h"
#include "AutoWalk.h"
#include "platform/engine/Engine.h"
#include "core/LogMgr.h"
#if CLIENT_AUTORUN
#include "features/unattended/AutoRunHandOver.h"
#include "features/unattended/AutoRunScript.h"
#endif

void RegisterPackagedScenes(engine::Engine& e) {
  // Town entry: the loading screen and the town; the PVE level's fight scene and the duel's.
  e.scenes().RegisterScene("LoadLevel", 2, "Resources/Scenes/LoadLevel.json");
  e.scenes().RegisterScene("Lobby", 3, "Resources/Scenes/Lobby.json");
  e.scenes().RegisterScene("PVE", 4, "Resources/Scenes/PVE.json");
  // The duel's and the arena's stages are fight scenes like the level's.
  e.scenes().RegisterScene("PVP", 5, "Resources/Scenes/PVE.json");
  e.scenes().RegisterScene("Arena", 6, "Resources/Scenes/PVE.json");
  e.scenes().RegisterScene("ViceLobby", 14, "Resources/Scenes/ViceLobby.json");  // the domination lobby
  // The escort lobby: a town scene of its own name.
  e.scenes().RegisterScene("TransportLobby", 12, "Resources/Scenes/TransportLobby.json");
  // The guild scenes: the hall, its dungeon and the guild war lobby.
  e.scenes().RegisterScene("GuildLobby", 11, "Resources/Scenes/GuildLobby.json");
}

namespace {
template <class T>
RoadStep PlayStep(engine::GameObject* go, const char* name) {
  return AutoRoad::Machine(name, go->AddComponent<T>());
}

template <class T>
RoadStep PlayRoutine(engine::GameObject* go, const char* name) {
  return AutoRoad::Player(name, go->AddComponent<T>());
}

struct PlayEntry {
  const char* name;
  RoadStep (*add)(engine::GameObject*, const char*);
};

// The walker's road, in the order it is played. A town step opens its forms only in its
// turn, so that a form opened over another's never hides it.
constexpr PlayEntry kWalkerRoad[] = {
    {"walk", &PlayRoutine<AutoWalk>},              // into the battle entrance
    {"fight", &PlayStep<AutoFight>},               // the level it opens
    {"tower-floor", &PlayStep<AutoTowerFight>},    // the tower's first floor
    {"guide", &PlayRoutine<AutoGuideDialog>},      // to the elder, and a talk
    {"fight-panel", &PlayRoutine<AutoFightPanel>},
    {"items", &PlayRoutine<AutoItems>},
    {"pet-ride", &PlayRoutine<AutoPetRide>},
    {"friends", &PlayRoutine<AutoFriends>},        // the friend request and the mail
    {"ranks", &PlayRoutine<AutoRank>},
    {"charge", &PlayRoutine<AutoCharge>},          // a charge and a gacha draw
    {"activity", &PlayRoutine<AutoActivity>},      // the check-in and a gift code
    {"chat", &PlayRoutine<AutoChat>},              // a line and a GM command
    {"guild", &PlayRoutine<AutoGuild>},            // the guild and the team invitation
    {"sweep", &PlayRoutine<AutoSweep>},
    {"shop", &PlayRoutine<AutoShop>},
    {"hub-panels", &PlayRoutine<AutoHubPanels>},   // the friend's card and the energy pop-up
    {"equip", &PlayRoutine<AutoEquip>},
    {"skill", &PlayRoutine<AutoSkill>},            // the skill chains
    {"skill-pops", &PlayRoutine<AutoSkillPops>},
    {"jewelry", &PlayRoutine<AutoJewelry>},
    {"gems", &PlayRoutine<AutoGems>},              // and the fight badge
    {"artifact", &PlayRoutine<AutoArtifact>},
    {"role-view", &PlayRoutine<AutoRoleView>},     // a title, then the role view
    {"wings", &PlayRoutine<AutoWings>},            // and a costume
    {"weapon", &PlayRoutine<AutoWeapon>},
    {"weapon-develop", &PlayRoutine<AutoWeaponDevelop>},
    {"team-fight", &PlayStep<AutoTeamFight>},      // with the mate the guild step's invitation gave
    {"duel", &PlayStep<AutoDuel>},
    {"arena", &PlayStep<AutoArena>},
    {"bounty", &PlayStep<AutoBounty>},
    {"dungeon", &PlayStep<AutoDungeon>},           // an atlas dungeon, and its sweep
    {"settings", &PlayRoutine<AutoHubSettings>},   // and a journey by the world map
    {"quest-form", &PlayStep<AutoQuestForm>},      // a secret room, the team dungeons
    {"abyss", &PlayStep<AutoAbyss>},               // and the crusade
    {"tower", &PlayStep<AutoTower>},               // its sweep and the lord tower
    {"chat-form", &PlayStep<AutoChatForm>},        // a voice message and a bug report
    {"friend-forms", &PlayStep<AutoFriendForms>},  // a flower, the gift journal, an egg
    {"match", &PlayStep<AutoMatch>},
    {"atlas", &PlayStep<AutoAtlas>},               // the card atlases and the hero hall
    {"guild-war", &PlayStep<AutoGuildWar>},
    {"escort", &PlayStep<AutoEscort>},
    {"mate-stage", &PlayStep<AutoMateStage>},
    {"escort-lobby", &PlayStep<AutoEscortLobby>},
    {"guild-hall", &PlayStep<AutoGuildHall>},
    {"vice", &PlayStep<AutoVice>},
};
}  // namespace

std::vector<std::string> RoadStepNames() {
  std::vector<std::string> out;
  for (const PlayEntry& s : kWalkerRoad) out.emplace_back(s.name);
  return out;
}

void AddAutoPlayer(engine::Engine& e, const std::string& sFrom) {
  engine::GameObject* walker = e.CreateGameObject("AutoWalk");
  e.DontDestroyOnLoad(walker);
  // Beside the road all run long: the one pause the fights take, the schedule, the quest
  // claims and the award popup.
  walker->AddComponent<AutoPause>();
  walker->AddComponent<AutoSchedule>();
  walker->AddComponent<AutoQuest>();
  auto* road = walker->AddComponent<AutoRoad>();
  road->sFrom = sFrom;
  for (const PlayEntry& s : kWalkerRoad) road->steps.push_back(s.add(walker, s.name));
  walker->GetComponent<AutoTeamFight>()->bAfterTeamStep = true;
  walker->AddComponent<AutoGains>();
}

void AddScriptedAccount(engine::Engine& e, const std::string& sScript) {
  engine::GameObject* go = e.CreateGameObject("AutoScript");
  e.DontDestroyOnLoad(go);
  auto* road = go->AddComponent<AutoRoad>();
  auto* script = go->AddComponent<AutoScript>();
  script->sPath = sScript;
  road->steps = {AutoRoad::Machine("script", script), PlayStep<AutoTeamFight>(go, "team-fight"),
                 PlayStep<AutoDuel>(go, "duel")};
}

void AddPlayDriver([[maybe_unused]] engine::Engine& e, [[maybe_unused]] int nLevelsFirst) {
#if CLIENT_AUTORUN
  engine::GameObject* go = e.CreateGameObject("AutoRun");
  e.DontDestroyOnLoad(go);
  go->AddComponent<AutoRunHandOver>()->nLevelsFirst = nLevelsFirst;
  go->AddComponent<AutoRunScript>();
#else
  LogMgr::LogWarning(LogMgr::LOG_SYSTEM, "this build has no play driver: --auto does not log in");
#endif
}

bool PlayDriverLive() {
#if CLIENT_AUTORUN
  const AutoRunScript* driver = AutoRunScript::GetCur();
  return driver && driver->enabled();
#else
  return false;
#endif
}
