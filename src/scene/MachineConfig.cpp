/*
 * Converts a machine's nodes, links, actions and expressions to and from JSON, and edits the
 * resulting lists. Reading runs top down: MachineConfig walks the two arrays, each entry builds
 * its own actions and expressions, and small helpers either demand a key or tolerate its absence.
 * A broken demand throws MachineError out of the whole read. Nodes and links refer to each other
 * by number, with no pointers between them, and the machine's lists own both.
 */
#include "scene/MachineConfig.h"

#include <cmath>
#include <cstdio>

#include "core/GameUtils.h"

namespace ActionNode {

namespace {
// Marked noreturn because the helpers carry straight on after a failed test, as Req does when it
// dereferences the iterator.
[[noreturn]] void Fail(const std::string& what) { throw MachineError("Machine document: " + what); }

const Json& Req(const Json& js, const char* key) {
  if (!js.is_object()) Fail("expected an object holding \"" + std::string(key) + "\"");
  auto it = js.find(key);
  if (it == js.end()) Fail(std::string("missing \"") + key + "\"");
  return *it;
}
int32_t AsInt(const Json& j, const char* key) {
  if (!j.is_number_integer()) Fail(std::string("\"") + key + "\" is not an integer");
  // Unsigned values are tested first: 18446744073709551615 read as a signed 64-bit number would be
  // -1 and pass the range test below. In this branch it fails, as does 2147483648, while
  // 2147483647 passes.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT32_MAX)) Fail(std::string("\"") + key + "\" does not fit 32 bits");
    return static_cast<int32_t>(u);
  }
  int64_t l = j.get<int64_t>();
  if (l < INT32_MIN || l > INT32_MAX) Fail(std::string("\"") + key + "\" does not fit 32 bits");
  return static_cast<int32_t>(l);
}
int32_t ReqInt(const Json& js, const char* key) { return AsInt(Req(js, key), key); }
// The same limits as AsInt, answered without throwing; the two must stay in step, since callers
// use this to decide whether AsInt may run on an optional key.
bool FitsInt(const Json& j) {
  if (!j.is_number_integer()) return false;
  if (j.is_number_unsigned()) return j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX);
  int64_t l = j.get<int64_t>();
  return l >= INT32_MIN && l <= INT32_MAX;
}
const std::string& ReqString(const Json& js, const char* key) {
  const Json& j = Req(js, key);
  if (!j.is_string()) Fail(std::string("\"") + key + "\" is not a text");
  return j.get_ref<const std::string&>();
}
const Json& ReqArray(const Json& js, const char* key) {
  const Json& j = Req(js, key);
  if (!j.is_array()) Fail(std::string("\"") + key + "\" is not an array");
  return j;
}
std::string OptString(const Json& js, const char* key) {
  auto it = js.find(key);
  return it != js.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

std::string ActionNodeConfigUtils::SerializeRect(const engine::Rect& r) {
  char buf[128];
  // No decimals are written because DeSerializeRect accepts whole numbers only: a width of 80.6
  // goes out as 81.
  std::snprintf(buf, sizeof buf, "%.0f,%.0f,%.0f,%.0f", static_cast<double>(r.x), static_cast<double>(r.y),
                static_cast<double>(r.width), static_cast<double>(r.height));
  return buf;
}

engine::Rect ActionNodeConfigUtils::DeSerializeRect(const std::string& text) {
  std::vector<int32_t> parts;
  size_t b = 0;
  // Runs one step past the last character so that the final part, which no comma follows, is
  // closed too. For "200,200,80,50" the parts begin at 0, 4, 8 and 11.
  for (size_t i = 0; i <= text.size(); ++i)
    if (i == text.size() || text[i] == ',') {
      int32_t v = 0;
      if (!ParseInt(std::string_view(text).substr(b, i - b), v)) Fail("\"pos\" part is not an integer: " + text);
      parts.push_back(v);
      b = i + 1;
    }
  // A part that is not an integer throws, but a wrong number of parts gives the default rectangle.
  if (parts.size() != 4) return {};
  return {static_cast<float>(parts[0]), static_cast<float>(parts[1]), static_cast<float>(parts[2]),
          static_cast<float>(parts[3])};
}

// Returns null rather than throwing for an entry without a usable type. The type is not checked
// against the known action types, so an unknown number survives being read and written back.
std::unique_ptr<ActionConf> ActionConf::Deserialize(const Json& js) {
  if (!js.is_object()) return nullptr;
  auto t = js.find("tp");
  if (t == js.end() || !FitsInt(*t)) return nullptr;
  auto a = std::make_unique<ActionConf>();
  a->tp = AsInt(*t, "tp");
  if (auto e = js.find("exp"); e != js.end() && e->is_object()) a->exp = ExpressionNode::Deserialize(*e);
  if (a->tp == static_cast<int32_t>(eActionType::assign)) a->varname = OptString(js, "var");
  if (a->tp == static_cast<int32_t>(eActionType::waittrue))
    if (auto w = js.find("wait"); w != js.end() && FitsInt(*w)) a->waittype = AsInt(*w, "wait");
  return a;
}

Json ActionConf::Serialize() const {
  Json j = Json::object();
  j["tp"] = tp;
  if (exp) j["exp"] = exp->Serialize();
  if (!desc.empty()) j["desc"] = desc;
  if (tp == static_cast<int32_t>(eActionType::assign)) j["var"] = varname;
  if (tp == static_cast<int32_t>(eActionType::waittrue) && waittype != static_cast<int32_t>(eWaitInterval::normal))
    j["wait"] = waittype;
  return j;
}

// A JSON null gives no node and MachineConfig drops it; other values that are not objects throw.
// Id, position, type, links and actions are required for each kind of node, and the type decides
// which further keys are read.
std::unique_ptr<NodeConfig> NodeConfig::Deserialize(const Json& js) {
  if (js.is_null()) return nullptr;
  if (!js.is_object()) Fail("a node is not an object");
  auto n = std::make_unique<NodeConfig>();
  n->nodeID = ReqInt(js, KEY_ID);
  n->sName = OptString(js, KEY_NAME);
  n->sDesc = OptString(js, KEY_DESC);
  n->rectPos = ActionNodeConfigUtils::DeSerializeRect(ReqString(js, KEY_POS));
  n->eType = static_cast<eNodeType>(ReqInt(js, KEY_TYPE));
  // Flags are stored as numbers and the key is required: 1 or 2 is true, 0 or -1 is false.
  auto flag = [&js](const char* key) { return ReqInt(js, key) > 0; };
  if (n->eType == eNodeType::event_trigger) {
    if (auto it = js.find(KEY_EVENT_TYPE); it != js.end() && FitsInt(*it))
      n->eEventType = static_cast<eTriggerEventType>(AsInt(*it, KEY_EVENT_TYPE));
    const Json& ev = Req(js, KEY_EVENT);
    if (ev.is_string()) n->sEvent = ev.get<std::string>();
    else n->nEvent = AsInt(ev, KEY_EVENT);
    if (auto it = js.find(KEY_EVENT_REPEAT_TYPE); it != js.end())
      n->eRepeatOP = static_cast<eTriggerRepeatType>(AsInt(*it, KEY_EVENT_REPEAT_TYPE));
    n->eCheck = static_cast<eInputParamCheck>(ReqInt(js, KEY_EVENTCHECK));
    n->nParamMin = ReqInt(js, KEY_EVENTPMIN);
    n->nParamMax = ReqInt(js, KEY_EVENTPMAX);
    n->bStartActive = flag(KEY_STARTACTIVE);
    n->bCloseAfterTrigger = flag(KEY_CLOSEAFTERTRIGGER);
  } else if (n->eType == eNodeType::time_trigger) {
    const Json& ti = Req(js, KEY_TIMER_INTERVAL);
    // A whole number is refused: 2.0 passes, 2 does not. Serialize meets this by storing a double,
    // which the JSON library keeps apart from integers.
    if (!ti.is_number_float()) Fail("\"timerinterval\" is not a real number");
    n->fTimerTriggerInterval = static_cast<float>(ti.get<double>());
    n->bStartActive = flag(KEY_STARTACTIVE);
    n->bCloseAfterTrigger = flag(KEY_CLOSEAFTERTRIGGER);
  } else if (n->eType == eNodeType::forkrepeat) {
    // A missing bound means the constant 0, while a key holding something other than an object
    // gives a null expression.
    auto readRange = [&js](const char* key) -> std::unique_ptr<ExpressionNode> {
      auto it = js.find(key);
      if (it == js.end()) return ExpressionNode::NewConstantNode(int32_t{0});
      return it->is_object() ? ExpressionNode::Deserialize(*it) : nullptr;
    };
    n->expRepeatStart = readRange(KEY_REPEAT_START);
    n->expRepeatEnd = readRange(KEY_REPEAT_END);
  }
  for (const Json& l : ReqArray(js, KEY_LINK_IDS)) n->listLinkIDs.push_back(AsInt(l, KEY_LINK_IDS));
  // Null actions stay in the list, so the others keep their positions; Serialize writes them back
  // as JSON null.
  for (const Json& a : ReqArray(js, KEY_ACTIONS)) n->listActions.push_back(ActionConf::Deserialize(a));
  return n;
}

Json NodeConfig::Serialize() const {
  Json j = Json::object();
  j[KEY_ID] = nodeID;
  if (!sName.empty()) j[KEY_NAME] = sName;
  if (!sDesc.empty()) j[KEY_DESC] = sDesc;
  j[KEY_POS] = ActionNodeConfigUtils::SerializeRect(rectPos);
  j[KEY_TYPE] = static_cast<int32_t>(eType);
  if (eType == eNodeType::forkrepeat) {
    if (expRepeatStart) j[KEY_REPEAT_START] = expRepeatStart->Serialize();
    if (expRepeatEnd) j[KEY_REPEAT_END] = expRepeatEnd->Serialize();
  } else if (eType == eNodeType::time_trigger) {
    j[KEY_TIMER_INTERVAL] = static_cast<double>(fTimerTriggerInterval);
    j[KEY_STARTACTIVE] = bStartActive ? 1 : 0;
    j[KEY_CLOSEAFTERTRIGGER] = bCloseAfterTrigger ? 1 : 0;
  } else if (eType == eNodeType::event_trigger) {
    if (eEventType != eTriggerEventType::normal) j[KEY_EVENT_TYPE] = static_cast<int32_t>(eEventType);
    // The text wins when both are set: nEvent is written only if sEvent is empty.
    if (sEvent.empty()) j[KEY_EVENT] = nEvent;
    else j[KEY_EVENT] = sEvent;
    j[KEY_EVENTCHECK] = static_cast<int32_t>(eCheck);
    j[KEY_EVENT_REPEAT_TYPE] = static_cast<int32_t>(eRepeatOP);
    j[KEY_EVENTPMIN] = nParamMin;
    j[KEY_EVENTPMAX] = nParamMax;
    j[KEY_STARTACTIVE] = bStartActive ? 1 : 0;
    j[KEY_CLOSEAFTERTRIGGER] = bCloseAfterTrigger ? 1 : 0;
  }
  j[KEY_LINK_IDS] = listLinkIDs;
  Json acts = Json::array();
  for (const auto& a : listActions) acts.push_back(a ? a->Serialize() : Json());
  j[KEY_ACTIONS] = std::move(acts);
  return j;
}

std::unique_ptr<LinkConfig> LinkConfig::Deserialize(const Json& js) {
  if (js.is_null()) return nullptr;
  if (!js.is_object()) Fail("a link is not an object");
  auto l = std::make_unique<LinkConfig>();
  l->linkID = ReqInt(js, KEY_ID);
  l->preNodeID = ReqInt(js, KEY_PRE_NODE_ID);
  l->nextNodeID = ReqInt(js, KEY_NEXT_NODE_ID);
  l->vStartPos = GameUtils::String2Vector2(ReqString(js, KEY_START_POS));
  l->vEndPos = GameUtils::String2Vector2(ReqString(js, KEY_END_POS));
  if (auto it = js.find(KEY_EXPRESSION); it != js.end() && it->is_object()) l->expression = ExpressionNode::Deserialize(*it);
  return l;
}

Json LinkConfig::Serialize() const {
  Json j = Json::object();
  j[KEY_ID] = linkID;
  j[KEY_PRE_NODE_ID] = preNodeID;
  j[KEY_NEXT_NODE_ID] = nextNodeID;
  j[KEY_START_POS] = GameUtils::Vector22String(vStartPos);
  j[KEY_END_POS] = GameUtils::Vector22String(vEndPos);
  if (expression) j[KEY_EXPRESSION] = expression->Serialize();
  return j;
}

// Appends to the lists without clearing them, so reading into a filled machine adds to it. Null
// entries are dropped here because the lookups and Serialize dereference each entry untested.
void MachineConfig::Deserialize(const Json& js) {
  for (const Json& n : ReqArray(js, ActionNodeCommon::LIST_NODE_CONFIG))
    if (auto node = NodeConfig::Deserialize(n)) listNodeConfig.push_back(std::move(node));
  for (const Json& l : ReqArray(js, ActionNodeCommon::LIST_LINK_CONFIG))
    if (auto link = LinkConfig::Deserialize(l)) listLinkConfig.push_back(std::move(link));
}

Json MachineConfig::Serialize() const {
  Json j = Json::object();
  Json nodes = Json::array();
  for (const auto& n : listNodeConfig) nodes.push_back(n->Serialize());
  Json links = Json::array();
  for (const auto& l : listLinkConfig) links.push_back(l->Serialize());
  j[ActionNodeCommon::LIST_NODE_CONFIG] = std::move(nodes);
  j[ActionNodeCommon::LIST_LINK_CONFIG] = std::move(links);
  return j;
}

NodeConfig* MachineConfig::GetNodeConfigFromID(int32_t id) const {
  for (const auto& n : listNodeConfig)
    if (n->nodeID == id) return n.get();
  return nullptr;
}
LinkConfig* MachineConfig::GetLinkConfigFormID(int32_t id) const {
  for (const auto& l : listLinkConfig)
    if (l->linkID == id) return l.get();
  return nullptr;
}

// Takes the next counter value and skips ids already in use, such as those read from a document,
// which do not move the counter. With the counter at 3 and nodes 3 and 4 present, it tries 3, then
// 4, returns 5 and leaves the counter at 6.
int32_t MachineConfig::_GenIDForNode() {
  int32_t id = nNodeIDGen;
  nNodeIDGen = WrapAdd(nNodeIDGen, 1);
  while (GetNodeConfigFromID(id)) {
    id = nNodeIDGen;
    nNodeIDGen = WrapAdd(nNodeIDGen, 1);
  }
  return id;
}
int32_t MachineConfig::_GenIDForLink() {
  int32_t id = nLinkIDGen;
  nLinkIDGen = WrapAdd(nLinkIDGen, 1);
  while (GetLinkConfigFormID(id)) {
    id = nLinkIDGen;
    nLinkIDGen = WrapAdd(nLinkIDGen, 1);
  }
  return id;
}

// The node is held by unique_ptr, so growth of the list moves the owner and not the node, and
// pointers returned earlier stay valid until their node is deleted.
NodeConfig* MachineConfig::_NewNode(eNodeType tp, engine::Rect box) {
  auto n = std::make_unique<NodeConfig>();
  n->nodeID = _GenIDForNode();
  n->eType = tp;
  n->rectPos = box;
  listNodeConfig.push_back(std::move(n));
  return listNodeConfig.back().get();
}
NodeConfig* MachineConfig::CreateEmptyNode() { return _NewNode(eNodeType::normal, {200, 200, 200, 300}); }
NodeConfig* MachineConfig::CreateEventTriggerNode() { return _NewNode(eNodeType::event_trigger, {200, 200, 200, 300}); }
NodeConfig* MachineConfig::CreateTimerTriggerNode() { return _NewNode(eNodeType::time_trigger, {200, 200, 200, 300}); }
NodeConfig* MachineConfig::CreateForkNode() { return _NewNode(eNodeType::fork, {200, 200, 80, 50}); }
NodeConfig* MachineConfig::CreateForkRepeatNode() {
  NodeConfig* n = _NewNode(eNodeType::forkrepeat, {200, 200, 80, 50});
  n->expRepeatStart = ExpressionNode::NewConstantNode(int32_t{0});
  n->expRepeatEnd = ExpressionNode::NewConstantNode(int32_t{0});
  return n;
}

// The copy gets a fresh id and no link ids, so it starts unconnected.
NodeConfig* MachineConfig::CopyFromCurrentNode(const NodeConfig& src) {
  auto n = std::make_unique<NodeConfig>();
  n->nodeID = _GenIDForNode();
  n->sName = src.sName;
  n->sDesc = src.sDesc;
  n->eType = src.eType;
  n->eCheck = src.eCheck;
  n->eRepeatOP = src.eRepeatOP;
  n->nEvent = src.nEvent;
  n->sEvent = src.sEvent;
  n->nParamMin = src.nParamMin;
  n->nParamMax = src.nParamMax;
  n->fTimerTriggerInterval = src.fTimerTriggerInterval;
  n->bStartActive = src.bStartActive;
  n->bCloseAfterTrigger = src.bCloseAfterTrigger;
  // Placed 30 to the right of the source and 30 below its lower edge: a box of 200, 200, 200, 300
  // gives 230, 530, 200, 300.
  n->rectPos = {src.rectPos.x + 30, src.rectPos.y + src.rectPos.height + 30, src.rectPos.width, src.rectPos.height};
  for (const auto& a : src.listActions) {
    if (!a) {
      n->listActions.push_back(nullptr);
      continue;
    }
    auto c = std::make_unique<ActionConf>();
    c->tp = a->tp;
    // Each action owns its expression, so the copy needs a duplicate instead of a shared pointer.
    if (a->exp) c->exp = a->exp->Duplicate();
    c->waittype = a->waittype;
    c->desc = a->desc;
    c->varname = a->varname;
    n->listActions.push_back(std::move(c));
  }
  listNodeConfig.push_back(std::move(n));
  return listNodeConfig.back().get();
}

// The id is taken as given, with no test for duplicates and no change to the counter;
// _GenIDForNode steps over it later.
NodeConfig* MachineConfig::CreateNewNodeConfig(int32_t nodeId, std::vector<int32_t> listLinks,
                                               std::vector<std::unique_ptr<ActionConf>> listActions) {
  auto n = std::make_unique<NodeConfig>();
  n->nodeID = nodeId;
  n->listLinkIDs = std::move(listLinks);
  n->listActions = std::move(listActions);
  listNodeConfig.push_back(std::move(n));
  return listNodeConfig.back().get();
}

// Compares addresses and frees the match, so the caller's pointer dangles afterwards; a pointer
// from another machine removes nothing.
void MachineConfig::DeleteNode(const NodeConfig* node) {
  std::erase_if(listNodeConfig, [node](const auto& n) { return n.get() == node; });
}
void MachineConfig::DeleteNode(int32_t nodeID) {
  if (NodeConfig* n = GetNodeConfigFromID(nodeID)) DeleteNode(n);
}

// Takes over the expression, which may be null. The node ids are not looked up, so a link can be
// made before its nodes.
LinkConfig* MachineConfig::CreateLink(int32_t linkID, int32_t preNodeID, int32_t nextNodeID,
                                      std::unique_ptr<ExpressionNode> expression) {
  auto l = std::make_unique<LinkConfig>();
  l->linkID = linkID;
  l->preNodeID = preNodeID;
  l->nextNodeID = nextNodeID;
  l->expression = std::move(expression);
  listLinkConfig.push_back(std::move(l));
  return listLinkConfig.back().get();
}
LinkConfig* MachineConfig::CreateEmptyLink() {
  auto l = std::make_unique<LinkConfig>();
  l->linkID = _GenIDForLink();
  // Starts as the constant true instead of null, so Serialize writes an expression for it. The two
  // node ids stay at their defaults for the caller to fill.
  l->expression = ExpressionNode::NewConstantNode(true);
  l->vStartPos = {300, 30};
  l->vEndPos = {200, 60};
  listLinkConfig.push_back(std::move(l));
  return listLinkConfig.back().get();
}
void MachineConfig::DeleteLink(const LinkConfig* link) {
  std::erase_if(listLinkConfig, [link](const auto& l) { return l.get() == link; });
}

}  // namespace ActionNode
