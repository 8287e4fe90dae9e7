// defenums OUT: writes the enumerations of "Def/Common.proto" as constant tables (names in
// declaration order, and an index of them by name), so that the client reads them without
// building the file's descriptor.
#include <google/protobuf/descriptor.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "Def/Common.pb.h"

// Builds the entire source text in memory and writes it once at the end. Returns 2 for wrong
// arguments and 1 if the output stream fails.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: defenums OUT.cpp\n");
    return 2;
  }
  // Any message of the proto file leads to its file descriptor. The loop below then sees the
  // file's top-level enumerations, not those nested in messages.
  const google::protobuf::FileDescriptor* file = Def::Common::descriptor()->file();
  std::vector<const google::protobuf::EnumDescriptor*> enums;
  for (int i = 0; i < file->enum_type_count(); ++i) enums.push_back(file->enum_type(i));
  // Position in this sorted order numbers the kValues and kByName arrays, and kList follows the
  // same order.
  std::sort(enums.begin(), enums.end(), [](auto* a, auto* b) { return a->name() < b->name(); });

  std::string out =
      "// Made by tools/defenums from Def/Common.proto at build time.\n"
      "#include \"core/def/DefEnumTable.h\"\n\n"
      "namespace Def::enumtable {\n\nnamespace {\n\n";
  // Collected apart from out, because kList refers to the arrays and must come after them in the
  // generated source.
  std::string list = "constexpr Enum kList[] = {\n";
  for (size_t e = 0; e < enums.size(); ++e) {
    const auto* d = enums[e];
    std::string values = "constexpr EnumValueName kValues" + std::to_string(e) + "[] = {\n";
    std::vector<int> order(d->value_count());
    std::iota(order.begin(), order.end(), 0);
    // Sorts positions, not values: for names declared as C, A, B the index becomes 1, 2, 0. The
    // value table keeps declaration order.
    std::sort(order.begin(), order.end(), [d](int a, int b) { return d->value(a)->name() < d->value(b)->name(); });
    std::string byName = "constexpr uint16_t kByName" + std::to_string(e) + "[] = {";
    for (int v = 0; v < d->value_count(); ++v) {
      values += "    {\"" + d->value(v)->name() + "\", " + std::to_string(d->value(v)->number()) + "},\n";
      // Breaks the line before every sixteenth entry, at v = 0, 16, 32 and so on.
      byName += (v % 16 ? " " : "\n    ") + std::to_string(order[v]) + ",";
    }
    out += values + "};\n" + byName + "\n};\n";
    list += "    {\"" + d->name() + "\", kValues" + std::to_string(e) + ", kByName" + std::to_string(e) + "},\n";
  }
  out += list + "};\n\n}  // namespace\n\nconst std::span<const Enum> kEnums(kList);\n\n}  // namespace Def::enumtable\n";

  std::ofstream f(argv[1], std::ios::binary | std::ios::trunc);
  f << out;
  return f ? 0 : 1;
}
