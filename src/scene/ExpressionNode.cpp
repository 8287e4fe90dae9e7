/*
 * Reads expression trees from JSON, evaluates them against the current machine and thread, and
 * writes them back. Deserialize builds the tree and, for an operator at its root, tries to flatten
 * it into a short program of number steps. Eval runs that program first and falls back to walking
 * the tree when a value is missing or not a number. The variable table supports this by mirroring
 * its first entries as ready-made numbers.
 */
#include "scene/ExpressionNode.h"

#include <algorithm>
#include <deque>
#include <optional>

#include "core/LogMgr.h"
#include "scene/ActionMachine.h"
#include "scene/GameFunctionMap.h"

namespace ActionNode {

// Entries are never reordered here: mFps and mKeys share one index, and the first HEAD_SLOTS
// entries are mirrored in mHead. Every write must refresh the mirror, or number reads would see
// the old value.
void MachineVarTable::Set(const std::string& name, MachineValue value) {
  for (size_t i = 0; i < mFps.size(); ++i)
    if (mFps[i].first == name) {
      mFps[i].second = std::move(value);
      if (i < HEAD_SLOTS) _SetHead(i, mFps[i].second);
      return;
    }
  mFps.emplace_back(name, std::move(value));
  mKeys.push_back(NameKey(name));
  if (const size_t i = mFps.size() - 1; i < HEAD_SLOTS) {
    mHead[i].key = mKeys.back();
    nHead = static_cast<uint8_t>(i + 1);
    _SetHead(i, mFps.back().second);
  }
}

// Bit i of nHeadNumbers tells whether head slot i holds a number, for example bit value 4 for slot
// 2. When it is clear, the num in that slot does not count.
void MachineVarTable::_SetHead(size_t i, const MachineValue& v) {
  const auto bit = static_cast<uint8_t>(1u << i);
  if (MachineNumber::From(v, mHead[i].num)) nHeadNumbers |= bit;
  else nHeadNumbers &= static_cast<uint8_t>(~bit);
}

// Compares keys first and the full name only when the key alone does not identify it. False means
// either an unknown name or a value that is not a number.
bool MachineVarTable::_FindNumberAnywhere(const std::string& name, uint64_t key, MachineNumber& out) const {
  const bool whole = KeyIsName(key);
  for (size_t i = 0; i < mKeys.size(); ++i)
    if (mKeys[i] == key && (whole || mFps[i].first == name))
      return i < HEAD_SLOTS ? _HeadNumber(i, out) : MachineNumber::From(mFps[i].second, out);
  return false;
}

// The default stands in only for a name that is not found.
MachineValue MachineVarTable::Get(const std::string& name, MachineValue oDefault) const {
  const MachineValue* v = Find(name);
  return v ? *v : oDefault;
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

namespace {
// Operand lists by nesting depth, kept from one evaluation to the next: a machine step re-checks
// the conditions of many threads, and a fresh list per operator would cost an allocation each.
// An operation that evaluates another tree meanwhile starts one level deeper, so a list in use
// is never handed out twice. Lists are emptied on leaving, so no value outlives its call.
class OperandLists {
 public:
  class Scope {
   public:
    Scope(OperandLists& o, size_t n) : mOwner(o) {
      if (o.mDepth == o.mLists.size()) o.mLists.emplace_back();
      mArgs = &o.mLists[o.mDepth++];
      mArgs->resize(n);
    }
    // Runs during an exception as well, so a throwing function still gives its level back. Scopes
    // must end in reverse order of their start, which local variables guarantee.
    ~Scope() {
      mArgs->clear();
      --mOwner.mDepth;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
    Args& args() { return *mArgs; }

   private:
    OperandLists& mOwner;
    Args* mArgs;
  };
  static OperandLists& Main() {
    static OperandLists lists;
    return lists;
  }

 private:
  std::deque<Args> mLists;  // stable places as it grows
  size_t mDepth = 0;
};
}  // namespace

// A failed number run leaves no result behind, so the tree is then evaluated from the beginning.
// _Eval returns true with num set or false with val set, which is why val can be dereferenced
// unchecked.
MachineValue ExpressionNode::Eval() const {
  MachineNumber num;
  if (mNumbers && _RunNumbers(num)) return num.ToValue();
  std::optional<MachineValue> val;
  return _Eval(num, val) ? num.ToValue() : std::move(*val);
}

// A root slot below RESULTS is a lone constant or variable, which needs no program. The program
// copies the constants and points at the variable names inside the nodes, so it must be rebuilt if
// those change.
void ExpressionNode::_FlattenNumbers() {
  mNumbers.reset();
  auto p = std::make_unique<NumberProgram>();
  uint8_t root = 0;
  if (_FlattenInto(*p, root) && root >= NumberProgram::RESULTS) mNumbers = std::move(p);
}

// Appends this subtree in post-order, operands before their operator, and returns in slot where
// its value will lie. For (a + 2) * a, the variable gets VARS + 0, the constant slot 0, the sum
// RESULTS + 0 and the product RESULTS + 1. On false the half-filled program is of no use and the
// caller discards it.
bool ExpressionNode::_FlattenInto(NumberProgram& p, uint8_t& slot) const {
  using P = NumberProgram;
  switch (eNodeType) {
    case ExpressionType::constant:
      if (p.nConsts == P::MAX_LEAVES || !MachineNumber::From(objValue, p.consts[p.nConsts])) return false;
      slot = p.nConsts++;
      return true;
    case ExpressionType::getvar: {
      const std::string* name = objValue.As<std::string>();
      if (!name) return false;
      // A repeated variable shares one slot, so a run looks it up once.
      for (uint8_t k = 0; k < p.nVars; ++k)
        if (*p.vars[k].name == *name) {
          slot = static_cast<uint8_t>(P::VARS + k);
          return true;
        }
      if (p.nVars == P::MAX_LEAVES) return false;
      // A leading '@' selects the thread's table, anything else the machine's, as in _ReadVar.
      p.vars[p.nVars] = {name, MachineVarTable::NameKey(*name), !name->empty() && name->front() == '@'};
      slot = static_cast<uint8_t>(P::VARS + p.nVars++);
      return true;
    }
    case ExpressionType::op: {
      if (!fBind || fBind->eNumber == eNumberOp::none || fBind->nParamCount != 2 || lstExpNode.size() < 2 ||
          !lstExpNode[0] || !lstExpNode[1])
        return false;
      NumberStep st;
      st.op = fBind->eNumber;
      if (!lstExpNode[0]->_FlattenInto(p, st.a) || !lstExpNode[1]->_FlattenInto(p, st.b)) return false;
      // Checked after the operands because they append their own steps first.
      if (p.nSteps == P::MAX_STEPS) return false;
      slot = static_cast<uint8_t>(P::RESULTS + p.nSteps);
      p.steps[p.nSteps++] = st;
      return true;
    }
    default: return false;
  }
}

// Gives up with false when there is no machine, a variable is absent or not a number, or an
// operation refuses its operands. Raising errors is left to the tree walk.
bool ExpressionNode::_RunNumbers(MachineNumber& out) const {
  using P = NumberProgram;
  const ActionMachine* m = ActionMachineContext::CurMachine;
  if (!m) return false;
  const MachineThread* th = ActionMachineContext::CurThread;
  // Indexed by the variable's own flag: 0 for the machine, 1 for the thread.
  const MachineVarTable* tables[2] = {&m->mVarTable, th ? &th->tVarTable : nullptr};
  const P& p = *mNumbers;
  // Every slot is written before it is read: the frame starts unfilled.
  union Frame {
    Frame() {}
    MachineNumber n[P::FRAME];
  } f;
  // Copies the whole fixed block; no step refers to the slots beyond nConsts.
  std::copy_n(p.consts, P::MAX_LEAVES, f.n);
  for (size_t k = 0; k < p.nVars; ++k) {
    const NumberVar& v = p.vars[k];
    const MachineVarTable* t = tables[v.own];
    if (!t || !t->FindNumber(*v.name, v.key, f.n[P::VARS + k])) return false;
  }
  // The last result is handed on as computed: read back whole from the frame, where it was
  // written in halves, it would stall the load.
  MachineNumber r;
  for (size_t i = 0; i < p.nSteps; ++i) {
    const NumberStep& s = p.steps[i];
    if (!ApplyNumberOp(s.op, f.n[s.a], f.n[s.b], r)) return false;
    f.n[P::RESULTS + i] = r;
  }
  // The root is the last step, and _FlattenNumbers keeps only programs with at least one, so r has
  // been set.
  out = r;
  return true;
}

// The caller must have checked that a machine is current. Null means the variable is unknown,
// while a node without a name or an '@' name outside a thread raises.
const MachineValue* ExpressionNode::_ReadVar() const {
  ActionMachine* m = ActionMachineContext::CurMachine;
  const std::string* name = objValue.As<std::string>();
  if (!name) throw MachineError("Variable name is not set");
  if (!name->empty() && name->front() == '@') {
    MachineThread* th = ActionMachineContext::CurThread;
    if (!th) throw MachineError("No current thread for " + *name);
    return th->tVarTable.Find(*name);
  }
  return m->mVarTable.Find(*name);
}

// Leaves are read here rather than through a call each: most operands are constants and
// variables.
bool ExpressionNode::_Eval(MachineNumber& num, std::optional<MachineValue>& val) const {
  switch (eNodeType) {
    case ExpressionType::constant:
      if (MachineNumber::From(objValue, num)) return true;
      val = objValue;
      return false;
    case ExpressionType::op:
      if (fBind && fBind->eNumber != eNumberOp::none && fBind->nParamCount == 2 && lstExpNode.size() >= 2 &&
          lstExpNode[0] && lstExpNode[1]) {
        // Both operands numbers: the numeric form, with no operand list and no variant.
        MachineNumber a, b;
        std::optional<MachineValue> va, vb;
        const bool na = lstExpNode[0]->_Eval(a, va);
        // Both operands are evaluated, left then right, whatever the first one gives; no operator
        // short-circuits.
        const bool nb = lstExpNode[1]->_Eval(b, vb);
        if (na && nb && ApplyNumberOp(fBind->eNumber, a, b, num)) return true;
        // Reached when an operand is not a number or the numeric form refuses the pair. The values
        // already computed are passed on, so that operands are not evaluated twice.
        val = _CallWith(na ? a.ToValue() : std::move(*va), nb ? b.ToValue() : std::move(*vb));
        return false;
      }
      // Takes the functions with no numeric form or another parameter count, and operators with
      // missing operands.
      val = _Call();
      return false;
    case ExpressionType::getvar: {
      if (!ActionMachineContext::CurMachine) {
        // Outside a machine a variable reads as an empty value, before its name is even looked at.
        val.emplace();
        return false;
      }
      const MachineValue* v = _ReadVar();
      if (v && MachineNumber::From(*v, num)) return true;
      if (v) val = *v;
      else val.emplace();
      return false;
    }
    default:
      val.emplace();
      return false;
  }
}

MachineValue ExpressionNode::_CallWith(MachineValue a, MachineValue b) const {
  OperandLists::Scope scope(OperandLists::Main(), 2);
  Args& args = scope.args();
  args[0] = std::move(a);
  args[1] = std::move(b);
  return fBind->Call(args);
}

// An unbound operator yields an empty value. The list has exactly nParamCount places: surplus
// operands are ignored, missing trailing ones stay default values, and a null one raises.
MachineValue ExpressionNode::_Call() const {
  if (!fBind) return {};
  OperandLists::Scope scope(OperandLists::Main(), static_cast<size_t>(std::max(0, fBind->nParamCount)));
  Args& args = scope.args();
  for (size_t i = 0; i < args.size() && i < lstExpNode.size(); ++i) {
    if (!lstExpNode[i]) throw MachineError("Empty operand " + std::to_string(i) + " of " + fBind->sName);
    // A nested operator takes the next deeper list, and the deque keeps args valid if it has to
    // grow.
    args[i] = lstExpNode[i]->Eval();
  }
  return fBind->Call(args);
}

// The spelling decides the type: "True" is a bool, "1.5" a float, "12" an integer. What does not
// parse, such as "a.b", stays text, and so does "true", since case matters.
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
  // Unsigned values are tested in their own type: 18446744073709551615 read as a signed 64-bit
  // number would become -1 and pass the range check below.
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

// Raises on nesting beyond MAX_READ_DEPTH, which bounds the recursion, and on a missing or
// non-text "tp".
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
      // An entry that is no object keeps its position as a null operand, so later operands do not
      // shift; _Call raises if it needs it.
      for (const Json& p : *it) n->lstExpNode.push_back(p.is_object() ? Deserialize(p, depth + 1) : nullptr);
    }
    // Only the root is flattened, once all its operands exist; its program covers the whole tree.
    if (depth == 0) n->_FlattenNumbers();
    return n;
  }
  if (t == "cons") {
    const Json& c = js.at("cons");
    if (c.is_string()) return NewConstantNode(ParseTextToConstValue(c.get<std::string>()));
    if (c.is_number_integer()) return NewConstantNode(ReadInt32(c, "cons"));
    if (c.is_number_float()) return NewConstantNode(static_cast<float>(c.get<double>()));
    // Other JSON kinds, such as true or null, read as 0.
    return NewConstantNode(int32_t{0});
  }
  if (t == "var") {
    auto n = NewGetVarNode();
    // A missing name is accepted here and raises only when the variable is read.
    if (auto it = js.find("var"); it != js.end() && it->is_string()) n->objValue = it->get<std::string>();
    return n;
  }
  // An unknown "tp" becomes the constant 0, including the "non" that Serialize writes for other
  // node types.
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
          // The operator is still written, but without "params".
          LogMgr::LogError(LogMgr::LOG_AN, "ParamCount<ExpInput.Count");
        } else {
          Json ps = Json::array();
          // Operands beyond the parameter count are left out; an empty one becomes JSON null,
          // which Deserialize turns back into a null operand.
          for (int i = 0; i < n; ++i) ps.push_back(lstExpNode[i] ? lstExpNode[i]->Serialize() : Json());
          j["params"] = std::move(ps);
        }
      }
      break;
    }
    case ExpressionType::constant:
      j["tp"] = "cons";
      // An empty value is written as 0 and therefore comes back as the integer 0.
      if (objValue.IsNone()) j["cons"] = 0;
      else j["cons"] = objValue.ToText();
      break;
    default: j["tp"] = "non"; break;
  }
  return j;
}

// The copy goes through JSON and takes on its conversions: empty constants become 0 and surplus
// operands vanish. It gets a number program of its own.
std::unique_ptr<ExpressionNode> ExpressionNode::Duplicate() const { return Deserialize(Serialize()); }

// Pads with empty constants up to the parameter count; null operands already in the list stay
// null.
void ExpressionNode::EnsureParamListForOPNode() {
  if (eNodeType != ExpressionType::op || !fBind) return;
  bHasOperandList = true;
  while (static_cast<int>(lstExpNode.size()) < fBind->nParamCount) lstExpNode.push_back(NewEmptyNode());
}

// Counts levels, so a leaf is 1 and a + 2 is 2. An operator that never had an operand list also
// counts as 1, and operands beyond the parameter count are ignored.
int ExpressionNode::GetDepth() const {
  if (eNodeType != ExpressionType::op || !bHasOperandList) return 1;
  int n = fBind ? fBind->nParamCount : 0;
  int best = 0;
  for (int i = 0; i < n && i < static_cast<int>(lstExpNode.size()); ++i)
    if (lstExpNode[i]) best = std::max(best, lstExpNode[i]->GetDepth());
  return 1 + best;
}

}  // namespace ActionNode
