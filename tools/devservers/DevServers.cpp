#include "DevServers.h"

#include <ctime>

#include <httplib.h>
#include <nettle/md5.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <utility>

#include "Cfg/RoleName.pb.h"
#include "Msg/CreateRole.pb.h"
#include "Msg/GetCandidates.pb.h"
#include "Msg/GetConfig.pb.h"
#include "Msg/GetServers.pb.h"
#include "Msg/LoadUser.pb.h"
#include "Msg/Login.pb.h"
#include "Msg/SetCurrentRole.pb.h"
#include "Msg/OperItems.pb.h"
#include "Msg/GetItems.pb.h"
#include "Msg/SetServer.pb.h"
#include "Msg/ChangeScene.pb.h"
#include "Msg/Echo.pb.h"
#include "Msg/SyncPos.pb.h"
#include "Msg/SyncRoles.pb.h"
#include "Msg/SyncTime.pb.h"
// PVE level
#include "Msg/PassLevel.pb.h"
#include "Msg/SetEvent.pb.h"
#include "ItemRoadData.h"
#include "JewelryData.h"
#include "WeaponData.h"
#include "WeaponDevelopData.h"
#include "GemData.h"
#include "ArtifactData.h"
#include "TitleData.h"
#include "WingData.h"
#include "PetRideData.h"
#include "SkillChainData.h"
#include "SkillPopsData.h"
#include "Def/Common.pb.h"
#include "ScriptedAccount.h"
#include "SocialGuildData.h"
#include "ActivityData.h"
#include "Def/RoleTip.pb.h"
#include "Msg/Chat.pb.h"
#include "SocialChatData.h"
#include "ChatData.h"
#include "BroadcastData.h"
#include "LevelData.h"
#include "TowerFloorData.h"
#include "QuestData.h"
#include "GuideDialogData.h"
#include "CollectionData.h"
#include "SocialFriendData.h"
#include "TowerData.h"
#include "MateData.h"
#include "GiftData.h"
#include "SocialRankData.h"
#include "TownData.h"
#include "ShopData.h"
#include "SweepData.h"
#include "RecommendData.h"
#include "BountyData.h"
#include "ChargeData.h"
#include "DungeonData.h"
#include "QuestFormData.h"
#include "GuildWarData.h"
#include "AtlasData.h"
#include "EscortData.h"
#include "ViceLobbyData.h"
#include "EscortLobbyData.h"
#include "GuildHallData.h"
#include "AbyssData.h"
#include "TeamFightData.h"
#include "DuelData.h"
#include "MatchData.h"
#include "Msg/MatchMaking.pb.h"
#include "Msg/OperTeam.pb.h"
#include "platform/engine/Resources.h"
#include "support/BattleSyncRelay.h"
#include "support/TestGameServer.h"
#include "World.h"

