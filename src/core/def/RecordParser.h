#pragma once
// The one parse of every record the client reads, of any schema family: fields the schema does
// not declare are never kept, and a text field holding bytes that are not UTF-8 is read with
// U+FFFD for each bad sequence instead of costing the whole record. No exceptions; any thread
// (the per-type tables behind the undeclared-field check are built once, under a lock).
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <climits>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeinfo>

class RecordParser {
 public:
  // Replaces the content of `record` with the one read from `bytes`. False on malformed bytes
  // (a truncated length, a bad varint, a bad wire type, an unmatched group tag); `record` is
  // then partly filled and the caller drops it.
  static bool ParseFrom(google::protobuf::Message& record, std::string_view bytes);
  // The same for a generated type known here: when the type has no sub-records, whether the
  // parse kept anything undeclared is read from the record's own level alone, as its
  // generated code reads it.
  template <class T>
    requires(std::is_base_of_v<google::protobuf::Message, T> && !std::is_same_v<T, google::protobuf::Message>)
  static bool ParseFrom(T& record, std::string_view bytes) {
    record.Clear();
    return ParseNew(record, bytes);
  }
  // ParseFrom for a record made just before and still empty: nothing to clear first.
  template <class T>
    requires(std::is_base_of_v<google::protobuf::Message, T> && !std::is_same_v<T, google::protobuf::Message>)
  static bool ParseNew(T& record, std::string_view bytes) {
    static const bool flat = _IsFlat(T::default_instance());
    if (!_Read(record, bytes, nullptr)) return false;
    if (flat ? KeepsOwn(record) : HasUnknownFields(record)) record.DiscardUnknownFields();
    return true;
  }

  // As ParseFrom, but merges into what `record` holds: a scalar read replaces the held one, a
  // sub-record merges, list entries append.
  static bool MergeFrom(google::protobuf::Message& record, std::string_view bytes);

  // True when `record` or a sub-record at any depth keeps fields its schema does not declare.
  static bool HasUnknownFields(const google::protobuf::Message& record);

  // The check of one generated type, written from its schema at build time: it walks the
  // sub-records through the generated accessors, so that checking builds no descriptor.
  struct Plan {
    const std::type_info* type;  // null: the program does not link the class
    bool (*keeps)(const google::protobuf::Message& record);  // null: the reflection's walk
    bool flat;  // no sub-records, maps or extensions: only its own level can keep anything
  };
  // Files the plans under their classes for the process; a class met before keeps its own.
  // The plans stay in use until the process ends.
  static void AddPlans(std::span<const Plan> plans);

  // The record's own undeclared fields, without the three calls of the reflection's reading.
  // Generated types only: their reflection reads this same member.
  static bool KeepsOwn(const google::protobuf::Message& record) {
    const auto& own = record.*_Metadata::kOf;
    return own.have_unknown_fields() &&
           !own.unknown_fields<google::protobuf::UnknownFieldSet>(google::protobuf::UnknownFieldSet::default_instance).empty();
  }

 private:
  // The parse, with the repair of bad texts, but keeping what is undeclared. Inline: every
  // frame's handler reads through it, and the repair runs only when the library refuses.
  // `before` is what `record` held before the parse (null: nothing), for a second reading.
  static bool _Read(google::protobuf::Message& record, std::string_view bytes, const google::protobuf::Message* before) {
    return bytes.size() <= size_t(INT_MAX) && (_Merge(record, bytes) || _Repair(record, bytes, before));
  }
  // The library's parse, merging; a stray end-group tag counts as malformed.
  static bool _Merge(google::protobuf::Message& record, std::string_view bytes) {
    return record.ParseFrom<google::protobuf::MessageLite::kMerge>(google::protobuf::StringPiece(bytes.data(), bytes.size()));
  }
  // The second reading of _Read, after the library refused `bytes`.
  static bool _Repair(google::protobuf::Message& record, std::string_view bytes, const google::protobuf::Message* before);
  // True when records of the type can hold undeclared fields only at their own level.
  static bool _IsFlat(const google::protobuf::Message& prototype);
  struct _Metadata : google::protobuf::Message {
    static constexpr auto kOf = &_Metadata::_internal_metadata_;
  };
};
