/*
 * Describes a machine as plain data that is read from and written back to JSON. MachineConfig owns
 * the nodes and links; nodes own their actions, and expression trees are held by unique_ptr in
 * whichever part uses them. Nodes and links refer to one another by integer id, so such a
 * reference does not keep its target alive and has to be looked up through MachineConfig. The
 * create and delete operations work on the same two lists that loading fills.
 */
#pragma once
// The configuration of one node-graph machine (nodes with their actions, links) and its JSON
// document: Deserialize raises MachineError or a JSON error for a malformed document, and
// nothing partial is kept by callers. A configuration is read-only once loaded and shared
// by every machine started under its name. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "scene/ExpressionNode.h"

namespace ActionNode {

enum class eNodeType : int32_t { normal = 0, event_trigger = 1, time_trigger = 2, fork = 3, forkrepeat = 4 };
enum class eInputParamCheck : int32_t { alwayse = 0, value = 1, range = 2 };
enum class eTriggerRepeatType : int32_t { normal = 0, skip = 1, restart = 2 };
enum class eTriggerEventType : int32_t { normal = 0, sceneevent = 1 };
enum class eActionType : int32_t { normal = 0, waittrue = 1, waittime = 2, assign = 3, waitobject = 4 };
enum class eWaitInterval : int32_t { critical = 0, fast = 1, normal = 2 };

struct ActionNodeCommon {
  static constexpr const char* LIST_NODE_CONFIG = "nodes";
  static constexpr const char* LIST_LINK_CONFIG = "links";
  static constexpr const char* ACTION_MACHINE = "machine";
};

struct ActionNodeConfigUtils {
  static std::string SerializeRect(const engine::Rect& rect);
  // Four comma-separated integers; another count gives the zero rectangle; a part that is
  // not an integer raises.
  static engine::Rect DeSerializeRect(const std::string& text);
};

// tp and waittype are plain integers rather than enum values, so they can hold numbers outside the
// enums, and code that switches on them needs a default case. The unique_ptr member makes an
// action movable but not copyable.
class ActionConf {
 public:
  int32_t tp = 0;
  std::unique_ptr<ExpressionNode> exp;
  int32_t waittype = static_cast<int32_t>(eWaitInterval::normal);
  std::string desc;
  std::string varname;

  // None for a missing value or a "tp" that is not an integer.
  static std::unique_ptr<ActionConf> Deserialize(const Json& js);
  Json Serialize() const;
};

class NodeConfig {
 public:
  // These texts are the field names of the document, so changing one cuts the code off from
  // documents already written with the old name.
  static constexpr const char* KEY_ID = "id";
  static constexpr const char* KEY_NAME = "name";
  static constexpr const char* KEY_DESC = "desc";
  static constexpr const char* KEY_POS = "pos";
  static constexpr const char* KEY_TYPE = "type";
  static constexpr const char* KEY_EVENT_TYPE = "eventtype";
  static constexpr const char* KEY_EVENT = "event";
  static constexpr const char* KEY_EVENT_REPEAT_TYPE = "eventrep";
  static constexpr const char* KEY_EVENTCHECK = "evpcheck";
  static constexpr const char* KEY_EVENTPMIN = "evpmin";
  static constexpr const char* KEY_EVENTPMAX = "evpmax";
  static constexpr const char* KEY_TIMER_INTERVAL = "timerinterval";
  static constexpr const char* KEY_STARTACTIVE = "startactive";
  static constexpr const char* KEY_CLOSEAFTERTRIGGER = "closeaftertrigger";
  static constexpr const char* KEY_REPEAT_START = "repeatstart";
  static constexpr const char* KEY_REPEAT_END = "repeatend";
  static constexpr const char* KEY_LINK_IDS = "links";
  static constexpr const char* KEY_ACTIONS = "actions";

