#include "core/def/RecordParser.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/reflection.h>
#include <google/protobuf/unknown_field_set.h>
#include <google/protobuf/wire_format_lite.h>
#include <unicode/utf8.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;
using google::protobuf::internal::WireFormatLite;

// ---- undeclared fields ----

using Plan = RecordParser::Plan;

// Where the records of one type can hold sub-records, as the reflection finds them: all the
// check has to visit. Its walk is Keeps below.
struct TypePlan : Plan {
  TypePlan() : Plan{nullptr, nullptr, false} {}
  const Reflection* reflection = nullptr;
  std::vector<std::pair<const FieldDescriptor*, const TypePlan*>> single, list;
  // Map fields whose values are records, and extensions: no cheap look inside, so a present
  // one counts as holding undeclared fields and the library's own sweep runs.
  std::vector<const FieldDescriptor*> maps;
  bool extensions = false;
};

class PlanBook {
 public:
  // The plan of a generated type met before, found by its C++ class without a lock and without
  // the reflection lookup (which pays a once-flag on each call): every parse asks. Null else.
  static const Plan* Known(const Message& record) {
    const std::type_info* cls = &typeid(record);
    const Slot* slots = Shared().slots.get();
    for (size_t probe = 0, home = Home(cls); probe < kSlots; ++probe) {
      const Slot& slot = slots[(home + probe) & (kSlots - 1)];
      const std::type_info* key = slot.key.load(std::memory_order_acquire);
      if (key == cls) return slot.plan.load(std::memory_order_relaxed);
      if (!key) break;
    }
    return nullptr;
  }

  static void Add(std::span<const Plan> plans) {
    PlanBook& book = Shared();
    std::lock_guard lock(book.mutex);
    // A type that the program does not link has no type information: nothing parses it.
    for (const Plan& plan : plans)
      if (plan.type) book.Publish(plan.type, &plan);
  }

  // Plans a generated type for the process and files it under its class.
  static const TypePlan& Generated(const Message& record) {
    PlanBook& book = Shared();
    std::lock_guard lock(book.mutex);
    const TypePlan& plan = book.Build(record.GetDescriptor(), record.GetReflection());
    book.Publish(&typeid(record), &plan);
    return plan;
  }

  // Recursive types meet their own entry, which exists before its fields are filled.
  const TypePlan& Build(const Descriptor* type, const Reflection* reflection) {
    auto [it, fresh] = plans.try_emplace(reflection);
    if (!fresh) return *it->second;
    it->second = std::make_unique<TypePlan>();
    TypePlan& plan = *it->second;
    plan.reflection = reflection;
    plan.extensions = type->extension_range_count() > 0;
    for (int i = 0; i < type->field_count(); ++i) {
      const FieldDescriptor* f = type->field(i);
      if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
      if (f->is_map()) {
        if (f->message_type()->map_value()->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) plan.maps.push_back(f);
        continue;
      }
      const Message* prototype = reflection->GetMessageFactory()->GetPrototype(f->message_type());
      const TypePlan& sub = Build(f->message_type(), prototype->GetReflection());
      (f->is_repeated() ? plan.list : plan.single).emplace_back(f, &sub);
    }
    plan.flat = plan.single.empty() && plan.list.empty() && plan.maps.empty() && !plan.extensions;
    return plan;
  }

 private:
  // Open addressing by class, filled under the lock; a plan is stored before its key is seen.
  // A full table only leaves later types to the lock. About twice the schemas' record
  // types: at most half full.
  static constexpr size_t kSlots = 1024;
  struct Slot {
    std::atomic<const std::type_info*> key{nullptr};
    std::atomic<const Plan*> plan{nullptr};
  };

  static PlanBook& Shared() {
    static PlanBook book;
    return book;
  }
  static size_t Home(const std::type_info* cls) { return std::hash<const void*>{}(cls) >> 4; }

