#pragma once
// One benchmark fixture of a size at a time: asking for another size drops the one before
// first, so two worlds of hooks and current objects never stand at once.
#include <memory>

namespace benchsupport {
template <class Fixture>
Fixture& FixtureOfSize(int n) {
  static std::unique_ptr<Fixture> cur;
  if (!cur || cur->n != n) {
    cur.reset();
    cur = std::make_unique<Fixture>(n);
  }
  return *cur;
}
}  // namespace benchsupport