  int32_t nodeID = 0;
  std::string sName;
  std::string sDesc;
  engine::Rect rectPos;
  eNodeType eType = eNodeType::normal;
  eTriggerEventType eEventType = eTriggerEventType::normal;
  int32_t nEvent = 0;
  std::string sEvent;
  eInputParamCheck eCheck = eInputParamCheck::alwayse;
  int32_t nParamMin = 1;
  int32_t nParamMax = 2;
  eTriggerRepeatType eRepeatOP = eTriggerRepeatType::normal;
  float fTimerTriggerInterval = 1.0f;
  bool bStartActive = true;
  bool bCloseAfterTrigger = false;
  // Both bounds are null until set, unlike LinkConfig::expression, so test them before use.
  std::unique_ptr<ExpressionNode> expRepeatStart;
  std::unique_ptr<ExpressionNode> expRepeatEnd;
  std::vector<int32_t> listLinkIDs;
  std::vector<std::unique_ptr<ActionConf>> listActions;  // null entries are empty slots

  static std::unique_ptr<NodeConfig> Deserialize(const Json& js);
  Json Serialize() const;
};

class LinkConfig {
 public:
  static constexpr const char* KEY_ID = "id";
  static constexpr const char* KEY_PRE_NODE_ID = "prenode";
  static constexpr const char* KEY_NEXT_NODE_ID = "nextnode";
  static constexpr const char* KEY_EXPRESSION = "expression";
  static constexpr const char* KEY_START_POS = "startp";
  static constexpr const char* KEY_END_POS = "endp";

  int32_t linkID = 0;
  int32_t preNodeID = 0;
  int32_t nextNodeID = 0;
  engine::Vector2 vStartPos;
  engine::Vector2 vEndPos;
  // Starts as the constant integer 1, which MachineValue::ToBool counts as true, so a new link has
  // an expression before one is supplied.
  std::unique_ptr<ExpressionNode> expression = ExpressionNode::NewConstantNode(int32_t{1});

  static std::unique_ptr<LinkConfig> Deserialize(const Json& js);
  Json Serialize() const;
};

class MachineConfig {
 public:
  // Entries are held by pointer, so a NodeConfig* or LinkConfig* stays valid when the vector grows
  // and dies only with its own entry.
  std::vector<std::unique_ptr<NodeConfig>> listNodeConfig;
  std::vector<std::unique_ptr<LinkConfig>> listLinkConfig;
  int32_t nNodeIDGen = 1;
  // Starting here leaves 1 to 65536 free for node ids below the first link id.
  int32_t nLinkIDGen = 65537;

  // Fills this object instead of returning a new one, so a caller that catches an exception has to
  // drop the object.
  void Deserialize(const Json& js);
  Json Serialize() const;

  // The method is const but the node it returns is not: constness does not pass through the
  // unique_ptr. Callers must keep to reading once machines share the configuration.
  NodeConfig* GetNodeConfigFromID(int32_t id) const;
  LinkConfig* GetLinkConfigFormID(int32_t id) const;

  // Authoring operations of a graph editor.
  NodeConfig* CreateEmptyNode();
  NodeConfig* CreateEventTriggerNode();
  NodeConfig* CreateTimerTriggerNode();
  NodeConfig* CreateForkNode();
  NodeConfig* CreateForkRepeatNode();
  NodeConfig* CopyFromCurrentNode(const NodeConfig& node);
  // The actions are taken by value and cannot be copied, so the caller has to move the vector in
  // and gives up ownership.
  NodeConfig* CreateNewNodeConfig(int32_t nodeId, std::vector<int32_t> listLinks,
                                  std::vector<std::unique_ptr<ActionConf>> listActions);
  void DeleteNode(const NodeConfig* node);
  void DeleteNode(int32_t nodeID);
  LinkConfig* CreateLink(int32_t linkID, int32_t preNodeID, int32_t nextNodeID, std::unique_ptr<ExpressionNode> expression);
  LinkConfig* CreateEmptyLink();
  void DeleteLink(const LinkConfig* link);
  int32_t _GenIDForNode();
  int32_t _GenIDForLink();

 private:
  NodeConfig* _NewNode(eNodeType tp, engine::Rect box);
};

}  // namespace ActionNode