  void Publish(const std::type_info* cls, const Plan* plan) {
    for (size_t probe = 0, home = Home(cls); probe < kSlots; ++probe) {
      Slot& slot = slots[(home + probe) & (kSlots - 1)];
      const std::type_info* key = slot.key.load(std::memory_order_relaxed);
      if (key == cls) return;
      if (key) continue;
      slot.plan.store(plan, std::memory_order_relaxed);
      slot.key.store(cls, std::memory_order_release);
      return;
    }
  }

  std::mutex mutex;
  std::unordered_map<const Reflection*, std::unique_ptr<TypePlan>> plans;
  std::unique_ptr<Slot[]> slots = std::make_unique<Slot[]>(kSlots);
};

// Up to this many entries a list is walked entry by entry through the reflection.
constexpr int kShortList = 16;

bool Keeps(const Message& record, const TypePlan& plan) {
  const Reflection& r = *plan.reflection;
  if (!r.GetUnknownFields(record).empty()) return true;
  for (const auto& [field, sub] : plan.single)
    if (r.HasField(record, field) && Keeps(r.GetMessage(record, field), *sub)) return true;
  for (const auto& [field, sub] : plan.list) {
    const int n = r.FieldSize(record, field);
    if (n <= kShortList) {
      for (int i = 0; i < n; ++i)
        if (Keeps(r.GetRepeatedMessage(record, field, i), *sub)) return true;
      continue;
    }
    // The rows of a table: one look-up of the list, not one per row. Rows are read in place;
    // the scratch record is only the interface's due.
    const auto rows = r.GetRepeatedFieldRef<Message>(record, field);
    const std::unique_ptr<Message> scratch(rows.NewMessage());
    // Flat rows of a generated table: each row's own member, with no reflection per row.
    if (sub->flat && sub->reflection->GetMessageFactory() == google::protobuf::MessageFactory::generated_factory()) {
      for (int i = 0; i < n; ++i)
        if (RecordParser::KeepsOwn(rows.Get(i, scratch.get()))) return true;
      continue;
    }
    for (int i = 0; i < n; ++i)
      if (Keeps(rows.Get(i, scratch.get()), *sub)) return true;
  }
  for (const FieldDescriptor* field : plan.maps)
    if (r.FieldSize(record, field) > 0) return true;
  return plan.extensions;
}

// ---- texts that are not UTF-8 ----

// Appends `text` to `out` with each ill-formed sequence (its maximal subpart, as a lenient
// text reader takes it) replaced by U+FFFD; true when anything was replaced.
bool RepairText(std::string_view text, std::string& out) {
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const int32_t n = static_cast<int32_t>(text.size());
  bool replaced = false;
  int32_t kept = 0;  // start of the bytes not yet appended
  for (int32_t i = 0; i < n;) {
    const int32_t at = i;
    UChar32 c;
    U8_NEXT(s, i, n, c);
    if (c >= 0) continue;
    out.append(text.substr(size_t(kept), size_t(at - kept)));
    out.append("\xEF\xBF\xBD");
    kept = i;
    replaced = true;
  }
  out.append(text.substr(size_t(kept)));
  return replaced;
}

void AppendVarint(std::string& out, uint64_t v) {
  uint8_t buf[10];  // the longest varint
  uint8_t* end = google::protobuf::io::CodedOutputStream::WriteVarint64ToArray(v, buf);
  out.append(reinterpret_cast<const char*>(buf), size_t(end - buf));
}