namespace devservers {

struct DevServers::Game {
  testnet::TestGameServer server{0x5eed};
};

// What only the session's own thread touches: the account's roles, the chosen role, and the
// state of each feature's answers.
struct DevServers::Play {
  std::vector<Def::Role> roles;
  int64_t roleId = 0;                // PVE level: the chosen role
  int64_t townRole = 0;              // town entry: the chosen role, its attributes, and
  Def::RoleAttr townAttr;            // whether its first arrival's pushes went out
  bool townPushed = false;
  bool miraHeardTeam = false;        // team fight: the team as joined, sent to Mira's device
  std::map<int32_t, int32_t> bag;    // PVE level: the stacks the rewards brought, by item
  ItemRoad items;                    // items on the road
  JewelryRoad jewelry;               // the worn ring, its base, the grail and the bag jewelry
  WeaponState weapons;               // the worn blade, its upgrade, a spare and their materials
  WeaponDevelopState develop;        // the blade's copies and development materials
  GemState gems;                     // the gems and the fight badge on the road
  EscortState escort;                // town entry: the carts, the rival's cart, the diary and inspirations
  EscortLobbyState escortLobby;      // town entry: the escort lobby's carts and their carters
  GuildHallState guildHall;          // town entry: the guild dungeon's fight requests
  ArtifactState artifacts;           // the mirror artifact, its shard, rune and skill on the road
  TitleState titles;                 // the held titles and the shown one
  AtlasState atlasForms;             // the atlas cards and counters, the hero hall's boss time
  WingState wings;                   // the wings and costumes on the road
  PetRide petRide;                   // the worn mount, the pet and its food
  SkillChainDesk skillChains;        // PVE level: the role's skill chains
  SkillPopsState skillPops;          // PVE level: the unarmed helper skill and its level-ups
  SocialFriends penPal;              // the second account's friend request and mail
  MateFriend mate;                   // PVE level: the friend taken into the elite stage
  CrusadeSweepDesk crusadeSweep;     // PVE level: the crusade sweep and its mail
  GiftState gifts;                   // the flower and egg gifts at the second account
  SocialRank ranks;                  // town entry: the rank lists
  ChargeDesk charges;                // town entry: charges and gacha draws
  SocialChat chat;                   // the scripted account's chat
  ChatVoice voice;                   // voice messages and bug reports
  SystemBroadcasts broadcasts;       // the realm's two pop-up lines
  SocialGuild guildTeam;             // the scripted account's team and the role's guild
  MatchRooms matchRooms;             // the matchmaking rooms and queues of the match forms
  ActivityState activity;            // town entry: the check-in and the gift codes
  QuestState quests;                 // PVE level: the role's quests, counters and level
  SweepState sweep;                  // PVE level: the role's sweep tickets and passed levels
  RecommendPiece greaves;            // the piece the first won level brings and its wearing
  BountyState bounty;                // team fight: the bounty level's end and its card flips
  DungeonState atlas;                // team fight: the atlas dungeon's end and its sweeps
  ShopState shop;                    // town entry: the shop's and the money purchases' counters
  GuildWarState guildWar;            // the forts, their rankings and matches, the monument and its mail
  TowerState tower;                  // PVE level: the tower sweep, its reward mail and the lord tower
};

// One client's connection and what other sessions queued for it.
struct DevServers::Session {
  std::unique_ptr<testnet::TestGameServer> gs;
  int nIndex = 0;  // 0: the road's player; others are further accounts
  std::mutex mu;
  std::vector<std::pair<std::string, std::string>> inbox;  // name, body
  int64_t nRoleId = 0;
  Def::RoleTip tip;  // the chosen role as others see it
  Def::Role role;    // team fight: the chosen role, as the team's stage shows it to the others
  // The role's items as its own client was last told them (item pushes and answers), by id;
  // guarded by itemsMu alone, taken last, as sends happen under the other locks.
  std::mutex itemsMu;
  std::map<int64_t, Def::Item> items;
  int32_t nScene = 0;
  Play play;  // the session's thread's alone
};

DevServers::DevServers(Options opts) : mOpts(std::move(opts)) {}

DevServers::~DevServers() { Stop(); }

std::string DevServers::Md5(const std::string& data) {
  md5_ctx ctx;
  md5_init(&ctx);
  md5_update(&ctx, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
  uint8_t d[MD5_DIGEST_SIZE];
  md5_digest(&ctx, MD5_DIGEST_SIZE, d);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (uint8_t b : d) {
    out += hex[b >> 4];
    out += hex[b & 15];
  }
  return out;
}

std::string DevServers::UpdateBase() const { return UpdateUrl() + "001/android2/"; }

std::string DevServers::PatchXml() const {
  if (!mOpts.sPatchXml.empty()) return mOpts.sPatchXml;
  std::string x = "<?xml version=\"1.0\"?>\n<patches>\n";
  auto file = [&](const std::string& name, const std::string& content, bool wrong) {
    x += "  <file name=\"" + name + "\" md5=\"" + (wrong ? std::string(32, '0') : Md5(content)) + "\" length=\"" +
         std::to_string(content.size()) + "\"/>\n";
  };
  for (const auto& [name, content] : mOpts.mapUpdateFiles) {
    bool wrong = false;
    for (const auto& w : mOpts.lstWrongMd5) wrong = wrong || w == name;
    file(name, content, wrong);
  }
  for (const auto& h : mOpts.lstHostileNames) file(h, "hostile", false);
  for (const auto& d : mOpts.lstDelete) x += "  <filedelete name=\"" + d + "\"/>\n";
  x += "  <flags dev=\"1\"/>\n</patches>\n";
  return x;
}

void DevServers::Start() {
  // A world file that does not read stops the servers here, with its file and line.
  mWorld = World::Shared(World::SourceDir());
  if (mOpts.bTeamFight) {
    mRelay = std::make_unique<bstest::BattleSyncRelay>();
    // The duel's battle server runs the frame clock: an envelope to each device every frame.
    bstest::BattleSyncRelay::Options ticking;
    ticking.tick = true;
    mDuelRelay = std::make_unique<bstest::BattleSyncRelay>(ticking);
    // The client reaches the battle server at the gate's address and the settings' port.
    if (!mOpts.sConfBundle.empty())
      if (auto packaged = engine::ReadFileText(mOpts.sConfBundle))
        if (auto conf = ConfWithBattlePort(*packaged, mRelay->Port())) mOpts.mapUpdateFiles["conf.bytes"] = *conf;
  }
  mHttp = std::make_unique<httplib::Server>();
  httplib::Server& s = *mHttp;
  // One request per connection, so that Stop does not wait for idle keep-alive links.
  s.set_keep_alive_max_count(1);
  s.Get("/update/001/android2/patch.xml", [this](const httplib::Request&, httplib::Response& res) {
    ++counters.nListRequests;
    if (mOpts.bListHeld) {
      std::unique_lock<std::mutex> lk(mMu);
      mStopCv.wait(lk, [this] { return mStop.load(); });
      res.status = 503;
      return;
    }
    res.set_content(PatchXml(), "text/xml");
  });
  s.Get(R"(/update/001/android2/patch/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
    ++counters.nFileRequests;
    std::string name = req.matches[1];
    int tries = 0;
    {
      std::lock_guard<std::mutex> lk(mMu);
      mFileRequests.push_back(name);
      for (const auto& r : mFileRequests) tries += r == name;
    }
    // The list may write "\" between folders; the client asks with "/". The options are
    // keyed by the listed name.
    auto it = mOpts.mapUpdateFiles.begin();
    for (; it != mOpts.mapUpdateFiles.end(); ++it) {
      std::string key = it->first;
      for (char& c : key)
        if (c == '\\') c = '/';
      if (key == name) break;
    }
    if (it == mOpts.mapUpdateFiles.end()) {
      res.status = 404;
      return;
    }
    const std::string& listed = it->first;
    if (auto f = mOpts.mapFileFailures.find(listed); f != mOpts.mapFileFailures.end() && tries <= f->second) {
      res.status = 503;
      return;
    }
    if (auto st = mOpts.mapStreamed.find(listed); st != mOpts.mapStreamed.end()) {
      const int64_t total = st->second;
      res.set_chunked_content_provider("application/octet-stream", [this, total](size_t, httplib::DataSink& sink) {
        const std::string chunk(64 << 10, 'z');
        for (int64_t sent = 0; sent < total && !mStop; sent += static_cast<int64_t>(chunk.size())) {
          if (!sink.write(chunk.data(), chunk.size())) return false;
          counters.nStreamedBytes += static_cast<int64_t>(chunk.size());
        }
        sink.done();
        return true;
      });
      return;
    }
    auto instead = mOpts.mapServedInstead.find(listed);
    res.set_content(instead != mOpts.mapServedInstead.end() ? instead->second : it->second, "application/octet-stream");
  });
  s.Get("/gate", [this](const httplib::Request&, httplib::Response& res) {
    ++counters.nGateRequests;
    if (mOpts.bGateDown) {
      res.status = 503;
      return;
    }
    std::string body = mOpts.sGateBody;
    if (body.empty())
      body = R"({"candidates":[{"id":1,"name":"Loopback","ver":"1.10.0","ip":"127.0.0.1","port":)" +
             std::to_string(mGamePort) + R"(,"status":1,"api_host":"127.0.0.1"}]})";
    res.set_content(body, "application/json");
  });
  s.Get("/notice", [this](const httplib::Request&, httplib::Response& res) {
    ++counters.nNoticeRequests;
    res.set_content(mOpts.sNoticeBody, "application/json");
  });
  s.Get("/v1/account/auth", [this](const httplib::Request& req, httplib::Response& res) {
    int n = ++counters.nAuthRequests;
    {
      std::lock_guard<std::mutex> lk(mMu);
      mAuthQueries.push_back(req.target);
    }
    if (n <= mOpts.nAuthFailures) {
      res.status = 503;
      return;
    }
    res.set_content(R"({"code":)" + std::to_string(mOpts.nAuthCode) + R"(,"event":{"arg_str":")" + mOpts.sTicket +
                        R"("}})",
                    "application/json");
  });
  mHttpPort = s.bind_to_any_port("127.0.0.1");
  mHttpThread = std::thread([this] { mHttp->listen_after_bind(); });
  while (!mHttp->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  mGame = std::make_unique<Game>();
  mGamePort = mGame->server.Port();
  mGameThread = std::thread([this] { GameLoop(); });
}

void DevServers::Stop() {
  {
    std::lock_guard<std::mutex> lk(mMu);
    mStop = true;
  }
  mStopCv.notify_all();
  if (mHttp) mHttp->stop();
  if (mHttpThread.joinable()) mHttpThread.join();
  if (mGameThread.joinable()) mGameThread.join();
  mHttp.reset();
  mGame.reset();
  mRelay.reset();
  mDuelRelay.reset();
}

int DevServers::RelayPort() const { return mRelay ? mRelay->Port() : 0; }

int DevServers::DuelRelayPort() const { return mDuelRelay ? mDuelRelay->Port() : 0; }

void DevServers::ShowDuelRelayAt(int port) { mDuelPortShown = port; }

std::vector<int32_t> DevServers::ArenaEnds() {
  std::lock_guard<std::mutex> lk(mMu);
  return mArenaEnds;
}

std::vector<std::pair<int64_t, int32_t>> DevServers::DuelEnds() {
  std::lock_guard<std::mutex> lk(mMu);
  return mDuelEnds;
}

