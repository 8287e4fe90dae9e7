// Damaged act documents: valid ones mutated under a fixed seed. A document either fails
// with FormatError and leaves no group behind, or gives a group whose acts are whole; the
// lookups that the frame makes never throw.
#include <random>
#include <set>

#include "ActTestSupport.h"
#include "core/FormatError.h"
#include "support/Mutate.h"

namespace acttest {
namespace {

const char* kSmall = R"(<AnmType>
  <Anm id="5"><SubAct TimeRange="0,9" AnmFrame="1,2"><Motion Type="Shake" Move="0.1,0,0" Duration="4" /></SubAct>
    <AttackBox TimeRange="1,3"><Box HitPro="2" Min="0,0,0" Max="1,1,1" /></AttackBox>
    <Invincipal TimeRange="0,2" /><ExitConf DestState="5,6" /></Anm>
  <Anm id="6"><Grab><GrabControl frame="1" Offset="0,0,1" /><GrabControl frame="2" /></Grab></Anm>
</AnmType>)";

TEST_F(ActTest, MutatedDocumentsFailWholeOrGiveWholeActs) {
  std::mt19937 rng(20261227);
  const std::string seeds[] = {kGroup101, kSmall};
  int failed = 0, kept = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string doc = testsupport::Mutate(seeds[i % 2], rng);
    Store().m_mapActGroup.clear();
    ConfAMgr::Instance().SetAssetList({std::make_shared<TextAsset>(TextAsset{"101", doc})});
    int firstId = PlayerActAttackBoxConf::s_nUniqueIDGen;
    try {
      Store().PreloadActConf("101", true);
    } catch (const FormatError&) {
      ++failed;
      ASSERT_FALSE(Store().GetActGroup(101)) << "a failed document keeps no group\n" << doc;
      continue;
    }
    PlayerActConfMgr::GroupPtr g = Store().GetActGroup(101);
    if (!g) continue;  // not XML, or no AnmType root
    ++kept;
    std::set<int> boxIds;
    for (const auto& [id, act] : g->m_mapActConf) {
      ASSERT_TRUE(act);
      ASSERT_EQ(act->m_nID, id);
      for (const auto& box : act->m_arAttackBox) {
        ASSERT_GE(box.nUniqueID, firstId);
        ASSERT_TRUE(boxIds.insert(box.nUniqueID).second) << "an attack box id given twice";
      }
      for (const auto& sub : act->m_arSubAct)
        if (sub.m_Motion) {
          engine::Vector3 v;
          sub.m_Motion->calcDeltaMove(0, 1, v);
        }
      if (act->mGrabConf) {
        engine::Vector3 off;
        int st, sb;
        float f;
        bool inv;
        PlayerActGrabConf::GetPosAndStatesByFrame(act->mGrabConf->arFrame, 1.5f, off, st, sb, f, inv);
      }
    }
    // A lookup of the group reads what was kept and never throws.
    ASSERT_NO_THROW(Store().GetActConf(101, 5));
  }
  // Both outcomes must occur, or the mutation does not reach the readers.
  EXPECT_GT(failed, 0);
  EXPECT_GT(kept, 0);
  Store().m_mapActGroup.clear();
  ConfAMgr::Instance().SetAssetList(
      {std::make_shared<TextAsset>(TextAsset{"101", "<AnmType><Anm id=\"q\"/></AnmType>"})});
  EXPECT_NO_THROW(EXPECT_FALSE(Store().GetActConf(101, 5)));
}

}  // namespace
}  // namespace acttest
