/*
 * Parses an event result from bytes or from JSON text and turns a failed parse into an exception,
 * so callers never get a half-filled message.
 */
#include "data/ProtoUtils.h"

#include <stdexcept>

#include <google/protobuf/util/json_util.h>

#include "core/def/RecordParser.h"

Msg::SetEvent::Res ProtoUtils::SetEventRes_ParseBuf(const std::string& arBuf) {
  Msg::SetEvent::Res res;
  if (!RecordParser::ParseFrom(res, arBuf)) throw std::runtime_error("Msg.SetEvent.Res: invalid protocol buffer");
  return res;
}

Msg::SetEvent::Res ProtoUtils::SetEventRes_ParseJson(const std::string& sJ) {
  Msg::SetEvent::Res res;
  google::protobuf::util::JsonParseOptions opt;
  // Without this an undeclared JSON key would fail the whole parse.
  opt.ignore_unknown_fields = true;
  auto st = google::protobuf::util::JsonStringToMessage(sJ, &res, opt);
  if (!st.ok()) throw std::runtime_error("Msg.SetEvent.Res: " + std::string(st.message()));
  return res;
}
