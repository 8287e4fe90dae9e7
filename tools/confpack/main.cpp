// confpack: builds an enciphered configuration bundle from a folder of texts, or lists one.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "data/EncryptUtil.h"
#include "platform/engine/AssetBundle.h"
#include "platform/engine/Resources.h"

namespace fs = std::filesystem;

namespace {

const char* kUsage =
    "usage: confpack [--plain] DIR OUT      pack every file of DIR into the bundle OUT\n"
    "       confpack --list [--plain] FILE  list the texts of a bundle\n"
    "\n"
    "Each file of DIR (not its subfolders; names starting with '.' are skipped) becomes a text\n"
    "asset named by the file name without its last ending: conf/ClientSettings.xml becomes\n"
    "\"ClientSettings\", conf/Dialog@1.txt becomes \"Dialog@1\". The bundle is enciphered with the\n"
    "configuration bundles' key and vector of this build unless --plain is given.\n"
    "  --plain   write or read the bundle container without the cipher\n"
    "  --help    show this text\n";

// Gives the one exit path for runtime failures: the message goes to stderr and the returned 1
// becomes the exit status. Usage errors return 2 instead, so a build script can tell them apart.
int Fail(const std::string& what) {
  std::fprintf(stderr, "confpack: %s\n", what.c_str());
  return 1;
}

// Undoes Pack's steps in reverse: read, decipher unless plain, then parse the container. Each
// stage reports under the file's name, and a CipherError is turned into a message here so that it
// does not leave main.
int List(const std::string& file, bool plain) {
  auto bytes = engine::ReadFileText(file);
  if (!bytes) return Fail("cannot read " + file);
  std::string blob = *bytes;
  if (!plain) {
    try {
      auto dec = EncryptUtil::Instance().DecryptStringFromBytes_Aes(blob);
      if (!dec) return Fail(file + " is empty");
      blob = std::move(*dec);
    } catch (const CipherError& e) {
      return Fail(file + ": " + e.what());
    }
  }
  std::string err;
  auto bundle = engine::AssetBundle::LoadFromMemory(blob, &err);
  if (!bundle) return Fail(file + ": " + err);
  for (auto& name : bundle->GetAllAssetNames())
    std::printf("%s\t%zu\n", name.c_str(), bundle->Find(name)->data.size());
  return 0;
}

int Pack(const std::string& dir, const std::string& out, bool plain) {
  std::error_code ec;
  std::map<std::string, fs::path> files;
  for (auto& e : fs::directory_iterator(dir, ec)) {
    std::string fname = e.path().filename().string();
    if (!e.is_regular_file() || fname.empty() || fname[0] == '.') continue;
    std::string name = e.path().stem().string();
    // Two files can share a stem, as ClientSettings.xml and ClientSettings.txt do; emplace refuses
    // the second, and packing stops rather than dropping one. The map also yields names in sorted
    // order, so the bundle's order doesn't depend on how the folder is enumerated.
    if (!files.emplace(name, e.path()).second) return Fail("two files of " + dir + " give the name " + name);
  }
  // A folder that cannot be opened gives an end iterator, so the loop runs zero times and the
  // error shows up here.
  if (ec) return Fail("cannot read the folder " + dir + ": " + ec.message());
  engine::AssetBundleWriter w;
  for (auto& [name, path] : files) {
    auto text = engine::ReadFileText(path);
    if (!text) return Fail("cannot read " + path.string());
    if (!w.Add(name, engine::AssetKind::Text, std::move(*text))) return Fail("cannot add " + name);
  }
  std::string blob = w.Finish();
  if (!plain) blob = *EncryptUtil::Instance().EncryptStringToBytes_Aes(blob);
  fs::path target(out);
  // A bare file name has no parent path, so there is no folder to create.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  fs::path tmp = target;
  // Appends to the whole name, so out/conf.bin gives out/conf.bin.tmp. Staying in the target's
  // folder lets the rename replace the target in one step, and a failed write leaves the old
  // bundle in place.
  tmp += ".tmp";
  {
    // The block closes the stream before the rename, so the buffered bytes are flushed first.
    std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
    f.write(blob.data(), static_cast<std::streamsize>(blob.size()));
    if (!f) return Fail("cannot write " + tmp.string());
  }
  fs::rename(tmp, target, ec);
  if (ec) return Fail("cannot write " + out + ": " + ec.message());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool plain = false, list = false;
  std::vector<std::string> rest;
  for (auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--plain") {
      plain = true;
    } else if (a == "--list") {
      // Options may stand before or after the paths. A lone "-" is taken as a path because of the
      // size test below.
      list = true;
    } else if (a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "confpack: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    } else {
      rest.push_back(a);
    }
  }
  if (list && rest.size() == 1) return List(rest[0], plain);
  if (!list && rest.size() == 2) return Pack(rest[0], rest[1], plain);
  std::fputs(kUsage, stderr);
  return 2;
}