void DevServers::QueueForDuel(int64_t role) {
  std::lock_guard<std::mutex> lk(mMu);
  if (mDuelMade || !mDuelRelay || role == 0) return;
  if (std::find(mDuelQueue.begin(), mDuelQueue.end(), role) == mDuelQueue.end()) mDuelQueue.push_back(role);
  if (mDuelQueue.size() < 2) return;
  // The first two queued meet: the smaller id is role a and hosts.
  const int64_t a = std::min(mDuelQueue[0], mDuelQueue[1]), b = std::max(mDuelQueue[0], mDuelQueue[1]);
  std::map<int64_t, Session*> by;
  for (const auto& s : mSessions) {
    std::lock_guard<std::mutex> in(s->mu);
    if (s->nRoleId == a || s->nRoleId == b) by[s->nRoleId] = s.get();
  }
  if (by.size() < 2) return;
  Def::RoleTip ta, tb;
  {
    std::lock_guard<std::mutex> in(by[a]->mu);
    ta = by[a]->tip;
  }
  {
    std::lock_guard<std::mutex> in(by[b]->mu);
    tb = by[b]->tip;
  }
  mDuelMade = true;
  mDuelRoles = {a, b};
  mDuelQueue.clear();
  const DuelRing ring = DuelRingOf(mOpts);
  mDuelRelay->Admit(ring.dsid, a);
  mDuelRelay->Admit(ring.dsid, b);
  const std::string teams = DuelTeams(ta, tb).SerializeAsString();
  const int port = mDuelPortShown != 0 ? mDuelPortShown.load() : mDuelRelay->Port();
  const std::string match = DuelMatchEvent(a, b, port, ring.dsid).SerializeAsString();
  for (int64_t id : {a, b}) {
    Msg::ChangeScene::Res cs;
    cs.set_role_id(id);
    cs.set_scene_id(ring.scene);
    cs.set_dsid(ring.dsid);
    std::lock_guard<std::mutex> in(by[id]->mu);
    by[id]->nScene = ring.scene;
    by[id]->inbox.emplace_back("Msg.OperTeam.Res", teams);
    by[id]->inbox.emplace_back("Msg.SetEvent.Res", match);
    by[id]->inbox.emplace_back("Msg.ChangeScene.Res", cs.SerializeAsString());
  }
}

std::vector<std::pair<int64_t, int32_t>> DevServers::TeamFightEnds() {
  std::lock_guard<std::mutex> lk(mMu);
  return mTeamFightEnds;
}

std::vector<std::tuple<int64_t, int32_t, int32_t>> DevServers::TeamFlips() {
  std::lock_guard<std::mutex> lk(mMu);
  return mTeamFlips;
}

void DevServers::SendToRoleIn(int64_t role, int32_t scene, const std::string& name, const std::string& body) {
  std::lock_guard<std::mutex> lk(mMu);
  for (const auto& s : mSessions) {
    std::lock_guard<std::mutex> in(s->mu);
    if (s->nRoleId == role && s->nScene == scene) s->inbox.emplace_back(name, body);
  }
}

std::vector<std::string> DevServers::Received() {
  std::lock_guard<std::mutex> lk(mMu);
  return mReceived;
}

std::vector<std::string> DevServers::ReceivedBodies(const std::string& name) {
  std::lock_guard<std::mutex> lk(mMu);
  std::vector<std::string> out;
  for (const auto& [n, body] : mReceivedBodies)
    if (n == name) out.push_back(body);
  return out;
}

std::vector<std::string> DevServers::AuthQueries() {
  std::lock_guard<std::mutex> lk(mMu);
  return mAuthQueries;
}

std::vector<std::string> DevServers::FileRequests() {
  std::lock_guard<std::mutex> lk(mMu);
  return mFileRequests;
}

std::string DevServers::LastLoginJson() {
  std::lock_guard<std::mutex> lk(mMu);
  return mLoginJson;
}

namespace {

Def::Role MakeRole(int64_t id, const std::string& name, int32_t cls) {
  Def::Role r;
  r.set_id(id);
  r.set_name(name);
  r.set_cls(cls);
  r.set_lvl(1);
  // A starting weapon and a first quest, which the current-role answer carries.
  Def::Item* item = r.add_item();
  item->set_id(id * 10 + 1);
  item->set_idx(101001);
  item->set_role(id);
  item->set_stack(1);
  item->set_field(1);
  // The sample wing, worn through its counter.
  Def::Counter* wing = r.add_counter();
  wing->set_role(id);
  wing->set_type(Def::COUNTER_ITEM_WING);
  wing->set_num(DevServers::kWing);
  Def::Quest* quest = r.add_quest();
  quest->set_id(id * 10 + 2);
  quest->set_idx(1001);
  quest->set_role(id);
  return r;
}

std::string Deflate(const std::string& raw) {
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string out(size, '\0');
  if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
               static_cast<uLong>(raw.size())) != Z_OK)
    return {};
  out.resize(size);
  return out;
}

// The role names (700 to 703), which the options name; "" for other types.
std::string RoleNameTable(const Options& o, int32_t type) {
  auto names = o.mapRoleNames.find(type);
  if (names == o.mapRoleNames.end()) return {};
  Config::RoleName t;
  for (size_t i = 0; i < names->second.size(); ++i) {
    auto* row = t.add_item();
    row->set_idx(static_cast<int32_t>(i + 1));
    row->set_name(names->second[i]);
  }
  return t.SerializeAsString();
}

// A type's rows: the world's text files' (World.h), then the role names.
std::string TableBytes(const World& world, const Options& o, int32_t type) {
  if (o.setRowless.contains(type)) return {};
  return world.Rows(o, type) + RoleNameTable(o, type);
}

// A table's version follows its content, so a device cache of an older table is replaced.
std::string TableVersion(const std::string& raw) {
  return "v" + std::to_string(std::hash<std::string>{}(raw));
}

}  // namespace

void DevServers::GameLoop() {
  std::vector<std::thread> threads;
  while (!mStop) {
    auto conn = mGame->server.AcceptSession(std::chrono::milliseconds(100));
    if (!conn) continue;
    auto s = std::make_shared<Session>();
    s->gs = std::move(conn);
    {
      std::lock_guard<std::mutex> lk(mMu);
      s->nIndex = static_cast<int>(mSessions.size());
      mSessions.push_back(s);
    }
    threads.emplace_back([this, s] { SessionLoop(*s); });
  }
  for (auto& t : threads) t.join();
  std::lock_guard<std::mutex> lk(mMu);
  mSessions.clear();
}

int DevServers::Sessions() {
  std::lock_guard<std::mutex> lk(mMu);
  return static_cast<int>(mSessions.size());
}

void DevServers::Relay(const std::string& name, const std::string& body) {
  std::lock_guard<std::mutex> lk(mMu);
  for (const auto& s : mSessions) {
    std::lock_guard<std::mutex> in(s->mu);
    s->inbox.emplace_back(name, body);
  }
}

// The session's handlers: each answers one kind of frame, or the frames of one feature, and
// says whether it took the frame. kRoutes lists them in the order they are asked.
struct DevServers::Handlers {
  using Frame = testnet::ClientFrame;

  static bool IsMira(const DevServers& d, const Session& s) {
    return d.mOpts.bTeamFight && s.play.townRole == kScriptedId;
  }
  static bool InScene(Session& s, int32_t scene) {
    std::lock_guard<std::mutex> lk(s.mu);
    return s.nScene == scene;
  }
  static Def::RoleTip Tip(Session& s) {
    std::lock_guard<std::mutex> lk(s.mu);
    return s.tip;
  }
  // Mira's team: her device's role and the role that joined it, each seen from the other; a
  // role's latest session (a device that logged in again) tells its record.
  static std::vector<Def::Role> TeamMates(DevServers& d, Session& s) {
    std::map<int64_t, Def::Role> mates;
    std::lock_guard<std::mutex> lk(d.mMu);
    for (const auto& other : d.mSessions) {
      std::lock_guard<std::mutex> in(other->mu);
      const int64_t id = other->nRoleId;
      if (id != 0 && id != s.play.townRole && (id == kScriptedId || id == d.mTeamJoiner)) mates[id] = other->role;
    }
    std::vector<Def::Role> out;
    for (auto& [id, r] : mates) {
      r.mutable_pos()->set_x(2.0f);
      r.mutable_pos()->set_z(0.5f);
      out.push_back(r);
    }
    return out;
  }

