/*
 * Turns three configuration texts into tables from an id to a list of dialog lines, and answers
 * lookups on them. Load fetches the texts and hands them to three loaders, each of which clears
 * its own table and gathers neighbouring rows of one id into one list; the first block of an id is
 * kept, later ones are logged and dropped. Lookups hand out shared pointers to const lists, so a
 * list a caller holds outlives a reload or DestroyInstance, while a reference from Instance() does
 * not outlive the latter.
 */
#include "data/NPCDialogConf.h"

#include <algorithm>

#include "core/ConfTextRows.h"
#include "core/LogMgr.h"
#include "data/ConfigMgr.h"
#include "data/GameLang.h"

namespace {
std::unique_ptr<NPCDialogConf> sInstance;

// Column counts passed to the row reader. They must cover the highest index the loaders below use,
// such as c[10] with 11 columns.
constexpr size_t kDlgCols = 4;
constexpr size_t kBattleCols = 11;
constexpr size_t kLobbyCols = 9;

void LogDuplicate(int32_t nText, int32_t id) {
  LogMgr::LogError(LogMgr::LOG_DEBUG, GameLang::GetText(nText) + std::to_string(id));
}

using ConfTextRows::FloatOrZero;
using ConfTextRows::IntOrZero;
}  // namespace

NPCDialogConf& NPCDialogConf::Instance() {
  if (!sInstance) {
    sInstance = std::make_unique<NPCDialogConf>();
    sInstance->Load(ConfigMgr::Instance());
  }
  return *sInstance;
}

void NPCDialogConf::DestroyInstance() { sInstance.reset(); }

void NPCDialogConf::Load(const ConfTextMgr& texts) {
  // The assets are held while their text is read.
  TextAssetPtr dlg = texts.GetConfigText("Dialog"), battle = texts.GetConfigText("DialogBattle"),
               lobby = texts.GetConfigText("DialogLobbyNpc");
  // A missing asset is read as empty text, so its table is emptied instead of keeping earlier
  // rows.
  LoadDlgText(dlg ? std::string_view(dlg->text) : std::string_view{});
  LoadBattleDlgText(battle ? std::string_view(battle->text) : std::string_view{});
  LoadLobbyDlgText(lobby ? std::string_view(lobby->text) : std::string_view{});
}

// Rows collect in pending and are stored when the id changes or the text ends. With ids 5, 5, 7, 5
// the change to 7 stores two rows under 5, the change back to 5 stores one under 7, and the last
// row is a duplicate logged with text 837.
void NPCDialogConf::LoadDlgText(std::string_view text) {
  mapDlgs.clear();
  int32_t nCurId = 0;
  std::vector<NPCDialogNode> pending;
  // The first block of an id wins; a later one is logged with the text of where it ended.
  auto store = [&](int32_t nText) {
    if (pending.empty()) return;
    auto lst = std::make_shared<NPCDialogNodeList>();
    lst->id = nCurId;
    lst->arDlg = std::move(pending);
    pending.clear();
    if (!mapDlgs.try_emplace(nCurId, std::move(lst)).second) LogDuplicate(nText, nCurId);
  };
  ConfTextRows::ForEachRow(text, kDlgCols, [&](const std::vector<std::string_view>& c) {
    const int32_t id = IntOrZero(c[0]);
    const int32_t speaker = IntOrZero(c[1]);
    if (id != nCurId) {
      store(836);
      nCurId = id;
    }
    pending.push_back({speaker, std::string(c[2]),
                       speaker == 0 ? eNPCDialogStyle::left_stand : eNPCDialogStyle::right_stand, std::string(c[3])});
  });
  store(837);
}

