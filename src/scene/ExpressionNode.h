#pragma once
// A machine expression tree (a constant, a variable read, or a call of a function from the
// game function map on operand trees), its JSON form, and the process-wide evaluation
// context with the variable tables. Eval raises MachineError (or what a bound operation
// raises); the machine runtime contains it. Trees are read-only once built. Main thread.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "scene/MachineValue.h"

namespace ActionNode {

using Json = nlohmann::ordered_json;
class FuncBind;
class ActionMachine;
class MachineThread;

// Variables of a machine or a thread: ordered (name, value) pairs, names exact.
class MachineVarTable {
 public:
  // Copied, never moved from: a moved-from table would keep the numbers of its head.
  MachineVarTable() = default;
  MachineVarTable(const MachineVarTable&) = default;
  MachineVarTable& operator=(const MachineVarTable&) = default;

  void Set(const std::string& name, MachineValue value);
  MachineValue Get(const std::string& name, MachineValue oDefault = {}) const;
  // The value held under `name` in place; null when there is none.
  const MachineValue* Find(const std::string& name) const { return Find(name, NameKey(name)); }
  // The same with the name's key already at hand.
  const MachineValue* Find(const std::string& name, uint64_t key) const {
    for (size_t i = 0; i < mKeys.size(); ++i)
      if (mKeys[i] == key && (name.size() < 8 || mFps[i].first == name)) return &mFps[i].second;
    return nullptr;
  }
  // The number held under `name` (its key at hand) into `out`; false when there is none or it
  // is no number. The first variables are read from the table itself.
  bool FindNumber(const std::string& name, uint64_t key, MachineNumber& out) const {
    if (KeyIsName(key)) {
      for (size_t i = 0; i < nHead; ++i)
        if (mHead[i].key == key) return _HeadNumber(i, out);
      if (nHead < HEAD_SLOTS) return false;
    }
    return _FindNumberAnywhere(name, key, out);
  }
  const std::vector<std::pair<std::string, MachineValue>>& fps() const { return mFps; }

  // The length and first seven bytes of a name in one word: equal keys of names shorter than
  // eight bytes are equal names, so most lookups compare one word per variable.
  static uint64_t NameKey(const std::string& name) {
    uint64_t k = uint64_t(std::min<size_t>(name.size(), 255)) << 56;
    for (size_t i = 0; i < name.size() && i < 7; ++i) k |= uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return k;
  }
  // Whether a key holds its whole name (one shorter than eight bytes).
  static bool KeyIsName(uint64_t key) { return (key >> 56) < 8; }

 private:
  // The keys and numbers of the first variables, kept in the table itself: a condition that a
  // step re-checks on many threads then reads each thread's variables without leaving the
  // thread's own object. Slot i mirrors mFps[i].
  static constexpr size_t HEAD_SLOTS = 2;
  struct HeadSlot {
    uint64_t key = 0;
    MachineNumber num;
  };
  void _SetHead(size_t i, const MachineValue& v);
  bool _HeadNumber(size_t i, MachineNumber& out) const {
    if (!((nHeadNumbers >> i) & 1u)) return false;
    out = mHead[i].num;
    return true;
  }
  // FindNumber for a long name or a table past its head.
  bool _FindNumberAnywhere(const std::string& name, uint64_t key, MachineNumber& out) const;

  uint8_t nHead = 0;         // slots in use: the smaller of the variable count and HEAD_SLOTS
  uint8_t nHeadNumbers = 0;  // bit i set when slot i holds a number
  HeadSlot mHead[HEAD_SLOTS];
  std::vector<std::pair<std::string, MachineValue>> mFps;
  std::vector<uint64_t> mKeys;  // NameKey of each name of mFps, in the same order
};

// The machine and thread being stepped; set by the runtime.
struct ActionMachineContext {
  static inline ActionMachine* CurMachine = nullptr;
  static inline MachineThread* CurThread = nullptr;
};

class ExpressionNode {
 public:
  enum class ExpressionType { empty = 0, constant = 1, op = 2, getvar = 3 };
  // Deeper trees are refused when read: they come from outside and are walked recursively.
  static constexpr int MAX_READ_DEPTH = 200;

