/*
 * Builds the input of the item tests and records what the code under test reports. Row helpers
 * append to configuration tables, which the delivery helper serializes, compresses and packs into
 * one answer; single item records are filled from a few numbers. The recorder implements both
 * listener interfaces and turns their calls into one ordered list of short strings, which a test
 * takes out step by step and compares.
 */
#pragma once
// Shared pieces of the item tests: table rows in one line, the compressed forms a table
// travels in, and a recorder of the bag's and the notifier's notices.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Cfg/ItemAttr.pb.h"
#include "Cfg/ItemBase.pb.h"
#include "Def/Item.pb.h"
#include "Msg/GetConfig.pb.h"
#include "item/ItemOPNotifier.h"
#include "item/ItemPackage.h"
#include "support/Compress.h"

namespace itemtest {

using testsupport::Lzf;
using testsupport::Zlib;

// An item record; a stack of 1 unless given.
inline Def::Item ItemRecord(int64_t id, int idx, int field = 0, int lvl = 0, int stack = 1) {
  Def::Item r;
  r.set_id(id);
  r.set_idx(idx);
  r.set_stack(stack);
  r.set_field(field);
  r.set_lvl(lvl);
  return r;
}

// The length is that of the serialized bytes before compression. Serialize type 0 means zlib and
// any other value LZF. The md5 field holds a marker such as v3 for type 3, not a digest.
inline Msg::GetConfig::Config Record(int type, const google::protobuf::Message& table, int serialize_type) {
  const std::string raw = table.SerializeAsString();
  Msg::GetConfig::Config c;
  c.set_type(type);
  c.set_cfg(serialize_type == 0 ? Zlib(raw) : Lzf(raw));
  c.set_md5("v" + std::to_string(type));
  c.set_len(int32_t(raw.size()));
  c.set_serialize_type(serialize_type);
  return c;
}

// One configuration answer carrying the tables in order, alternately zlib and LZF.
inline Msg::GetConfig::Res Delivery(const std::vector<std::pair<int, const google::protobuf::Message*>>& tables) {
  Msg::GetConfig::Res delivery;
  int n = 0;
  // The running counter picks the form: the first table goes out as zlib, the second as LZF, so
  // two tables already cover both.
  for (const auto& [type, t] : tables) *delivery.add_data() = Record(type, *t, n++ % 2);
  return delivery;
}

// Columns without a parameter, such as rank, level and icon, keep their defaults; a test sets them
// afterwards on the last row of the table.
inline void BaseRow(Config::ItemBase& t, int idx, const char* name, int type, int subclass, int max_stack = 0,
                    int attr_idx = 0, int up_idx = 0) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_name(name);
  r->set_type(type);
  r->set_subclass(subclass);
  r->set_max_stack(max_stack);
  r->set_attr_idx(attr_idx);
  r->set_up_idx(up_idx);
}

inline void AttrRow(Config::ItemAttr& t, int idx, int type, int lvl, int atk, int star = 0) {
  auto* r = t.add_item();
  r->set_idx(idx);
  r->set_type(type);
  r->set_lvl(lvl);
  r->set_atk(atk);
  r->set_star(star);
}

// Gives for example (5,2) (7,1), with a space between pairs, and an empty text for an empty list.
inline std::string Pairs(const std::vector<ItemIdxNumPair>& l) {
  std::string s;
  for (auto& p : l)
    s += (s.empty() ? "" : " ") + std::string("(") + std::to_string(p.idx) + "," + std::to_string(p.num) + ")";
  return s;
}

// Every notice of the bag and the notifier, as text, in order.
struct Recorder : ItemPackage::Listener, ItemOPNotifier::Listener {
  std::vector<std::string> log;
  static std::string Id(const ItemPtr& it) { return it ? std::to_string(it->src.id()) : "-"; }
  void OnItemAdd(const ItemPtr& it, int32_t oper) override {
    log.push_back("add " + Id(it) + " " + std::to_string(oper));
  }
  // Both items are read for their stacks, so neither may be null. Item 7 growing from 3 to 5 under
  // operation 0 is logged as update 7:3->5 0.
  void OnItemUpdate(const ItemPtr& o, const ItemPtr& n, int32_t oper) override {
    log.push_back("update " + Id(o) + ":" + std::to_string(o->src.stack()) + "->" + std::to_string(n->src.stack()) +
                  " " + std::to_string(oper));
  }
  void OnItemDel(const ItemPtr& it, int32_t oper) override {
    log.push_back("del " + Id(it) + " " + std::to_string(oper));
  }
  void OnNumericChange(int32_t idx, int32_t old, int32_t cur, int32_t oper) override {
    log.push_back("numeric " + std::to_string(idx) + " " + std::to_string(old) + "->" + std::to_string(cur) + " " +
                  std::to_string(oper));
  }
  void OnItemCombine(const Msg::CombineItem::Res& r) override {
    log.push_back("combine " + std::to_string(r.item_size()));
  }
  void OnItemOper(const Msg::OperItems::Res& r, const std::vector<ItemIdxNumPair>& d) override {
    log.push_back("oper " + std::to_string(r.oper()) + " [" + Pairs(d) + "]");
  }
  void OnGainItemList(const std::vector<ItemIdxNumPair>& d, int32_t oper) override {
    log.push_back("gain " + std::to_string(oper) + " [" + Pairs(d) + "]");
  }
  // Hands over the log and leaves it empty, so the next call returns just what came after this
  // one.
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

}  // namespace itemtest
