#pragma once
// The loopback servers of the login road, for tests and `make run`: one HTTP server (the
// update files under /update/, the gate list at /gate, the notices at /notice, the account
// check at /v1/account/auth) and a scripted game server that answers the requests of the road
// (without the town it pushes nothing): the login, the server list, the account record, the
// server entry, the configuration catalogue (a configuration request for no table) and the tables (the
// role names, every other table empty; zlib-compressed), the candidates, role creation and
// role choice. Both run on their own threads on 127.0.0.1 until Stop. The game server takes
// any number of clients at once, each in a session of its own (the first as the road's
// player, the others as further accounts of the same world); a chat line of one is relayed
// to every session, the sender's included.
// With the town entry (bTownEntry) the role goes to the town, where townsfolk stand and the
// first arrival brings the bag, an item change and the attributes as pushes, and the
// collection's tables (weapons, gems, abyss boxes, artifacts, cards, fusion, atlases) hold a
// few rows (CollectionData.h); the chosen role hears the server's wall clock, and the system
// timers hold the dev world's schedule (world/schedule.town); the shop sells from its mall table and
// answers the money purchases (ShopData.h); the activity, check-in and gacha tables hold a few
// rows, with check-ins and gift codes answered (ActivityData.h).
// With the PVE level (bPVELevel) it also answers scene changes and the level end with the result.
// With the team fight (bTeamFight) the battle-sync relay runs beside the game server.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

namespace httplib {
class Server;
}
namespace bstest {
class BattleSyncRelay;
}

namespace devservers {

class World;

struct Options {
  // Update files offered (name → content), names to delete, names listed with a wrong MD5.
  std::map<std::string, std::string> mapUpdateFiles;
  std::vector<std::string> lstDelete;
  std::vector<std::string> lstWrongMd5;
  std::vector<std::string> lstHostileNames;  // listed with content, never served
  // A file list served as it is in place of the one made from the options (when not empty).
  std::string sPatchXml;
  // Served in place of the listed content (the list keeps the listed length and MD5).
  std::map<std::string, std::string> mapServedInstead;
  // Served as a chunked stream of this many bytes, with no length announced.
  std::map<std::string, int64_t> mapStreamed;
  // Answered 503 this many times before the file is served.
  std::map<std::string, int> mapFileFailures;
  bool bListHeld = false;  // the file list is never answered (until Stop)
  bool bGateDown = false;         // the gate list answers 503
  std::string sGateBody;          // empty: the list with the game server
  std::string sNoticeBody = R"({"notices":[]})";  // the notice board at /notice
  int nAuthFailures = 0;          // the account check answers 503 this many times first
  int32_t nAuthCode = 0;
  std::string sTicket = "ticket-1";
  bool bEmptyServerList = false;
  // Town entry: the chosen role is sent to the world town, whose roles and positions the
  // game server then answers; townsfolk stand there (TownData.h), and the first arrival
  // brings the road's item and attribute pushes.
  bool bTownEntry = false;
  int nCandidates = 0;
  // PVE level: the town offers a small level of two waves (the second, the boss's group 99,
  // comes with the level's machine), a crate, the starter sword's trigger and a skill chain of
  // two skills for the role; the client's scene-change requests are answered, and its level
  // end with the result; the level's quests (QuestData.h) finish with the win, which also
  // brings a level, and the claims and counter changes are answered.
  bool bPVELevel = false;
  // PVE level, the losing variant: the monsters hit a hundred times harder, so the hero falls.
  bool bStrongMonsters = false;
  // PVE level: a tower floor beside the cave, whose brute the hero cannot beat, with one relive
  // for the fight (TowerFloorData.h).
  bool bTowerFloor = false;
  // Items on the road: a worn helmet, stones and shards once in the town, the upgrade,
  // combine, skill growth and costume rows, and the answers to a strengthen and a combine
  // (ItemRoadData.h); the second account's friend request and mail with an attachment, and
  // the answers to accepting, reading and taking it (SocialFriendData.h); the scripted account
  // Mira invites the role to her team, and the role's guild fetch is answered (SocialGuildData.h).
  bool bItemRoad = false;
  // Social: a scripted second account in the town (its chat: SocialChatData.h).
  bool bSocial = false;
  // Team fight (with bItemRoad and bPVELevel): the account of kScriptedUser plays Mira, her
  // role its one candidate, and hears her team once the road's role joined it; the team's stage is a small
  // dungeon (TeamFightData.h) into which both sessions' scene changes lead, as one fight on
  // the battle-sync relay started beside the servers, the team's roles its only roles; its
  // level end is answered. The packaged configuration bundle (sConfBundle, its path) is
  // offered as an update naming the relay's port.
  bool bTeamFight = false;
  std::string sConfBundle;
  // Team fight: the duel is fought in the ring of chance (DuelData.h), whose scene events draw
  // from the fight's random and which holds a crate.
  bool bDuelEventRing = false;
  // Tables of the catalogue answered without rows.
  std::set<int32_t> setRowless;
  // The tables of the catalogue: every table the client walks.
  std::vector<int32_t> lstConfigTypes = {
      410, 402, 412, 413, 418, 220, 222, 227, 224, 231, 226, 916, 225, 219, 230, 232, 229, 910, 233, 217, 205, 235,
      218, 414, 400, 403, 420, 500, 501, 504, 505, 100, 103, 105, 101, 106, 107, 221, 111, 300, 304, 800, 900, 120,
      902, 901, 903, 904, 130, 131, 110, 600, 140, 905, 906, 907, 908, 999, 503, 223, 911, 502, 507, 250, 913, 912};
  // The role-name tables by type: family names, male, female given names, signs.
  std::map<int32_t, std::vector<std::string>> mapRoleNames = {
      {700, {"Ash"}}, {701, {"Bran"}}, {702, {"Cora"}}, {703, {"*"}}};
};

struct Counters {
  std::atomic<int> nAuthRequests{0};
  std::atomic<int> nGateRequests{0};
  std::atomic<int> nFileRequests{0};
  std::atomic<int> nListRequests{0};
  std::atomic<int64_t> nStreamedBytes{0};  // handed to the socket by the streams
  std::atomic<int> nNoticeRequests{0};
};

class DevServers {
 public:
  explicit DevServers(Options opts = {});
  ~DevServers();
  DevServers(const DevServers&) = delete;
  DevServers& operator=(const DevServers&) = delete;

