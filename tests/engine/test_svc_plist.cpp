// Property lists: XML and binary files into the text tree, conversions, point texts, bad files.
#include <gtest/gtest.h>

#include <plist/plist.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/plist.h"
#include "tests/engine/binary_plist.h"

using engine::PlistValue;
using engine::Vec2;
namespace ev = engine::events;

namespace {

// Serves both as the XML file and as the source of the binary one, so expectShape holds both
// formats to the same values. Spaces inside the points, a real without a fraction, a negative
// integer and a true element are there on purpose for its checks.
const char* kShapeXml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>metadata</key>
  <dict><key>format</key><integer>1</integer><key>ptm_ratio</key><real>32</real></dict>
  <key>bodies</key>
  <dict>
    <key>DUSTBIN_!</key>
    <dict>
      <key>anchorpoint</key><string>{ 0.5 , 0.25 }</string>
      <key>fixtures</key>
      <array>
        <dict>
          <key>density</key><real>2.5</real>
          <key>friction</key><real>0.1</real>
          <key>restitution</key><integer>-3</integer>
          <key>isSensor</key><true/>
          <key>filter_groupIndex</key><integer>0</integer>
          <key>polygons</key>
          <array>
            <array><string>{-10.5,20}</string><string>{ 30 , -4.25 }</string><string>{0,0}</string></array>
          </array>
        </dict>
      </array>
    </dict>
  </dict>
</dict>
</plist>
)";

// Each test gets a resources folder of its own, so a bare file name given to readPlistFile is
// looked up there. The previous folder is put back afterwards because FileUtils is shared by all
// tests.
class PlistTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tb_plist_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        saved_ = engine::FileUtils::get().resourcesDir();
        engine::FileUtils::get().setResourcesDir(dir_);
        ev::clearHistory();
    }
    void TearDown() override {
        engine::FileUtils::get().setResourcesDir(saved_);
        std::string cmd = "rm -rf '" + dir_ + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
    }
    // Log lines recorded since the last clear that mention `word`.
    int logLinesWith(const std::string& word) {
        int n = 0;
        for (const ev::Event& e : ev::history()) {
            // The comparison gives 0 or 1, so an event adds one line at most, however often the
            // word occurs in it.
            n += e.kind == ev::Kind::Log && e.details.find(word) != std::string::npos;
        }
        return n;
    }
    std::string dir_;
    std::string saved_;
};

// ASSERT returns from this helper only, not from the test that called it. It stops the lookups
// below from running on a tree of the wrong kind.
void expectShape(const PlistValue& root) {
    ASSERT_TRUE(root.isDict());
    EXPECT_EQ(root["metadata"]["format"].asInt(), 1);
    // A real without a fraction gives "32", not "32.0", so text() can be compared directly with
    // what the file says.
    EXPECT_EQ(root["metadata"]["ptm_ratio"].text(), "32");
    const PlistValue& body = root["bodies"]["DUSTBIN_!"];
    ASSERT_TRUE(body.isDict());
    EXPECT_EQ(body["anchorpoint"].asPoint(), Vec2(0.5f, 0.25f));
    const PlistValue& fixture = body["fixtures"][0];
    EXPECT_EQ(fixture["density"].text(), "2.5");
    EXPECT_FLOAT_EQ(fixture["density"].asFloat(), 2.5f);
    EXPECT_EQ(fixture["friction"].text(), "0.1");
    EXPECT_EQ(fixture["restitution"].text(), "-3");
    EXPECT_EQ(fixture["restitution"].asInt(), -3);
    // A true element becomes the text "1", so booleans and numbers share one kind of leaf and
    // asBool works on both.
    EXPECT_EQ(fixture["isSensor"].text(), "1");
    EXPECT_TRUE(fixture["isSensor"].asBool());
    EXPECT_FALSE(fixture["filter_groupIndex"].asBool());
    const PlistValue& polygon = fixture["polygons"][0];
    ASSERT_TRUE(polygon.isArray());
    ASSERT_EQ(polygon.size(), 3u);
    EXPECT_EQ(polygon[0].asPoint(), Vec2(-10.5f, 20.0f));
    EXPECT_EQ(polygon[1].asPoint(), Vec2(30.0f, -4.25f));
    EXPECT_EQ(polygon[2].asPoint(), Vec2(0.0f, 0.0f));
    // Entries keep the file's order.
    ASSERT_EQ(root.entries().size(), 2u);
    EXPECT_EQ(root.entries()[0].first, "metadata");
    EXPECT_EQ(root.entries()[1].first, "bodies");
}

