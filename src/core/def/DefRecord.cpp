#include "core/def/DefRecord.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/util/json_util.h>

#include <climits>
#include <functional>

namespace Def {

void MergeFrom(google::protobuf::Message& record, std::string_view bytes) {
  const std::string& name = record.GetDescriptor()->full_name();
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw ParseError("record too large: " + name);
  google::protobuf::io::CodedInputStream in(reinterpret_cast<const uint8_t*>(bytes.data()),
                                            static_cast<int>(bytes.size()));
  // A stray end-group tag stops the parse early without failing it: count that as malformed.
  bool ok = record.MergeFromCodedStream(&in) && in.ConsumedEntireMessage();
  // The library keeps undeclared fields to write them again; the client must not.
  record.DiscardUnknownFields();
  if (!ok) throw ParseError("malformed record: " + name);
}

std::string ToByteArray(const google::protobuf::Message& record) {
  std::string out;
  {
    google::protobuf::io::StringOutputStream stream(&out);
    google::protobuf::io::CodedOutputStream coded(&stream);
    coded.SetSerializationDeterministic(true);
    record.SerializeToCodedStream(&coded);
  }
  return out;
}

bool Equals(const google::protobuf::Message& a, const google::protobuf::Message& b) {
  if (&a == &b) return true;
  if (a.GetDescriptor() != b.GetDescriptor()) return false;
  // Records carry no undeclared fields and no maps, so equal values have equal encodings.
  return ToByteArray(a) == ToByteArray(b);
}

std::size_t GetHashCode(const google::protobuf::Message& record) {
  return std::hash<std::string>{}(ToByteArray(record));
}

std::string ToString(const google::protobuf::Message& record) {
  std::string out;
  google::protobuf::util::JsonPrintOptions options;
  if (!google::protobuf::util::MessageToJsonString(record, &out, options).ok()) {
    // Only text the client set itself can fail (invalid UTF-8); the log line still shows it.
    return record.ShortDebugString();
  }
  return out;
}

}  // namespace Def
