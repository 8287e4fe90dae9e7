#pragma once
// The scripted conversations: story dialogs ("Dialog"), the lines fighters say over their
// heads ("DialogBattle") and the town NPCs' greetings ("DialogLobbyNpc"), read once from the
// configuration texts. Rows are held by shared ownership so a form keeps what it shows.
// One lazily made instance; main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class ConfTextMgr;

enum class eNPCDialogStyle : int32_t { no_stand = 0, left_stand = 1, right_stand = 2 };

struct NPCDialogNode {
  int32_t npc_id = 0;  // 0 the main role, else an NPC index
  std::string text;    // "|" separates pages
  eNPCDialogStyle stand_style = eNPCDialogStyle::left_stand;
  std::string script;  // Lua run in the sandbox once the speaker is shown; may be empty
};

struct NPCDialogNodeList {
  int32_t id = 0;
  std::vector<NPCDialogNode> arDlg;
};

struct NPCBattleDlgNode {
  int32_t idx = 0;
  int32_t npcidx = 0;
  float prob = 0;
  int32_t bgtype = 0;
  std::string text;
  float texttime = 0;
  std::string audio;
  float audiov = 0;
  float audiop = 0;
  int32_t audioch = 0;
};

struct NPCBattleDlgGroup {
  int32_t idx = 0;
  std::vector<NPCBattleDlgNode> lstNode;
};

struct NPCLobbyDlgNode {
  int32_t idx = 0;
  int32_t npcidx = 0;
  std::string text;
  float texttime = 0;
  std::string audio;
  float audiov = 0;
  float audiop = 0;
  std::string otherBtn;
  eNPCDialogStyle stand_style = eNPCDialogStyle::left_stand;
};

struct NPCLobbyDialogNodeList {
  int32_t idx = 0;
  std::vector<NPCLobbyDlgNode> arDlg;
};

class NPCDialogConf {
 public:
  // Lobby greetings are stored under this base plus the lobby NPC's id.
  static constexpr int32_t kLobbyDlgBase = 909000;

  // The instance, made and loaded from the configuration texts on first use.
  static NPCDialogConf& Instance();
  // Drops the instance so the next use reads the texts again (tests and a new data set).
  static void DestroyInstance();

  // Loads the three tables from a text set, in the order "Dialog", "DialogBattle", "DialogLobbyNpc".
  void Load(const ConfTextMgr& texts);
  // Each table alone, from its whole text (header line included).
  void LoadDlgText(std::string_view text);
  void LoadBattleDlgText(std::string_view text);
  void LoadLobbyDlgText(std::string_view text);

  std::shared_ptr<const NPCDialogNodeList> GetDlgByID(int32_t id) const;
  std::shared_ptr<const NPCBattleDlgGroup> GetBattleDlgByID(int32_t id) const;
  std::shared_ptr<const NPCLobbyDialogNodeList> GetLobbyDlgByID(int32_t id) const;
  // Ids of the battle groups with at least one line of that NPC, each once, in load order.
  std::vector<int32_t> GetBattleDlgIDListByNPCID(int32_t iNPCID) const;

  std::unordered_map<int32_t, std::shared_ptr<const NPCDialogNodeList>> mapDlgs;
  std::unordered_map<int32_t, std::shared_ptr<const NPCBattleDlgGroup>> mapBattleDlgs;
  std::unordered_map<int32_t, std::shared_ptr<const NPCLobbyDialogNodeList>> mapLobbyDlgs;

 private:
  // Battle group ids in the order they were loaded.
  std::vector<int32_t> lstBattleOrder;
};
