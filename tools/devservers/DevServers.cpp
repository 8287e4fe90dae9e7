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
  std::vector<Def::Role> roles;
  int64_t roleId = 0;                // PVE level: the chosen role
  int64_t townRole = 0;              // town entry: the chosen role, its attributes, and
  Def::RoleAttr townAttr;            // whether its first arrival's pushes went out
  bool townPushed = false;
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
  items.bGem = mOpts.bTownEntry;     // the ruby's rows come with the town's tables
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
  // Further accounts have roles of their own, apart from the road player's.
  const int64_t firstId = s.nIndex == 0 ? 1000 : 10000 + 100 * int64_t{s.nIndex};
  const std::string prefix = s.nIndex == 0 ? "Role" : "Guest" + std::to_string(s.nIndex) + "-";
  for (int i = 0; i < mOpts.nCandidates; ++i) roles.push_back(MakeRole(firstId + i, prefix + std::to_string(i), 101 + i % 2));
  auto isMira = [&] { return mOpts.bTeamFight && townRole == kScriptedId; };
  bool miraHeardTeam = false;  // the team as joined, sent to her device
  auto inTeamStage = [&] {
    std::lock_guard<std::mutex> lk(s.mu);
    return s.nScene == SocialGuild::kTeamStage;
  };
  auto inArena = [&] {
    std::lock_guard<std::mutex> lk(s.mu);
    return s.nScene == kArenaScene;
  };
  auto inDuel = [&] {
    std::lock_guard<std::mutex> lk(s.mu);
    return s.nScene == DuelRingOf(mOpts).scene;
  };
  // Mira's team: her device's role and the role that joined it, each seen from the other; a
  // role's latest session (a device that logged in again) tells its record.
  auto teamMates = [&] {
    std::map<int64_t, Def::Role> mates;
    std::lock_guard<std::mutex> lk(mMu);
    for (const auto& other : mSessions) {
      std::lock_guard<std::mutex> in(other->mu);
      const int64_t id = other->nRoleId;
      if (id != 0 && id != townRole && (id == kScriptedId || id == mTeamJoiner)) mates[id] = other->role;
    }
    std::vector<Def::Role> out;
    for (auto& [id, r] : mates) {
      r.mutable_pos()->set_x(2.0f);
      r.mutable_pos()->set_z(0.5f);
      out.push_back(r);
    }
    return out;
  };
  while (!mStop && !gs.PeerClosed()) {
    {
      std::vector<std::pair<std::string, std::string>> queued;
      {
        std::lock_guard<std::mutex> lk(s.mu);
        queued.swap(s.inbox);
      }
      for (const auto& [name, body] : queued) {
        gs.SendRaw(name, body, false);
        miraHeardTeam = miraHeardTeam || name == "Msg.OperTeam.Res";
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
    if (mOpts.bItemRoad && guildWar.Answer(gs, *f, townRole)) continue;
    if (mOpts.bItemRoad && atlasForms.Answer(gs, *f, [&](int32_t scene) {
          std::lock_guard<std::mutex> lk(s.mu);
          s.nScene = scene;
        }))
      continue;
    if (mOpts.bItemRoad && gems.Answer(gs, *f)) continue;
    if (mOpts.bTownEntry && escortLobby.Answer(gs, *f)) continue;
    if (mOpts.bTownEntry && escort.Answer(gs, *f)) continue;
    if (mOpts.bTownEntry && guildHall.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && artifacts.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && titles.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && wings.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && greaves.Answer(gs, *f)) continue;
    if (mOpts.bPVELevel && skillChains.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && jewelry.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && develop.Answer(gs, *f, weapons)) continue;
    if (mOpts.bItemRoad && weapons.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && items.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && petRide.Answer(gs, *f)) continue;
    if (mOpts.bPVELevel && skillPops.Answer(gs, *f)) continue;
    if (mOpts.bPVELevel && HandleTowerFrame(gs, tower, bag, *f)) continue;
    if (mOpts.bSocial && voice.Answer(gs, *f, [&] { std::lock_guard<std::mutex> lk(s.mu); return s.tip; }(),
                                      [this](const std::string& n, const std::string& b) { Relay(n, b); })) continue;
    if (mOpts.bPVELevel && mate.Answer(gs, *f)) continue;
    if (mOpts.bPVELevel && crusadeSweep.Answer(gs, roleId, bag, *f)) continue;
    if (mOpts.bItemRoad && penPal.Answer(gs, *f)) continue;
    if (mOpts.bItemRoad && !isMira() && gifts.Answer(gs, *f, static_cast<int32_t>(std::time(nullptr)))) continue;
    if (mOpts.bTownEntry && ranks.Answer(gs, *f, townRole, roles)) continue;
    if (mOpts.bTownEntry && charges.Answer(gs, *f, townRole, bag)) continue;
    if (mOpts.bSocial && chat.Answer(gs, *f)) continue;
    if (mOpts.bTownEntry && activity.Answer(gs, *f, townRole)) continue;
    if (mOpts.bItemRoad && f->name == "Msg.OperTeam.Req" && mOpts.bTeamFight && !isMira()) {
      // Team fight: Mira's device hears the team the road's role joined.
      Msg::OperTeam::Req req;
      if (req.ParseFromString(f->body) && req.oper() == Def::EVENT_TEAM_ENTER && req.team().id() == SocialGuild::kTeam) {
        Msg::OperTeam::Res sync;
        sync.set_oper(Def::EVENT_TEAM_SYNC);
        Def::RoleTip me;
        {
          std::lock_guard<std::mutex> lk(s.mu);
          me = s.tip;
        }
        *sync.add_team() = SocialGuild::TeamWith(me);
        {
          std::lock_guard<std::mutex> lk(mMu);
          mTeamSync = sync.SerializeAsString();
          mTeamJoiner = me.id();
        }
        SendToRoleIn(kScriptedId, kTownScene, "Msg.OperTeam.Res", sync.SerializeAsString());
      }
    }
    if (mOpts.bItemRoad && !isMira() && matchRooms.Answer(gs, *f, [&] {
          std::lock_guard<std::mutex> lk(s.mu);
          return s.tip;
        }())) continue;
    if (mOpts.bItemRoad && guildTeam.Answer(gs, *f, townRole)) continue;
    // Every answer is to a request; only the town's first arrival brings pushes.
    if (f->name == "Msg.Login.Req") {
      Msg::Login::Req req;
      req.ParseFromString(f->body);
      {
        std::lock_guard<std::mutex> lk(mMu);
        mLoginJson = req.json();
      }
      // Team fight: Mira's account has her role only, so that the team she leads has her device.
      if (mOpts.bTeamFight && req.user() == kScriptedUser) {
        roles.assign(1, MakeRole(kScriptedId, kScriptedName, kScriptedClass));
        roles[0].set_lvl(kScriptedLevel);
      }
      Msg::Login::Res res;
      res.set_user(req.user());
      gs.Send("Msg.Login.Res", res);
    } else if (f->name == "Msg.GetServers.Req") {
      Msg::GetServers::Res servers;
      if (!mOpts.bEmptyServerList) {
        Def::App* a = servers.add_app();
        a->set_idx(7);
        a->set_name("Loopback 7");
      }
      gs.Send("Msg.GetServers.Res", servers);
    } else if (f->name == "Msg.LoadUser.Req") {
      Msg::LoadUser::Res res;
      res.mutable_user()->set_createtime(1700000000);
      gs.Send("Msg.LoadUser.Res", res);
    } else if (f->name == "Msg.SetServer.Req") {
      gs.Send("Msg.SetServer.Res", Msg::SetServer::Res());
    } else if (f->name == "Msg.GetConfig.Req") {
      Msg::GetConfig::Req req;
      req.ParseFromString(f->body);
      {
        std::lock_guard<std::mutex> lk(mMu);
        mConfigRequests.push_back(req.type());
      }
      Msg::GetConfig::Res res;
      if (req.type() == 0) {
        // A request for no table: the catalogue.
        res.set_list(true);
        for (int32_t t : mOpts.lstConfigTypes) {
          auto* c = res.add_data();
          c->set_type(t);
          c->set_md5(TableVersion(TableBytes(*mWorld, mOpts, t)));
        }
      } else {
        const std::string raw = TableBytes(*mWorld, mOpts, req.type());
        auto* c = res.add_data();
        c->set_type(req.type());
        c->set_md5(TableVersion(raw));
        c->set_cfg(Deflate(raw));
        c->set_len(static_cast<int32_t>(raw.size()));
        c->set_serialize_type(0);
      }
      gs.Send("Msg.GetConfig.Res", res);
    } else if (f->name == "Msg.GetCandidates.Req") {
      Msg::GetCandidates::Res cands;
      for (const auto& r : roles) *cands.add_candidate() = r;
      if (!roles.empty()) cands.set_last(roles.back().id());
      gs.Send("Msg.GetCandidates.Res", cands);
    } else if (f->name == "Msg.CreateRole.Req") {
      Msg::CreateRole::Req req;
      req.ParseFromString(f->body);
      {
        std::lock_guard<std::mutex> lk(mMu);
        mCreatedNames.push_back(req.name());
      }
      Def::Role r = MakeRole(2000 + static_cast<int64_t>(roles.size()), req.name(), req.cls());
      roles.push_back(r);
      Msg::CreateRole::Res res;
      *res.mutable_role() = r;
      gs.Send("Msg.CreateRole.Res", res);
    } else if (f->name == "Msg.SetCurrentRole.Req") {
      Msg::SetCurrentRole::Req req;
      req.ParseFromString(f->body);
      Msg::SetCurrentRole::Res res;
      res.set_id(req.id());
      for (const auto& r : roles)
        if (r.id() == req.id()) *res.mutable_role() = r;
      // Town entry: a role without hit points would lie dead in the town.
      if (mOpts.bTownEntry) res.mutable_role()->mutable_attr()->set_hp(1000);
      // PVE level: the role's blows must tell against the level's monsters.
      if (mOpts.bPVELevel) {
        res.mutable_role()->mutable_attr()->set_atk(120);
        res.mutable_role()->mutable_attr()->set_def(20);
        AddLevelSkills(*res.mutable_role());
        skillChains.Seed(*res.mutable_role());
        skillPops.AddSkill(*res.mutable_role());
        AddRoleQuests(*res.mutable_role(), quests);
        AddDialogQuests(*res.mutable_role(), quests);
        AddQuestFormKit(*res.mutable_role());
        AddAbyssKit(*res.mutable_role());
        AddSweepTicket(*res.mutable_role(), sweep, bag);
        AddTowerKit(mOpts, *res.mutable_role(), tower);
        bounty.roleId = req.id();
        if (mOpts.bTeamFight) AddDungeonKit(*res.mutable_role(), atlas, bag);
        roleId = req.id();
      }
      // Town entry: premium currency and energy to spend in the shop.
      if (mOpts.bTownEntry) AddShopMoney(*res.mutable_role(), shop, bag);
      townRole = req.id();
      townAttr = res.role().attr();
      {
        std::lock_guard<std::mutex> lk(s.mu);
        s.role = res.role();
        s.nRoleId = req.id();
        s.tip.set_id(req.id());
        s.tip.set_name(res.role().name());
        s.tip.set_cls(res.role().cls());
        s.tip.set_lvl(res.role().lvl());
      }
      gs.Send("Msg.SetCurrentRole.Res", res);
      if (!mOpts.bTownEntry) continue;
      // The server's wall clock, unasked, as the town's timed activities read it.
      Msg::SyncTime::Res clock;
      clock.set_time(static_cast<int32_t>(std::time(nullptr)));
      gs.Send("Msg.SyncTime.Res", clock);
      // Town entry: the chosen role goes to the world town.
      {
        std::lock_guard<std::mutex> lk(s.mu);
        s.nScene = kTownScene;
      }
      Msg::ChangeScene::Res cs;
      cs.set_role_id(req.id());
      cs.set_scene_id(kTownScene);
      cs.set_dsid(1);
      gs.Send("Msg.ChangeScene.Res", cs);
    } else if (f->name == "Msg.SyncTime.Req" && mOpts.bTownEntry) {
      Msg::SyncTime::Res clock;
      clock.set_time(static_cast<int32_t>(std::time(nullptr)));
      gs.Send("Msg.SyncTime.Res", clock);
    } else if (f->name == "Msg.Echo.Req" && mOpts.bTownEntry) {
      // Town entry: a town stays long enough for the link's silence check, so echoes are answered.
      Msg::Echo::Req req;
      req.ParseFromString(f->body);
      Msg::Echo::Res res;
      res.set_code(req.code());
      gs.Send("Msg.Echo.Res", res);
    } else if (f->name == "Msg.MatchMaking.Req" && mOpts.bTeamFight) {
      // Duel: a join is answered and queued; the second device to join makes the match.
      Msg::MatchMaking::Req req;
      if (!req.ParseFromString(f->body)) continue;
      Msg::MatchMaking::Res res;
      res.set_eta(5);
      gs.Send("Msg.MatchMaking.Res", res);
      if (req.event() == Def::EVENT_MATCH_PUSH) QueueForDuel(townRole);
    } else if (f->name == "Msg.SyncRoles.Req" && mOpts.bTeamFight && inDuel()) {
      // Duel: the ring's only other role is the matched rival, at full health.
      Msg::SyncRoles::Res res;
      int64_t rival = 0;
      {
        std::lock_guard<std::mutex> lk(mMu);
        rival = mDuelRoles.first == townRole ? mDuelRoles.second : mDuelRoles.first;
        for (const auto& other : mSessions) {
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
      gs.Send("Msg.SyncRoles.Res", res);
    } else if (f->name == "Msg.SetEvent.Req" && mOpts.bTeamFight && inArena()) {
      // Arena: the level end is the fight's result, a win (1) or a loss; no rewards here.
      Msg::SetEvent::Req req;
      if (!req.ParseFromString(f->body) || req.evt() != 102) continue;
      {
        std::lock_guard<std::mutex> lk(mMu);
        mArenaEnds.push_back(req.arg_a());
      }
      if (req.arg_a() > 0) {
        // A win moves the role up one place: the rank change, its records and the reward mail.
        Def::RoleTip me;
        me.set_id(townRole);
        for (const Def::Role& r : roles)
          if (r.id() == townRole) {
            me.set_name(r.name());
            me.set_cls(r.cls());
            me.set_lvl(r.lvl());
          }
        SendArenaWinRecords(gs, me);
      }
      Msg::PassLevel::Res res;
      res.set_status(req.arg_a() > 0 ? 10 : 12);
      gs.Send("Msg.PassLevel.Res", res);
    } else if (f->name == "Msg.SetEvent.Req" && mOpts.bTeamFight && inDuel()) {
      // Duel: the first level end decides for both devices: the sender's win (arg 1) or loss.
      Msg::SetEvent::Req req;
      if (!req.ParseFromString(f->body) || req.evt() != 102) continue;
      int64_t a = 0, b = 0;
      bool first = false;
      {
        std::lock_guard<std::mutex> lk(mMu);
        first = mDuelEnds.empty();
        mDuelEnds.emplace_back(townRole, req.arg_a());
        a = mDuelRoles.first;
        b = mDuelRoles.second;
      }
      if (!first) continue;
      const int64_t winner = req.arg_a() > 0 ? townRole : (townRole == a ? b : a);
      for (int64_t id : {a, b}) {
        Msg::PassLevel::Res res;
        res.set_status(id == winner ? 10 : 12);
        SendToRoleIn(id, DuelRingOf(mOpts).scene, "Msg.PassLevel.Res", res.SerializeAsString());
      }
    } else if (f->name == "Msg.SyncRoles.Req" && mOpts.bTeamFight && inTeamStage()) {
      // Team fight: the stage's roles are the team's other members, wherever they stand yet.
      Msg::SyncRoles::Res res;
      for (const Def::Role& r : teamMates()) *res.add_role() = r;
      gs.Send("Msg.SyncRoles.Res", res);
    } else if (f->name == "Msg.SyncRoles.Req") {
      // Two townsfolk standing by the entrance (Mira's own device does not see her twice).
      Msg::SyncRoles::Res res;
      for (int i = 0; i < 2; ++i) {
        if (i == 0 && isMira()) continue;
        Def::Role r = MakeRole(kScriptedId + i, i == 0 ? kScriptedName : "Tobin", kScriptedClass + i);
        r.mutable_pos()->set_x(1.0f + static_cast<float>(i));
        r.mutable_pos()->set_z(0.5f);
        r.mutable_attr()->set_hp(1000);
        *res.add_role() = r;
      }
      // PVE level: the level the win brought reaches the main role with the next sync.
      if (Def::Role up; mOpts.bPVELevel && TakeLevelUp(quests, up)) *res.add_role() = up;
      gs.Send("Msg.SyncRoles.Res", res);
      // Town entry: the road's pushes reach the role standing in the town for the first time.
      if (mOpts.bTownEntry && !townPushed && townRole != 0) {
        townPushed = true;
        PushTownRoad(gs, townRole, townAttr);
        // Mira's own device is not sent what the world's Mira says and gives to the road's role.
        if (mOpts.bItemRoad && !isMira()) items.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) jewelry.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) weapons.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) develop.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) gems.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) artifacts.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) titles.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) atlasForms.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) wings.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) petRide.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) penPal.Push(gs, townRole);
        if (mOpts.bPVELevel && !isMira()) mate.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) guildWar.Push(gs, townRole);
        if (mOpts.bItemRoad && !isMira()) gifts.Push(gs, townRole, static_cast<int32_t>(std::time(nullptr)));
        if (mOpts.bSocial && !isMira()) chat.Push(gs, townRole);
        if (mOpts.bSocial && !isMira()) broadcasts.Push(gs);
        if (!isMira()) {
          std::lock_guard<std::mutex> lk(s.mu);
          escort.Push(gs, townRole, s.role.lvl());
        }
      }
      if (mOpts.bItemRoad && townRole != 0 && !isMira()) guildTeam.Push(gs);
      // Team fight: Mira's device that was not in the town when the road's role joined her team
      // hears it on its arrival (entering the town, a device leaves its old team).
      if (isMira() && !miraHeardTeam) {
        std::string team;
        {
          std::lock_guard<std::mutex> lk(mMu);
          team = mTeamSync;
        }
        if (!team.empty()) gs.SendRaw("Msg.OperTeam.Res", team, false);
        miraHeardTeam = !team.empty();
      }
    } else if (mOpts.bPVELevel && f->name == "Msg.ChangeScene.Req") {
      // PVE level: any scene asked for is entered; the level carries its planned drops (a
      // weapon on the first imp), its drops spread over the level's NPCs, and the boss's gold.
      Msg::ChangeScene::Req req;
      req.ParseFromString(f->body);
      {
        std::lock_guard<std::mutex> lk(mMu);
        mSceneRequests.push_back(req.scene_id());
      }
      {
        std::lock_guard<std::mutex> lk(s.mu);
        s.nScene = req.scene_id();
      }
      Msg::ChangeScene::Res cs;
      cs.set_role_id(roleId);
      cs.set_scene_id(req.scene_id());
      cs.set_dsid(req.scene_id() == kLevelScene ? 2 : 1);
      if (req.scene_id() == kNewbieScene) cs.set_dsid(kNewbieScene);
      // Arena: a fight of its own, not the town the role stands in.
      if (mOpts.bTeamFight && req.scene_id() == kArenaScene) cs.set_dsid(kArenaScene);
      // Bounty: a fight of its own as well.
      if (mOpts.bTeamFight && req.scene_id() == kBountyScene) cs.set_dsid(kBountyScene);
      if (mOpts.bTeamFight && req.scene_id() == kAtlasScene) cs.set_dsid(kAtlasScene);
      // The tower floor: a fight of its own too.
      if (req.scene_id() == kTowerFloor) cs.set_dsid(kTowerFloorDsid);
      // A secret room: a fight of its own.
      if (req.scene_id() == kSecretRoomStage) cs.set_dsid(kSecretRoomStage);
      // A lord tower floor: a fight of its own.
      if (req.scene_id() == kLordFloor) cs.set_dsid(kLordFloor);
      // The elite stage: a fight of its own.
      if (req.scene_id() == kEliteStage) cs.set_dsid(kEliteStage);
      // An abyss or crusade stage: a fight of its own.
      if (IsAbyssWorldScene(req.scene_id())) cs.set_dsid(req.scene_id());
      // The escort lobby is a town instance of its own.
      if (req.scene_id() == EscortLobbyState::kLobbyScene) cs.set_dsid(EscortLobbyState::kLobbyScene);
      // The world map's second town is a town instance of its own.
      if (req.scene_id() == kOutskirtsScene) cs.set_dsid(kOutskirtsScene);
      // The domination lobby is a town instance of its own as well.
      if (req.scene_id() == kViceLobbyScene) cs.set_dsid(kViceLobbyScene);
      // The guild hall and its dungeon: instances of their own.
      if (GuildHallState::IsGuildScene(req.scene_id())) cs.set_dsid(req.scene_id());
      // Team fight: both members' devices meet in one fight on the relay; a member already in
      // the stage is told of the one who came.
      if (mOpts.bTeamFight && req.scene_id() == SocialGuild::kTeamStage) {
        cs.set_dsid(kTeamFightDsid);
        if (mRelay) mRelay->Admit(kTeamFightDsid, roleId);
        Msg::SyncRoles::Res came;
        {
          std::lock_guard<std::mutex> lk(s.mu);
          *came.add_role() = s.role;
        }
        came.mutable_role(0)->mutable_pos()->set_x(2.0f);
        came.mutable_role(0)->mutable_pos()->set_z(0.5f);
        for (const Def::Role& mate : teamMates())
          SendToRoleIn(mate.id(), SocialGuild::kTeamStage, "Msg.SyncRoles.Res", came.SerializeAsString());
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
      gs.Send("Msg.ChangeScene.Res", cs);
    } else if (mOpts.bPVELevel && mOpts.bTeamFight && HandleDungeonFrame(gs, atlas, bag, *f, [&] {
                 std::lock_guard<std::mutex> lk(s.mu);
                 return s.nScene == kAtlasScene;
               }())) {
      // Team fight: the atlas dungeon's end and its sweeps, answered there.
    } else if (mOpts.bPVELevel && mOpts.bTeamFight && !inTeamStage() && HandleBountyFrame(gs, bounty, bag, *f, [&] {
                 std::lock_guard<std::mutex> lk(s.mu);
                 return s.nScene == kBountyScene;
               }())) {
      // Team fight: the bounty level's end and its card flips, answered there.
    } else if (mOpts.bPVELevel && HandleAbyssFrame(gs, roleId, *f)) {
      // PVE level: the abyss entry, answered there.
    } else if (mOpts.bPVELevel && f->name == "Msg.SetEvent.Req") {
      // PVE level: the level end (102) is answered with the result: a win with the stars sent,
      // the level record and the level's gold and weapon; no stars is a loss.
      Msg::SetEvent::Req req;
      req.ParseFromString(f->body);
      if (mOpts.bTeamFight && inTeamStage() && req.evt() == Def::EVENT_ITEM_REWARD_FLOP) {
        // Team fight: a turned card is drawn here; its item comes as the bag change of the flip.
        int32_t nFlip = 0;
        {
          std::lock_guard<std::mutex> lk(mMu);
          for (const auto& flip : mTeamFlips) nFlip += std::get<0>(flip) == roleId;
          mTeamFlips.emplace_back(roleId, req.arg_a(), req.arg_b());
        }
        Msg::SetEvent::Res done;
        done.set_evt(req.evt());
        gs.Send("Msg.SetEvent.Res", done);
        gs.Send("Msg.GetItems.Res", TeamFlipReward(roleId, nFlip));
        continue;
      }
      if (req.evt() != 102) continue;
      if (mOpts.bTeamFight && inTeamStage()) {
        // Team fight: each member's device reports the end; a win with stars is answered so.
        {
          std::lock_guard<std::mutex> lk(mMu);
          mTeamFightEnds.emplace_back(roleId, req.arg_a());
        }
        Msg::PassLevel::Res res;
        res.set_status(req.arg_a() > 0 ? 10 : 12);
        if (req.arg_a() > 0) {
          Def::Level* lvl = res.mutable_level();
          lvl->set_scene(SocialGuild::kTeamStage);
          lvl->set_role(roleId);
          lvl->set_star(req.arg_a());
          lvl->set_times(1);
        }
        gs.Send("Msg.PassLevel.Res", res);
        continue;
      }
      {
        std::lock_guard<std::mutex> lk(mMu);
        mLevelEnds.push_back(req.arg_a());
      }
      Msg::PassLevel::Res res;
      res.set_status(req.arg_a() > 0 ? 10 : 12);
      if (req.arg_a() > 0) {
        Def::Level* lvl = res.mutable_level();
        lvl->set_scene(kLevelScene);
        lvl->set_role(roleId);
        lvl->set_star(req.arg_a());
        lvl->set_times(1);
        int64_t nextId = roleId * 100;
        for (auto [idx, num] : {std::pair{kGold, 80}, std::pair{kWeapon, 1}}) {
          bag[idx] += num;
          Def::Item* item = res.add_reward();
          item->set_id(++nextId);
          item->set_idx(idx);
          item->set_role(roleId);
          item->set_stack(bag[idx]);
        }
      }
      gs.Send("Msg.PassLevel.Res", res);
      if (req.arg_a() > 0 && mOpts.bItemRoad) greaves.Give(gs, roleId);
      if (req.arg_a() > 0) OnLevelWon(gs, quests);
      if (req.arg_a() > 0) OnLevelWonReport(gs, quests);
      if (req.arg_a() > 0) sweep.passed[kLevelScene] = std::max(sweep.passed[kLevelScene], req.arg_a());
    } else if (mOpts.bTownEntry && HandleShopFrame(gs, shop, bag, *f)) {
      // Town entry: mall and money purchases, answered there.
    } else if (mOpts.bPVELevel && HandleSweepFrame(gs, sweep, bag, *f)) {
      // PVE level: sweeps of won levels, answered there.
    } else if (mOpts.bPVELevel && HandleDialogQuestFrame(gs, quests, *f)) {
      // PVE level: the elder's dialog hands in the report; the next quest follows.
    } else if (mOpts.bPVELevel && HandleQuestFrame(gs, quests, *f)) {
      // PVE level: quest claims and counters, answered there.
    } else if (f->name == "Msg.Chat.Req") {
      // The world hears every line, the sender too, as said by the sender's role; an echo
      // goes to the GM it names, not back to its sender.
      Msg::Chat::Req req;
      if (!req.ParseFromString(f->body) || req.channel() == Def::CHAT_CHANNEL_ECHO) continue;
      Msg::Chat::Res res;
      {
        std::lock_guard<std::mutex> lk(s.mu);
        *res.mutable_src_role() = s.tip;
      }
      res.set_channel(req.channel());
      res.set_content(req.content());
      res.set_pb_buff(req.pb_buff());
      res.set_audio_len(req.audio_len());
      res.mutable_dst_role()->set_id(req.dst_role_id());
      res.set_stamp(static_cast<int32_t>(std::time(nullptr)));
      Relay("Msg.Chat.Res", res.SerializeAsString());
    } else if (f->name == "Msg.SyncPos.Req") {
      Msg::SyncPos::Req req;
      req.ParseFromString(f->body);
      std::lock_guard<std::mutex> lk(mMu);
      mSyncPositions.push_back({req.pos().x(), req.pos().y(), req.pos().z()});
    }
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
