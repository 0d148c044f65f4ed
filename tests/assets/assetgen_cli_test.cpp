// The generator as the build runs it: bad manifests are refused whole, good ones make exactly
// the files they describe, the same bytes every time, and only what changed is made again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "asset_reading.h"

using namespace assettest;

namespace {

// Tests run the generator program through the shell on a manifest written into a scratch folder,
// then judge it by its exit status, its printed text and the files it leaves. A test calls
// writeManifest first and then run, because run names that manifest on the command line. Output
// folders are chosen per run, while the cache and art folders belong to the whole test, so a
// second run can reuse what the first one made. The scratch folder is created before each test and
// removed after it, so tests share no state.
class AssetgenRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/assetgen-test-XXXXXX";
    // A fatal failure here makes GoogleTest skip the test body, so no test runs with an unset
    // dir_.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    std::string out;
    runShell("rm -rf " + shellQuote(dir_), out);
  }

  void writeManifest(const std::string& text) {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the generator starts. Opening truncates, so each call replaces the whole manifest.
    std::ofstream(dir_ + "/manifest.tsv", std::ios::binary) << text;
  }
  // Runs the generator on the manifest into `out`; returns its exit status.
  int run(const std::string& out, std::string& output, const std::string& env = "") {
    // env stays unquoted because the shell must read it as an assignment in front of the command,
    // such as PATH=/nonexistent, which then holds for this run only.
    return runShell(env + " " + shellQuote(TB_ASSETGEN) + " --manifest " + shellQuote(dir_ + "/manifest.tsv") +
                        " --out " + shellQuote(dir_ + "/" + out) + " --cache " + shellQuote(dir_ + "/cache") +
                        " --art " + shellQuote(dir_ + "/art") + " --jobs 2",
                    output);
  }
  // A missing file reads as an empty string, just like an empty one, so equal reads do not show
  // that the files exist.
  std::string read(const std::string& path) {
    std::ifstream in(dir_ + "/" + path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& path) { return access((dir_ + "/" + path).c_str(), F_OK) == 0; }

  std::string dir_;
};

const char* kHeader = "# test manifest\npicture\tok.png\tsize=8x8\tshape=round\tfill=#ffffff\n";

}  // namespace

