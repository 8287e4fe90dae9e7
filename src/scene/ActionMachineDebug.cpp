/*
 * Keeps the step history of threads and the last errors of a machine as packed 64-bit records.
 * Recording and lookup both go through ConvToLongRec, so an error is found again only under the
 * same type, id and index it was recorded with. Link records put the link id in the node field
 * with index 0, and the type bits keep them apart from node records.
 */
#include "scene/ActionMachineDebug.h"

#include <algorithm>

namespace ActionNode {

int64_t ActionMachineStepRec::ConvToLongRec() const {
  // Unsigned arithmetic: an index with the top bit set packs without signed overflow.
  uint64_t high = static_cast<uint32_t>(static_cast<uint32_t>(tp) + static_cast<uint32_t>(index) * 65536u);
  // Node 5 with type 1 and index 2 gives high = 1 + 2 * 65536 = 0x20001, so the record is
  // 0x0002000100000005.
  uint64_t packed = static_cast<uint64_t>(static_cast<int64_t>(node)) + (high << 32);
  return static_cast<int64_t>(packed);
}

ActionMachineStepRec ActionMachineStepRec::ParseFromLong(int64_t rec) {
  uint64_t u = static_cast<uint64_t>(rec);
  ActionMachineStepRec r;
  r.node = static_cast<int32_t>(static_cast<uint32_t>(u & 0xFFFFFFFFu));
  r.tp = static_cast<eStepRecType>(static_cast<int32_t>((u >> 32) & 0xFFFFu));
  // The index comes back unsigned, 0 to 65535: one packed as -1 reads as 65535.
  r.index = static_cast<int32_t>((u >> 48) & 0xFFFFu);
  return r;
}

void ActionMachineDebug::AddStepRecAction(int32_t threadid, const ActionMachineStepRec& step) {
  auto it = std::find_if(lstThreadHist.begin(), lstThreadHist.end(),
                         [threadid](const auto& h) { return h.nThreadID == threadid; });
  if (it == lstThreadHist.end()) {
    lstThreadHist.push_back({threadid, {}});
    // The push_back may have moved the elements, and the old iterator was the end anyway, so it is
    // taken anew.
    it = std::prev(lstThreadHist.end());
  }
  it->lstRec.push_back(step.ConvToLongRec());
}

void ActionMachineDebug::AddStepRecLink(int32_t threadid, int32_t linkid) {
  AddStepRecAction(threadid, {eStepRecType::link, linkid, 0});
}

void ActionMachineDebug::RecordErrorInNode(int32_t threadid, const ActionMachineStepRec& rec, const std::string& content) {
  // Keyed by place, not by thread: a later error there replaces the earlier one, whichever thread
  // met it.
  mapErr[rec.ConvToLongRec()] = {threadid, content};
}

void ActionMachineDebug::RecordErrorInLink(int32_t threadid, int32_t linkid, const std::string& content) {
  RecordErrorInNode(threadid, {eStepRecType::link, linkid, 0}, content);
}

void ActionMachineDebug::RemoveThread(int32_t threadid) {
  auto it = std::find_if(lstThreadHist.begin(), lstThreadHist.end(),
                         [threadid](const auto& h) { return h.nThreadID == threadid; });
  // Errors the thread recorded stay in mapErr; an id without history is ignored.
  if (it != lstThreadHist.end()) lstThreadHist.erase(it);
}

std::optional<ActionMachineErrorRec> ActionMachineDebug::GetErrorInNode(int32_t nodeid, int32_t action_idx) const {
  auto it = mapErr.find(ActionMachineStepRec{eStepRecType::node, nodeid, action_idx}.ConvToLongRec());
  return it == mapErr.end() ? std::nullopt : std::optional(it->second);
}

std::optional<ActionMachineErrorRec> ActionMachineDebug::GetErrorInLink(int32_t linkid) const {
  auto it = mapErr.find(ActionMachineStepRec{eStepRecType::link, linkid, 0}.ConvToLongRec());
  return it == mapErr.end() ? std::nullopt : std::optional(it->second);
}

}  // namespace ActionNode
