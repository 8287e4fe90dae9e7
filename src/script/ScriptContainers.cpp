/*
 * Implements shared collections of Lua values, the wrappers through which scripts change them, and
 * the conversions between collections and Lua tables. A script passes a collection to a wrapper's
 * Create, which joins its shared ownership, so the collection lives at least as long as the
 * wrapper. Collection indexes count from 0, while the tables made from collections count from 1.
 * List growth has to ask MakeRoom before items are added, because that call enforces the item
 * bound and the memory budget. Describe builds the class descriptions, and Publish needs them
 * before it can put the static tables into the Lua environment.
 */
#include "script/ScriptContainers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "platform/lua/LuaClass.h"
#include "script/ScriptMgr.h"

namespace ScriptInterface {

namespace {

using lua::LuaValue;

// The type test keeps an integer 1 and a float 1.0 apart as keys, whatever == says of them. A key
// must therefore arrive in the type it was stored with, which is what _ConvKey provides for.
bool SameKey(const LuaValue& a, const LuaValue& b) { return a.GetType() == b.GetType() && a == b; }

// A number, or a text that reads whole as one; throws otherwise.
double NumberOf(const LuaValue& v) {
  if (v.IsNumber()) return v.ToNumber();
  if (const std::string* s = v.AsString()) {
    char* end = nullptr;
    double d = std::strtod(s->c_str(), &end);
    // The end pointer must have reached the terminator, so "12" gives 12 and "12x" is refused.
    // Empty text needs its own test because there the end is the terminator as well.
    if (!s->empty() && end && *end == '\0') return d;
  }
  throw std::invalid_argument("key does not convert to a number");
}

// To the nearest integer, halves to even, refused outside [lo, hi].
int64_t RoundedInteger(const LuaValue& v, double lo, double hi) {
  // Integers stay out of the double path, since a double cannot hold each integer beyond 2^53 and
  // the key could change on the way.
  if (v.GetType() == LuaValue::Type::Integer) {
    int64_t i = v.ToInt64();
    if (double(i) < lo || double(i) > hi) throw std::out_of_range("key outside the integer range");
    return i;
  }
  // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
  double r = std::nearbyint(NumberOf(v));
  // The negated form refuses NaN as well, which the text "nan" can yield through strtod.
  if (!(r >= lo && r <= hi)) throw std::out_of_range("key outside the integer range");
  return static_cast<int64_t>(r);
}

// Checks a position counted from 0: with n = 3, 0 to 2 pass, and an empty collection refuses every
// index.
size_t Index(int64_t i, size_t n) {
  if (i < 0 || static_cast<uint64_t>(i) >= n) throw std::out_of_range("index " + std::to_string(i) + " outside the collection");
  return static_cast<size_t>(i);
}

// Turns the raw pointer from the binding into a further owner of the same object. A shared_ptr
// built from the raw pointer would be a second, independent owner and would delete the object
// twice. Null gives null, and so does an object that no shared_ptr owns.
template <class T>
std::shared_ptr<T> Shared(T* p) {
  return p ? p->weak_from_this().lock() : nullptr;
}

LuaValue ToLuaArray(const std::vector<LuaValue>& items) {
  lua::LuaTable t = ScriptMgr::Instance().ScriptNewTable();
  if (!t.IsValid()) return {};
  for (size_t i = 0; i < items.size(); ++i) t.Set(int64_t(i + 1), items[i]);
  return t;
}

template <class T>
LuaValue ObjectOrNil(std::shared_ptr<T> p) {
  return p ? LuaValue::Object(std::move(p)) : LuaValue();
}

}  // namespace

// Tests the Lua type and never converts: Int32 and Int64 refuse the float 3.0, while Float and
// Double take integers too and leave them as integers. Any lets everything through, nil included.
void CheckKind(ElemKind k, const LuaValue& v) {
  bool ok = true;
  switch (k) {
    case ElemKind::Any: break;
    case ElemKind::Int32:
      ok = v.GetType() == LuaValue::Type::Integer && v.ToInt64() >= std::numeric_limits<int32_t>::min() &&
           v.ToInt64() <= std::numeric_limits<int32_t>::max();
      break;
    case ElemKind::Int64: ok = v.GetType() == LuaValue::Type::Integer; break;
    case ElemKind::Float:
    case ElemKind::Double: ok = v.IsNumber(); break;
    case ElemKind::Bool: ok = v.GetType() == LuaValue::Type::Boolean; break;
    case ElemKind::String: ok = v.IsString(); break;
  }
  if (!ok) throw std::invalid_argument("value of the wrong type for the collection");
}

std::shared_ptr<ScriptArray> ScriptArray::Make(ElemKind k, std::vector<LuaValue> items) {
  // Every item is checked before the array exists. As Set checks too and Items gives only a const
  // view, the array cannot come to hold an item of another kind.
  for (const LuaValue& v : items) CheckKind(k, v);
  auto a = std::make_shared<ScriptArray>();
  a->mKind = k;
  a->mItems = std::move(items);
  return a;
}

const LuaValue& ScriptArray::At(int64_t i) const { return mItems[Index(i, mItems.size())]; }

void ScriptArray::Set(int64_t i, const LuaValue& v) {
  // Both checks come before the write, so a refused call leaves the array as it was.
  size_t at = Index(i, mItems.size());
  CheckKind(mKind, v);
  mItems[at] = v;
}

// The starting items are neither counted against kMaxItems nor charged here; the first MakeRoom
// that goes through charges for them along with the new ones.
std::shared_ptr<ScriptList> ScriptList::Make(std::vector<LuaValue> items) {
  auto l = std::make_shared<ScriptList>();
  l->items = std::move(items);
  return l;
}

// To be called before the items are added. It checks and charges but does not reserve capacity or
// change `items`.
void ScriptList::MakeRoom(size_t n) {
  const size_t need = items.size() + n;
  // n is tested by itself as well, because for a huge n the sum could wrap round to a small number
  // and pass.
  if (n > kMaxItems || need > kMaxItems)
    throw std::length_error("a list holds at most " + std::to_string(kMaxItems) + " items");
  if (need <= mCharged) return;
  // Charged in doublings, so that growing by one costs a charge now and then.
  const size_t cover = std::min(std::max(need, mCharged * 2), kMaxItems);
  lua::LuaState* ls = ScriptMgr::Instance().env();
  // The new charge is taken while the old one is still held. If it is refused with an exception,
  // mCharge and mCharged keep their former values and still match. Without an environment there is
  // no charge, yet the covered count moves on.
  std::shared_ptr<const void> next = ls ? ls->ChargeMemory(cover * sizeof(LuaValue)) : nullptr;
  mCharge = std::move(next);
  mCharged = cover;
}

std::shared_ptr<ScriptDictionary> ScriptDictionary::Make(ElemKind keyKind) {
  auto d = std::make_shared<ScriptDictionary>();
  d->mKeyKind = keyKind;
  return d;
}

void ScriptDictionary::Add(const LuaValue& key, const LuaValue& value) {
  CheckKind(mKeyKind, key);
  // The kind check does not cover this, as ElemKind::Any accepts nil.
  if (key.IsNil()) throw std::invalid_argument("nil key");
  // An existing entry is never overwritten; to replace a value, remove the key first. The search
  // runs through all entries, so the cost of an Add grows with the dictionary.
  if (Contains(key)) throw std::invalid_argument("an entry with the same key is already present");
  mEntries.emplace_back(key, value);
}

// The reference points into the entry vector and holds only until the dictionary next changes. The
// binding below returns a copy to the script.
const LuaValue& ScriptDictionary::Get(const LuaValue& key) const {
  for (const auto& [k, v] : mEntries)
    if (SameKey(k, key)) return v;
  throw std::out_of_range("key not present in the dictionary");
}

bool ScriptDictionary::Remove(const LuaValue& key) {
  for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
    if (SameKey(it->first, key)) {
      // Add keeps keys unique, so one erase is enough, and the loop must end here because erasing
      // invalidates its iterator.
      mEntries.erase(it);
      return true;
    }
  return false;
}

bool ScriptDictionary::Contains(const LuaValue& key) const {
  for (const auto& e : mEntries)
    if (SameKey(e.first, key)) return true;
  return false;
}

LuaValue DictionaryWrapper::_ConvKey(const LuaValue& key) const {
  if (sKeyType == "int")
    return RoundedInteger(key, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
  if (sKeyType == "long")  // the top of the range is not a double, so stop one step below it
    return RoundedInteger(key, -9223372036854775808.0, 9223372036854774784.0);
  // Narrowed to float and widened again, so that a key matches one stored with float precision:
  // 0.1 becomes about 0.10000000149. The integer 1 becomes the float 1.0.
  if (sKeyType == "float") return static_cast<double>(static_cast<float>(NumberOf(key)));
  return key;
}

LuaValue ScriptContainers::FromArray(const ScriptArray* ar) { return ar ? ToLuaArray(ar->Items()) : LuaValue(); }

LuaValue ScriptContainers::FromList(const ScriptList* list) { return list ? ToLuaArray(list->items) : LuaValue(); }

std::shared_ptr<ScriptList> ScriptContainers::CSArrayToList(const ScriptArray* ar) {
  return ar ? ScriptList::Make(ar->Items()) : nullptr;
}

// Reads from index 1 to the first nil, without using the table's length: {1, nil, 3} gives a list
// of one item. An invalid table gives an empty list, not null.
std::shared_ptr<ScriptList> ScriptContainers::NewListFromTable(const lua::LuaTable& t) {
  auto list = ScriptList::Make();
  if (!t.IsValid()) return list;
  for (int64_t i = 1;; ++i) {
    LuaValue v = t.Get(i);
    if (v.IsNil()) break;
    // Asked for each item, so the bound and the budget stop a huge table while it is being copied,
    // not afterwards.
    list->MakeRoom(1);
    list->items.push_back(std::move(v));
  }
  return list;
}

void ScriptContainers::Describe() {
  // The initialiser of a function static runs once, so later calls skip the descriptions. The
  // lambda returns a value only so that there is something to initialise.
  static const bool described = [] {
    lua::Class<ScriptArray>("ScriptInterface.ScriptArray").ReadOnly("Length", [](ScriptArray& a) { return a.Length(); });
    lua::Class<ScriptList>("ScriptInterface.ScriptList").ReadOnly("Count", [](ScriptList& l) { return l.items.size(); });
    lua::Class<ScriptDictionary>("ScriptInterface.ScriptDictionary")
        .ReadOnly("Count", [](ScriptDictionary& d) { return d.Count(); });

    lua::Class<ArrayWrapper>("ScriptInterface.ArrayWrapper")
        .Static("Create", [](ScriptArray* ar) {
          std::shared_ptr<ScriptArray> held = Shared(ar);
          return held ? LuaValue::Object(std::make_shared<ArrayWrapper>(ArrayWrapper{std::move(held)})) : LuaValue();
        })
        .ReadOnly("Count", [](ArrayWrapper& w) { return w.mAr->Length(); })
        .Method("At", [](ArrayWrapper& w, int64_t i) { return w.mAr->At(i); })
        .Method("Set", [](ArrayWrapper& w, int64_t i, LuaValue v) { w.mAr->Set(i, v); });

    lua::Class<ListWrapper>("ScriptInterface.ListWrapper")
        .Static("Create", [](ScriptList* l) {
          std::shared_ptr<ScriptList> held = Shared(l);
          return held ? LuaValue::Object(std::make_shared<ListWrapper>(ListWrapper{std::move(held)})) : LuaValue();
        })
        .ReadOnly("Count", [](ListWrapper& w) { return w.mList ? w.mList->items.size() : 0; })
        .Method("Add",
                [](ListWrapper& w, LuaValue v) {
                  w.mList->MakeRoom(1);
                  w.mList->items.push_back(std::move(v));
                })
        .Method("Remove",
                [](ListWrapper& w, LuaValue v) {
                  // Takes out the first item that is equal by ==, without the separate type test
                  // that SameKey makes for dictionary keys. The charge is not lowered when a list
                  // shrinks; it stays until a larger one replaces it or the list dies.
                  auto& it = w.mList->items;
                  for (auto i = it.begin(); i != it.end(); ++i)
                    if (*i == v) {
                      it.erase(i);
                      return true;
                    }
                  return false;
                })
        .Method("Contains",
                [](ListWrapper& w, LuaValue v) {
                  if (!w.mList) return false;
                  for (const LuaValue& e : w.mList->items)
                    if (e == v) return true;
                  return false;
                })
        .Method("At",
                [](ListWrapper& w, int64_t i) {
                  const auto& it = w.mList->items;
                  // Reading outside the list gives nil, whereas Set and RemoveAt throw through
                  // Index.
                  return i < 0 || static_cast<uint64_t>(i) >= it.size() ? LuaValue() : it[size_t(i)];
                })
        .Method("Set", [](ListWrapper& w, int64_t i, LuaValue v) { w.mList->items[Index(i, w.mList->items.size())] = v; })
        .Method("RemoveAt",
                [](ListWrapper& w, int64_t i) {
                  auto& it = w.mList->items;
                  it.erase(it.begin() + static_cast<std::ptrdiff_t>(Index(i, it.size())));
                })
        .Method("Clear", [](ListWrapper& w) { w.mList->items.clear(); })
        .Method("AddRange", [](ListWrapper& w, ScriptList* other) {
          if (!other) throw std::invalid_argument("no list to add");
          // Comes before the copy and the insertion, so a refusal leaves the list unchanged.
          w.mList->MakeRoom(other->items.size());
          std::vector<LuaValue> copy = other->items;  // the same list may be added to itself
          w.mList->items.insert(w.mList->items.end(), copy.begin(), copy.end());
        });

    lua::Class<DictionaryWrapper>("ScriptInterface.DictionaryWrapper")
        .Static("Create",
                [](ScriptDictionary* d, LuaValue keyType) {
                  std::shared_ptr<ScriptDictionary> held = Shared(d);
                  if (!held) return LuaValue();
                  // A key type that is not text becomes an empty string, for which _ConvKey leaves
                  // keys as they are.
                  return LuaValue::Object(std::make_shared<DictionaryWrapper>(
                      DictionaryWrapper{std::move(held), keyType.IsString() ? keyType.ToString() : std::string()}));
                })
        .ReadOnly("Count", [](DictionaryWrapper& w) { return w.mDict->Count(); })
        .Method("Add", [](DictionaryWrapper& w, LuaValue k, LuaValue v) { w.mDict->Add(w._ConvKey(k), v); })
        .Method("Get", [](DictionaryWrapper& w, LuaValue k) { return w.mDict->Get(w._ConvKey(k)); })
        .Method("Remove", [](DictionaryWrapper& w, LuaValue k) { return w.mDict->Remove(w._ConvKey(k)); })
        .Method("Contains", [](DictionaryWrapper& w, LuaValue k) { return w.mDict->Contains(k); })
        .Method("Clear", [](DictionaryWrapper& w) { w.mDict->Clear(); });

    lua::Class<ScriptContainers>("ScriptInterface.ScriptContainers")
        .Static("FromArray", [](ScriptArray* a) { return FromArray(a); })
        .Static("FromList", [](ScriptList* l) { return FromList(l); })
        .Static("NewList", [] { return NewList(); })
        .Static("CSArrayToList", [](ScriptArray* a) { return ObjectOrNil(CSArrayToList(a)); })
        .Static("NewListFromTable", [](lua::LuaTable t) { return NewListFromTable(t); });
    return true;
  }();
  (void)described;
}

void ScriptContainers::Publish() {
  Describe();
  lua::LuaState* ls = ScriptMgr::Instance().env();
  // Without an environment only the descriptions are made, so Publish has to be called again once
  // there is one.
  if (!ls) return;
  // The three collection classes are not in this list: their descriptions have no static
  // functions, only Length or Count on an object.
  for (const lua::ClassInfo* c : {&lua::ClassInfoOf<ArrayWrapper>(), &lua::ClassInfoOf<ListWrapper>(),
                                  &lua::ClassInfoOf<DictionaryWrapper>(), &lua::ClassInfoOf<ScriptContainers>()})
    ls->PublishClass(*c);
}

}  // namespace ScriptInterface
