#include "ParseAutoUpdateXml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "core/LogMgr.h"
#include "data/BundleUtils.h"
#include "platform/engine/Resources.h"

namespace fs = std::filesystem;

namespace {

// The "*.bytes" files directly inside a folder, by name so that lists of equal folders agree.
std::vector<fs::path> UpdateToolBundleFiles(const fs::path& dir) {
  std::vector<fs::path> out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().extension() == ".bytes") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

void ParseAutoUpdateXml::_CollectBundleFiles() {
  lstFileInfo.clear();
  lstDelFileInfo.clear();
  // A missing folder lists nothing; a folder or file that vanishes while listed is logged.
  for (auto [rel, out] : {std::pair{&sUpdatePath, &lstFileInfo}, std::pair{&sDelPath, &lstDelFileInfo}}) {
    const fs::path dir = fs::path(sDataPath + *rel);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    try {
      *out = UpdateToolBundleFiles(dir);
    } catch (const std::exception& e) {
      LogMgr::Log(LogMgr::LOG_FUNCTION, std::string("Read Bundle Files Failed : ") + e.what());
    }
  }
}

bool ParseAutoUpdateXml::LoadAndWriteXml() {
  try {
    _CollectBundleFiles();
    const engine::Resources res{fs::path(sDataPath)};
    const std::optional<std::string> text = res.LoadText(sPath + "patch");
    if (!text) return false;
    pugi::xml_document doc;
    if (!doc.load_string(text->c_str())) return false;
    pugi::xml_node patches = doc.document_element();
    if (std::string_view(patches.name()) != "patches") return false;
    for (const char* kind : {"file", "filedelete"})
      while (pugi::xml_node n = patches.child(kind)) patches.remove_child(n);
    for (const fs::path& f : lstFileInfo) {
      const std::string md5 = BundleUtils::GetMD5HashOfFile(f.string());
      if (md5.empty()) throw std::runtime_error("cannot read " + f.string());
      pugi::xml_node e = patches.append_child("file");
      e.append_attribute("name") = f.filename().string().c_str();
      e.append_attribute("md5") = md5.c_str();
      e.append_attribute("length") = std::to_string(fs::file_size(f)).c_str();
    }
    for (const fs::path& f : lstDelFileInfo)
      patches.append_child("filedelete").append_attribute("name") = f.filename().string().c_str();
    const std::string out = sDataPath + sXmlPath;
    if (!doc.save_file(out.c_str())) throw std::runtime_error("cannot write " + out);
    return true;
  } catch (const std::exception& e) {
    LogMgr::Log(LogMgr::LOG_FUNCTION, std::string("AutoUpdate Failed : ") + e.what());
    return false;
  }
}