namespace {
// Groups rows of one id that follow each other; a group whose id is already known is read
// and dropped, logged with text 838.
template <class Group, class Node, class ReadNode>
void LoadGroups(std::string_view text, size_t nMinCols,
                std::unordered_map<int32_t, std::shared_ptr<const Group>>& map, std::vector<int32_t>* order,
                std::vector<Node> Group::*list, ReadNode read) {
  map.clear();
  if (order) order->clear();
  // The group being filled. The map shares it from its first row on, so rows pushed later show up
  // there without another lookup.
  std::shared_ptr<Group> cur;
  ConfTextRows::ForEachRow(text, nMinCols, [&](const std::vector<std::string_view>& c) {
    Node n = read(c);
    if (!cur || cur->idx != n.idx) {
      cur = std::make_shared<Group>();
      cur->idx = n.idx;
      if (map.try_emplace(n.idx, cur).second) {
        if (order) order->push_back(n.idx);
      } else {
        // The refused group still becomes cur, so the rest of its block goes into an object the
        // map never held, and the block is logged once instead of once per row.
        LogDuplicate(838, n.idx);
      }
    }
    ((*cur).*list).push_back(std::move(n));
  });
}
}  // namespace

void NPCDialogConf::LoadBattleDlgText(std::string_view text) {
  LoadGroups<NPCBattleDlgGroup, NPCBattleDlgNode>(
      text, kBattleCols, mapBattleDlgs, &lstBattleOrder, &NPCBattleDlgGroup::lstNode,
      [](const std::vector<std::string_view>& c) {
        NPCBattleDlgNode n;
        n.idx = IntOrZero(c[0]);
        n.npcidx = IntOrZero(c[2]);
        n.bgtype = IntOrZero(c[3]);
        n.prob = FloatOrZero(c[4]);
        n.text = std::string(c[5]);
        n.texttime = FloatOrZero(c[6]);
        n.audio = std::string(c[7]);
        n.audiov = FloatOrZero(c[8]);
        n.audiop = FloatOrZero(c[9]);
        n.audioch = IntOrZero(c[10]);
        return n;
      });
}

void NPCDialogConf::LoadLobbyDlgText(std::string_view text) {
  LoadGroups<NPCLobbyDialogNodeList, NPCLobbyDlgNode>(
      text, kLobbyCols, mapLobbyDlgs, nullptr, &NPCLobbyDialogNodeList::arDlg,
      [](const std::vector<std::string_view>& c) {
        NPCLobbyDlgNode n;
        n.idx = IntOrZero(c[0]);
        n.npcidx = IntOrZero(c[2]);
        n.text = std::string(c[3]);
        n.texttime = FloatOrZero(c[4]);
        n.audio = std::string(c[5]);
        n.audiov = FloatOrZero(c[6]);
        n.audiop = FloatOrZero(c[7]);
        n.otherBtn = std::string(c[8]);
        n.stand_style = eNPCDialogStyle::left_stand;
        return n;
      });
}

std::shared_ptr<const NPCDialogNodeList> NPCDialogConf::GetDlgByID(int32_t id) const {
  auto it = mapDlgs.find(id);
  return it == mapDlgs.end() ? nullptr : it->second;
}

std::shared_ptr<const NPCBattleDlgGroup> NPCDialogConf::GetBattleDlgByID(int32_t id) const {
  auto it = mapBattleDlgs.find(id);
  return it == mapBattleDlgs.end() ? nullptr : it->second;
}

std::shared_ptr<const NPCLobbyDialogNodeList> NPCDialogConf::GetLobbyDlgByID(int32_t id) const {
  auto it = mapLobbyDlgs.find(id);
  return it == mapLobbyDlgs.end() ? nullptr : it->second;
}

std::vector<int32_t> NPCDialogConf::GetBattleDlgIDListByNPCID(int32_t iNPCID) const {
  std::vector<int32_t> ids;
  // Walks the order list because an unordered_map has no fixed order. at() throws for an id
  // missing from the map, so lstBattleOrder and mapBattleDlgs must change together, as they do in
  // LoadGroups.
  for (int32_t gid : lstBattleOrder) {
    const NPCBattleDlgGroup& g = *mapBattleDlgs.at(gid);
    for (const NPCBattleDlgNode& n : g.lstNode)
      if (n.npcidx == iNPCID && std::find(ids.begin(), ids.end(), n.idx) == ids.end()) ids.push_back(n.idx);
  }
  return ids;
}
