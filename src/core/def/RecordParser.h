#pragma once
// The one parse of every record the client reads, of any schema family: fields the schema does
// not declare are never kept, and a text field holding bytes that are not UTF-8 is read with
// U+FFFD for each bad sequence instead of costing the whole record. No exceptions; any thread
// (the per-type tables behind the undeclared-field check are built once, under a lock).
#include <google/protobuf/message.h>

#include <string_view>

class RecordParser {
 public:
  // Replaces the content of `record` with the one read from `bytes`. False on malformed bytes
  // (a truncated length, a bad varint, a bad wire type, an unmatched group tag); `record` is
  // then partly filled and the caller drops it.
  static bool ParseFrom(google::protobuf::Message& record, std::string_view bytes);

  // As ParseFrom, but merges into what `record` holds: a scalar read replaces the held one, a
  // sub-record merges, list entries append.
  static bool MergeFrom(google::protobuf::Message& record, std::string_view bytes);

  // True when `record` or a sub-record at any depth keeps fields its schema does not declare.
  static bool HasUnknownFields(const google::protobuf::Message& record);
};
