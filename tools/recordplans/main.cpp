// recordplans OUT.cpp SET: writes, for every record type of the schema files in SET (protoc's
// --descriptor_set_out with --include_imports), the check whether a parsed record keeps fields
// its schema does not declare, walking only its sub-records through the generated accessors;
// and the table of them by C++ class. The client then checks a parse without building any
// descriptor (core/RecordPlans.h).
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

#include <cstdio>
#include <iterator>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

// The generated accessors of a field named like a C++ keyword carry a trailing underscore.
const std::set<std::string> kKeywords = {
    "NULL", "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval",
    "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
    "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace", "new",
    "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected", "public",
    "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true",
    "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile",
    "wchar_t", "while", "xor", "xor_eq"};

std::string Accessor(const FieldDescriptor* f) {
  std::string n = f->lowercase_name();
  return kKeywords.count(n) ? n + "_" : n;
}

// "Msg.Login.Req" in package "Msg.Login" is Msg::Login::Req; a nested type joins with '_'.
std::string ClassName(const Descriptor* d) {
  std::string ns;
  for (char c : d->file()->package()) ns += c == '.' ? std::string("::") : std::string(1, c);
  std::string name = d->name();
  for (const Descriptor* p = d->containing_type(); p; p = p->containing_type()) name = p->name() + "_" + name;
  return "::" + (ns.empty() ? "" : ns + "::") + name;
}

std::string FunctionName(const Descriptor* d) {
  std::string n = "Keeps_";
  for (char c : d->full_name()) n += c == '.' ? '_' : c;
  return n;
}

// The table refers weakly to each class's type information (by its Itanium name) and to the
// default instances its accessors read, so that it links no schema file that the program does
// not link anyway: a linked type links the types of its fields, and an unlinked one has a null
// type in the table.
std::string Nested(const Descriptor* d, const std::string& last) {
  std::string n = "N";
  std::string part;
  for (char c : d->file()->package() + ".") {
    if (c != '.') {
      part += c;
      continue;
    }
    if (!part.empty()) n += std::to_string(part.size()) + part;
    part.clear();
  }
  return n + std::to_string(last.size()) + last + "E";
}
std::string Flat(const Descriptor* d) { return ClassName(d).substr(ClassName(d).rfind(':') + 1); }
std::string TypeInfoSymbol(const Descriptor* d) { return "_ZTI" + Nested(d, Flat(d)); }

void Collect(const Descriptor* d, std::vector<const Descriptor*>& out) {
  if (d->options().map_entry()) return;
  out.push_back(d);
  for (int i = 0; i < d->nested_type_count(); ++i) Collect(d->nested_type(i), out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: recordplans OUT.cpp SET\n");
    return 2;
  }
  std::ifstream in(argv[2], std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  google::protobuf::FileDescriptorSet set;
  if (!in.good() && !in.eof()) return 1;
  if (!set.ParseFromString(bytes)) {
    std::fprintf(stderr, "recordplans: %s is not a descriptor set\n", argv[2]);
    return 1;
  }
  // Imports come before the files that import them.
  google::protobuf::DescriptorPool pool;
  std::vector<const Descriptor*> types;
  std::string includes;
  for (const auto& proto : set.file()) {
    const FileDescriptor* file = pool.BuildFile(proto);
    if (!file) {
      std::fprintf(stderr, "recordplans: %s does not build\n", proto.name().c_str());
      return 1;
    }
    if (file->name().rfind("google/", 0) == 0) continue;
    std::string header = file->name();
    header.replace(header.size() - 6, 6, ".pb.h");
    includes += "#include \"" + header + "\"\n";
    for (int i = 0; i < file->message_type_count(); ++i) Collect(file->message_type(i), types);
  }

  std::string weak, decls, bodies, table;
  size_t count = 0;
  for (const Descriptor* d : types) {
    const std::string cls = ClassName(d), fn = FunctionName(d);
    std::string walk;
    for (int i = 0; i < d->field_count(); ++i) {
      const FieldDescriptor* f = d->field(i);
      if (f->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
      const std::string acc = Accessor(f);
      if (f->is_map()) {
        // No cheap look inside a map of records: a present one counts, and the sweep runs.
        if (f->message_type()->map_value()->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
          walk += "  if (r." + acc + "_size() > 0) return true;\n";
        continue;
      }
      const std::string sub = FunctionName(f->message_type());
      if (f->is_repeated())
        walk += "  for (const auto& e : r." + acc + "()) if (" + sub + "(e)) return true;\n";
      else
        walk += "  if (r.has_" + acc + "() && " + sub + "(r." + acc + "())) return true;\n";
    }
    if (d->extension_range_count() > 0) walk += "  return true;\n";
    const bool flat = walk.empty();
    decls += "bool " + fn + "(const Message& m);\n";
    bodies += "bool " + fn + "(const Message& m) {\n";
    if (flat) {
      bodies += "  return RecordParser::KeepsOwn(m);\n}\n";
    } else {
      bodies += "  const auto& r = static_cast<const " + cls + "&>(m);\n  if (RecordParser::KeepsOwn(r)) return true;\n" +
                walk + "  return false;\n}\n";
    }
    const std::string id = std::to_string(count++);
    weak += "extern const std::type_info kType" + id + " __asm__(\"" + TypeInfoSymbol(d) + "\") __attribute__((weak));\n";
    const std::string ns = cls.substr(0, cls.rfind("::"));
    weak += "namespace " + ns.substr(2) + " {\nextern " + Flat(d) + "DefaultTypeInternal _" + Flat(d) +
            "_default_instance_ __attribute__((weak));\n}\n";
    table += "    {&kType" + id + ", &" + fn + ", " + (flat ? "true" : "false") + "},\n";
  }

  std::string out = "// Made by tools/recordplans from the schemas at build time.\n#include \"core/RecordPlans.h\"\n\n"
                    "#include <typeinfo>\n\n#include \"core/def/RecordParser.h\"\n" +
                    includes + "\n" + weak + "\nnamespace {\n\nusing google::protobuf::Message;\n\n" + decls + "\n" + bodies +
                    "\nconst RecordParser::Plan kPlans[] = {\n" + table +
                    "};\n\n}  // namespace\n\nvoid RegisterRecordPlans() { RecordParser::AddPlans(kPlans); }\n";
  std::ofstream f(argv[1], std::ios::binary | std::ios::trunc);
  f << out;
  std::printf("recordplans: %zu record types\n", types.size());
  return f ? 0 : 1;
}