TEST_F(PlistTest, ReadsXmlByAssetName) {
    put("DUSTBIN_!.plist", kShapeXml);
    expectShape(engine::readPlistFile("DUSTBIN_!.plist"));
}

TEST_F(PlistTest, ReadsTheSameTreeFromBinary) {
    plist_t root = nullptr;
    plist_from_xml(kShapeXml, static_cast<uint32_t>(strlen(kShapeXml)), &root);
    ASSERT_NE(root, nullptr);
    char* bin = nullptr;
    uint32_t len = 0;
    plist_to_bin(root, &bin, &len);
    // plist_to_bin has put its result in a buffer of its own, so the tree can go now. That buffer
    // is released separately once put has written it out.
    plist_free(root);
    ASSERT_NE(bin, nullptr);
    ASSERT_EQ(std::string(bin, 8), "bplist00");
    // The length must be given because binary lists contain zero bytes, and a plain C string would
    // end at the first one.
    put("Front_Land.plist", std::string(bin, len));
    plist_to_bin_free(bin);
    expectShape(engine::readPlistFile(dir_ + "/Front_Land.plist"));  // a full path works too
}

TEST_F(PlistTest, LeavesAreLosslessText) {
    put("leaves.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><array>
<real>0.1</real><real>1e-07</real><real>-250</real><real>3.14159265358979</real><real>123456789.125</real>
<false/><integer>4294967295</integer><integer>-2147483648</integer><string> spaced &amp; odd </string>
<data>AAEC/w==</data><string></string>
</array></plist>)");
    PlistValue a = engine::readPlistFile("leaves.plist");
    ASSERT_TRUE(a.isArray());
    // One text for each leaf, in file order: false gives "0", data stays in its base64 form,
    // spaces around a string are kept, entities are decoded and an empty string is an empty leaf.
    // 4294967295 doesn't fit a 32-bit int but survives as text.
    const char* expected[] = {"0.1", "1e-07", "-250", "3.14159265358979", "123456789.125", "0",
                              "4294967295", "-2147483648", " spaced & odd ", "AAEC/w==", ""};
    // Must be an ASSERT, since the loop below indexes expected with the size of the array that was
    // read.
    ASSERT_EQ(a.size(), std::size(expected));
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].text(), expected[i]) << i;
    // The text reads back to the very same double.
    EXPECT_EQ(a[3].asDouble(), 3.14159265358979);
    // The lowest 32-bit int, the edge at which a conversion through the positive value would
    // overflow.
    EXPECT_EQ(a[7].asInt(), -2147483648);
}

TEST_F(PlistTest, MissingEmptyAndMalformedFilesGiveNullAndALogLine) {
    struct Row {
        const char* name;
        const char* bytes;  // null: no file at all
    };
    // The rows run from no file and an empty one over plain text, XML cut off inside a tag, a
    // binary header with only three bytes after it and a string closed by the wrong tag to a byte
    // order mark with nothing behind it.
    const Row rows[] = {
        {"GARBAGE_1.plist", nullptr},
        {"GARBAGE_2.plist", ""},
        {"GARBAGE_3.plist", "this is not a property list at all"},
        {"GARBAGE_4.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key><str"},
        {"GARBAGE_5.plist", "bplist00\x01\x02\x03"},
        {"GARBAGE_6.plist", "<plist><dict><key>a</key><string>x</dict></plist>"},
        {"GARBAGE_7.plist", "\xef\xbb\xbf"},
    };
    for (const Row& r : rows) {
        // The check also matters for put, which takes a std::string and must not be given a null
        // pointer.
        if (r.bytes) put(r.name, r.bytes);
        ev::clearHistory();
        PlistValue v = engine::readPlistFile(r.name);
        EXPECT_TRUE(v.isNull()) << r.name;
        // Each row has its own file name, so the count shows that the line names the file, and
        // that a failure isn't reported twice on its way up.
        EXPECT_EQ(logLinesWith(r.name), 1) << r.name;
    }
}

