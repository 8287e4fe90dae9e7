#pragma once
// Developer dumps: a text written whole into a file of the persistent data folder, and the
// pieces dump texts are made of. A file that cannot be written is logged on LOG_FUNCTION and
// skipped. Main thread; needs a current engine for the folder.
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

class GameDump {
 public:
  // Replaces the file persistent data path + "/" + sFile with sContent; false when it fails.
  static bool DumpToFile(std::string_view sFile, std::string_view sContent);
  static std::string _Indent2String(int indent);
  // For each element: a TAB, its text form and a line feed.
  template <class T>
  static void _DumpListeners(const std::vector<T>& lstLst, std::ostringstream& sb) {
    for (const T& e : lstLst) sb << '\t' << e << '\n';
  }
};
