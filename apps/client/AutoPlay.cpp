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

void AddAutoPlayer(engine::Engine& e) {
  engine::GameObject* walker = e.CreateGameObject("AutoWalk");
  e.DontDestroyOnLoad(walker);
  walker->AddComponent<AutoWalk>();
  walker->AddComponent<AutoPause>();  // the one pause, in the first fight the walker fights
  walker->AddComponent<AutoFight>();  // then into the level
  walker->AddComponent<AutoTowerFight>();  // then up the tower's first floor
  walker->AddComponent<AutoGuideDialog>();  // back in the town, follows the guide to the elder and talks
  walker->AddComponent<AutoFightPanel>();  // back in the town, looks into the fight panel once
  walker->AddComponent<AutoSchedule>();  // in the town, tells which activities are open
  walker->AddComponent<AutoItems>();  // and, back in the town, to the item rules
  walker->AddComponent<AutoPetRide>();  // then feeds the pet and gets off the mount
  walker->AddComponent<AutoQuest>();  // and claims what the level finished
  walker->AddComponent<AutoFriends>();  // then takes the friend request and the mail
  walker->AddComponent<AutoHubPanels>();  // then looks at the friend's card and takes the equipment advice
  walker->AddComponent<AutoRank>();     // and asks for the ranks
  walker->AddComponent<AutoCharge>();   // then charges once and draws once from the gacha
  walker->AddComponent<AutoActivity>();  // and claims the check-in and redeems a gift code
  walker->AddComponent<AutoChat>();     // and chats and sends a GM command
  walker->AddComponent<AutoGuild>();    // and tells the guild and answers the team invitation
  walker->AddComponent<AutoSweep>();    // and sweeps the passed level once
  walker->AddComponent<AutoShop>();     // and buys in the shop and buys gold
  walker->AddComponent<AutoSkill>();    // and arranges and saves the skill chains
  walker->AddComponent<AutoEquip>();    // and strengthens a worn piece on the strengthen form
  walker->AddComponent<AutoSkillPops>();  // and upgrades a skill and watches its preview
  walker->AddComponent<AutoJewelry>();  // and feeds a jewelry base and the grail and sells jewelry by one key
  walker->AddComponent<AutoGems>();       // and opens a gem slot, combines gems and strengthens the fight badge
  walker->AddComponent<AutoArtifact>();   // and activates, promotes, fits and levels an artifact and arms its skill
  walker->AddComponent<AutoRoleView>();   // and shows a held title, then looks at the role view
  walker->AddComponent<AutoWings>();      // and fuses, wears and takes off a wing and wears a costume
  walker->AddComponent<AutoWeapon>();     // and strengthens, extra strengthens and upgrades the worn weapon
  walker->AddComponent<AutoWeaponDevelop>();  // and refines, washes, transforms and awakens it
  walker->AddComponent<AutoTeamFight>();  // and goes into the team's fight with its mate
  walker->AddComponent<AutoDuel>();       // and then duels her
  walker->AddComponent<AutoArena>();      // and fights a robot in the arena
  walker->AddComponent<AutoBounty>();     // and a bounty with its result cards
  walker->AddComponent<AutoDungeon>();    // and an atlas dungeon, fought again by a sweep
  walker->AddComponent<AutoHubSettings>();  // and ends with the settings and a journey by the world map
  walker->AddComponent<AutoQuestForm>();  // then reads the quest form, enters a secret room and opens the team dungeons
  walker->AddComponent<AutoAbyss>();  // then fights an abyss level and opens the crusade form and its next stage
  walker->AddComponent<AutoTower>();      // then sweeps the tower and enters the lord tower through their forms
  walker->AddComponent<AutoChatForm>();   // then chats on the chat form, sends and plays a voice message, files a bug report
  walker->AddComponent<AutoFriendForms>();  // then the friends form, a flower gift, the gift journal and an egg
  walker->AddComponent<AutoMatch>();      // and uses the team, athletics and multiplayer match forms
  walker->AddComponent<AutoAtlas>();      // then the card atlases: a group, the recycling, a fight; and the hero hall
  walker->AddComponent<AutoGuildWar>();   // then the guild's dots and card, the fort map and detail, a match, the monuments
  walker->AddComponent<AutoEscort>();  // then buys and uses a cart, robs a cart, reads the diary and buys an inspiration
  walker->AddComponent<AutoMateStage>();  // then the elite stage with a friend taken along from the mate invitation
  walker->AddComponent<AutoEscortLobby>();  // then enters the escort lobby, watches a cart, uses its hub and goes back
  walker->AddComponent<AutoGuildHall>();  // then the guild hall's tips, the dungeon's bless and a monster fought, back to the town
  walker->AddComponent<AutoVice>();  // then into the domination lobby: its fighter, status, an entrance, and back
  walker->AddComponent<AutoGains>();      // and, in the town, touches the award popup away
}

void AddScriptedAccount(engine::Engine& e, const std::string& sScript) {
  engine::GameObject* go = e.CreateGameObject("AutoScript");
  e.DontDestroyOnLoad(go);
  go->AddComponent<AutoScript>()->sPath = sScript;
  go->AddComponent<AutoTeamFight>();  // and, once in a team, into its fight
  go->AddComponent<AutoDuel>();       // and then into a duel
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