TEST_F(AssetgenRun, MalformedRowIsRefusedWithItsLineAndNothingIsWritten) {
  struct Case {
    const char* row;
    const char* message;
  };
  const Case cases[] = {
      {"picture\tx.png\tsize=10\tshape=round\tfill=#ffffff", "size must be WxH"},
      {"picture\tx.png\tsize=0x10\tshape=round\tfill=#ffffff", "size must be WxH"},
      {"pictur\tx.png\tsize=10x10", "unknown kind 'pictur'"},
      {"picture\tx.png\tsize=10x10\tshape=round\tfill", "is not key=value"},
      {"picture\tok.png\tsize=10x10\tshape=round\tfill=#ffffff", "already given at line 2"},
      {"picture\tsub/x.png\tsize=10x10\tshape=round\tfill=#ffffff", "path separator"},
      {"picture\t.hidden.png\tsize=10x10\tshape=round\tfill=#ffffff", "starts with '.'"},
      {"picture\tx.png\tsize=10x10\tshape=round\tfill=#fffffg", "fill must be #RRGGBB"},
      {"picture\tx.png\tsize=10x10\tshape=blob\tfill=#ffffff", "unknown shape 'blob'"},
      {"picture\tx.jpg\tsize=10x10\tshape=round\tfill=#ffffff", "must end in .png"},
      {"picture\tx.png\tsize=10x10\tshape=round\tfill=#ffffff\tcolour=#ffffff", "unknown key 'colour'"},
      {"sound\tx.mp3\tsay=hello\tfx=click", "exactly one of say= and fx="},
      {"sound\tx.wav\tfx=click", "must end in .mp3, .ogg or .m4a"},
      {"sound\tx.mp3\tfx=kaboom", "unknown fx 'kaboom'"},
      {"sound\tx.mp3\tsay=hello\tloop=1", "only effects loop"},
      {"sound\tx.mp3\tfx=rain\tloop=yes", "loop must be 0 or 1"},
      {"particle\tx.plist\tpreset=burst\ttexture=ok.png\tspeeed=3", "unknown key 'speeed'"},
      {"particle\tx.plist\tpreset=burst\ttexture=none.png", "is not a picture row"},
      {"shape\tx.plist\tbody=b\toutline=missing.png", "is not a picture row"},
      {"shape\tx.plist\tbody=b\tpoly=0,0 10,10 10,0 0,10", "crosses itself"},
      {"shape\tx.plist\tbody=b\tpoly=0,0 10,0", "at least 3 points"},
      {"shape\tx.plist\toutline=ok.png", "shape without body"},
      // Pictures carry no words: a label only where the picture is a name.
      {"picture\tx.png\tsize=10x10\tshape=round\tfill=#ffffff\tlabel=house", "label= only on the splash"},
      {"picture\tx.png\tsize=10x10\tdraw=ui.button:play\tlabel=PLAY", "label= only on the splash"},
      {"picture\tx.png\tsize=10x10\tdraw=ui.splash", "draws the row's label="},
      {"picture\tx.png\tsize=10x10\tdraw=ui.nothing", "unknown drawer 'ui.nothing'"},
      {"picture\tx.png\tsize=10x10\tdraw=ui.digit:1\tshape=round\tfill=#ffffff", "exactly one of shape= and draw="},
      {"picture\tx.png\tsize=10x10", "exactly one of shape= and draw="},
      {"picture\tx.png\tsize=10x10\tdraw=ui.digit:1\tshown=0", "shown must be"},
      {"picture\tx.png\tsize=10x10\tdraw=ui.digit:1\tanim=spin", "anim= is for shape= rows"},
      {"picture\tx.png\tsize=10x10\tdraw=ui.digit:1\ttouch=yes", "touch= is 1"},
  };
  for (const Case& c : cases) {
    writeManifest(std::string(kHeader) + c.row + "\n");
    std::string output;
    EXPECT_NE(run("out", output), 0) << c.row;
    EXPECT_NE(output.find("manifest.tsv:3: "), std::string::npos) << c.row << "\n" << output;
    EXPECT_NE(output.find(c.message), std::string::npos) << c.row << "\n" << output;
    // ok.png belongs to the valid header row, so its absence shows that one bad row holds back the
    // good rows as well.
    EXPECT_FALSE(exists("out/ok.png")) << c.row << ": a refused manifest writes nothing";
  }
}

TEST_F(AssetgenRun, SameManifestGivesTheSameBytesAndOnlyChangedRowsAreMadeAgain) {
  const std::string rows = std::string(kHeader) +
                           "picture\tbox.png\tsize=40x30\tshape=ellipse\tfill=#f5b95c\n"
                           "particle\tp.plist\tpreset=burst\ttexture=ok.png\tspeed=110\n"
                           "shape\tU.plist\tbody=bin\tpoly=-75,-90 75,-90 75,90 65,90 65,-80 -65,-80 -65,90 -75,90\n"
                           "shape\tbox.plist\tbody=box\toutline=box.png\n";
  writeManifest(rows);
  std::string output;
  ASSERT_EQ(run("a", output), 0) << output;
  // Two pictures and three plists; picture-sizes.tsv is not counted.
  EXPECT_NE(output.find("5 made"), std::string::npos) << output;
  // Folder b is filled once and left alone, so it later serves as the copy from before the colour
  // change.
  ASSERT_EQ(run("b", output), 0) << output;
  for (const char* f : {"ok.png", "box.png", "p.plist", "U.plist", "box.plist", "picture-sizes.tsv"})
    EXPECT_EQ(read(std::string("a/") + f), read(std::string("b/") + f)) << f;
  // Pictures only, in manifest order: sorted by name, box.png would come first.
  EXPECT_EQ(read("a/picture-sizes.tsv"), "ok.png\t8\t8\nbox.png\t40\t30\n");

  ASSERT_EQ(run("a", output), 0) << output;
  // The leading space keeps a count such as "10 made" from matching.
  EXPECT_NE(output.find(" 0 made"), std::string::npos) << output;

  // The picture changes: it and the body drawn from it are made again, nothing else.
  std::string changed = rows;
  // 12 is the length of the replaced text, fill=#f5b95c.
  changed.replace(changed.find("fill=#f5b95c"), 12, "fill=#9fc8f5");
  writeManifest(changed);
  ASSERT_EQ(run("a", output), 0) << output;
  EXPECT_NE(output.find(" 2 made"), std::string::npos) << output;
  EXPECT_NE(read("a/box.png"), read("b/box.png"));

  // A row that is gone takes its file with it.
  writeManifest(std::string(kHeader));
  ASSERT_EQ(run("a", output), 0) << output;
  EXPECT_FALSE(exists("a/box.png"));
  EXPECT_FALSE(exists("a/U.plist"));
  EXPECT_TRUE(exists("a/ok.png"));
}