  ExpressionType eNodeType = ExpressionType::empty;
  MachineValue objValue;
  std::shared_ptr<FuncBind> fBind;
  std::vector<std::unique_ptr<ExpressionNode>> lstExpNode;  // null entries are empty slots
  bool bHasOperandList = false;

  static std::unique_ptr<ExpressionNode> NewEmptyNode();
  static std::unique_ptr<ExpressionNode> NewConstantNode(MachineValue v);
  static std::unique_ptr<ExpressionNode> NewGetVarNode();
  static std::unique_ptr<ExpressionNode> NewOPNode();

  MachineValue Eval() const;
  // Eval's truth test (MachineValue::ToBool), without building the value when it is a number.
  bool EvalBool() const {
    MachineNumber num;
    if (mNumbers && _RunNumbers(num)) return num.ToBool();
    return Eval().ToBool();
  }

  // Reads an expression object; raises on a missing "tp" or a value of the wrong JSON type.
  static std::unique_ptr<ExpressionNode> Deserialize(const Json& js, int depth = 0);
  Json Serialize() const;
  std::unique_ptr<ExpressionNode> Duplicate() const;
  static MachineValue ParseTextToConstValue(const std::string& s);
  void EnsureParamListForOPNode();
  int GetDepth() const;

 private:
  // A tree of number constants, variable reads and operators with a numeric form, flattened
  // when it is read into one step per operator, operands first, on a frame of numbers: the
  // constants, then each variable the tree reads (read once), then the steps' results. Eval runs
  // it without recursion or variants, and takes the tree instead when a variable holds no number
  // (the steps have no effects, so nothing shows twice). Null for any other tree.
  struct NumberVar {
    const std::string* name = nullptr;  // the variable node's own name
    uint64_t key = 0;                    // its MachineVarTable::NameKey
    bool own = false;                    // a thread's variable
  };
  struct NumberStep {
    eNumberOp op = eNumberOp::none;
    uint8_t a = 0, b = 0;  // frame slots of the operands
  };
  struct NumberProgram {
    static constexpr size_t MAX_STEPS = 8;
    static constexpr size_t MAX_LEAVES = MAX_STEPS + 1;
    // Frame slots: constants from 0, variables from VARS, step results from RESULTS.
    static constexpr size_t VARS = MAX_LEAVES, RESULTS = 2 * MAX_LEAVES, FRAME = RESULTS + MAX_STEPS;
    MachineNumber consts[MAX_LEAVES];
    NumberVar vars[MAX_LEAVES];
    NumberStep steps[MAX_STEPS];
    uint8_t nConsts = 0, nVars = 0, nSteps = 0;
  };
  std::unique_ptr<const NumberProgram> mNumbers;

  void _FlattenNumbers();
  // Adds this tree's steps to `p`; `slot` is the frame slot of its value. False when the tree
  // has no numeric form or is too large.
  bool _FlattenInto(NumberProgram& p, uint8_t& slot) const;
  bool _RunNumbers(MachineNumber& out) const;
  // Evaluates into `num` when the result is a number that constants, variable reads and the
  // numeric forms of operators gave without the variant (true), else into `val`.
  bool _Eval(MachineNumber& num, std::optional<MachineValue>& val) const;
  // An operator node through its bound call: with two operands already evaluated, or all.
  [[gnu::noinline]] MachineValue _CallWith(MachineValue a, MachineValue b) const;
  [[gnu::noinline]] MachineValue _Call() const;
  // The variable a getvar node reads, in place; null when it is not set.
  const MachineValue* _ReadVar() const;
};

}  // namespace ActionNode
