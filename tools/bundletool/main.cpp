// bundletool: packs a folder into an asset bundle, or lists a bundle's assets.
#include <cstdio>
#include <fstream>
#include <string>

#include "BundleFolder.h"
#include "platform/engine/AssetBundle.h"

namespace {
const char* kUsage =
    "usage: bundletool pack FOLDER OUT   pack every file under FOLDER into the bundle OUT\n"
    "       bundletool list BUNDLE       list the assets of BUNDLE (name, kind, size)\n"
    "Asset names are paths relative to FOLDER without the last extension; .prefab files are\n"
    "templates, .bytes files are bytes, every other file is text.\n";
}

int main(int argc, char** argv) {
  // Without arguments the command is empty, matches no branch and ends at the usage text with exit
  // code 2, as does a known command with the wrong number of arguments.
  std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "--help" || cmd == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::string err;
  if (cmd == "pack" && argc == 4) {
    // The bundle is built in memory before the output is opened, so a failed pack leaves an
    // existing file at that path untouched.
    auto blob = PackFolder(argv[2], &err);
    if (!blob) {
      std::fprintf(stderr, "bundletool: %s\n", err.c_str());
      return 1;
    }
    // Binary mode stops newline translation on Windows from altering the bundle's bytes.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << *blob;
    // A failed open shows up here too, because the stream then stays in its failed state.
    if (!out) {
      std::fprintf(stderr, "bundletool: cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (cmd == "list" && argc == 3) {
    auto b = engine::AssetBundle::LoadFromFile(argv[2], &err);
    if (!b) {
      std::fprintf(stderr, "bundletool: %s\n", err.c_str());
      return 1;
    }
    for (const auto& n : b->GetAllAssetNames()) {
      const auto* a = b->Find(n);
      const char* kind = a->kind == engine::AssetKind::Template ? "template"
                         : a->kind == engine::AssetKind::Bytes  ? "bytes"
                                                                : "text";
      // Fields are separated by tabs, and the size is that of the asset's data in bytes.
      std::printf("%s\t%s\t%zu\n", n.c_str(), kind, a->data.size());
    }
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
