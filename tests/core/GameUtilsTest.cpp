/*
 * Checks the stateless helpers for parsing, text, bits, interpolation and colours, then the
 * searches over a game object tree, and last the XML look-ups. The parsers treat bad input
 * differently: floats fall back to 0, integer lists throw FormatError, and the Try forms return
 * false. The tree tests build a small hierarchy in their own engine and look components up by C++
 * type or by class name. Searches that find nothing return null or an empty result instead of
 * throwing.
 */
#include "core/GameUtils.h"

#include <gtest/gtest.h>

#include "core/FormatError.h"
#include "core/XmlUtils.h"
#include "platform/engine/Engine.h"

namespace {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// The whole text must be a plain decimal number, with blanks allowed around it. Infinity, NaN,
// hex, a decimal comma or a trailing letter all give 0, which a caller cannot tell from a real
// zero.
TEST(GameUtilsParsing, Floats) {
  struct Case {
    const char* text;
    float want;
  };
  const Case cases[] = {{"1.5", 1.5f},   {" -2.25 ", -2.25f}, {"+3", 3},  {"1e3", 1000}, {".5", 0.5f},
                        {"5.", 5},       {"abc", 0},          {"", 0},    {"1,5", 0},    {"inf", 0},
                        {"nan", 0},      {"0x10", 0},         {"- 1", 0}, {"1.5f", 0},   {"--1", 0}};
  for (const auto& c : cases) EXPECT_EQ(GameUtils::String2Float(c.text), c.want) << c.text;
  // An empty item becomes 0 and keeps its place, so later items do not shift; only an empty text
  // gives an empty list.
  EXPECT_EQ(GameUtils::String2FloatList("1,,2.5"), (std::vector<float>{1, 0, 2.5f}));
  EXPECT_TRUE(GameUtils::String2FloatList("").empty());
  EXPECT_EQ(GameUtils::String2FloatList("x"), std::vector<float>{0});
}

TEST(GameUtilsParsing, Integers) {
  EXPECT_EQ(GameUtils::String2IntList(" 1,-2,+3 "), (std::vector<int32_t>{1, -2, 3}));
  EXPECT_TRUE(GameUtils::String2IntList("").empty());
  // Unlike the float list, one bad item rejects the whole list. 2147483648 is one above the 32-bit
  // maximum.
  for (const char* bad : {"1,,2", "1.5", "a", "2147483648", "1 2"})
    EXPECT_THROW(GameUtils::String2IntList(bad), FormatError) << bad;
  int32_t v = 0;
  EXPECT_TRUE(GameUtils::TryParseInt("-2147483648", v));
  EXPECT_EQ(v, INT32_MIN);
  EXPECT_FALSE(GameUtils::TryParseInt("-2147483649", v));
  int64_t l = 0;
  EXPECT_TRUE(GameUtils::TryParseLong("100000000000000000", l));
  EXPECT_EQ(l, 100000000000000000);
}

TEST(GameUtilsParsing, VectorsAndColours) {
  // A wrong number of components gives the zero vector, not a partly filled one.
  EXPECT_EQ(GameUtils::String2Vector3("1,2"), Vector3());
  EXPECT_EQ(GameUtils::String2Vector3("1,2,3"), Vector3(1, 2, 3));
  EXPECT_EQ(GameUtils::String2Vector2("1,2"), Vector2(1, 2));
  EXPECT_EQ(GameUtils::String2Vector2("1,2,3"), Vector2());
  // The digits run alpha, red, green, blue: 80 is an alpha of 128/255 and FF a full red.
  EXPECT_EQ(GameUtils::StringHex2Color("80FF0000"), (Color{1, 0, 0, 128 / 255.0f}));
  // Without eight digits the result is opaque white; eight characters that are not all hex throw
  // instead.
  EXPECT_EQ(GameUtils::StringHex2Color("FF0000"), (Color{1, 1, 1, 1}));
  EXPECT_THROW(GameUtils::StringHex2Color("GGFF0000"), FormatError);
  // Gray is clamped to 0..1 and alpha stays 1.
  EXPECT_EQ(GameUtils::GrayToColor(1.5f), (Color{1, 1, 1, 1}));
  EXPECT_EQ(GameUtils::GrayToColor(-1), (Color{0, 0, 0, 1}));
  EXPECT_EQ(GameUtils::Vector22String({1, 2.5f}), "1.0000,2.5000");
  // Four decimals, rounded: 0.00006 becomes 0.0001.
  EXPECT_EQ(GameUtils::Vector32String({-1, 0.00006f, 3}), "-1.0000,0.0001,3.0000");
}

TEST(GameUtilsText, TrimSplitAndFileNames) {
  // Zeros are cut only after a decimal point, so "100" stays whole, and ".000" is kept because
  // nothing would be left of it.
  const std::pair<const char*, const char*> trims[] = {
      {"10.500", "10.5"}, {"2.000", "2"}, {"100", "100"}, {".000", ".000"}, {"0.0", "0"}, {"1.25", "1.25"}};
  for (auto [in, want] : trims) EXPECT_EQ(GameUtils::TrimFloatZeros(in), want) << in;
  // Empty pieces between separators are dropped, and the single bar at the end is no separator, so
  // it stays with "c".
  EXPECT_EQ(GameUtils::StringSplit("a||b||||c|", "||"), (std::vector<std::string>{"a", "b", "c|"}));
  EXPECT_EQ(GameUtils::StringSplit("", ","), std::vector<std::string>{});
  EXPECT_EQ(GameUtils::GetFileName("music/town.ogg"), "town.ogg");
  // A slash at the very start does not count as a folder separator, while one at the end leaves an
  // empty name.
  EXPECT_EQ(GameUtils::GetFileName("/town.ogg"), "/town.ogg");
  EXPECT_EQ(GameUtils::GetFileName("town.ogg"), "town.ogg");
  EXPECT_EQ(GameUtils::GetFileName("a/b/"), "");
}

TEST(GameUtilsValues, BitsLongsAndLerps) {
  EXPECT_EQ(GameUtils::SetBit(-1, 31, false), 0x7FFFFFFF);
  EXPECT_EQ(GameUtils::SetBit(static_cast<int32_t>(0x80000001u), 0, false), static_cast<int32_t>(0x80000000u));
  EXPECT_EQ(GameUtils::SetBit(0, 33, true), 2);  // bit numbers wrap at 32
  EXPECT_TRUE(GameUtils::TestBit(static_cast<int32_t>(0x80000000u), 31));
  // Bit -1 wraps to 31, the sign bit.
  EXPECT_TRUE(GameUtils::TestBit(static_cast<int32_t>(0x80000000u), -1));
  EXPECT_FALSE(GameUtils::TestBit(1, 1));
  // The first argument is the high half. The low half must be widened without its sign, or -1
  // would overwrite the high half with ones.
  EXPECT_EQ(GameUtils::Make2IntLong(1, -1), 0x1FFFFFFFFll);
  EXPECT_EQ(GameUtils::Make2IntLong(-1, 0), static_cast<int64_t>(0xFFFFFFFF00000000ull));
  // Moves from the first value towards the second by 3, downwards as well as upwards; a third
  // argument of 0 leaves the start unchanged.
  EXPECT_EQ(GameUtils::LerpInt_Floor(0, 10, 3, 1), 3);
  EXPECT_EQ(GameUtils::LerpInt_Floor(0, -10, 3, 1), -3);
  EXPECT_EQ(GameUtils::LerpInt_Floor(7, 10, 0, 1), 7);
  // 0x35 is 32 + 16 + 5; the status is the 5 without the two flags above it.
  EXPECT_EQ(GameUtils::ServerStatus(0x35), 5);
  EXPECT_TRUE(GameUtils::IsRecommandServer(16));
  EXPECT_TRUE(GameUtils::IsNewServer(32));
  EXPECT_TRUE(GameUtils::IsHotServer(64));
  // 63 has each bit below 64 set, so this shows that a flag is tested as a bit of its own.
  EXPECT_FALSE(GameUtils::IsHotServer(63));
  EXPECT_EQ(GameUtils::Vector2Cross({1, 0}, {0, 1}), 1.0f);
  EXPECT_EQ(GameUtils::Magnitude3(2, 3, 6), 7.0f);
  // The factor may pass 1: 1 + (3 - 1) * 2 = 5.
  EXPECT_EQ(GameUtils::LerpNoClamp(1, 3, 2), 5.0f);
  Def::Coordinates c = GameUtils::Convert(Vector3(1, 2.5f, -3));
  EXPECT_EQ(c.x(), 1.0f);
  EXPECT_EQ(c.z(), -3.0f);
  EXPECT_EQ(GameUtils::Convert(c), Vector3(1, 2.5f, -3));
}

// An empty component to search for; the name tests look it up by the string "Marker", so renaming
// it breaks them.
struct Marker : engine::Component {};

// The tree has two children called "Leaf", one under A and one under B. Only Root and B's leaf
// carry a Marker, so each search has a wrong candidate it must not return.
TEST(GameUtilsHierarchy, SearchesAndBulkSettings) {
  engine::Engine eng;
  auto* root = eng.CreateGameObject("Root");
  auto* a = eng.CreateGameObject("A", root->transform());
  auto* a1 = eng.CreateGameObject("Leaf", a->transform());
  auto* b = eng.CreateGameObject("B", root->transform());
  auto* b1 = eng.CreateGameObject("Leaf", b->transform());
  root->AddComponent<Marker>();
  auto* mark = b1->AddComponent<Marker>();

  EXPECT_EQ(GameUtils::FindChildRecursive(root->transform(), "Leaf"), a1->transform());  // depth first
  EXPECT_EQ(GameUtils::FindChildRecursive(root->transform(), "Root"), root->transform());
  EXPECT_EQ(GameUtils::FindChildRecursive(root->transform(), "None"), nullptr);
  EXPECT_EQ(GameUtils::GetComponentInChild<Marker>(root->transform(), "B/Leaf"), mark);
  EXPECT_EQ(GameUtils::GetComponentInChild<Marker>(root->transform(), "A/Leaf"), nullptr);
  EXPECT_EQ(GameUtils::FindComponentInParent<Marker>(b1->transform()), root->GetComponent<Marker>());
  EXPECT_EQ(GameUtils::FindComponentInParent<Marker>(root->transform()), nullptr);  // not itself
  EXPECT_EQ(GameUtils::GetTransformRelativePath(root->transform(), b1->transform()), "B/Leaf");
  EXPECT_EQ(GameUtils::GetTransformRelativePath(root->transform(), root->transform()), "");
  // A is no ancestor of B's leaf. The result is the same empty path as for a transform relative to
  // itself, so callers cannot tell the two apart.
  EXPECT_EQ(GameUtils::GetTransformRelativePath(a->transform(), b1->transform()), "");
  EXPECT_EQ(GameUtils::GetComponentPathFromRoot(mark), "Root/B/Leaf");

  GameUtils::SetLayerRecursive(root, 5);
  for (auto* go : {root, a, a1, b, b1}) EXPECT_EQ(go->layer(), 5);

  GameUtils::SetActiveRecursive(root, false);
  // activeSelf is the object's own flag, so this proves that each object was switched off and not
  // just hidden by its parent.
  for (auto* go : {root, a, a1, b, b1}) EXPECT_FALSE(go->activeSelf());

  a->transform()->SetLocalScale({2, 1, 1});
  a1->transform()->SetLocalPosition({1, 1, 1});
  GameUtils::MoveParentOnlyByLocalPos(a->transform(), {1, 2, 0});
  EXPECT_EQ(a->transform()->localPosition(), Vector3(1, 2, 0));
  EXPECT_EQ(a1->transform()->localPosition(), Vector3(-1, -1, 1));
}

namespace tagged {
// Sits in a namespace so that the short and the qualified name can be told apart.
struct Other : engine::Component {};
}  // namespace tagged

// The forms that take a type name match the class name without its namespace.
TEST(GameUtilsHierarchy, ComponentsByTypeName) {
  engine::Engine eng;
  auto* root = eng.CreateGameObject("Root");
  auto* a = eng.CreateGameObject("A", root->transform());
  auto* leaf = eng.CreateGameObject("Leaf", a->transform());
  auto* rootMark = root->AddComponent<Marker>();
  auto* other = a->AddComponent<tagged::Other>();
  auto* leafMark = leaf->AddComponent<Marker>();

  EXPECT_EQ(GameUtils::GetComponentInChild(root->transform(), "A/Leaf", "Marker"), leafMark);
  EXPECT_EQ(GameUtils::GetComponentInChild(root->transform(), "A", "Marker"), nullptr);
  EXPECT_EQ(GameUtils::GetComponentInChild(root->transform(), "A/None", "Marker"), nullptr);
  EXPECT_EQ(GameUtils::GetComponent(a, "Other"), other);
  EXPECT_EQ(GameUtils::GetComponent(a, "tagged::Other"), nullptr);
  // The cast picks the overload that starts from a component; the next one picks the game object
  // overload for a null pointer.
  EXPECT_EQ(GameUtils::GetComponent(static_cast<engine::Component*>(other), "Other"), other);
  EXPECT_EQ(GameUtils::GetComponent(static_cast<engine::GameObject*>(nullptr), "Other"), nullptr);
  EXPECT_EQ(GameUtils::FindComponentInParent(leaf->transform(), "Other"), other);
  EXPECT_EQ(GameUtils::FindComponentInParent(leaf->transform(), "Marker"), rootMark);  // not itself
  EXPECT_EQ(GameUtils::FindComponentInParent(leaf->transform(), ""), nullptr);
  EXPECT_EQ(GameUtils::FindComponentInParent(nullptr, "Marker"), nullptr);
}

TEST(GameUtilsValues, CurveTimeBounds) {
  struct Key {
    float time;
  };
  struct Curve {
    std::vector<Key> keys;
  };
  // Starts away from 0, so the zeros expected for an empty curve must have been written by the
  // call.
  float lo = -1, hi = -1;
  GameUtils::GetCurveTimeBound(Curve{}, lo, hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 0);
  // The keys are out of order and neither bound is at an end of the list, so all of them have to
  // be scanned.
  GameUtils::GetCurveTimeBound(Curve{{{0.5f}, {-1}, {3}, {2}}}, lo, hi);
  EXPECT_EQ(lo, -1);
  EXPECT_EQ(hi, 3);
}

TEST(XmlUtils, ElementsAnywhereAndAttributesWithDefaults) {
  // The nodes below are only handles into this document, so it has to outlive them.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(
      R"(<Root><A><Deep n="1"/></A><Deep n="2"/><B i="7" e="" bad="x" f="2.5" g="y"/><B i="8"/></Root>)"));
  pugi::xml_node root = doc.first_child();
  // The search follows document order and goes into A first, so it finds n="1" before the direct
  // child with n="2".
  EXPECT_STREQ(XmlUtils::XmlGetOneChildElement(doc, "Deep").attribute("n").value(), "1");
  EXPECT_STREQ(XmlUtils::XmlGetOneChildElement(root, "Deep").attribute("n").value(), "1");
  EXPECT_EQ(XmlUtils::XmlGetOneChildElement(doc, "Root"), root);
  EXPECT_FALSE(XmlUtils::XmlGetOneChildElement(root, "Root"));  // below, not itself
  EXPECT_FALSE(XmlUtils::XmlGetOneChildElement(root.child("A"), "B"));  // stays below its element
  EXPECT_STREQ(XmlUtils::XmlGetOneImmChild(root, "Deep").attribute("n").value(), "2");
  EXPECT_EQ(XmlUtils::XmlGetImmChild(root, "B").size(), 2u);
  EXPECT_TRUE(XmlUtils::XmlGetImmChild(root, "C").empty());
  pugi::xml_node b = root.child("B");
  EXPECT_EQ(XmlUtils::XmlGetAttr_Int(b, "i", 3), 7);
  // An empty attribute counts as missing and gives the default.
  EXPECT_EQ(XmlUtils::XmlGetAttr_Int(b, "e", 3), 3);
  EXPECT_EQ(XmlUtils::XmlGetAttr_Int(b, "missing", 3), 3);
  EXPECT_THROW(XmlUtils::XmlGetAttr_Int(b, "bad", 3), FormatError);
  EXPECT_EQ(XmlUtils::XmlGetAttr_Float(b, "f", 1), 2.5f);
  // Text that is no number gives 0 for a float, not the default of 1, whereas the integer form
  // throws.
  EXPECT_EQ(XmlUtils::XmlGetAttr_Float(b, "g", 1), 0.0f);
  EXPECT_EQ(XmlUtils::XmlGetAttr_Float(b, "e", 1), 1.0f);
}

}  // namespace
