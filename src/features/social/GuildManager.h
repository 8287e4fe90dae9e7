#pragma once
// The guild model of the logged-in role, owned by the client: the current guild with its
// members, applicants and counters, the last full guild list, the guild-dungeon timing, the
// guild-war line and the pets used in the guild war, and the few guild requests the client
// sends itself. Server answers reach it through AddUpdateGuild and UpdateGuild; listeners are
// told in registration order. Lookups without a current guild answer none, 0 or the given
// default. Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Cfg/SceneBase.pb.h"
#include "Def/Guild.pb.h"
#include "core/ListenerList.h"
#include "data/EventLogMgr.h"

class GuildManager : public EventLogMgr::GuildView {
 public:
  GuildManager() { sCur = this; }
  ~GuildManager() override;
  GuildManager(const GuildManager&) = delete;
  GuildManager& operator=(const GuildManager&) = delete;
  // The client's guild model, or null without a client.
  static GuildManager* Cur() { return sCur; }

  class Listener {
   public:
    virtual ~Listener() = default;
    // `gl` is null for an answer without a guild record.
    virtual void OnGuildUpdate(const Def::Guild* gl, int32_t oper) = 0;
    virtual void OnGuildListRefresh(const std::vector<Def::Guild>& guilds) = 0;
    virtual void OnGuildDel() = 0;
  };

  struct GuildPVECounter {
    int32_t nProcess = 0;  // a guild counter type; 0 = none
    int32_t nReward = 0;   // a role counter type; 0 = none
  };

  static constexpr int32_t arGuildProcess[8] = {12041, 12042, 12043, 12141, 12142, 12143, 12049, 12149};
  static constexpr int32_t arGuildReward[6] = {12031, 12032, 12033, 12131, 12132, 12133};

  int32_t nLobbySceneId = 991000;
  int32_t nGuildSceneId = 991002;
  int32_t nGuildDungeonSceneId = 991003;
  int32_t nGuildWarSceneId = 961001;
  std::optional<Def::Guild> mCurGuild;
  bool bHideOthers = false;
  int32_t nGuildWarLine = -1;
  std::vector<int32_t> lstUsedPets;

  // Model and lookups.
  const Def::Guild* CurGuild() const override { return mCurGuild ? &*mCurGuild : nullptr; }
  const std::vector<Def::Guild>& lstGuild() const { return mLstGuild; }
  void lstGuild(std::vector<Def::Guild> guilds) { mLstGuild = std::move(guilds); }
  void AddListener(Listener* lsn) { mListeners.Add(lsn); }
  void RemoveListener(Listener* lsn) { mListeners.Remove(lsn); }
  // Forgets the guild list and the current guild; the war line, used pets and bHideOthers stay.
  void Clear();
  void SetCurGuild(const Def::Guild& guild) { mCurGuild = guild; }
  // By the guild's id (64-bit) or by its number shown to players, its sid (32-bit).
  const Def::Guild* FindByID(int64_t id) const;
  const Def::Guild* FindByID(int32_t sid) const;
  // Callers check that a current guild exists first; none without one all the same.
  const Def::Member* FindMemberByID(int64_t id) const;
  const Def::Counter* GetGuildCounter(int32_t counterType) const;
  int32_t GetCounterNum(int32_t counterType, int32_t defautNum) const;
  const Def::Counter* GetGuildMemberCounter(int64_t idMemb, int32_t counterType) const;
  int32_t GetGuildMemberCounterValue(int64_t idMemb, int32_t counterType, int32_t defautNum) const;
  const Def::Counter* GetGuildSelfMemberCounter(int32_t counterType) const;
  int32_t GetGuildSelfMemberCounterValue(int32_t counterType, int32_t defautNum) const;
  static int32_t GetGuildTitleByMember(const Def::Member* member);
  int32_t GetGuildTitle() const override;
  static int32_t GetGuildExp(const Def::Guild& guild);
  int32_t GetGuildDungeonKey() const;
  bool IsGuildDungeonStartOn() const;
  // True for the whole run of a started dungeon, its waiting time and its last second included.
  bool IsGuildDungeonEnded() const;
  int32_t GetGuildDungeonCountDown() const;
  static GuildPVECounter GetGuildPVECounter(int32_t index);
  bool IsPVEPassed(int32_t index) const;
  bool IsPVEAPassed() const { return _IsProcessPassed(12041); }
  bool IsPVEBPassed() const { return _IsProcessPassed(12042); }
  bool IsPVECPassed() const { return _IsProcessPassed(12043); }
  // Attribute bonuses of a unit state, keyed by their display texts; empty for an unknown state.
  static std::map<std::string, int32_t> GetGuildUstate(int32_t id);
  void RefreshGuildSceneNotif() const;

  // Red dots: pure reads of the guild, the main role's counters and the counter table.
  bool CheckGuildApplcate() const;
  bool CheckGuildPray() const;
  bool CheckPrayProcess() const;
  bool CheckGuildPVE() const;
  bool CheckGuildPVEReward(int32_t index) const;
  static bool CheckSceneTicketByCate(int32_t cate);
  bool CheckGuildExplore() const;
  bool CheckGuildDungeonCanOpen() const;
  // The main role masters the guild and the script says fort rewards wait to be handed out.
  bool CheckGuildReward() const;
  bool CheckGuildNotif() const;

  // Requests, sent at once without the wait overlay.
  void SendOperGuild(int32_t oper) override;
  static void SendMatch(int32_t nMode);
  static void SendCancelMatch(int32_t nMode);

  // Server updates.
  void AddUpdateGuild(const Def::Guild* guild, int32_t oper);
  void UpdateGuild(const std::vector<Def::Guild>& guilds, bool bAll, int32_t oper);
  void AddGuild(const Def::Guild* guild, int32_t oper);
  void UpdateMembers(const Def::Guild& guild);

  // Scenes and guild war.
  void ReturnToLobbyScene() const;
  void EnterGuildDungeonScene() const;
  // `sb` is a fort's scene row (category 96); null = none.
  void EnterGuildwarScene(const Config::SceneBase::Item* sb);
  void RecordGuildWarUsePets(int32_t idx);
  bool ExistPets(int32_t idx) const;
  void ResetGuildWarPets() { lstUsedPets.clear(); }
  void ResetGuildWarLineId() { nGuildWarLine = -1; }

 private:
  bool _IsProcessPassed(int32_t process) const;
  static int64_t _MainRoleId();
  static int32_t _RoleCounter(int32_t type);

  std::vector<Def::Guild> mLstGuild;
  ListenerList<Listener> mListeners;
  static inline GuildManager* sCur = nullptr;
};