  // Reads the dev world (World::SourceDir; throws WorldError when a file does not read) and
  // starts the servers.
  void Start();
  void Stop();
  int HttpPort() const { return mHttpPort; }
  int GamePort() const { return mGamePort; }
  // Team fight: the battle-sync relay's UDP port; 0 without it.
  int RelayPort() const;
  // Duel: the ticking battle-sync relay's UDP port; 0 without the team fight.
  int DuelRelayPort() const;
  // The port the duel's match names for its battle server (a proxy's in front of the relay);
  // until set, the relay's own.
  void ShowDuelRelayAt(int port);
  // Duel: each level end of the duel ring, as (role, arg); the first decides.
  std::vector<std::pair<int64_t, int32_t>> DuelEnds();
  // Arena: the arg of each level end of the arena (1 a win).
  std::vector<int32_t> ArenaEnds();
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(mHttpPort); }
  std::string GateUrl() const { return BaseUrl() + "/gate"; }
  std::string UpdateUrl() const { return BaseUrl() + "/update/"; }
  // The hot-update base address the client forms from UpdateUrl.
  std::string UpdateBase() const;

  Counters counters;
  // Frames the game server received, by name, in order; the query of each account check.
  std::vector<std::string> Received();
  // The bodies of the frames of one name the game server received, in order.
  std::vector<std::string> ReceivedBodies(const std::string& name);
  std::vector<std::string> AuthQueries();
  std::string LastLoginJson();
  // The names of the role creation requests, and the table types of the configuration
  // requests (0 for the catalogue), in order.
  std::vector<std::string> CreatedNames();
  std::vector<int32_t> ConfigRequests();
  // Town entry: the positions the client's main role reported, in order.
  std::vector<std::array<float, 3>> SyncPositions();
  static constexpr int32_t kTownScene = 991000;
  // A second town on the world map, a town instance of its own.
  static constexpr int32_t kOutskirtsScene = 991008;
  // Town entry: the townsfolk (NPC rows and their serials), the draughts the road's bag push
  // brings (one is drunk next) and the combat power of the attribute push.
  static constexpr int32_t kElder = 7001, kSmith = 7002;
  static constexpr int32_t kElderSerial = 1, kSmithSerial = 2;
  static constexpr int32_t kDraught = 301001, kDraughtsGiven = 5;
  static constexpr int32_t kTownCombat = 1520;
  // Town entry: the pet the road's bag push brings, worn (its model "pet7001", its skill state).
  static constexpr int32_t kPet = 830001, kPetAct = 200;
  // PVE level: its scene, the serials of its NPCs, the items it drops, and what the server
  // heard of it (the scene changes asked for, the stars of each level end).
  static constexpr int32_t kLevelScene = 102001;
  // The newbie fight: a level like the dev one, which the play driver passes without fighting.
  static constexpr int32_t kNewbieScene = 100100;
  static constexpr int32_t kMonster = 6001, kBoss = 6002;
  static constexpr int32_t kGold = 501001, kWeapon = 101002;
  // Character visuals: the wing every role wears (its counter and its item row).
  static constexpr int32_t kWing = 300901;
  std::vector<int32_t> SceneRequests();
  std::vector<int32_t> LevelEnds();
  // Team fight: each level end of the team stage, as (role, stars).
  std::vector<std::pair<int64_t, int32_t>> TeamFightEnds();
  // Team fight: each card turned on the result form, as (role, position, free).
  std::vector<std::tuple<int64_t, int32_t, int32_t>> TeamFlips();
  // Sessions the game server has opened so far (connections accepted).
  int Sessions();
  std::vector<std::string> FileRequests();
  Options& options() { return mOpts; }
  static std::string Md5(const std::string& data);
  std::string PatchXml() const;

