#pragma once
// The client's arrays, lists and dictionaries as Lua builds, converts and works on them:
// the collections themselves (ScriptArray, ScriptList, ScriptDictionary, always shared), the
// wrappers Lua drives them through, and the static converters (ScriptContainers). A fault of
// a collection (an index outside it, a value or key of the wrong kind) throws, and the
// binding turns it into an error of the calling Lua function. Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/lua/LuaState.h"

namespace ScriptInterface {

// The kind of the elements (or keys) a collection accepts.
enum class ElemKind { Any, Int32, Int64, Float, Double, Bool, String };

// Throws std::invalid_argument unless `v` is of the kind.
void CheckKind(ElemKind k, const lua::LuaValue& v);

// A fixed-length array of one element kind.
class ScriptArray : public std::enable_shared_from_this<ScriptArray> {
 public:
  static std::shared_ptr<ScriptArray> Make(ElemKind k, std::vector<lua::LuaValue> items);
  size_t Length() const { return mItems.size(); }
  const lua::LuaValue& At(int64_t i) const;  // std::out_of_range outside the array
  void Set(int64_t i, const lua::LuaValue& v);
  const std::vector<lua::LuaValue>& Items() const { return mItems; }
  ElemKind Kind() const { return mKind; }

 private:
  ElemKind mKind = ElemKind::Any;
  std::vector<lua::LuaValue> mItems;
};

// A growing list of any values. Grown by a script it holds at most kMaxItems, and its items
// count against the memory budget of the run under way while the list lives.
class ScriptList : public std::enable_shared_from_this<ScriptList> {
 public:
  static constexpr size_t kMaxItems = size_t{1} << 20;
  static std::shared_ptr<ScriptList> Make(std::vector<lua::LuaValue> items = {});
  // Room for n more items, refused (std::length_error, or the budget's LuaArgError) past the
  // bound or the budget.
  void MakeRoom(size_t n);
  std::vector<lua::LuaValue> items;

 private:
  std::shared_ptr<const void> mCharge;
  size_t mCharged = 0;  // items the charge covers
};

// A dictionary whose keys are of one kind; keys are matched by value and Lua type alike.
class ScriptDictionary : public std::enable_shared_from_this<ScriptDictionary> {
 public:
  static std::shared_ptr<ScriptDictionary> Make(ElemKind keyKind);
  size_t Count() const { return mEntries.size(); }
  void Add(const lua::LuaValue& key, const lua::LuaValue& value);  // throws on a duplicate
  const lua::LuaValue& Get(const lua::LuaValue& key) const;         // throws when absent
  bool Remove(const lua::LuaValue& key);
  bool Contains(const lua::LuaValue& key) const;
  void Clear() { mEntries.clear(); }

 private:
  ElemKind mKeyKind = ElemKind::Any;
  std::vector<std::pair<lua::LuaValue, lua::LuaValue>> mEntries;
};

class ArrayWrapper {
 public:
  std::shared_ptr<ScriptArray> mAr;
};

class ListWrapper {
 public:
  std::shared_ptr<ScriptList> mList;
};

class DictionaryWrapper {
 public:
  std::shared_ptr<ScriptDictionary> mDict;
  std::string sKeyType;  // "int", "float", "long", or anything else for no conversion
  // The key as the dictionary is addressed with it; throws when it cannot convert.
  lua::LuaValue _ConvKey(const lua::LuaValue& key) const;
};

class ScriptContainers {
 public:
  static lua::LuaValue FromArray(const ScriptArray* ar);
  static lua::LuaValue FromList(const ScriptList* list);
  static std::shared_ptr<ScriptList> NewList() { return ScriptList::Make(); }
  static std::shared_ptr<ScriptList> CSArrayToList(const ScriptArray* ar);
  static std::shared_ptr<ScriptList> NewListFromTable(const lua::LuaTable& t);

  // Describes the collections, the wrappers and this class (once per process).
  static void Describe();
  // Sets their static tables as globals of the host's environment.
  static void Publish();
};

}  // namespace ScriptInterface
