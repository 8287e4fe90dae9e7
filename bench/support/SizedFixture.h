#pragma once
// One benchmark fixture of a size at a time: asking for another size drops the one before
// first, so two worlds of hooks and current objects never stand at once.
#include <cstdlib>
#include <memory>

namespace benchsupport {
template <class Fixture>
Fixture& FixtureOfSize(int n) {
  static std::unique_ptr<Fixture> cur;
  if (!cur || cur->n != n) {
    cur.reset();
    cur = std::make_unique<Fixture>(n);
    // The fixture's world registers statics of its own (the engine's and the toolkit's tables)
    // after `cur` was made; drop it at exit before those go, not after.
    std::atexit([] { cur.reset(); });
  }
  return *cur;
}
}  // namespace benchsupport