 private:
  struct Session;
  struct Play;      // a session's own state (DevServers.cpp)
  struct Handlers;  // the answers to a session's frames (DevServers.cpp)
  struct Route;
  static const Route kRoutes[];  // which handler takes a frame, in the order they are asked
  void GameLoop();
  // Answers one client's frames through kRoutes, and sends what other sessions queued for it.
  void SessionLoop(Session& s);
  // Queues a frame for every open session; each session's own thread writes it.
  void Relay(const std::string& name, const std::string& body);
  Options mOpts;
  std::shared_ptr<const World> mWorld;  // the tables' rows, read at Start
  std::unique_ptr<httplib::Server> mHttp;
  std::thread mHttpThread, mGameThread;
  std::atomic<bool> mStop{false};
  std::condition_variable mStopCv;
  int mHttpPort = 0;
  int mGamePort = 0;
  std::mutex mMu;
  std::vector<std::string> mReceived;
  std::vector<std::pair<std::string, std::string>> mReceivedBodies;  // name, body
  std::vector<std::string> mAuthQueries;
  std::vector<std::string> mFileRequests;
  std::string mLoginJson;
  std::vector<std::string> mCreatedNames;
  std::vector<std::array<float, 3>> mSyncPositions;  // town entry
  std::vector<int32_t> mConfigRequests;
  std::vector<int32_t> mSceneRequests, mLevelEnds;  // PVE level
  std::vector<std::pair<int64_t, int32_t>> mTeamFightEnds;
  std::vector<std::tuple<int64_t, int32_t, int32_t>> mTeamFlips;
  std::unique_ptr<bstest::BattleSyncRelay> mRelay;  // team fight
  // Duel: its relay, the roles that asked for a match, the two matched (a hosts) and its ends.
  std::atomic<int> mDuelPortShown{0};
  std::unique_ptr<bstest::BattleSyncRelay> mDuelRelay;
  std::vector<int64_t> mDuelQueue;
  bool mDuelMade = false;
  std::pair<int64_t, int64_t> mDuelRoles;
  std::vector<std::pair<int64_t, int32_t>> mDuelEnds;
  std::vector<int32_t> mArenaEnds;
  // Duel: queues the role for a match; the second queued role makes it (both devices are told).
  void QueueForDuel(int64_t role);
  // Queues a frame for the session playing that role, when it stands in that scene.
  void SendToRoleIn(int64_t role, int32_t scene, const std::string& name, const std::string& body);
  // Team fight: Mira's team as the road's role joined it (an OperTeam answer), for her
  // device even when it logs in later; empty before.
  std::string mTeamSync;
  int64_t mTeamJoiner = 0;  // the role that joined her team
  struct Game;
  std::unique_ptr<Game> mGame;
  std::vector<std::shared_ptr<Session>> mSessions;  // under mMu
};

}  // namespace devservers
