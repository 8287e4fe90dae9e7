#pragma once
// The contract every Def record keeps, on top of the generated classes: parsing that drops
// undeclared fields, the byte form, equality, a hash consistent with it and the JSON text form.
// The rest is the generated code's own: copy constructor (deep copy), MergeFrom(record),
// ByteSizeLong() (exact size of the byte form). Records are plain values, main thread only.
#include <google/protobuf/message.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Def {

// Malformed bytes (truncated length, bad varint, bad wire type). The record given to the parse
// may be partly filled; the caller drops it.
class ParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads encoded bytes into `record`: a repeated scalar keeps its last value, a sub-record that
// occurs again merges into the first, list entries append. Tags the schema does not declare
// (unknown number, or a known number with another wire type) are skipped and not kept; a text
// that is not UTF-8 reads with U+FFFD in place of each bad sequence. Throws ParseError.
void MergeFrom(google::protobuf::Message& record, std::string_view bytes);

// A new record read from `bytes`. Throws ParseError.
template <class T>
T Parse(std::string_view bytes) {
  T record;
  MergeFrom(record, bytes);
  return record;
}

// The encoding: fields in number order, scalars only when not at their default, present
// sub-records always (an empty one as tag and zero length). Its size is ByteSizeLong().
std::string ToByteArray(const google::protobuf::Message& record);

// Same record class and same field values. An absent sub-record differs from a present empty
// one; lists compare element by element; floats compare by bit pattern.
bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b);

// Consistent with Equals; the values themselves mean nothing.
std::size_t GetHashCode(const google::protobuf::Message& record);

// JSON text for log lines: fields in number order, defaults left out, lowerCamelCase names,
// 64-bit integers as quoted decimals, bytes in Base64.
std::string ToString(const google::protobuf::Message& record);

}  // namespace Def