// Copies the encoding `in` of a `type` record to `out` with the texts of its text fields
// repaired at every depth, lengths rewritten to match; everything else is copied unchanged.
// False when the bytes are malformed, so that the record stays dropped.
bool RepairRecord(const Descriptor& type, std::string_view in, std::string& out, bool& changed, int depth) {
  if (depth > google::protobuf::io::CodedInputStream::GetDefaultRecursionLimit()) return false;
  google::protobuf::io::CodedInputStream s(reinterpret_cast<const uint8_t*>(in.data()), static_cast<int>(in.size()));
  while (!s.ExpectAtEnd()) {
    const int start = s.CurrentPosition();
    const uint32_t tag = s.ReadTag();
    if (WireFormatLite::GetTagFieldNumber(tag) == 0) return false;
    const int afterTag = s.CurrentPosition();
    const auto wire = WireFormatLite::GetTagWireType(tag);
    if (wire == WireFormatLite::WIRETYPE_END_GROUP) return false;  // no group open here
    if (wire != WireFormatLite::WIRETYPE_LENGTH_DELIMITED) {
      if (!WireFormatLite::SkipField(&s, tag)) return false;
      out.append(in.substr(size_t(start), size_t(s.CurrentPosition() - start)));
      continue;
    }
    int len = 0;
    if (!s.ReadVarintSizeAsInt(&len)) return false;
    const int body = s.CurrentPosition();
    if (!s.Skip(len)) return false;
    const std::string_view content = in.substr(size_t(body), size_t(len));
    const FieldDescriptor* field = type.FindFieldByNumber(WireFormatLite::GetTagFieldNumber(tag));
    const auto kind = field ? field->type() : FieldDescriptor::TYPE_BYTES;
    if (kind == FieldDescriptor::TYPE_STRING || kind == FieldDescriptor::TYPE_MESSAGE) {
      std::string fixed;
      bool here = false;
      if (kind == FieldDescriptor::TYPE_STRING) here = RepairText(content, fixed);
      else if (!RepairRecord(*field->message_type(), content, fixed, here, depth + 1)) return false;
      if (here) {
        changed = true;
        out.append(in.substr(size_t(start), size_t(afterTag - start)));
        AppendVarint(out, fixed.size());
        out.append(fixed);
        continue;
      }
    }
    out.append(in.substr(size_t(start), size_t(body + len - start)));
  }
  return true;
}

// A plan written at build time walks by itself; one the reflection made is walked here.
bool Check(const Message& record, const Plan& plan) {
  return plan.keeps ? plan.keeps(record) : Keeps(record, static_cast<const TypePlan&>(plan));
}

}  // namespace

bool RecordParser::_Repair(Message& record, std::string_view bytes, const Message* before) {
  // The library refuses a whole record for one text that is not UTF-8: when repairing the
  // texts is all the bytes need, read the repaired bytes instead.
  std::string repaired;
  bool changed = false;
  if (!RepairRecord(*record.GetDescriptor(), bytes, repaired, changed, 0) || !changed) return false;
  if (repaired.size() > size_t(INT_MAX)) return false;
  if (before) record.CopyFrom(*before);
  else record.Clear();
  return _Merge(record, repaired);
}

// The library keeps undeclared fields to write them again; the client must not. Its sweep
// walks every record by reflection, so it runs only when something was kept.
bool RecordParser::ParseFrom(Message& record, std::string_view bytes) {
  record.Clear();
  if (!_Read(record, bytes, nullptr)) return false;
  if (HasUnknownFields(record)) record.DiscardUnknownFields();
  return true;
}

bool RecordParser::MergeFrom(Message& record, std::string_view bytes) {
  // A second reading starts again from what the record held; keep that only when it is
  // anything but the empty record.
  std::unique_ptr<Message> before;
  if (record.ByteSizeLong() != 0) {
    before.reset(record.New());
    before->CopyFrom(record);
  }
  if (!_Read(record, bytes, before.get())) return false;
  if (HasUnknownFields(record)) record.DiscardUnknownFields();
  return true;
}

void RecordParser::AddPlans(std::span<const Plan> plans) { PlanBook::Add(plans); }

bool RecordParser::HasUnknownFields(const Message& record) {
  if (const Plan* plan = PlanBook::Known(record)) return Check(record, *plan);
  if (record.GetReflection()->GetMessageFactory() == google::protobuf::MessageFactory::generated_factory())
    return Keeps(record, PlanBook::Generated(record));
  // Types built at run time share one class and may come and go: plan them afresh each time.
  PlanBook book;
  return Keeps(record, book.Build(record.GetDescriptor(), record.GetReflection()));
}

bool RecordParser::_IsFlat(const Message& prototype) {
  const Plan* plan = PlanBook::Known(prototype);
  if (!plan) plan = &PlanBook::Generated(prototype);
  return plan->flat;
}
