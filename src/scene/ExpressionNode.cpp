#include "scene/ExpressionNode.h"

#include "core/LogMgr.h"
#include "scene/ActionMachine.h"
#include "scene/GameFunctionMap.h"

namespace ActionNode {

void MachineVarTable::Set(const std::string& name, MachineValue value) {
  for (auto& [n, v] : mFps)
    if (n == name) {
      v = std::move(value);
      return;
    }
  mFps.emplace_back(name, std::move(value));
}

MachineValue MachineVarTable::Get(const std::string& name, MachineValue oDefault) const {
  for (const auto& [n, v] : mFps)
    if (n == name) return v;
  return oDefault;
}

std::unique_ptr<ExpressionNode> ExpressionNode::NewEmptyNode() {
  auto n = std::make_unique<ExpressionNode>();
  n->eNodeType = ExpressionType::constant;
  return n;
}
std::unique_ptr<ExpressionNode> ExpressionNode::NewConstantNode(MachineValue v) {
  auto n = std::make_unique<ExpressionNode>();
  n->eNodeType = ExpressionType::constant;
  n->objValue = std::move(v);
  return n;
}
std::unique_ptr<ExpressionNode> ExpressionNode::NewGetVarNode() {
  auto n = std::make_unique<ExpressionNode>();
  n->eNodeType = ExpressionType::getvar;
  return n;
}
std::unique_ptr<ExpressionNode> ExpressionNode::NewOPNode() {
  auto n = std::make_unique<ExpressionNode>();
  n->eNodeType = ExpressionType::op;
  return n;
}

MachineValue ExpressionNode::Eval() const {
  switch (eNodeType) {
    case ExpressionType::constant: return objValue;
    case ExpressionType::op: {
      if (!fBind) return {};
      std::vector<MachineValue> args(static_cast<size_t>(std::max(0, fBind->nParamCount)));
      for (size_t i = 0; i < args.size() && i < lstExpNode.size(); ++i) {
        if (!lstExpNode[i]) throw MachineError("Empty operand " + std::to_string(i) + " of " + fBind->sName);
        args[i] = lstExpNode[i]->Eval();
      }
      return fBind->Call(args);
    }
    case ExpressionType::getvar: {
      ActionMachine* m = ActionMachineContext::CurMachine;
      if (!m) return {};
      const std::string* name = objValue.As<std::string>();
      if (!name) throw MachineError("Variable name is not set");
      if (!name->empty() && name->front() == '@') {
        MachineThread* th = ActionMachineContext::CurThread;
        if (!th) throw MachineError("No current thread for " + *name);
        return th->tVarTable.Get(*name);
      }
      return m->mVarTable.Get(*name);
    }
    default: return {};
  }
}

MachineValue ExpressionNode::ParseTextToConstValue(const std::string& s) {
  if (s.empty()) return {};
  if (s == "True") return true;
  if (s == "False") return false;
  if (s.find('.') != std::string::npos) {
    float f = 0;
    if (ParseFloat(s, f)) return f;
    return s;
  }
  int32_t i = 0;
  if (ParseInt(s, i)) return i;
  return s;
}

namespace {
int32_t ReadInt32(const Json& j, const char* what) {
  if (!j.is_number_integer()) throw MachineError(std::string("\"") + what + "\" is not an integer");
  if (j.is_number_unsigned()) {
    auto u = j.get<uint64_t>();
    if (u > static_cast<uint64_t>(INT32_MAX)) throw MachineError(std::string("\"") + what + "\" is out of range");
    return static_cast<int32_t>(u);
  }
  auto l = j.get<int64_t>();
  if (l < INT32_MIN || l > INT32_MAX) throw MachineError(std::string("\"") + what + "\" is out of range");
  return static_cast<int32_t>(l);
}
}  // namespace

std::unique_ptr<ExpressionNode> ExpressionNode::Deserialize(const Json& js, int depth) {
  if (depth > MAX_READ_DEPTH) throw MachineError("Expression nested too deeply");
  const Json& tp = js.at("tp");
  if (!tp.is_string()) throw MachineError("Expression \"tp\" is not a text");
  const std::string& t = tp.get_ref<const std::string&>();
  if (t == "op") {
    auto n = NewOPNode();
    const Json& op = js.at("op");
    if (!op.is_string()) throw MachineError("Expression \"op\" is not a text");
    n->fBind = GameFunctionMap::Instance().GetFuncByName(op.get<std::string>());
    if (auto it = js.find("params"); it != js.end()) {
      if (!it->is_array()) throw MachineError("Expression \"params\" is not an array");
      n->bHasOperandList = true;
      for (const Json& p : *it) n->lstExpNode.push_back(p.is_object() ? Deserialize(p, depth + 1) : nullptr);
    }
    return n;
  }
  if (t == "cons") {
    const Json& c = js.at("cons");
    if (c.is_string()) return NewConstantNode(ParseTextToConstValue(c.get<std::string>()));
    if (c.is_number_integer()) return NewConstantNode(ReadInt32(c, "cons"));
    if (c.is_number_float()) return NewConstantNode(static_cast<float>(c.get<double>()));
    return NewConstantNode(int32_t{0});
  }
  if (t == "var") {
    auto n = NewGetVarNode();
    if (auto it = js.find("var"); it != js.end() && it->is_string()) n->objValue = it->get<std::string>();
    return n;
  }
  return NewConstantNode(int32_t{0});
}

Json ExpressionNode::Serialize() const {
  Json j = Json::object();
  switch (eNodeType) {
    case ExpressionType::getvar: {
      j["tp"] = "var";
      const std::string* s = objValue.As<std::string>();
      j["var"] = s ? *s : std::string();
      break;
    }
    case ExpressionType::op: {
      j["tp"] = "op";
      j["op"] = fBind ? fBind->sName : std::string();
      int n = fBind ? fBind->nParamCount : 0;
      if (n > 0) {
        if (static_cast<int>(lstExpNode.size()) < n) {
          LogMgr::LogError(LogMgr::LOG_AN, "ParamCount<ExpInput.Count");
        } else {
          Json ps = Json::array();
          for (int i = 0; i < n; ++i) ps.push_back(lstExpNode[i] ? lstExpNode[i]->Serialize() : Json());
          j["params"] = std::move(ps);
        }
      }
      break;
    }
    case ExpressionType::constant:
      j["tp"] = "cons";
      if (objValue.IsNone()) j["cons"] = 0;
      else j["cons"] = objValue.ToText();
      break;
    default: j["tp"] = "non"; break;
  }
  return j;
}

std::unique_ptr<ExpressionNode> ExpressionNode::Duplicate() const { return Deserialize(Serialize()); }

void ExpressionNode::EnsureParamListForOPNode() {
  if (eNodeType != ExpressionType::op || !fBind) return;
  bHasOperandList = true;
  while (static_cast<int>(lstExpNode.size()) < fBind->nParamCount) lstExpNode.push_back(NewEmptyNode());
}

int ExpressionNode::GetDepth() const {
  if (eNodeType != ExpressionType::op || !bHasOperandList) return 1;
  int n = fBind ? fBind->nParamCount : 0;
  int best = 0;
  for (int i = 0; i < n && i < static_cast<int>(lstExpNode.size()); ++i)
    if (lstExpNode[i]) best = std::max(best, lstExpNode[i]->GetDepth());
  return 1 + best;
}

}  // namespace ActionNode