// libplist 2.2 aborts the process on some strings and keys that hold a NUL and cuts others
// short; the reader refuses every such file as malformed, with its one log line.
TEST_F(PlistTest, ANulInAnyStringOrKeyMakesTheFileMalformed) {
    using namespace tbtest;
    // Built by count, because the literal "\0" would turn into an empty string and the rows would
    // hold no NUL at all.
    const std::string nul(1, '\0');
    const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const std::string tail = "</dict></plist>";
    // The last byte of a binary list is the low byte of the offset table's position. Setting it to
    // 0x7f places the table at 127, past the end of a list this small.
    std::string tableOutside = binaryPlist({oneEntryDictObject(), asciiObject("a"), asciiObject("b")});
    tableOutside.back() = '\x7f';
    struct Row {
        const char* name;
        std::string bytes;
    };
    // In the binary rows the objects are the dictionary, its key and its value, in that order, so
    // the NUL moves between the second and third place. In the long length row, fifteen zero bytes
    // and 0x03 make the length 3, for a, NUL and b, and substr(1) drops the marker that the row
    // replaces.
    const Row rows[] = {
        {"xml_string.plist", head + "<key>anchorpoint</key><string>{0," + nul + "0}</string>" + tail},
        {"xml_key.plist", head + "<key>anchor" + nul + "point</key><string>{0,0}</string>" + tail},
        {"xml_array.plist", "<plist version=\"1.0\"><array><string>" + nul + "</string></array></plist>"},
        {"bin_ascii_string.plist",
         binaryPlist({oneEntryDictObject(), asciiObject("a"), asciiObject("x" + nul + "y")})},
        {"bin_utf16_string.plist",
         binaryPlist({oneEntryDictObject(), asciiObject("a"), utf16Object("x" + nul + "y")})},
        {"bin_ascii_key.plist",
         binaryPlist({oneEntryDictObject(), asciiObject("a" + nul + "b"), asciiObject("x")})},
        {"bin_utf16_key.plist",
         binaryPlist({oneEntryDictObject(), utf16Object("a" + nul + "b"), asciiObject("x")})},
        // The key's length as a 16-byte integer (libplist reads its low 8 bytes).
        {"bin_long_length_key.plist",
         binaryPlist({oneEntryDictObject(),
                      "\x6f\x14" + std::string(15, '\0') + "\x03" + utf16Object("a" + nul + "b").substr(1),
                      asciiObject("x")})},
        {"bin_table_outside.plist", tableOutside},
    };
    for (const Row& r : rows) {
        put(r.name, r.bytes);
        ev::clearHistory();
        EXPECT_TRUE(engine::readPlistFile(r.name).isNull()) << r.name;
        EXPECT_EQ(logLinesWith(r.name), 1) << r.name;
        // The check above proves that the line names the file, this one that it gives the right
        // reason. A file that was merely not found would pass the first alone.
        EXPECT_EQ(logLinesWith("malformed"), 1) << r.name;
    }
}

