#include "core/def/DefRecord.h"

#include "core/def/RecordParser.h"

#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/util/json_util.h>

#include <climits>
#include <functional>

namespace Def {

void MergeFrom(google::protobuf::Message& record, std::string_view bytes) {
  if (bytes.size() > static_cast<std::size_t>(INT_MAX))
    throw ParseError("record too large: " + record.GetDescriptor()->full_name());
  if (!RecordParser::MergeFrom(record, bytes)) throw ParseError("malformed record: " + record.GetDescriptor()->full_name());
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