TEST_F(AssetgenRun, ConcaveOutlineIsSplitIntoConvexPieces) {
  writeManifest(std::string(kHeader) +
                "shape\tU.plist\tbody=bin\tpoly=-75,-90 75,-90 75,90 65,90 65,-80 -65,-80 -65,90 -75,90\n");
  std::string output;
  ASSERT_EQ(run("out", output), 0) << output;
  plist_t root = readPlist(dir_ + "/out/U.plist");
  ASSERT_NE(root, nullptr);
  plist_t fixtures = plist_dict_get_item(plist_dict_get_item(plist_dict_get_item(root, "bodies"), "bin"), "fixtures");
  ASSERT_NE(fixtures, nullptr);
  plist_t polys = plist_dict_get_item(plist_array_get_item(fixtures, 0), "polygons");
  ASSERT_NE(polys, nullptr);
  // The U has two inner corners, (65,-80) and (-65,-80). One cut at each leaves three convex
  // pieces: two walls and the bar joining them.
  EXPECT_EQ(plist_array_get_size(polys), 3u);
  // The nodes fetched above belong to root, so this one call frees them all and none may be used
  // afterwards.
  plist_free(root);
}

// A language's name is drawn in its own script, shaped; a script no installed font holds is an
// error naming the font packages, not a row of empty boxes on the button.
TEST_F(AssetgenRun, WordsAreShapedInTheirScriptOrRefused) {
  writeManifest(std::string(kHeader) +
                "picture\tar.png\tsize=170x100\tdraw=ui.language:ar\tlabel=\xd8\xa7\xd9\x84\xd8\xb9\xd8\xb1\xd8\xa8\xd9\x8a\xd8\xa9\n"
                "picture\thi.png\tsize=170x100\tdraw=ui.language:hi\tlabel=\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80\n"
                "picture\tzh.png\tsize=170x100\tdraw=ui.language:zh-CN\tlabel=\xe4\xb8\xad\xe6\x96\x87\n");
  std::string output;
  ASSERT_EQ(run("out", output), 0) << output;
  for (const char* f : {"out/ar.png", "out/hi.png", "out/zh.png"}) EXPECT_TRUE(readPng(dir_ + "/" + f).ok) << f;
  // A private-use character: no font draws it.
  writeManifest(std::string(kHeader) + "picture\tx.png\tsize=170x100\tdraw=ui.language:en\tlabel=\xee\x80\x80\n");
  EXPECT_NE(run("bad", output), 0);
  EXPECT_NE(output.find("install the Debian packages fonts-noto-core and fonts-noto-cjk"), std::string::npos) << output;
}

