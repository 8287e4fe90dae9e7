// Two real client processes duel through a UDP fault proxy (loss, jitter, duplicates and
// reordering from a fixed seed) in the dev world's plain ring.
#include "DuelRunSupport.h"

namespace {

TEST(DuelRunTest, TwoDevicesDuelWithBlowsThroughABadNetworkAndNeverPartAtAnySyncFrame) {
  duelrun::DuelRun run(false);
  duelrun::ExpectADuelOfBlowsInSync(run);
}

}  // namespace