  // The features' own answers, each to the frames it knows.
  static bool GuildWar(DevServers&, Session& s, const Frame& f) {
    return s.play.guildWar.Answer(*s.gs, f, s.play.townRole);
  }
  static bool AtlasForms(DevServers&, Session& s, const Frame& f) {
    return s.play.atlasForms.Answer(*s.gs, f, [&](int32_t scene) {
      std::lock_guard<std::mutex> lk(s.mu);
      s.nScene = scene;
    });
  }
  static bool Gems(DevServers&, Session& s, const Frame& f) { return s.play.gems.Answer(*s.gs, f); }
  static bool EscortLobby(DevServers&, Session& s, const Frame& f) { return s.play.escortLobby.Answer(*s.gs, f); }
  static bool Escort(DevServers&, Session& s, const Frame& f) { return s.play.escort.Answer(*s.gs, f); }
  static bool GuildHall(DevServers&, Session& s, const Frame& f) { return s.play.guildHall.Answer(*s.gs, f); }
  static bool Artifacts(DevServers&, Session& s, const Frame& f) { return s.play.artifacts.Answer(*s.gs, f); }
  static bool Titles(DevServers&, Session& s, const Frame& f) { return s.play.titles.Answer(*s.gs, f); }
  static bool Wings(DevServers&, Session& s, const Frame& f) { return s.play.wings.Answer(*s.gs, f); }
  static bool Greaves(DevServers&, Session& s, const Frame& f) { return s.play.greaves.Answer(*s.gs, f); }
  static bool SkillChains(DevServers&, Session& s, const Frame& f) { return s.play.skillChains.Answer(*s.gs, f); }
  static bool Jewelry(DevServers&, Session& s, const Frame& f) { return s.play.jewelry.Answer(*s.gs, f); }
  static bool Develop(DevServers&, Session& s, const Frame& f) {
    return s.play.develop.Answer(*s.gs, f, s.play.weapons);
  }
  static bool Weapons(DevServers&, Session& s, const Frame& f) { return s.play.weapons.Answer(*s.gs, f); }
  static bool Items(DevServers&, Session& s, const Frame& f) { return s.play.items.Answer(*s.gs, f); }
  static bool PetRide(DevServers&, Session& s, const Frame& f) { return s.play.petRide.Answer(*s.gs, f); }
  static bool SkillPops(DevServers&, Session& s, const Frame& f) { return s.play.skillPops.Answer(*s.gs, f); }
  static bool Tower(DevServers&, Session& s, const Frame& f) {
    return HandleTowerFrame(*s.gs, s.play.tower, s.play.bag, f);
  }
  static bool Voice(DevServers& d, Session& s, const Frame& f) {
    return s.play.voice.Answer(*s.gs, f, Tip(s), [&d](const std::string& n, const std::string& b) { d.Relay(n, b); });
  }
  static bool Mate(DevServers&, Session& s, const Frame& f) { return s.play.mate.Answer(*s.gs, f); }
  static bool CrusadeSweep(DevServers&, Session& s, const Frame& f) {
    return s.play.crusadeSweep.Answer(*s.gs, s.play.roleId, s.play.bag, f);
  }
  static bool PenPal(DevServers&, Session& s, const Frame& f) { return s.play.penPal.Answer(*s.gs, f); }
  static bool Gifts(DevServers& d, Session& s, const Frame& f) {
    return !IsMira(d, s) && s.play.gifts.Answer(*s.gs, f, static_cast<int32_t>(std::time(nullptr)));
  }
  static bool Ranks(DevServers&, Session& s, const Frame& f) {
    return s.play.ranks.Answer(*s.gs, f, s.play.townRole, s.play.roles);
  }
  static bool Charges(DevServers&, Session& s, const Frame& f) {
    return s.play.charges.Answer(*s.gs, f, s.play.townRole, s.play.bag);
  }
  static bool Chat(DevServers&, Session& s, const Frame& f) { return s.play.chat.Answer(*s.gs, f); }
  static bool Activity(DevServers&, Session& s, const Frame& f) {
    return s.play.activity.Answer(*s.gs, f, s.play.townRole);
  }
  // Team fight: Mira's device hears the team the road's role joined; the frame goes on to the
  // team's own answer.
  static bool JoinMirasTeam(DevServers& d, Session& s, const Frame& f) {
    Msg::OperTeam::Req req;
    if (IsMira(d, s) || !req.ParseFromString(f.body) || req.oper() != Def::EVENT_TEAM_ENTER ||
        req.team().id() != SocialGuild::kTeam)
      return false;
    Msg::OperTeam::Res sync;
    sync.set_oper(Def::EVENT_TEAM_SYNC);
    const Def::RoleTip me = Tip(s);
    *sync.add_team() = SocialGuild::TeamWith(me);
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mTeamSync = sync.SerializeAsString();
      d.mTeamJoiner = me.id();
    }
    d.SendToRoleIn(kScriptedId, kTownScene, "Msg.OperTeam.Res", sync.SerializeAsString());
    return false;
  }
  static bool MatchRooms(DevServers& d, Session& s, const Frame& f) {
    return !IsMira(d, s) && s.play.matchRooms.Answer(*s.gs, f, Tip(s));
  }
  static bool GuildTeam(DevServers&, Session& s, const Frame& f) {
    return s.play.guildTeam.Answer(*s.gs, f, s.play.townRole);
  }

  // The login road: every answer is to a request.
  static bool Login(DevServers& d, Session& s, const Frame& f) {
    Msg::Login::Req req;
    req.ParseFromString(f.body);
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mLoginJson = req.json();
    }
    // Team fight: Mira's account has her role only, so that the team she leads has her device.
    if (d.mOpts.bTeamFight && req.user() == kScriptedUser) {
      s.play.roles.assign(1, MakeRole(kScriptedId, kScriptedName, kScriptedClass));
      s.play.roles[0].set_lvl(kScriptedLevel);
    }
    Msg::Login::Res res;
    res.set_user(req.user());
    s.gs->Send("Msg.Login.Res", res);
    return true;
  }
  static bool Servers(DevServers& d, Session& s, const Frame&) {
    Msg::GetServers::Res servers;
    if (!d.mOpts.bEmptyServerList) {
      Def::App* a = servers.add_app();
      a->set_idx(7);
      a->set_name("Loopback 7");
    }
    s.gs->Send("Msg.GetServers.Res", servers);
    return true;
  }
  static bool LoadUser(DevServers&, Session& s, const Frame&) {
    Msg::LoadUser::Res res;
    res.mutable_user()->set_createtime(1700000000);
    s.gs->Send("Msg.LoadUser.Res", res);
    return true;
  }
  static bool SetServer(DevServers&, Session& s, const Frame&) {
    s.gs->Send("Msg.SetServer.Res", Msg::SetServer::Res());
    return true;
  }
  static bool Config(DevServers& d, Session& s, const Frame& f) {
    Msg::GetConfig::Req req;
    req.ParseFromString(f.body);
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mConfigRequests.push_back(req.type());
    }
    Msg::GetConfig::Res res;
    if (req.type() == 0) {
      // A request for no table: the catalogue.
      res.set_list(true);
      for (int32_t t : d.mOpts.lstConfigTypes) {
        auto* c = res.add_data();
        c->set_type(t);
        c->set_md5(TableVersion(TableBytes(*d.mWorld, d.mOpts, t)));
      }
    } else {
      const std::string raw = TableBytes(*d.mWorld, d.mOpts, req.type());
      auto* c = res.add_data();
      c->set_type(req.type());
      c->set_md5(TableVersion(raw));
      c->set_cfg(Deflate(raw));
      c->set_len(static_cast<int32_t>(raw.size()));
      c->set_serialize_type(0);
    }
    s.gs->Send("Msg.GetConfig.Res", res);
    return true;
  }
  static bool Candidates(DevServers&, Session& s, const Frame&) {
    Msg::GetCandidates::Res cands;
    for (const auto& r : s.play.roles) *cands.add_candidate() = r;
    if (!s.play.roles.empty()) cands.set_last(s.play.roles.back().id());
    s.gs->Send("Msg.GetCandidates.Res", cands);
    return true;
  }
  static bool CreateRole(DevServers& d, Session& s, const Frame& f) {
    Msg::CreateRole::Req req;
    req.ParseFromString(f.body);
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mCreatedNames.push_back(req.name());
    }
    Def::Role r = MakeRole(2000 + static_cast<int64_t>(s.play.roles.size()), req.name(), req.cls());
    s.play.roles.push_back(r);
    Msg::CreateRole::Res res;
    *res.mutable_role() = r;
    s.gs->Send("Msg.CreateRole.Res", res);
    return true;
  }
  // The role as the current-role answer carries it: the features' kits on top of its record.
  static void Equip(DevServers& d, Play& p, int64_t id, Def::Role& role) {
    // Town entry: a role without hit points would lie dead in the town.
    if (d.mOpts.bTownEntry) role.mutable_attr()->set_hp(1000);
    // PVE level: the role's blows must tell against the level's monsters.
    if (d.mOpts.bPVELevel) {
      role.mutable_attr()->set_atk(120);
      role.mutable_attr()->set_def(20);
      AddLevelSkills(role);
      p.skillChains.Seed(role);
      p.skillPops.AddSkill(role);
      AddRoleQuests(role, p.quests);
      AddDialogQuests(role, p.quests);
      AddQuestFormKit(role);
      AddAbyssKit(role);
      AddSweepTicket(role, p.sweep, p.bag);
      AddTowerKit(d.mOpts, role, p.tower);
      p.bounty.roleId = id;
      if (d.mOpts.bTeamFight) AddDungeonKit(role, p.atlas, p.bag);
      p.roleId = id;
    }
    // Town entry: premium currency and energy to spend in the shop.
    if (d.mOpts.bTownEntry) AddShopMoney(role, p.shop, p.bag);
  }
  static bool CurrentRole(DevServers& d, Session& s, const Frame& f) {
    Msg::SetCurrentRole::Req req;
    req.ParseFromString(f.body);
    Msg::SetCurrentRole::Res res;
    res.set_id(req.id());
    for (const auto& r : s.play.roles)
      if (r.id() == req.id()) *res.mutable_role() = r;
    Equip(d, s.play, req.id(), *res.mutable_role());
    s.play.townRole = req.id();
    s.play.townAttr = res.role().attr();
    {
      std::lock_guard<std::mutex> lk(s.mu);
      s.role = res.role();
      s.nRoleId = req.id();
      s.tip.set_id(req.id());
      s.tip.set_name(res.role().name());
      s.tip.set_cls(res.role().cls());
      s.tip.set_lvl(res.role().lvl());
    }
    s.gs->Send("Msg.SetCurrentRole.Res", res);
    if (!d.mOpts.bTownEntry) return true;
    // The server's wall clock, unasked, as the town's timed activities read it.
    Clock(d, s, f);
    // Town entry: the chosen role goes to the world town.
    {
      std::lock_guard<std::mutex> lk(s.mu);
      s.nScene = kTownScene;
    }
    Msg::ChangeScene::Res cs;
    cs.set_role_id(req.id());
    cs.set_scene_id(kTownScene);
    cs.set_dsid(1);
    s.gs->Send("Msg.ChangeScene.Res", cs);
    return true;
  }
  static bool Clock(DevServers&, Session& s, const Frame&) {
    Msg::SyncTime::Res clock;
    clock.set_time(static_cast<int32_t>(std::time(nullptr)));
    s.gs->Send("Msg.SyncTime.Res", clock);
    return true;
  }
  // Town entry: a town stays long enough for the link's silence check, so echoes are answered.
  static bool Echo(DevServers&, Session& s, const Frame& f) {
    Msg::Echo::Req req;
    req.ParseFromString(f.body);
    Msg::Echo::Res res;
    res.set_code(req.code());
    s.gs->Send("Msg.Echo.Res", res);
    return true;
  }
  // Duel: a join is answered and queued; the second device to join makes the match.
  static bool DuelQueue(DevServers& d, Session& s, const Frame& f) {
    Msg::MatchMaking::Req req;
    if (!req.ParseFromString(f.body)) return true;
    Msg::MatchMaking::Res res;
    res.set_eta(5);
    s.gs->Send("Msg.MatchMaking.Res", res);
    if (req.event() == Def::EVENT_MATCH_PUSH) d.QueueForDuel(s.play.townRole);
    return true;
  }
  // Duel: the ring's only other role is the matched rival, at full health.
  static bool DuelRoles(DevServers& d, Session& s, const Frame&) {
    if (!InScene(s, DuelRingOf(d.mOpts).scene)) return false;
    Msg::SyncRoles::Res res;
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      const int64_t rival = d.mDuelRoles.first == s.play.townRole ? d.mDuelRoles.second : d.mDuelRoles.first;
      for (const auto& other : d.mSessions) {
        std::lock_guard<std::mutex> in(other->mu);
        if (other->nRoleId != rival || rival == 0) continue;
        // The rival as its own device has it (its skills where they are armed now, its pet):
        // lockstep needs the same fighter on both devices.
        Def::Role& r = *res.add_role() = other->role;
        std::lock_guard<std::mutex> held(other->itemsMu);
        for (const auto& [id, it] : other->items) {
          if (it.role() != 0 && it.role() != rival) continue;
          auto same = std::find_if(r.mutable_item()->begin(), r.mutable_item()->end(),
                                   [id = id](const Def::Item& x) { return x.id() == id; });
          if (same != r.mutable_item()->end())
            *same = it;
          else
            *r.add_item() = it;
        }
      }
    }
    for (Def::Role& r : *res.mutable_role()) r.mutable_attr()->set_hp(1000);
    s.gs->Send("Msg.SyncRoles.Res", res);
    return true;
  }
  // Arena: the level end is the fight's result, a win (1) or a loss; no rewards here.
  static bool ArenaEnd(DevServers& d, Session& s, const Frame& f) {
    if (!InScene(s, kArenaScene)) return false;
    Msg::SetEvent::Req req;
    if (!req.ParseFromString(f.body) || req.evt() != 102) return true;
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mArenaEnds.push_back(req.arg_a());
    }
    if (req.arg_a() > 0) {
      // A win moves the role up one place: the rank change, its records and the reward mail.
      Def::RoleTip me;
      me.set_id(s.play.townRole);
      for (const Def::Role& r : s.play.roles)
        if (r.id() == s.play.townRole) {
          me.set_name(r.name());
          me.set_cls(r.cls());
          me.set_lvl(r.lvl());
        }
      SendArenaWinRecords(*s.gs, me);
    }
    Msg::PassLevel::Res res;
    res.set_status(req.arg_a() > 0 ? 10 : 12);
    s.gs->Send("Msg.PassLevel.Res", res);
    return true;
  }
  // Duel: the first level end decides for both devices: the sender's win (arg 1) or loss.
  static bool DuelEnd(DevServers& d, Session& s, const Frame& f) {
    if (!InScene(s, DuelRingOf(d.mOpts).scene)) return false;
    Msg::SetEvent::Req req;
    if (!req.ParseFromString(f.body) || req.evt() != 102) return true;
    const int64_t me = s.play.townRole;
    int64_t a = 0, b = 0;
    bool first = false;
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      first = d.mDuelEnds.empty();
      d.mDuelEnds.emplace_back(me, req.arg_a());
      a = d.mDuelRoles.first;
      b = d.mDuelRoles.second;
    }
    if (!first) return true;
    const int64_t winner = req.arg_a() > 0 ? me : (me == a ? b : a);
    for (int64_t id : {a, b}) {
      Msg::PassLevel::Res res;
      res.set_status(id == winner ? 10 : 12);
      d.SendToRoleIn(id, DuelRingOf(d.mOpts).scene, "Msg.PassLevel.Res", res.SerializeAsString());
    }
    return true;
  }
  // Team fight: the stage's roles are the team's other members, wherever they stand yet.
  static bool TeamRoles(DevServers& d, Session& s, const Frame&) {
    if (!InScene(s, SocialGuild::kTeamStage)) return false;
    Msg::SyncRoles::Res res;
    for (const Def::Role& r : TeamMates(d, s)) *res.add_role() = r;
    s.gs->Send("Msg.SyncRoles.Res", res);
    return true;
  }
  // Two townsfolk standing by the entrance (Mira's own device does not see her twice).
  static bool TownRoles(DevServers& d, Session& s, const Frame&) {
    Play& p = s.play;
    Msg::SyncRoles::Res res;
    for (int i = 0; i < 2; ++i) {
      if (i == 0 && IsMira(d, s)) continue;
      Def::Role r = MakeRole(kScriptedId + i, i == 0 ? kScriptedName : "Tobin", kScriptedClass + i);
      r.mutable_pos()->set_x(1.0f + static_cast<float>(i));
      r.mutable_pos()->set_z(0.5f);
      r.mutable_attr()->set_hp(1000);
      *res.add_role() = r;
    }
    // PVE level: the level the win brought reaches the main role with the next sync.
    if (Def::Role up; d.mOpts.bPVELevel && TakeLevelUp(p.quests, up)) *res.add_role() = up;
    s.gs->Send("Msg.SyncRoles.Res", res);
    // Town entry: the road's pushes reach the role standing in the town for the first time.
    if (d.mOpts.bTownEntry && !p.townPushed && p.townRole != 0) {
      p.townPushed = true;
      PushTownRoad(*s.gs, p.townRole, p.townAttr);
      // Mira's own device is not sent what the world's Mira says and gives to the road's role.
      if (!IsMira(d, s)) FirstArrival(d, s);
    }
    if (d.mOpts.bItemRoad && p.townRole != 0 && !IsMira(d, s)) p.guildTeam.Push(*s.gs);
    // Team fight: Mira's device that was not in the town when the road's role joined her team
    // hears it on its arrival (entering the town, a device leaves its old team).
    if (IsMira(d, s) && !p.miraHeardTeam) {
      std::string team;
      {
        std::lock_guard<std::mutex> lk(d.mMu);
        team = d.mTeamSync;
      }
      if (!team.empty()) s.gs->SendRaw("Msg.OperTeam.Res", team, false);
      p.miraHeardTeam = !team.empty();
    }
    return true;
  }
  // The features' pushes of the road's role's first arrival in the town.
  static void FirstArrival(DevServers& d, Session& s) {
    Play& p = s.play;
    testnet::TestGameServer& gs = *s.gs;
    const int64_t id = p.townRole;
    if (d.mOpts.bItemRoad) {
      p.items.Push(gs, id);
      p.jewelry.Push(gs, id);
      p.weapons.Push(gs, id);
      p.develop.Push(gs, id);
      p.gems.Push(gs, id);
      p.artifacts.Push(gs, id);
      p.titles.Push(gs, id);
      p.atlasForms.Push(gs, id);
      p.wings.Push(gs, id);
      p.petRide.Push(gs, id);
      p.penPal.Push(gs, id);
    }
    if (d.mOpts.bPVELevel) p.mate.Push(gs, id);
    if (d.mOpts.bItemRoad) {
      p.guildWar.Push(gs, id);
      p.gifts.Push(gs, id, static_cast<int32_t>(std::time(nullptr)));
    }
    if (d.mOpts.bSocial) {
      p.chat.Push(gs, id);
      p.broadcasts.Push(gs);
    }
    std::lock_guard<std::mutex> lk(s.mu);
    p.escort.Push(gs, id, s.role.lvl());
  }
  // The fight (dsid) a scene asked for is: 1, the town's instance, for a scene not named here.
  static int64_t DsidOf(const Options& o, int32_t scene) {
    int64_t dsid = scene == kLevelScene ? 2 : 1;
    if (scene == kNewbieScene) dsid = kNewbieScene;
    // The arena, the bounty and the atlas dungeon (team fight) are fights of their own.
    if (o.bTeamFight && (scene == kArenaScene || scene == kBountyScene || scene == kAtlasScene)) dsid = scene;
    if (scene == kTowerFloor) dsid = kTowerFloorDsid;
    // A secret room, a lord tower floor, the elite stage, an abyss or crusade stage: fights of their own.
    if (scene == kSecretRoomStage || scene == kLordFloor || scene == kEliteStage || IsAbyssWorldScene(scene))
      dsid = scene;
    // Town instances of their own: the escort lobby, the world map's second town, the
    // domination lobby, the guild hall and its dungeon.
    if (scene == EscortLobbyState::kLobbyScene || scene == kOutskirtsScene || scene == kViceLobbyScene ||
        GuildHallState::IsGuildScene(scene))
      dsid = scene;
    return dsid;
  }
  // PVE level: any scene asked for is entered; the level carries its planned drops (a weapon
  // on the first imp), its drops spread over the level's NPCs, and the boss's gold.
  static bool ChangeScene(DevServers& d, Session& s, const Frame& f) {
    Msg::ChangeScene::Req req;
    req.ParseFromString(f.body);
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mSceneRequests.push_back(req.scene_id());
    }
    {
      std::lock_guard<std::mutex> lk(s.mu);
      s.nScene = req.scene_id();
    }
    Msg::ChangeScene::Res cs;
    cs.set_role_id(s.play.roleId);
    cs.set_scene_id(req.scene_id());
    cs.set_dsid(DsidOf(d.mOpts, req.scene_id()));
    // Team fight: both members' devices meet in one fight on the relay; a member already in
    // the stage is told of the one who came.
    if (d.mOpts.bTeamFight && req.scene_id() == SocialGuild::kTeamStage) {
      cs.set_dsid(kTeamFightDsid);
      if (d.mRelay) d.mRelay->Admit(kTeamFightDsid, s.play.roleId);
      Msg::SyncRoles::Res came;
      {
        std::lock_guard<std::mutex> lk(s.mu);
        *came.add_role() = s.role;
      }
      came.mutable_role(0)->mutable_pos()->set_x(2.0f);
      came.mutable_role(0)->mutable_pos()->set_z(0.5f);
      for (const Def::Role& mate : TeamMates(d, s))
        d.SendToRoleIn(mate.id(), SocialGuild::kTeamStage, "Msg.SyncRoles.Res", came.SerializeAsString());
    }
    // The bounty's imp drops a cleaver as it falls.
    if (d.mOpts.bTeamFight && req.scene_id() == kBountyScene) {
      Def::ItemGroup* planned = cs.add_drop();
      planned->set_idx(1);
      auto* cleaver = planned->add_item();
      cleaver->set_idx(kWeapon);
      cleaver->set_num(1);
    }
    if (req.scene_id() == kLevelScene) {
      Def::ItemGroup* planned = cs.add_drop();
      planned->set_idx(1);
      auto* weapon = planned->add_item();
      weapon->set_idx(kWeapon);
      weapon->set_num(1);
      auto* spread = cs.mutable_drop_a()->add_item();
      spread->set_idx(kGold);
      spread->set_num(30);
      auto* boss = cs.mutable_drop_b()->add_item();
      boss->set_idx(kGold);
      boss->set_num(50);
    }
    s.gs->Send("Msg.ChangeScene.Res", cs);
    return true;
  }
  // Team fight: the atlas dungeon's end and its sweeps, and the bounty level's end and its card flips.
  static bool Dungeon(DevServers&, Session& s, const Frame& f) {
    return HandleDungeonFrame(*s.gs, s.play.atlas, s.play.bag, f, InScene(s, kAtlasScene));
  }
  static bool Bounty(DevServers&, Session& s, const Frame& f) {
    return !InScene(s, SocialGuild::kTeamStage) &&
           HandleBountyFrame(*s.gs, s.play.bounty, s.play.bag, f, InScene(s, kBountyScene));
  }
  static bool Abyss(DevServers&, Session& s, const Frame& f) { return HandleAbyssFrame(*s.gs, s.play.roleId, f); }
  // Team fight: a turned card is drawn here; its item comes as the bag change of the flip.
  static void TeamFlip(DevServers& d, Session& s, const Msg::SetEvent::Req& req) {
    const int64_t roleId = s.play.roleId;
    int32_t nFlip = 0;
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      for (const auto& flip : d.mTeamFlips) nFlip += std::get<0>(flip) == roleId;
      d.mTeamFlips.emplace_back(roleId, req.arg_a(), req.arg_b());
    }
    Msg::SetEvent::Res done;
    done.set_evt(req.evt());
    s.gs->Send("Msg.SetEvent.Res", done);
    s.gs->Send("Msg.GetItems.Res", TeamFlipReward(roleId, nFlip));
  }
  // The level's record a won end (stars) brings.
  static void Passed(Msg::PassLevel::Res& res, int32_t scene, int64_t roleId, int32_t stars) {
    Def::Level* lvl = res.mutable_level();
    lvl->set_scene(scene);
    lvl->set_role(roleId);
    lvl->set_star(stars);
    lvl->set_times(1);
  }
  // PVE level: the level end (102) is answered with the result: a win with the stars sent,
  // the level record and the level's gold and weapon; no stars is a loss.
  static bool LevelEnd(DevServers& d, Session& s, const Frame& f) {
    Play& p = s.play;
    Msg::SetEvent::Req req;
    req.ParseFromString(f.body);
    const bool teamStage = d.mOpts.bTeamFight && InScene(s, SocialGuild::kTeamStage);
    if (teamStage && req.evt() == Def::EVENT_ITEM_REWARD_FLOP) {
      TeamFlip(d, s, req);
      return true;
    }
    if (req.evt() != 102) return true;
    Msg::PassLevel::Res res;
    res.set_status(req.arg_a() > 0 ? 10 : 12);
    if (teamStage) {
      // Team fight: each member's device reports the end; a win with stars is answered so.
      {
        std::lock_guard<std::mutex> lk(d.mMu);
        d.mTeamFightEnds.emplace_back(p.roleId, req.arg_a());
      }
      if (req.arg_a() > 0) Passed(res, SocialGuild::kTeamStage, p.roleId, req.arg_a());
      s.gs->Send("Msg.PassLevel.Res", res);
      return true;
    }
    {
      std::lock_guard<std::mutex> lk(d.mMu);
      d.mLevelEnds.push_back(req.arg_a());
    }
    if (req.arg_a() > 0) {
      Passed(res, kLevelScene, p.roleId, req.arg_a());
      int64_t nextId = p.roleId * 100;
      for (auto [idx, num] : {std::pair{kGold, 80}, std::pair{kWeapon, 1}}) {
        p.bag[idx] += num;
        Def::Item* item = res.add_reward();
        item->set_id(++nextId);
        item->set_idx(idx);
        item->set_role(p.roleId);
        item->set_stack(p.bag[idx]);
      }
    }
    s.gs->Send("Msg.PassLevel.Res", res);
    if (req.arg_a() <= 0) return true;
    if (d.mOpts.bItemRoad) p.greaves.Give(*s.gs, p.roleId);
    OnLevelWon(*s.gs, p.quests);
    OnLevelWonReport(*s.gs, p.quests);
    p.sweep.passed[kLevelScene] = std::max(p.sweep.passed[kLevelScene], req.arg_a());
    return true;
  }
  static bool Shop(DevServers&, Session& s, const Frame& f) {
    return HandleShopFrame(*s.gs, s.play.shop, s.play.bag, f);
  }
  static bool Sweep(DevServers&, Session& s, const Frame& f) {
    return HandleSweepFrame(*s.gs, s.play.sweep, s.play.bag, f);
  }
  // The elder's dialog hands in the report; the next quest follows.
  static bool DialogQuest(DevServers&, Session& s, const Frame& f) {
    return HandleDialogQuestFrame(*s.gs, s.play.quests, f);
  }
  static bool Quest(DevServers&, Session& s, const Frame& f) { return HandleQuestFrame(*s.gs, s.play.quests, f); }
  // The world hears every line, the sender too, as said by the sender's role; an echo goes to
  // the GM it names, not back to its sender.
  static bool ChatLine(DevServers& d, Session& s, const Frame& f) {
    Msg::Chat::Req req;
    if (!req.ParseFromString(f.body) || req.channel() == Def::CHAT_CHANNEL_ECHO) return true;
    Msg::Chat::Res res;
    *res.mutable_src_role() = Tip(s);
    res.set_channel(req.channel());
    res.set_content(req.content());
    res.set_pb_buff(req.pb_buff());
    res.set_audio_len(req.audio_len());
    res.mutable_dst_role()->set_id(req.dst_role_id());
    res.set_stamp(static_cast<int32_t>(std::time(nullptr)));
    d.Relay("Msg.Chat.Res", res.SerializeAsString());
    return true;
  }
  static bool Position(DevServers& d, Session&, const Frame& f) {
    Msg::SyncPos::Req req;
    req.ParseFromString(f.body);
    std::lock_guard<std::mutex> lk(d.mMu);
    d.mSyncPositions.push_back({req.pos().x(), req.pos().y(), req.pos().z()});
    return true;
  }
};

