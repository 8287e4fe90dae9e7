// devworld_check [DIR]: reads a dev world folder (the source tree's without DIR) as the dev servers
// do and prints each fault as "path:line:column: what"; exits 1 when there is one. The build runs
// it on tools/devservers/world, so a world file that does not read fails the build.
#include <cstdio>
#include <string>
#include <vector>

#include "World.h"

int main(int argc, char** argv) {
  if (argc > 2) {
    std::fputs("usage: devworld_check [DIR]\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argc == 2 ? std::filesystem::path(argv[1]) : devservers::World::SourceDir();
  std::vector<std::string> errors;
  devservers::World::Load(dir, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
  return errors.empty() ? 0 : 1;
}
