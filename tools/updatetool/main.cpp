// updatetool: the developer's update tools over a data folder and two build trees.
#include <cstdio>
#include <string>

#include "DirectoryDiffTool.h"
#include "ParseAutoUpdateXml.h"

namespace {
const char* kUsage =
    "usage: updatetool patch DATA                 rewrite DATA/Resources/AutoUpdateToolRes/patch.xml from the\n"
    "                                             template AutoUpdateToolRes/patch and the *.bytes files of\n"
    "                                             its update/ and delete/ folders\n"
    "       updatetool diff OLD NEW ENDINGS [--content]\n"
    "                                             list the files of NEW with one of ENDINGS (\"bytes;xml\")\n"
    "                                             missing in OLD, or with --content also those that differ\n";
}

int main(int argc, char** argv) {
  const std::string cmd = argc > 1 ? argv[1] : "";
  if (cmd == "--help" || cmd == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (cmd == "patch" && argc == 3) {
    ParseAutoUpdateXml& tool = ParseAutoUpdateXml::Instance();
    tool.sDataPath = argv[2];
    if (!tool.LoadAndWriteXml()) {
      std::fprintf(stderr, "updatetool: no list written (see the log)\n");
      return 1;
    }
    std::printf("%zu files, %zu to delete\n", tool.lstFileInfo.size(), tool.lstDelFileInfo.size());
    return 0;
  }
  if (cmd == "diff" && (argc == 5 || (argc == 6 && std::string(argv[5]) == "--content"))) {
    auto s = DirectoryDiffTool::NewSession(argv[2], argv[3], argv[4], argc == 6);
    DirectoryDiffTool::CheckFileAppendAcrossDirectorys(*s);
    for (const std::string& p : s->lstPaths) std::printf("%s\n", p.c_str());
    return 0;
  }
  std::fputs(kUsage, stderr);
  return 2;
}