TEST_F(PlistTest, StringsAndKeysWithoutANulReadInFull) {
    using namespace tbtest;
    put("ascii.plist", binaryPlist({oneEntryDictObject(), asciiObject("fixture_type"), asciiObject("POLYGON")}));
    put("utf16.plist", binaryPlist({oneEntryDictObject(), utf16Object("body"), utf16Object("{1,2}")}));
    // What libplist never reads is no reason to refuse: an offset nothing refers to, past the end.
    put("unused.plist", binaryPlist({oneEntryDictObject(), asciiObject("a"), asciiObject("b")}, {250}));
    // A C terminator written after the document is no part of it.
    put("terminated.plist", std::string("<plist version=\"1.0\"><string>ok</string></plist>\n\0\0", 51));
    ev::clearHistory();
    EXPECT_EQ(engine::readPlistFile("ascii.plist")["fixture_type"].text(), "POLYGON");
    EXPECT_EQ(engine::readPlistFile("utf16.plist")["body"].asPoint(), Vec2(1, 2));
    EXPECT_EQ(engine::readPlistFile("unused.plist")["a"].text(), "b");
    // The length of 51 given above covers 49 characters up to the newline and the two NULs.
    // Without it the string would end before them and this case would test nothing.
    EXPECT_EQ(engine::readPlistFile("terminated.plist").text(), "ok");
    // The history was cleared once before the four reads, so this covers all of them: a list that
    // reads well leaves no such line.
    EXPECT_EQ(logLinesWith("Property list"), 0);
}

// What libplist would build from these bytes would run it out of stack (it parses and frees its
// tree recursively) or memory (it copies an object for every reference to it): more than 200
// arrays and dictionaries around a value, a cycle, or more than 65536 nodes is malformed.
TEST_F(PlistTest, TreesTooDeepOrTooBigForLibplistAreMalformed) {
    using namespace tbtest;
    // Even levels are arrays and odd ones dictionaries with the single key "k". The second loop
    // counts down so that tags close in reverse order. A depth of 3 gives array, dict, array, then
    // the string.
    auto nestedXml = [](int depth) {
        std::string xml = "<plist version=\"1.0\">";
        for (int i = 0; i < depth; ++i) xml += i % 2 ? "<dict><key>k</key>" : "<array>";
        xml += "<string>bottom</string>";
        for (int i = depth - 1; i >= 0; --i) xml += i % 2 ? "</dict>" : "</array>";
        return xml + "</plist>";
    };
    // Object i is an array of `refs` references to object i + 1 (4-byte offsets and references).
    auto chain = [](int length, int refs) {
        std::string out = "bplist00", table;
        // Writes the highest byte first, as binary lists need: 258 becomes 0, 0, 1, 2. Each cast
        // keeps only the low 8 bits of the shifted value.
        auto be32 = [](uint32_t v) {
            return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                               static_cast<char>(v)};
        };
        for (int i = 0; i < length; ++i) {
            // The offset is noted before the object is appended, so it points at the object's
            // first byte. For object 0 that is 8, right behind the header.
            table += be32(static_cast<uint32_t>(out.size()));
            if (i == length - 1) {
                out += asciiObject("end");
            } else {
                // The low four bits hold the count, and 15 there would announce a separate length,
                // so refs must stay below 15.
                out.push_back(static_cast<char>(0xA0 | refs));
                for (int r = 0; r < refs; ++r) out += be32(static_cast<uint32_t>(i + 1));
            }
        }
        const uint32_t tableAt = static_cast<uint32_t>(out.size());
        out += table;
        // The trailer is 32 bytes: six zeros, the two sizes, then the object count, the top object
        // 0 and the table's position. These three take 8 bytes each, so four zero bytes pad every
        // be32 value.
        return out + std::string(6, '\0') + "\x04\x04" + std::string(4, '\0') + be32(static_cast<uint32_t>(length)) +
               std::string(8, '\0') + std::string(4, '\0') + be32(tableAt);
    };
    struct Row {
        const char* name;
        std::string bytes;
    };
    // The rows with 201 levels are one past the limit, so they pin the exact edge, while the huge
    // ones must be refused before libplist builds anything. The cycle is written with an explicit
    // length of 2 because its reference, 0, is a NUL byte.
    const Row rows[] = {
        {"xml_201.plist", nestedXml(201)},
        {"xml_300000.plist", nestedXml(300000)},          // libplist's free ran out of stack
        {"bin_deep_201.plist", chain(202, 1)},            // 201 arrays, then the string
        {"bin_deep_100000.plist", chain(100000, 1)},      // libplist's parser ran out of stack
        {"bin_doubling.plist", chain(40, 2)},             // 2^39 copies: libplist never finished
        {"bin_cycle.plist", binaryPlist({std::string("\xA1\x00", 2)})},  // an array holding itself
    };
    for (const Row& r : rows) {
        put(r.name, r.bytes);
        ev::clearHistory();
        EXPECT_TRUE(engine::readPlistFile(r.name).isNull()) << r.name;
        EXPECT_EQ(logLinesWith(r.name), 1) << r.name;
    }

    // At the limits the whole tree reads, every copy of a shared object included.
    put("xml_200.plist", nestedXml(200));
    // 201 objects are 200 arrays and the string, exactly the deepest tree allowed.
    put("bin_deep_200.plist", chain(201, 1));
    // Fifteen levels of arrays give 1 + 2 + ... + 16384 = 32767 nodes, and the string appears
    // 32768 times. One more level would make 131071 and break the limit.
    put("bin_doubling_15.plist", chain(16, 2));  // 65535 nodes
    ev::clearHistory();
    const PlistValue xml = engine::readPlistFile("xml_200.plist");
    const PlistValue* v = &xml;
    // Follows the pattern of nestedXml, with index 0 on even levels and "k" on odd ones. v points
    // into the tree, so that tree must stay alive while v is used. A lookup of the wrong kind
    // would give null, and the text check would fail.
    for (int i = 0; i < 200; ++i) v = i % 2 ? &(*v)["k"] : &(*v)[0];
    EXPECT_EQ(v->text(), "bottom");
    const PlistValue deep = engine::readPlistFile("bin_deep_200.plist");
    v = &deep;
    for (int i = 0; i < 200; ++i) v = &(*v)[0];
    EXPECT_EQ(v->text(), "end");
    const PlistValue doubled = engine::readPlistFile("bin_doubling_15.plist");
    v = &doubled;
    // Takes the first and the second reference in turn, so the walk passes through both copies of
    // a shared object.
    for (int i = 0; i < 15; ++i) v = &(*v)[i % 2];
    EXPECT_EQ(v->text(), "end");
    EXPECT_EQ(logLinesWith("Property list"), 0);
}

