#pragma once
// Generic searches over the repeated row field of a table, used by the table holders, and
// the parsers of an event result from bytes or JSON text for scripts and tools.
#include <string>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "Msg/SetEvent.pb.h"

class ProtoUtils {
 public:
  template <class T, class Cond>
  static const T* RepeatedFind(const google::protobuf::RepeatedPtrField<T>* list, Cond cond) {
    if (!list) return nullptr;
    for (const T& e : *list)
      if (cond(e)) return &e;
    return nullptr;
  }

  template <class T, class Cond>
  static std::vector<T> RepeatedFindAll(const google::protobuf::RepeatedPtrField<T>* list, Cond cond) {
    std::vector<T> out;
    if (!list) return out;
    for (const T& e : *list)
      if (cond(e)) out.push_back(e);
    return out;
  }

  template <class T>
  static std::vector<T> RepeatedToList(const google::protobuf::RepeatedPtrField<T>* list) {
    if (!list) return {};
    return std::vector<T>(list->begin(), list->end());
  }

  // Both throw std::runtime_error on input that is not a well-formed result; fields the
  // schema does not declare are dropped (JSON: ignored).
  static Msg::SetEvent::Res SetEventRes_ParseBuf(const std::string& arBuf);
  static Msg::SetEvent::Res SetEventRes_ParseJson(const std::string& sJ);
};
