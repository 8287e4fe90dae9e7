// Record conversions: attribute values by type, the attributes of an item dimension, the copy
// of base values, and scene points to engine vectors and back.
#include "core/def/DefAttr.h"
#include "core/def/DefCoordinates.h"
#include "core/def/DefRecord.h"

#include <gtest/gtest.h>

namespace {

// Every attribute field set to its own number, so a value names the field it came from.
Def::RoleAttr Numbered() {
  // Fields past the tenth get numbers as well, so a conversion that lets one of them through gives
  // a visible value instead of 0.
  Def::RoleAttr a;
  a.set_hp(1); a.set_atk(2); a.set_def(3); a.set_atkdev(4); a.set_dodge(5);
  a.set_crir(6); a.set_criv(7); a.set_des(8); a.set_damaddr(9); a.set_damresist(10);
  a.set_hp_inc(11); a.set_des_inc(18); a.set_type(21); a.set_combat(22); a.set_coef(23);
  return a;
}

TEST(DefAttr, ValueByTypeCoversItemAttributeTypesOnly) {
  const Def::RoleAttr a = Numbered();
  // The loop goes past both ends of the item types. Types 4 and 5 must give 0 although atkdev and
  // dodge hold 4 and 5.
  for (int type = -1; type <= 25; ++type) {
    SCOPED_TRACE(type);
    bool item = (type >= 1 && type <= 3) || (type >= 6 && type <= 10);
    EXPECT_EQ(Def::GetAttrValue(a, type), item ? type : 0);
  }
}

Def::Item Awakened() {
  Def::Item item;
  auto* rnd = item.mutable_rnd_attr();
  // A dimension of another type comes first, so a lookup by position instead of by type would
  // return its hp of 99.
  auto* other = rnd->add_dim();
  other->set_type(7);
  other->mutable_attr()->set_hp(99);
  auto* dim = rnd->add_dim();
  dim->set_type(10001);
  auto* attr = dim->mutable_attr();
  attr->set_hp(10); attr->set_atk(20); attr->set_atkdev(30); attr->set_dodge(40); attr->set_damresist(50);
  return item;
}

TEST(DefAttr, DimensionAttributesInListingOrderSkippingZeros) {
  auto attrs = Def::GetDimensionAttrs(Awakened(), 10001, false);
  ASSERT_TRUE(attrs);
  using P = std::pair<int32_t, int32_t>;
  // The order is atk, hp, damresist, not the order of type numbers. atkdev (30) and dodge (40) are
  // set but not listed, and def is left out because it is 0.
  EXPECT_EQ(*attrs, (std::vector<P>{{2, 20}, {1, 10}, {10, 50}}));
}

TEST(DefAttr, DimensionAttributesMissingParts) {
  Def::Item noRnd;
  EXPECT_FALSE(Def::GetDimensionAttrs(noRnd, 10001, false));
  EXPECT_EQ(Def::FindDimension(noRnd, 10001), nullptr);
  Def::Item item = Awakened();
  EXPECT_FALSE(Def::GetDimensionAttrs(item, 10002, false)) << "no dimension of that type";
  EXPECT_FALSE(Def::GetDimensionAttrs(item, 10001, true)) << "attr_swap missing although attr exists";
  // Touching the sub-record makes it present with zeros. Presence decides between an empty list
  // and no list; index 1 is the dimension of type 10001.
  item.mutable_rnd_attr()->mutable_dim(1)->mutable_attr_swap();
  auto empty = Def::GetDimensionAttrs(item, 10001, true);
  ASSERT_TRUE(empty) << "a present block with zeros gives an empty list";
  EXPECT_TRUE(empty->empty());
  item.mutable_rnd_attr()->mutable_dim(1)->clear_attr();
  EXPECT_FALSE(Def::GetDimensionAttrs(item, 10001, false));
}

TEST(DefAttr, CloneKeepsTheNineBaseValuesOnly) {
  // dodge is left out on purpose: it is the one of the first ten values that CloneAttr does not
  // copy, while GetBaseAttrs below does return it.
  Def::RoleAttr expected;
  expected.set_hp(1); expected.set_atk(2); expected.set_def(3); expected.set_atkdev(4);
  expected.set_crir(6); expected.set_criv(7); expected.set_des(8); expected.set_damaddr(9);
  expected.set_damresist(10);
  Def::RoleAttr copy = Def::CloneAttr(Numbered());
  EXPECT_TRUE(Def::Equals(copy, expected)) << Def::ToString(copy);
}

TEST(DefAttr, BaseValuesInNumberOrder) {
  EXPECT_EQ(Def::GetBaseAttrs(Numbered()), (std::array<int32_t, 10>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(DefCoordinates, ConvertsComponentForComponent) {
  // The record stores floats, so even 1e-7 returns bit for bit and exact comparison holds.
  const engine::Vector3 v{1.5f, -2.25f, 1e-7f};
  Def::Coordinates c = Def::Convert(v);
  EXPECT_EQ(c.x(), 1.5f);
  EXPECT_EQ(c.y(), -2.25f);
  EXPECT_EQ(c.z(), 1e-7f);
  EXPECT_EQ(Def::Convert(c), v);
  EXPECT_EQ(Def::ToByteArray(Def::Convert(engine::Vector3::Zero())), "") << "the origin is an empty record";
}

}  // namespace
