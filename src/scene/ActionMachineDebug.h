#pragma once
// Optional step recorder of a machine: per thread, the nodes entered and links taken as
// packed 64-bit keys, and the last error seen at each action and link. Owned by its machine;
// main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ActionNode {

class ActionMachine;

enum class eStepRecType : int32_t { node = 1, link = 2 };

struct ActionMachineStepRec {
  eStepRecType tp = eStepRecType::node;
  int32_t node = 0;
  int32_t index = 0;
  // Bits 0-31 node, 32-47 type, 48-63 index.
  int64_t ConvToLongRec() const;
  static ActionMachineStepRec ParseFromLong(int64_t rec);
};

struct ActionMachineThreadHistory {
  int32_t nThreadID = 0;
  std::vector<int64_t> lstRec;
};

struct ActionMachineErrorRec {
  int32_t nThreadID = 0;
  std::string sErr;
};

class ActionMachineDebug {
 public:
  explicit ActionMachineDebug(ActionMachine* owner) : mOwner(owner) {}

  void AddStepRecAction(int32_t threadid, const ActionMachineStepRec& step);
  void AddStepRecLink(int32_t threadid, int32_t linkid);
  void RecordErrorInNode(int32_t threadid, const ActionMachineStepRec& rec, const std::string& content);
  void RecordErrorInLink(int32_t threadid, int32_t linkid, const std::string& content);
  void RemoveThread(int32_t threadid);
  std::optional<ActionMachineErrorRec> GetErrorInNode(int32_t nodeid, int32_t action_idx) const;
  std::optional<ActionMachineErrorRec> GetErrorInLink(int32_t linkid) const;

  ActionMachine* mOwner;
  std::vector<ActionMachineThreadHistory> lstThreadHist;
  std::map<int64_t, ActionMachineErrorRec> mapErr;
};

}  // namespace ActionNode