// A body drawn by the kit follows its silhouette without a crowd of slivers: the finely drawn
// curves are thinned before the outline is split into convex pieces.
TEST_F(AssetgenRun, KitSilhouetteGivesABodyOfFewPieces) {
  writeManifest(std::string(kHeader) +
                "picture\tbutton.png\tsize=200x110\tdraw=ui.button:play\n"
                "shape\tbutton.plist\tbody=button\toutline=button.png\n"
                "picture\tcloud.png\tsize=520x230\tdraw=ui.title\n"
                "shape\tcloud.plist\tbody=cloud\toutline=cloud.png\n");
  std::string output;
  ASSERT_EQ(run("out", output), 0) << output;
  struct Case {
    const char* body;
    unsigned most;
  };
  for (const Case& c : {Case{"button", 8}, Case{"cloud", 26}}) {
    // The body's name is also the file's stem: cloud is read from out/cloud.plist and looked up as
    // bodies/cloud/fixtures.
    plist_t root = readPlist(dir_ + "/out/" + c.body + ".plist");
    ASSERT_NE(root, nullptr) << c.body;
    plist_t fixtures = plist_dict_get_item(plist_dict_get_item(plist_dict_get_item(root, "bodies"), c.body), "fixtures");
    ASSERT_NE(fixtures, nullptr) << c.body;
    plist_t polys = plist_dict_get_item(plist_array_get_item(fixtures, 0), "polygons");
    ASSERT_NE(polys, nullptr) << c.body;
    // An empty polygon list would pass the upper limit, so at least one piece is required.
    EXPECT_GE(plist_array_get_size(polys), 1u) << c.body;
    EXPECT_LE(plist_array_get_size(polys), c.most) << c.body;
    plist_free(root);
  }
}

TEST_F(AssetgenRun, RealArtReplacesTheGeneratedFileByName) {
  writeManifest(std::string(kHeader));
  std::string output;
  // An output stream does not create folders. The other tests never make the art folder, so the
  // generator must also accept a path that does not exist.
  ASSERT_EQ(runShell("mkdir -p " + shellQuote(dir_ + "/art"), output), 0);
  // Text that is no PNG shows that the file is taken over byte for byte, since decoding or
  // redrawing it would not give these bytes back.
  std::ofstream(dir_ + "/art/ok.png", std::ios::binary) << "not really a png, but it is the artist's";
  ASSERT_EQ(run("out", output), 0) << output;
  EXPECT_EQ(read("out/ok.png"), "not really a png, but it is the artist's");
  EXPECT_NE(output.find("1 real-art files"), std::string::npos) << output;
}

TEST_F(AssetgenRun, MissingSoundToolSaysWhichPackageToInstall) {
  writeManifest(std::string(kHeader) + "sound\thello there.mp3\tsay=hello there\n");
  std::string output;
  // With no program to be found on PATH, the one run must name both missing packages, the one for
  // speech and the one for MP3 encoding, and not stop at the first.
  EXPECT_NE(run("out", output, "PATH=/nonexistent"), 0);
  EXPECT_NE(output.find("install the Debian package espeak-ng"), std::string::npos) << output;
  EXPECT_NE(output.find("install the Debian package lame"), std::string::npos) << output;
}

TEST_F(AssetgenRun, SoundsAreMadeOncePerTextAndInTheRightContainer) {
  writeManifest(std::string(kHeader) +
                "sound\tLet's go & play!.mp3\tsay=let's go and play\n"
                "sound\tsame words.mp3\tsay=let's go and play\n"
                "sound\tRain 2.ogg\tfx=rain\tlen=0.3\n"
                "sound\tshower.m4a\tfx=water\tlen=0.3\n");
  std::string output;
  ASSERT_EQ(run("out", output), 0) << output;
  // Four rows but three sounds: the first two say the same text and share one recording.
  EXPECT_NE(output.find("making 3 sounds"), std::string::npos) << output;
  EXPECT_NE(output.find("sound 3/3"), std::string::npos) << "progress is printed\n" << output;
  std::string a = read("out/Let's go & play!.mp3");
  // Rules out two missing files, which would both read as empty and compare equal below.
  EXPECT_GT(a.size(), 1000u);
  EXPECT_EQ(a, read("out/same words.mp3"));
  EXPECT_EQ(read("out/Rain 2.ogg").compare(0, 4, "OggS"), 0);
  // The .m4a name still holds Ogg data, which starts with OggS; the extension does not decide the
  // container here.
  EXPECT_EQ(read("out/shower.m4a").compare(0, 4, "OggS"), 0);
  // From the cache the second time, even into a fresh folder.
  ASSERT_EQ(run("again", output), 0) << output;
  // The output must start afresh on each run for this to hold, since the first run's text
  // contained the word.
  EXPECT_EQ(output.find("making"), std::string::npos) << output;
  EXPECT_EQ(read("again/Let's go & play!.mp3"), a);
}