// Inputs kept from fuzzing (fuzz/plist_fuzz): "bad_*" once ended the process inside libplist and
// must be refused with one line; "ok_*" are well-formed lists of every kind that must still read.
TEST_F(PlistTest, FuzzCorpusReadsOrIsRefusedWithOneLine) {
    int files = 0;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(TB_PLIST_CORPUS)) {
        const std::string name = e.path().filename().string();
        ++files;
        ev::clearHistory();
        const PlistValue v = engine::readPlistFile(e.path().string());
        // Anything without the "bad_" prefix must read, so a new input has to be named for the
        // result expected of it.
        if (name.rfind("bad_", 0) == 0) {
            EXPECT_TRUE(v.isNull()) << name;
            EXPECT_EQ(logLinesWith(name), 1) << name;
        } else {
            EXPECT_FALSE(v.isNull()) << name;
            EXPECT_EQ(logLinesWith("Property list"), 0) << name;
        }
    }
    // Without this an empty corpus folder would pass, as the loop would check nothing.
    EXPECT_GE(files, 6);
}

TEST_F(PlistTest, EmptyDictionaryIsNotNull) {
    put("Veg1.plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>");
    PlistValue v = engine::readPlistFile("Veg1.plist");
    // A failed read gives null, so a dictionary with nothing in it must still say that it is one.
    // Otherwise a good but empty file would look like a broken one.
    EXPECT_TRUE(v.isDict());
    EXPECT_EQ(v.size(), 0u);
}

