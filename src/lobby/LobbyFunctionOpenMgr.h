#pragma once
// Which lobby features are open, from the unlock table "FunctionOpen": a feature is open once
// its unlock counter is 1, or while the role's level, a passed level, a further counter and an
// optional Lua check allow it; its entrance stays hidden until the counter is set. The
// announcement walk asks the hub to announce each newly open feature (the first row of the
// table never); announcing sets the feature's counter to 1 on the server and at once locally.
// The unlock state lives in the role's counters; the manager keeps only the table. Feature ids
// outside the slot array (Lua can pass any number) answer as a feature without a row. Owned by
// the client; the newest one made is Cur(). A main-role listener. Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "actor/MainRoleNotifier.h"

enum class eLobbyFuncSys : int32_t {
  none = 0, skill = 1, gacha = 2, equip_str = 3, friend_ = 4, arena = 5, rank = 6, secret_shop = 7, quest = 8,
  battle_vashmere = 9, dailyquest = 10, jewelry = 11, checkin = 12, skillchain_preview = 13, autobattle = 14,
  gem = 15, battle_tower = 16, battle_dungeon = 17, artifact = 18, guild = 19, battle_crusade = 20, weapon = 21,
  battle_abyss = 22, battle_teampve = 23, world_boss = 24, domanation = 25, breakthrough = 26, pet = 27,
  suzerain_tower = 28, equipuprank = 29, equipupstar = 30, wing_gacha = 31, transport = 32, awaken = 33, ride = 34,
  gachaJar = 35, maxcount = 100
};

enum class eGuideType : int32_t { NONE = 0, SYSTEM_OPEN = 1, SYSTEM_GUIDE = 2 };

class LobbyFunctionOpenMgr : public MainRoleNotifier::Listener {
 public:
  struct FuncLimitState {
    int32_t counter = 0;
    std::string name;
    int32_t type = 0;
    int32_t open_order = 0;
    int32_t reqlevel = 0;
    int32_t reqpve = 0;
    int32_t curpve = 0;
    std::string checkopen_func;
    int32_t rel_counter = 0;
    std::string sprite_name;
    std::string open_desc;
  };
  static constexpr int32_t kSlots = 100;
  static constexpr int32_t kWalkDone = 1100;

  LobbyFunctionOpenMgr();
  ~LobbyFunctionOpenMgr() override;
  LobbyFunctionOpenMgr(const LobbyFunctionOpenMgr&) = delete;
  LobbyFunctionOpenMgr& operator=(const LobbyFunctionOpenMgr&) = delete;
  static LobbyFunctionOpenMgr* Cur() { return sCur; }

  // Reads "FunctionOpen" again (slots and list start empty); a missing text leaves them empty.
  void Init();
  // The table's rows from a text: one header line, rows of at least 11 columns.
  void LoadFromText(std::string_view text);
  // The role's unlocks live in its counters: nothing to drop.
  void Reset() {}

  bool IsFunctionOpen(int32_t func) const;
  bool IsFuctionHided(int32_t func) const;
  int32_t GetFunctionLimitLevel(int32_t func) const;
  // The sprite of a feature's row ("atlas/sprite"), empty without one.
  std::string GetSpriteName(int32_t func) const;
  int32_t DetectOpenTip();
  void NotifyEnterLobby() { DetectOpenTip(); }
  void NotifyFuncOpenSucc(int32_t func);
  int32_t GetNextOpenSystem() const;
  bool CheckStateShouldActivate(const FuncLimitState& row) const;
  int32_t DetectGuideStart() const;
  bool GetPreshowState(eLobbyFuncSys& func, int32_t& openlevel) const {
    func = eLobbyFuncSys::none;
    openlevel = 999;
    return false;
  }

  void OnLevelChange(int32_t old, int32_t cur) override;

  // Lua's "LobbyFunctionOpenMgr" (the queries and the announcement walk on Cur(), false, 0 or
  // nothing without one) and the global table "eLobbyFuncSys"; into the client's Lua state.
  static void PublishToLua();

  std::array<FuncLimitState, kSlots> arLimitState{};
  std::vector<FuncLimitState> mFuncLimitState;

 private:
  // The slot of a feature id; the empty row for ids outside the array.
  const FuncLimitState& _Slot(int32_t func) const;
  // Steps 3 to 6 of the open test (level, passed level, further counter, Lua check).
  bool _ConditionsMet(const FuncLimitState& s) const;
  static inline LobbyFunctionOpenMgr* sCur = nullptr;
  static const FuncLimitState kEmpty;
};