namespace {

bool Always(const Options&) { return true; }
bool WithTown(const Options& o) { return o.bTownEntry; }
bool WithLevel(const Options& o) { return o.bPVELevel; }
bool WithItemRoad(const Options& o) { return o.bItemRoad; }
bool WithSocial(const Options& o) { return o.bSocial; }
bool WithTeamFight(const Options& o) { return o.bTeamFight; }
bool WithTeamFightItems(const Options& o) { return o.bItemRoad && o.bTeamFight; }
bool WithTeamFightLevel(const Options& o) { return o.bPVELevel && o.bTeamFight; }

}  // namespace

// A frame goes to the first handler, in this order, whose name it has (nullptr: a feature
// that knows its own frames), whose options hold and that takes it.
struct DevServers::Route {
  const char* name;
  bool (*on)(const Options&);
  bool (*handle)(DevServers&, Session&, const testnet::ClientFrame&);
};

const DevServers::Route DevServers::kRoutes[] = {
    {nullptr, WithItemRoad, Handlers::GuildWar},
    {nullptr, WithItemRoad, Handlers::AtlasForms},
    {nullptr, WithItemRoad, Handlers::Gems},
    {nullptr, WithTown, Handlers::EscortLobby},
    {nullptr, WithTown, Handlers::Escort},
    {nullptr, WithTown, Handlers::GuildHall},
    {nullptr, WithItemRoad, Handlers::Artifacts},
    {nullptr, WithItemRoad, Handlers::Titles},
    {nullptr, WithItemRoad, Handlers::Wings},
    {nullptr, WithItemRoad, Handlers::Greaves},
    {nullptr, WithLevel, Handlers::SkillChains},
    {nullptr, WithItemRoad, Handlers::Jewelry},
    {nullptr, WithItemRoad, Handlers::Develop},
    {nullptr, WithItemRoad, Handlers::Weapons},
    {nullptr, WithItemRoad, Handlers::Items},
    {nullptr, WithItemRoad, Handlers::PetRide},
    {nullptr, WithLevel, Handlers::SkillPops},
    {nullptr, WithLevel, Handlers::Tower},
    {nullptr, WithSocial, Handlers::Voice},
    {nullptr, WithLevel, Handlers::Mate},
    {nullptr, WithLevel, Handlers::CrusadeSweep},
    {nullptr, WithItemRoad, Handlers::PenPal},
    {nullptr, WithItemRoad, Handlers::Gifts},
    {nullptr, WithTown, Handlers::Ranks},
    {nullptr, WithTown, Handlers::Charges},
    {nullptr, WithSocial, Handlers::Chat},
    {nullptr, WithTown, Handlers::Activity},
    {"Msg.OperTeam.Req", WithTeamFightItems, Handlers::JoinMirasTeam},
    {nullptr, WithItemRoad, Handlers::MatchRooms},
    {nullptr, WithItemRoad, Handlers::GuildTeam},
    {"Msg.Login.Req", Always, Handlers::Login},
    {"Msg.GetServers.Req", Always, Handlers::Servers},
    {"Msg.LoadUser.Req", Always, Handlers::LoadUser},
    {"Msg.SetServer.Req", Always, Handlers::SetServer},
    {"Msg.GetConfig.Req", Always, Handlers::Config},
    {"Msg.GetCandidates.Req", Always, Handlers::Candidates},
    {"Msg.CreateRole.Req", Always, Handlers::CreateRole},
    {"Msg.SetCurrentRole.Req", Always, Handlers::CurrentRole},
    {"Msg.SyncTime.Req", WithTown, Handlers::Clock},
    {"Msg.Echo.Req", WithTown, Handlers::Echo},
    {"Msg.MatchMaking.Req", WithTeamFight, Handlers::DuelQueue},
    {"Msg.SyncRoles.Req", WithTeamFight, Handlers::DuelRoles},
    {"Msg.SetEvent.Req", WithTeamFight, Handlers::ArenaEnd},
    {"Msg.SetEvent.Req", WithTeamFight, Handlers::DuelEnd},
    {"Msg.SyncRoles.Req", WithTeamFight, Handlers::TeamRoles},
    {"Msg.SyncRoles.Req", Always, Handlers::TownRoles},
    {"Msg.ChangeScene.Req", WithLevel, Handlers::ChangeScene},
    {nullptr, WithTeamFightLevel, Handlers::Dungeon},
    {nullptr, WithTeamFightLevel, Handlers::Bounty},
    {nullptr, WithLevel, Handlers::Abyss},
    {"Msg.SetEvent.Req", WithLevel, Handlers::LevelEnd},
    {nullptr, WithTown, Handlers::Shop},
    {nullptr, WithLevel, Handlers::Sweep},
    {nullptr, WithLevel, Handlers::DialogQuest},
    {nullptr, WithLevel, Handlers::Quest},
    {"Msg.Chat.Req", Always, Handlers::ChatLine},
    {"Msg.SyncPos.Req", Always, Handlers::Position},
};

