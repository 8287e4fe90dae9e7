#pragma once
// The rank lists the server sent in answer to rank requests: one list per rank type, held in
// arrival order, and the role's own entries across all types. Listeners hear each own-rank
// answer and each list, synchronously inside SetRankList. Lists are handed out shared: a form
// that keeps one keeps it whole after the same type arrives again. Process-wide, cleared with
// the role's data; main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Def/Buddy.pb.h"
#include "Def/Rank.pb.h"
#include "Msg/GetRanks.pb.h"
#include "core/ListenerList.h"
#include "core/Singleton.h"

class RankListMgr : public Singleton<RankListMgr> {
 public:
  struct Listener {
    virtual ~Listener() = default;
    virtual void OnSelfRankUpdate() {}
    virtual void OnRankUpdate(int32_t type) { (void)type; }
  };

  struct RankList {
    int32_t nRankType = 0;
    std::vector<Def::Rank> lstRank;
    // The engine's real time since start-up when the list arrived.
    float fRefreshTime = 0;
    float EllapsSinceUpdate() const;
  };
  using RankListPtr = std::shared_ptr<const RankList>;

  static constexpr int32_t RANK_SELF = 8192;
  static constexpr int32_t RANK_TOP = 16384;
  static constexpr int32_t RANK_BUDDY_TOWER = 3;  // asked as a list, answered from the friends
  static constexpr int32_t RANK_BABEL_SERVER = 7;

  // The friends of the role (their records carry their rank entries).
  static inline std::function<std::vector<Def::Buddy>()> fnGetFriends;
  // The role card of an arena robot, for an entry that came without one; unset, the card
  // carries the entry's id alone.
  static inline std::function<Def::RoleTip(int64_t)> fnGetArenaRoleTip;

  void AddListener(Listener* ls) { lstListener.Add(ls); }
  void RemoveListener(Listener* ls) { lstListener.Remove(ls); }
  void RemoveAllListener() { lstListener.Clear(); }

  // Asks the server for a list ("Msg.GetRanks.Req" with only `type`); false without a link.
  static bool SendGetRanks(int32_t type);

  // Applies one answer: own entries with the RANK_SELF bit, else the list of its type.
  void SetRankList(const Msg::GetRanks::Res& res);
  // The held list of `tp`, or none; type 3 builds the friends' tower ranking (never none).
  RankListPtr GetRankListByType(int32_t tp) const;
  // The first own entry of type `tp`; none before the first own-rank answer.
  std::optional<Def::Rank> GetMyRank(int32_t tp) const;
  // The entries of GetRankListByType(type) standing on `level`; none when that list is none.
  std::optional<std::vector<Def::Rank>> GetBuddyRankByTowerLevel(int32_t type, int32_t level) const;
  // The first entry of `lst` with that type, or null; valid while `lst` is.
  static const Def::Rank* FindRankByType(const google::protobuf::RepeatedPtrField<Def::Rank>& lst, int32_t type);

  void Clear();

  const std::vector<RankListPtr>& RankTypes() const { return lstRankTypes; }
  const std::optional<std::vector<Def::Rank>>& SelfRank() const { return lstSelfRank; }

 private:
  void _SetSelfRank(const Msg::GetRanks::Res& res);

  ListenerList<Listener> lstListener;
  std::vector<RankListPtr> lstRankTypes;
  std::optional<std::vector<Def::Rank>> lstSelfRank;
};
