#include "script/ProtoLua.h"

#include <google/protobuf/descriptor.h>

#include "script/ScriptMgr.h"

namespace {

namespace gp = google::protobuf;

lua::LuaValue Scalar(const gp::Message& m, const gp::Reflection* r, const gp::FieldDescriptor* f, int i) {
  const bool rep = f->is_repeated();
  switch (f->cpp_type()) {
    case gp::FieldDescriptor::CPPTYPE_INT32: return rep ? r->GetRepeatedInt32(m, f, i) : r->GetInt32(m, f);
    case gp::FieldDescriptor::CPPTYPE_INT64:
      return static_cast<long long>(rep ? r->GetRepeatedInt64(m, f, i) : r->GetInt64(m, f));
    case gp::FieldDescriptor::CPPTYPE_UINT32: return rep ? r->GetRepeatedUInt32(m, f, i) : r->GetUInt32(m, f);
    case gp::FieldDescriptor::CPPTYPE_UINT64:
      return static_cast<long long>(rep ? r->GetRepeatedUInt64(m, f, i) : r->GetUInt64(m, f));
    case gp::FieldDescriptor::CPPTYPE_FLOAT: return rep ? r->GetRepeatedFloat(m, f, i) : r->GetFloat(m, f);
    case gp::FieldDescriptor::CPPTYPE_DOUBLE: return rep ? r->GetRepeatedDouble(m, f, i) : r->GetDouble(m, f);
    case gp::FieldDescriptor::CPPTYPE_BOOL: return rep ? r->GetRepeatedBool(m, f, i) : r->GetBool(m, f);
    case gp::FieldDescriptor::CPPTYPE_ENUM: return rep ? r->GetRepeatedEnumValue(m, f, i) : r->GetEnumValue(m, f);
    case gp::FieldDescriptor::CPPTYPE_STRING: return rep ? r->GetRepeatedString(m, f, i) : r->GetString(m, f);
    case gp::FieldDescriptor::CPPTYPE_MESSAGE: break;
  }
  return {};
}

lua::LuaValue Convert(const gp::Message& m, ScriptMgr& host) {
  lua::LuaTable t = host.ScriptNewTable();
  if (!t.IsValid()) return {};
  const gp::Descriptor* d = m.GetDescriptor();
  const gp::Reflection* r = m.GetReflection();
  for (int k = 0; k < d->field_count(); ++k) {
    const gp::FieldDescriptor* f = d->field(k);
    const bool msg = f->cpp_type() == gp::FieldDescriptor::CPPTYPE_MESSAGE;
    if (f->is_repeated()) {
      lua::LuaTable arr = host.ScriptNewTable();
      const int n = r->FieldSize(m, f);
      for (int i = 0; i < n; ++i) arr.Set(i + 1, msg ? Convert(r->GetRepeatedMessage(m, f, i), host) : Scalar(m, r, f, i));
      t.Set(f->name(), arr);
    } else if (msg) {
      if (r->HasField(m, f)) t.Set(f->name(), Convert(r->GetMessage(m, f), host));
    } else {
      t.Set(f->name(), Scalar(m, r, f, 0));
    }
  }
  return t;
}

}  // namespace

lua::LuaValue ProtoLua::ToLua(const google::protobuf::Message& msg) { return Convert(msg, ScriptMgr::Instance()); }
