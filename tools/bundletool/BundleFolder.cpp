/*
 * Walks the folder recursively, sorts the regular files it finds and adds them one by one to a
 * bundle writer, whose finished bytes are returned. The first file that cannot be read or added
 * ends the packing with nullopt and a message, so no partial bundle comes back from those
 * failures.
 */
#include "BundleFolder.h"

#include <algorithm>
#include <vector>

#include "platform/engine/AssetBundle.h"
#include "platform/engine/Resources.h"

std::optional<std::string> PackFolder(const std::filesystem::path& folder, std::string* err) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    *err = "not a folder: " + folder.string();
    return std::nullopt;
  }
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file()) files.push_back(it->path());
  std::sort(files.begin(), files.end());  // stable output for the same folder
  engine::AssetBundleWriter w;
  for (const auto& f : files) {
    fs::path rel = fs::relative(f, folder);
    std::string ext = rel.extension().string();
    // Only the last extension goes: "a/b.tar.gz" becomes "a/b.tar". generic_string() keeps forward
    // slashes on every platform.
    std::string name = (rel.parent_path() / rel.stem()).generic_string();
    engine::AssetKind kind = ext == ".prefab" ? engine::AssetKind::Template
                             : ext == ".bytes" ? engine::AssetKind::Bytes
                                               : engine::AssetKind::Text;
    auto data = engine::ReadFileText(f);
    if (!data) {
      *err = "cannot read " + f.string();
      return std::nullopt;
    }
    // "Box.prefab" and "Box.txt" would both be named "Box".
    if (!w.Add(name, kind, std::move(*data))) {
      *err = "two files give the asset name \"" + name + "\"";
      return std::nullopt;
    }
  }
  return w.Finish();
}
