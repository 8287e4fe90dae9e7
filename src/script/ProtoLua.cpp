/*
 * Converts between protobuf messages and Lua tables by walking a message's descriptor through
 * reflection, so no message type needs code of its own. On the way to Lua, Convert makes one table
 * per record and takes the plain values from Scalar. On the way back, Fill goes through the fields
 * of the schema, looks each one up in the table and hands what it finds to Put, which checks the
 * value, stores it and calls Fill again for a nested record. A value that does not fit leaves this
 * recursion as a ProtoLuaError thrown by Fail.
 */
#include "script/ProtoLua.h"

#include <cmath>
#include <cstdint>

#include <google/protobuf/descriptor.h>

#include "script/ScriptMgr.h"

namespace {

namespace gp = google::protobuf;

// The index i counts only for a repeated field; Convert passes 0 for a single one. Reflection has
// separate getters for the two sorts and treats the wrong one as a fatal usage error, hence the
// choice on `rep` in each case.
lua::LuaValue Scalar(const gp::Message& m, const gp::Reflection* r, const gp::FieldDescriptor* f, int i) {
  const bool rep = f->is_repeated();
  switch (f->cpp_type()) {
    case gp::FieldDescriptor::CPPTYPE_INT32: return rep ? r->GetRepeatedInt32(m, f, i) : r->GetInt32(m, f);
    case gp::FieldDescriptor::CPPTYPE_INT64:
      return static_cast<long long>(rep ? r->GetRepeatedInt64(m, f, i) : r->GetInt64(m, f));
    case gp::FieldDescriptor::CPPTYPE_UINT32: return rep ? r->GetRepeatedUInt32(m, f, i) : r->GetUInt32(m, f);
    case gp::FieldDescriptor::CPPTYPE_UINT64:
      // Lua integers are signed, so a value from 2^63 up arrives as a negative number with the
      // same bits.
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
      // Protobuf counts elements from 0 and Lua from 1: element 0 becomes arr[1]. An empty
      // repeated field still gets its empty table, so a script can loop over it without a nil
      // test.
      for (int i = 0; i < n; ++i) arr.Set(i + 1, msg ? Convert(r->GetRepeatedMessage(m, f, i), host) : Scalar(m, r, f, i));
      t.Set(f->name(), arr);
    } else if (msg) {
      // An absent record leaves its key out, which a script reads as nil. The test also ends the
      // recursion for a schema that nests itself, because GetMessage would otherwise return a
      // default instance for every further level.
      if (r->HasField(m, f)) t.Set(f->name(), Convert(r->GetMessage(m, f), host));
    } else {
      // Presence is not asked here, so an unset scalar shows its default, and so does an unset
      // scalar member of a oneof.
      t.Set(f->name(), Scalar(m, r, f, 0));
    }
  }
  return t;
}

[[noreturn]] void Fail(const gp::FieldDescriptor* f, const char* what) {
  throw ProtoLuaError(f->full_name() + ": " + what);
}

// Returns a whole number within [lo, hi] or throws. A Lua float passes when it has no fraction:
// 3.0 gives 3, 3.5 is refused.
int64_t Integer(const lua::LuaValue& v, const gp::FieldDescriptor* f, int64_t lo, int64_t hi) {
  int64_t i = 0;
  if (v.GetType() == lua::LuaValue::Type::Integer) {
    i = v.ToInt64();
  } else if (v.GetType() == lua::LuaValue::Type::Number) {
    const double d = v.ToNumber();
    // Written as a negated range so that NaN, for which each comparison is false, is refused too.
    // The bound 9.2e18 lies just inside the int64_t range, which keeps the cast below defined.
    if (!(d >= -9.2e18 && d <= 9.2e18) || d != std::trunc(d)) Fail(f, "expected a whole number in range");
    i = static_cast<int64_t>(d);
  } else {
    Fail(f, "expected an integer");
  }
  if (i < lo || i > hi) Fail(f, "number out of range");
  return i;
}

// Declared ahead because Put and Fill call each other.
void Fill(const lua::LuaTable& t, gp::Message& m, int depth);