void DevServers::SessionLoop(Session& s) {
  testnet::TestGameServer& gs = *s.gs;
  // What the client is told of its items, kept for the duel's rival record.
  gs.fnSent = [&s](const std::string& name, const std::string& body) {
    Msg::GetItems::Res pushed;
    Msg::OperItems::Res answered;
    const google::protobuf::RepeatedPtrField<Def::Item>* items = nullptr;
    if (name == "Msg.GetItems.Res" && pushed.ParseFromString(body)) items = &pushed.item();
    if (name == "Msg.OperItems.Res" && answered.ParseFromString(body)) items = &answered.item();
    if (!items) return;
    std::lock_guard<std::mutex> lk(s.itemsMu);
    for (const Def::Item& it : *items)
      if (it.id() != 0) s.items[it.id()] = it;
  };
  s.play.items.bGem = mOpts.bTownEntry;  // the ruby's rows come with the town's tables
  // Further accounts have roles of their own, apart from the road player's.
  const int64_t firstId = s.nIndex == 0 ? 1000 : 10000 + 100 * int64_t{s.nIndex};
  const std::string prefix = s.nIndex == 0 ? "Role" : "Guest" + std::to_string(s.nIndex) + "-";
  for (int i = 0; i < mOpts.nCandidates; ++i)
    s.play.roles.push_back(MakeRole(firstId + i, prefix + std::to_string(i), 101 + i % 2));
  while (!mStop && !gs.PeerClosed()) {
    {
      std::vector<std::pair<std::string, std::string>> queued;
      {
        std::lock_guard<std::mutex> lk(s.mu);
        queued.swap(s.inbox);
      }
      for (const auto& [name, body] : queued) {
        gs.SendRaw(name, body, false);
        s.play.miraHeardTeam = s.play.miraHeardTeam || name == "Msg.OperTeam.Res";
      }
    }
    std::optional<testnet::ClientFrame> f;
    try {
      f = gs.NextFrame(std::chrono::milliseconds(50));
    } catch (const std::exception&) {
      gs.CloseClient();
      continue;
    }
    if (!f) continue;
    {
      std::lock_guard<std::mutex> lk(mMu);
      mReceived.push_back(f->name);
      mReceivedBodies.push_back({f->name, f->body});
    }
    for (const Route& r : kRoutes)
      if ((!r.name || f->name == r.name) && r.on(mOpts) && r.handle(*this, s, *f)) break;
  }
}

std::vector<int32_t> DevServers::ConfigRequests() {
  std::lock_guard<std::mutex> lk(mMu);
  return mConfigRequests;
}

std::vector<int32_t> DevServers::SceneRequests() {
  std::lock_guard<std::mutex> lk(mMu);
  return mSceneRequests;
}

std::vector<int32_t> DevServers::LevelEnds() {
  std::lock_guard<std::mutex> lk(mMu);
  return mLevelEnds;
}

std::vector<std::array<float, 3>> DevServers::SyncPositions() {
  std::lock_guard<std::mutex> lk(mMu);
  return mSyncPositions;
}

std::vector<std::string> DevServers::CreatedNames() {
  std::lock_guard<std::mutex> lk(mMu);
  return mCreatedNames;
}

}  // namespace devservers
