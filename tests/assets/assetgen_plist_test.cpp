// The generator's property-list writer: what a document reads back as, and the documents it
// refuses to write.
#include <gtest/gtest.h>

#include <plist/plist.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "plist_xml.h"
#include "tests/support/case_names.h"

using assetgen::PlistXml;

namespace {

// Builds documents with PlistXml and checks both outcomes: a well-formed one is parsed back with
// libplist and compared value by value, and a wrong order of calls must make finish() return an
// empty text. parse() leaves the root null when nothing was read; otherwise the caller owns the
// tree and frees it with plist_free. The broken documents are table entries, each a name and a
// function that makes the calls.
plist_t parse(const std::string& xml) {
  plist_t root = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
  return root;
}

double realOf(plist_t dict, const char* key) {
  // None of the expected values is -1, so a value that was never read fails the comparison.
  double d = -1;
  plist_get_real_val(plist_dict_get_item(dict, key), &d);
  return d;
}

}  // namespace

TEST(PlistXml, ReadsBackAsShortDecimalsInTheOrderWritten) {
  PlistXml x;
  x.beginDict();
  x.key("zeta");
  x.real(0.6);
  x.key("third");
  x.real(1.0 / 3.0);
  x.key("tiny");
  x.real(1e-9);
  x.key("group");
  x.integer(-3);
  x.key("name");
  x.string("a<b & c>");
  x.key("list");
  x.beginArray();
  x.string("{1,2}");
  x.beginArray();
  x.endArray();
  x.endArray();
  x.endDict();
  const std::string xml = x.finish();
  ASSERT_TRUE(assetgen::plistParses(xml)) << xml;
  EXPECT_EQ(xml, x.finish()) << "the same tree writes the same text";

  plist_t root = parse(xml);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(realOf(root, "zeta"), std::strtod("0.6", nullptr));
  // The writer keeps six decimals, so 1/3 is read back as 0.333333 and 1e-9 as 0.
  EXPECT_EQ(realOf(root, "third"), std::strtod("0.333333", nullptr));
  EXPECT_EQ(realOf(root, "tiny"), 0.0);
  uint64_t group = 0;
  plist_get_uint_val(plist_dict_get_item(root, "group"), &group);
  // The value is read as unsigned, and the cast brings the negative number back.
  EXPECT_EQ(static_cast<int64_t>(group), -3);
  char* name = nullptr;
  plist_get_string_val(plist_dict_get_item(root, "name"), &name);
  EXPECT_STREQ(name, "a<b & c>");
  // libplist hands out a copy of the string, which the caller frees.
  std::free(name);
  plist_t list = plist_dict_get_item(root, "list");
  ASSERT_EQ(plist_array_get_size(list), 2u);
  EXPECT_EQ(plist_get_node_type(plist_array_get_item(list, 1)), PLIST_ARRAY);

  plist_dict_iter it = nullptr;
  plist_dict_new_iter(root, &it);
  std::string order;
  for (;;) {
    char* key = nullptr;
    plist_t value = nullptr;
    plist_dict_next_item(root, it, &key, &value);
    if (!value) break;
    order += std::string(order.empty() ? "" : " ") + key;
    std::free(key);
  }
  std::free(it);
  // Sorted keys would put group first, so this shows that the order of writing is kept.
  EXPECT_EQ(order, "zeta third tiny group name list");
  plist_free(root);
}

struct Misuse {
  const char* name;
  std::function<void(PlistXml&)> build;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Misuse.
void PrintTo(const Misuse& m, std::ostream* os) { *os << m.name; }

class PlistXmlRefuses : public ::testing::TestWithParam<Misuse> {};

TEST_P(PlistXmlRefuses, ABrokenDocumentWithAnEmptyText) {
  PlistXml x;
  GetParam().build(x);
  EXPECT_EQ(x.finish(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Documents, PlistXmlRefuses,
    ::testing::Values(
        Misuse{"nothing", [](PlistXml&) {}},
        Misuse{"an array at the root", [](PlistXml& x) { x.beginArray(), x.endArray(); }},
        Misuse{"two roots", [](PlistXml& x) { x.beginDict(), x.endDict(), x.beginDict(), x.endDict(); }},
        Misuse{"a dict left open", [](PlistXml& x) { x.beginDict(), x.key("a"), x.beginDict(), x.endDict(); }},
        Misuse{"a value without its key", [](PlistXml& x) { x.beginDict(), x.integer(1), x.endDict(); }},
        Misuse{"a key without its value", [](PlistXml& x) { x.beginDict(), x.key("a"), x.endDict(); }},
        Misuse{"two keys in a row", [](PlistXml& x) { x.beginDict(), x.key("a"), x.key("b"), x.real(1), x.endDict(); }},
        Misuse{"a key twice", [](PlistXml& x) {
                 // Each key has its value and the dict is closed, so the repeated key is the only
                 // broken rule.
                 x.beginDict(), x.key("a"), x.real(1), x.key("a"), x.real(2), x.endDict();
               }},
        Misuse{"a key in an array", [](PlistXml& x) {
                 x.beginDict(), x.key("a"), x.beginArray(), x.key("b"), x.endArray(), x.endDict();
               }},
        Misuse{"closed the wrong way", [](PlistXml& x) { x.beginDict(), x.key("a"), x.beginArray(), x.endDict(); }}),
    tbtest::PrintedName());
