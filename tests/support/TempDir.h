#pragma once
// A temporary folder of one test, created empty and removed with all it holds at destruction.
// Its name joins a prefix, the process id, the running test's name and a per-process count,
// so that tests running side by side, one after the other in one process, or twice in one
// test never share a folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

class TempDir {
 public:
  explicit TempDir(std::string_view prefix = "test") : mPath(std::filesystem::temp_directory_path() / Name(prefix)) {
    std::filesystem::remove_all(mPath);
    std::filesystem::create_directories(mPath);
  }
  ~TempDir() {
    std::error_code ec;  // a folder already gone is no failure of the test
    std::filesystem::remove_all(mPath, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return mPath; }
  std::filesystem::path operator/(const std::filesystem::path& sub) const { return mPath / sub; }

 private:
  static std::string Name(std::string_view prefix) {
    static std::atomic<int> count{0};
    std::string test = "none";
    if (const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info())
      test = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : test)
      if (c == '/') c = '_';  // parameterised names hold slashes
    return std::string(prefix) + "_" + std::to_string(::getpid()) + "_" + test + "_" + std::to_string(count++);
  }

  std::filesystem::path mPath;
};