TEST_F(PlistTest, LookupsOnTheWrongKindGiveNull) {
    put("p.plist", kShapeXml);
    PlistValue root = engine::readPlistFile("p.plist");
    EXPECT_TRUE(root["nope"].isNull());
    // A failed lookup gives a null value that can be indexed again, so a long chain needs no check
    // at each step.
    EXPECT_TRUE(root["nope"]["deeper"][3].isNull());
    EXPECT_TRUE(root[0].isNull());  // a dict has no index
    EXPECT_TRUE(root["metadata"]["format"]["x"].isNull());  // a leaf has no keys
    // The conversions of a null value give 0, "" and the point (0, 0). A caller who must tell a
    // missing key from a stored 0 has to ask has or isNull.
    EXPECT_EQ(root["nope"].asInt(), 0);
    EXPECT_EQ(root["nope"].text(), "");
    EXPECT_EQ(root["nope"].asPoint(), Vec2(0, 0));
    EXPECT_FALSE(root.has("nope"));
    EXPECT_TRUE(root.has("bodies"));
}

TEST(PlistPointText, Table) {
    struct Row {
        const char* text;
        bool ok;
        float x, y;
    };
    // Spaces and tabs are allowed around the braces and numbers, and so are signs and exponents:
    // "{1e2,-1E-1}" gives 100 and -0.1. A missing comma, number or brace, or text after the
    // closing brace, refuses the whole point.
    const Row rows[] = {
        {"{1,2}", true, 1, 2},
        {"{ 1 , 2 }", true, 1, 2},
        {"  {-0.5,\t3.25}  ", true, -0.5f, 3.25f},
        {"{1e2,-1E-1}", true, 100, -0.1f},
        {"{+7,8}", true, 7, 8},
        {"{1 2}", false, 0, 0},
        {"{1,}", false, 0, 0},
        {"{,2}", false, 0, 0},
        {"1,2", false, 0, 0},
        {"{1,2", false, 0, 0},
        {"{1,2}x", false, 0, 0},
        {"{a,b}", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Row& r : rows) {
        // No row contains 99, so a refused text that wrote even one coordinate would be noticed.
        Vec2 p(99, 99);
        EXPECT_EQ(engine::parsePointText(r.text, p), r.ok) << r.text;
        if (r.ok) {
            EXPECT_FLOAT_EQ(p.x, r.x) << r.text;
            EXPECT_FLOAT_EQ(p.y, r.y) << r.text;
        } else {
            EXPECT_EQ(p, Vec2(99, 99)) << r.text;  // left as it was
        }
    }
}

TEST(PlistConversions, BoolAndNumberTexts) {
    struct Row {
        const char* text;
        bool b;
        int i;
        float f;
    };
    // asBool knows words as well as numbers: "YES" is true although asInt gives 0. "0.0" is false,
    // so the value decides and not the text being non-empty. asInt cuts the fraction, 2.75 to 2,
    // and " 12abc" counts as its leading number, 12.
    const Row rows[] = {
        {"1", true, 1, 1},          {"0", false, 0, 0},       {"true", true, 0, 0},
        {"YES", true, 0, 0},        {"false", false, 0, 0},   {"0.0", false, 0, 0},
        {"2.75", true, 2, 2.75f},   {"-4", true, -4, -4},     {" 12abc", true, 12, 12},
        {"", false, 0, 0},
    };
    for (const Row& r : rows) {
        // Makes a leaf without a file, so the table tests the conversions alone.
        PlistValue v = PlistValue::makeText(r.text);
        EXPECT_EQ(v.asBool(), r.b) << r.text;
        EXPECT_EQ(v.asInt(), r.i) << r.text;
        EXPECT_FLOAT_EQ(v.asFloat(), r.f) << r.text;
    }
}

}  // namespace