// One value of a field (an element when the field is repeated).
void Put(const lua::LuaValue& v, gp::Message& m, const gp::FieldDescriptor* f, int depth) {
  const gp::Reflection* r = m.GetReflection();
  const bool rep = f->is_repeated();
  switch (f->cpp_type()) {
    case gp::FieldDescriptor::CPPTYPE_INT32: {
      auto x = static_cast<int32_t>(Integer(v, f, INT32_MIN, INT32_MAX));
      rep ? r->AddInt32(&m, f, x) : r->SetInt32(&m, f, x);
      return;
    }
    case gp::FieldDescriptor::CPPTYPE_INT64: {
      int64_t x = Integer(v, f, INT64_MIN, INT64_MAX);
      rep ? r->AddInt64(&m, f, x) : r->SetInt64(&m, f, x);
      return;
    }
    case gp::FieldDescriptor::CPPTYPE_UINT32: {
      auto x = static_cast<uint32_t>(Integer(v, f, 0, UINT32_MAX));
      rep ? r->AddUInt32(&m, f, x) : r->SetUInt32(&m, f, x);
      return;
    }
    case gp::FieldDescriptor::CPPTYPE_UINT64: {
      // The upper bound is INT64_MAX and not UINT64_MAX, since Integer works in signed 64 bits.
      auto x = static_cast<uint64_t>(Integer(v, f, 0, INT64_MAX));
      rep ? r->AddUInt64(&m, f, x) : r->SetUInt64(&m, f, x);
      return;
    }
    case gp::FieldDescriptor::CPPTYPE_ENUM: {
      // Open enumerations: any 32-bit value is kept.
      auto x = static_cast<int>(Integer(v, f, INT32_MIN, INT32_MAX));
      rep ? r->AddEnumValue(&m, f, x) : r->SetEnumValue(&m, f, x);
      return;
    }
    case gp::FieldDescriptor::CPPTYPE_FLOAT:
    case gp::FieldDescriptor::CPPTYPE_DOUBLE: {
      if (!v.IsNumber()) Fail(f, "expected a number");
      const double d = v.ToNumber();
      if (f->cpp_type() == gp::FieldDescriptor::CPPTYPE_FLOAT)
        rep ? r->AddFloat(&m, f, static_cast<float>(d)) : r->SetFloat(&m, f, static_cast<float>(d));
      else
        rep ? r->AddDouble(&m, f, d) : r->SetDouble(&m, f, d);
      return;
    }
    case gp::FieldDescriptor::CPPTYPE_BOOL:
      if (v.GetType() != lua::LuaValue::Type::Boolean) Fail(f, "expected a boolean");
      rep ? r->AddBool(&m, f, v.ToBool()) : r->SetBool(&m, f, v.ToBool());
      return;
    case gp::FieldDescriptor::CPPTYPE_STRING:
      if (!v.IsString()) Fail(f, "expected a string");
      rep ? r->AddString(&m, f, v.ToString()) : r->SetString(&m, f, v.ToString());
      return;
    case gp::FieldDescriptor::CPPTYPE_MESSAGE:
      if (!v.IsTable()) Fail(f, "expected a table");
      // The outermost message is filled at depth 0, so records down to depth 32 are accepted and a
      // record inside one of those is refused. This bounds the C++ stack when a table that holds
      // itself meets a schema that nests itself.
      if (depth >= ProtoLua::kMaxDepth) Fail(f, "records nested too deep");
      // Both calls return a record that already belongs to m and is filled in place. An empty
      // table therefore still makes a single record present, or appends an empty element.
      Fill(v.ToTable(), rep ? *r->AddMessage(&m, f) : *r->MutableMessage(&m, f), depth + 1);
      return;
  }
}

void Fill(const lua::LuaTable& t, gp::Message& m, int depth) {
  const gp::Descriptor* d = m.GetDescriptor();
  for (int k = 0; k < d->field_count(); ++k) {
    const gp::FieldDescriptor* f = d->field(k);
    const lua::LuaValue v = t.Get(f->name());
    if (v.IsNil()) continue;
    if (!f->is_repeated()) {
      Put(v, m, f, depth);
      continue;
    }
    if (!v.IsTable()) Fail(f, "expected an array");
    const lua::LuaTable arr = v.ToTable();
    const int64_t n = arr.Length();
    for (int64_t i = 1; i <= n; ++i) {
      const lua::LuaValue e = arr.Get(i);
      // Holes are skipped, not stored as defaults, so later elements move up: with a length of 3,
      // {5, nil, 7} gives the two elements 5 and 7.
      if (e.IsNil()) continue;
      Put(e, m, f, depth);
    }
  }
}

}  // namespace

void ProtoLua::FromLua(const lua::LuaTable& table, google::protobuf::Message& msg) {
  msg.Clear();
  // The message has been cleared by now, so an invalid table gives an empty message and no error.
  if (!table.IsValid()) return;
  Fill(table, msg, 0);
}

lua::LuaValue ProtoLua::ToLua(const google::protobuf::Message& msg) { return Convert(msg, ScriptMgr::Instance()); }
