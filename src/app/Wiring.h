#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Math.h"

class Battle;
class ItemPackage;
class PlayerMain;
namespace engine {
class GameObject;
}
class ShootObj;

// The wiring of one lower area each: every function assigns the hooks that its area declares
// and calls the area's registrations. Called once, in this order (bottom to top), by
// WireProcessServices; main thread only.
void WireServices();    // core, net, data: event sender, dispatch by name, audio, remote log, channel
void WireScript();      // the Lua host and the script interfaces
void WireUI();          // the status line and the developer reloads
void WireLogin();       // the login road, its preload and role creation
void WireItems();       // the item rules and the item tables
void WireScene();       // scenes, zones, scene events, machines, the fight's camera rig
void WireCharacters();  // characters, their parts, NPCs and the character tables
void WireCombat();      // hit resolution, unit states, triggers, combat AI
void WireActEffects();  // effect objects, act effects, persistent effects
void WireModes();       // the scene title, the scene's script interface, the story player
void WireBattle();      // the fights, their projectiles, scene objects and preload
void WireTown();        // the level load and the town's hub
void WireFeatures();    // the feature areas
void WireHubMarks();    // the hub's notification marks and player card: the models they read
void WireShop();        // the shop catalogue, the money panel's reach
void WireSocialRank();  // the rank lists, the rank reward table, the role requests
void WireSocialChat();  // chat: local command lines, the GM echo store's reach
void WireSocialGuild(); // teams, guilds and the guild table
void WireArena();       // the arena's rival, robots and own place
void WireEffectBehaviours();  // effect parts bound to bones, the scene effect nodes
void WireHitEffects();  // hit effects, screen blurs on hits and acts, the post-effect camera check
void WireRide();        // the mounts' teleport effect
void WirePets();        // pets: their projectiles, teleports, unit states and effects
void WireSpawnDeathEffects();  // NPCs' spawn-in and death sequences, their configurations and preload
void WireHubSettings();  // the hub's settings form, the broadcasts' marquee of every screen
void WireGains();       // gain notices, the award popup, tips and the hub's gained-item routing
void WireSkillPops();  // the skill pops: the hub's star-up result form
void WireSkillForm();  // the skill form and the panels it hosts, joined by their objects
void WireNPCDialogs();  // the NPC dialog tables behind the hub, the battle HUD and the preloader
void WireConfig();  // the configuration facade of the scripts: quest base rows, holders of higher areas
void WireGuide();      // the automatic guide: its queue, blocker and tutorial flag
void WireJewelry();    // the jewelry forms: the grail widget of an item cell
void WireScriptFacades();  // the script facades' reach above the script layer: managers, the role's objects
void WireTitles();  // the titles and the role view: hub and head-board title questions, role view targets
void WireGuideScript();  // the guide queue's and the story dialog's script facades
void WirePveEntry();     // the PVE entry forms: the warning's go-on, the mate invitation, the crusade sweep
void WireQuestForm();
void WireGuild();  // the guild forms and the monuments: the monument table, the rank mark, the hall's dots  // the quest form, the secret room and team dungeon entry forms: the tables and tower state they read
void WireAtlas();  // the card atlas fights' manager, the world boss ranking of the dragon fight, the hero hall's fight
void WireQuestForm();  // the quest form, the secret room and team dungeon entry forms: the tables and tower state they read
void WireMatch();  // the team rooms: the athletics room's matched-duel record and button layout
void WireChat();  // the chat form: the hub's channel switch of an open chat form, the voice clip player
void WireEscort();  // the escort forms: the cart rows of the shop, the inspirations' unit states, the hub's escort marks
void WireGaps();  // the board's guild-dungeon title, the fight scripts' rank lists, the role selection's 3D view
void WireAbyss();  // the abyss form: the mate invitation's entry, its shop entries, the abyss status for scripts and notices
void WireVice();  // the domination lobby: its schedule, the fight widgets and forms of its hub, the reward mails
void WireEscortLobby();  // the escort lobby: quest rows, robbery target and panel, its hub's money, gains, listeners and panels
void WireGuildHall();  // the guild hall: its guild model, schedule, guide, marks and HP panel, the match form's cancel

// Lets Lua hear the bag's changes as notifier events; every client's bag is attached once.
void AttachLuaBagRelay(ItemPackage& bag);

// A public effect of the current mode, named after its resource, at a place and turn and on
// its own clock; none without a mode, its container, the name or the template.
engine::GameObject* SpawnModePubEffectRot(const std::string& sRes, engine::Vector3 pos, engine::Quaternion rot);

// A projectile of kind `id` fired by `att` in the fight `b` (none without the fight's manager or
// the kind), with the attacker's last skill.
ShootObj* CreateShootInFight(Battle* b, PlayerMain* att, int32_t id, engine::Vector3 pos, engine::Vector3 dir,
                             PlayerMain* target, engine::Vector3 tpos);
