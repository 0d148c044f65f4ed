// assetgen: turns the asset manifest into the files the game loads.
//   assetgen --manifest resources/manifest.tsv [--manifest more.tsv] --out <build>/resources
//            --cache <build>/assetgen-cache [--art resources/art] [--jobs N]
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "art_kit.h"
#include "bodies.h"
#include "manifest.h"
#include "particles.h"
#include "pictures.h"
#include "plist_xml.h"
#include "sounds.h"
#include "util.h"

using namespace assetgen;

namespace {

// Any change to the generator itself makes every file again (sounds still come from their cache).
std::string generatorVersion() {
  // Hashes the running executable itself, so a rebuilt generator gives a new version without a
  // number to maintain. Where /proc cannot be read the version is a constant, and then only the
  // rows and the art decide what is made again.
  std::string self;
  return readFile("/proc/self/exe", self) ? "assetgen " + hex64(fnv1a(self)) : "assetgen";
}
// Lives in the output folder beside the made files. Its leading dot keeps it apart from them, as
// the manifest refuses names that start with one.
const char* kStateFile = ".assetgen-state.tsv";

struct Options {
  std::vector<std::string> manifests;
  std::string out, cache, art;
  // 0 means not given; main then picks a number from the machine's cores.
  unsigned jobs = 0;
};

// Returns 2 so that a wrong command line can be told from a failed run, which exits with 1.
int usage(const char* why) {
  std::fprintf(stderr, "assetgen: %s\nusage: assetgen --manifest FILE... --out DIR --cache DIR [--art DIR] [--jobs N]\n", why);
  return 2;
}

// Creates each folder of the path in turn, like mkdir -p: "/a//b" tries "/a/" and then "/a/b/".
// One that exists already is no failure, and empty parts from doubled slashes are skipped.
bool makeDirs(const std::string& path) {
  std::string cur;
  std::stringstream ss(path);
  std::string part;
  if (!path.empty() && path[0] == '/') cur = "/";
  while (std::getline(ss, part, '/')) {
    if (part.empty()) continue;
    cur += part + "/";
    if (::mkdir(cur.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// Runs `work(i)` for i in [0, n) on `threads` threads; returns false when any call did.
bool parallel(size_t n, unsigned threads, const std::function<bool(size_t)>& work) {
  // Shared counter that hands each index to exactly one thread, so long and short jobs balance
  // themselves. A failed call only clears `ok`; the remaining items still run, and one run reports
  // every failure.
  std::atomic<size_t> next{0};
  std::atomic<bool> ok{true};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < std::max(1u, threads); ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < n;)
        if (!work(i)) ok = false;
    });
  // Joining before the return is required, since the threads hold references to this function's
  // locals and to `work`.
  for (std::thread& th : pool) th.join();
  return ok;
}

std::map<std::string, std::string> readState(const std::string& path) {
  std::map<std::string, std::string> state;
  std::string text;
  // No state file, as on a first run, gives an empty map, and every row then counts as changed.
  if (!readFile(path, text)) return state;
  std::stringstream ss(text);
  std::string line;
  while (std::getline(ss, line)) {
    size_t tab = line.find('\t');
    // The name ends at the first tab and the rest is the hash; a line without a tab is ignored.
    if (tab != std::string::npos) state[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return state;
}

// A name read back from the state file may only name a plain file in the output folder.
bool safeName(const std::string& name) {
  return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos;
}

}  // namespace

int main(int argc, char** argv) {
  auto started = std::chrono::steady_clock::now();
  Options opt;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the current one and moves `i` past it. At the end of the list it
    // returns false, and the chain below falls through to usage().
    auto value = [&](std::string& dst) {
      if (i + 1 >= argc) return false;
      dst = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--manifest" && value(v)) opt.manifests.push_back(v);
    else if (a == "--out" && value(opt.out)) {
    } else if (a == "--cache" && value(opt.cache)) {
    } else if (a == "--art" && value(opt.art)) {
    } else if (a == "--jobs" && value(v)) opt.jobs = static_cast<unsigned>(std::max(1, std::atoi(v.c_str())));
    else return usage(("unknown or incomplete argument " + a).c_str());
  }
  if (opt.manifests.empty() || opt.out.empty() || opt.cache.empty()) return usage("missing --manifest, --out or --cache");
  // hardware_concurrency() may return 0 when the count is unknown; the maximum with 2 covers that
  // too.
  if (opt.jobs == 0) opt.jobs = std::max(2u, std::thread::hardware_concurrency());

  // 1. Read and check everything before a single file is written.
  Manifest manifest;
  std::string error;
  if (!loadManifest(opt.manifests, manifest, error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  // Split for every shape row, changed or not, so a bad outline stops the run before anything is
  // written. bodyPlist uses these pieces in stage 3.
  std::map<std::string, std::vector<Poly>> shapes;
  for (const Row& r : manifest.rows) {
    if (r.kind != Kind::Shape) continue;
    std::vector<Poly> polys;
    if (!bodyPolygons(r, manifest, polys, error)) {
      std::fprintf(stderr, "assetgen: %s:%d: %s\n", r.file.c_str(), r.line, error.c_str());
      return 1;
    }
    shapes[r.name] = polys;
  }
  if (!makeDirs(opt.out) || !makeDirs(opt.cache)) {
    std::fprintf(stderr, "assetgen: cannot create %s or %s\n", opt.out.c_str(), opt.cache.c_str());
    return 1;
  }

  // 2. Decide what changed: a row's hash covers its text, what it refers to and any real art.
  const std::string version = generatorVersion();
  std::map<std::string, std::string> oldState = readState(opt.out + "/" + kStateFile);
  std::map<std::string, std::string> newState;
  std::vector<const Row*> todo, soundsTodo;
  std::map<std::string, std::string> art;  // name -> path of a real file that replaces the generated one
  for (const Row& r : manifest.rows) {
    // Everything that can alter the output file must go into `h`; an input left out would leave a
    // stale file in place. The outline's row text is added for shapes because editing the picture
    // changes the body as well.
    std::string h = version + "\n" + r.text;
    if (r.kind == Kind::Shape && r.has("outline")) h += "\n" + manifest.find(r.get("outline"))->text;
    if (r.kind == Kind::Sound || r.kind == Kind::Music) h += "\n" + soundRecipe(r);
    if (!opt.art.empty()) {
      std::string path = opt.art + "/" + r.name, data;
      if (fileExists(path) && readFile(path, data)) {
        art[r.name] = path;
        // The art's bytes are hashed, not its path, so editing the file makes the row again, and
        // so does adding or removing it.
        h += "\nart " + hex64(fnv1a(data));
      }
    }
    std::string hash = hex64(fnv1a(h));
    newState[r.name] = hash;
    auto it = oldState.find(r.name);
    // A matching hash is not enough: a file deleted from the output folder has to be made again.
    if (it != oldState.end() && it->second == hash && fileExists(opt.out + "/" + r.name)) continue;
    // A sound with real art needs no synthesis, only a copy, so it joins the quick list.
    if ((r.kind == Kind::Sound || r.kind == Kind::Music) && !art.count(r.name))
      soundsTodo.push_back(&r);
    else
      todo.push_back(&r);
  }

  std::mutex logMutex;
  std::set<std::string> failed;
  // Reports a row and marks it failed; it returns false so that a worker can end with `return
  // fail(...)`. It takes logMutex, which is not recursive, so it must not be called with that lock
  // held.
  auto fail = [&](const Row& r, const std::string& what) {
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(stderr, "assetgen: %s:%d: %s: %s\n", r.file.c_str(), r.line, r.name.c_str(), what.c_str());
    failed.insert(r.name);
    return false;
  };
  auto write = [&](const Row& r, const std::string& data) {
    std::string err;
    if (!writeFileAtomic(opt.out + "/" + r.name, data.data(), data.size(), err)) return fail(r, err);
    return true;
  };

  // 3. Pictures, particle systems and body shapes: quick, made on every core.
  bool ok = parallel(todo.size(), opt.jobs, [&](size_t i) {
    const Row& r = *todo[i];
    auto a = art.find(r.name);
    if (a != art.end()) {
      std::string data;
      if (!readFile(a->second, data)) return fail(r, "cannot read " + a->second);
      return write(r, data);
    }
    switch (r.kind) {
      case Kind::Picture: {
        std::vector<uint8_t> png;
        std::string err;
        if (!renderPicture(pictureStyle(r), png, err)) return fail(r, err);
        return write(r, std::string(png.begin(), png.end()));
      }
      case Kind::Particle:
      case Kind::Shape: {
        std::string xml = r.kind == Kind::Particle ? particlePlist(r) : bodyPlist(r, shapes[r.name]);
        // Reads the text back before writing, so a property list that does not parse never
        // replaces a file.
        if (!plistParses(xml)) return fail(r, "the property list written does not read back");
        return write(r, xml);
      }
      // Sounds on this list have an entry in `art` and returned above, so none of them gets here.
      default: return true;
    }
  });

  // 4. Sounds: the long stage. Each distinct recipe is made once into the cache, then copied.
  if (!soundsTodo.empty()) {
    // Groups rows by the hash of their recipe: two names with the same recipe share one cache
    // entry, made from the first row of the group.
    std::map<std::string, std::vector<const Row*>> byRecipe;
    for (const Row* r : soundsTodo) byRecipe[hex64(fnv1a(soundRecipe(*r)))].push_back(r);
    std::vector<std::string> toMake;
    for (const auto& kv : byRecipe) {
      const std::string ext = soundFileExtension(*kv.second.front());
      if (!fileExists(opt.cache + "/" + kv.first + ext)) toMake.push_back(kv.first);
    }
    if (!toMake.empty()) {
      // Tools are looked for only when something has to be made, so a run served by the cache
      // needs none of them.
      std::vector<std::string> missing = missingSoundTools();
      if (!missing.empty()) {
        for (const std::string& m : missing) std::fprintf(stderr, "assetgen: missing tool: %s\n", m.c_str());
        return 1;
      }
      std::printf("assetgen: making %zu sounds on %u threads\n", toMake.size(), opt.jobs);
      std::fflush(stdout);
    }
    std::atomic<size_t> done{0};
    bool soundsOk = parallel(toMake.size(), opt.jobs, [&](size_t i) {
      const std::string& key = toMake[i];
      const Row& r = *byRecipe[key].front();
      const std::string ext = soundFileExtension(r);
      std::string err;
      // The work path contains the key, which is unique in toMake, so parallel jobs do not share
      // one.
      bool made = makeSound(r, opt.cache + "/work-" + key, opt.cache + "/" + key + ext, err);
      size_t n = ++done;
      {
        // The inner block releases the lock before fail() below takes it again; holding it that
        // long would deadlock.
        std::lock_guard<std::mutex> lock(logMutex);
        std::printf("assetgen: sound %zu/%zu %s\n", n, toMake.size(), r.name.c_str());
        std::fflush(stdout);
      }
      if (!made) return fail(r, err);
      return true;
    });
    ok = ok && soundsOk;
    for (const auto& kv : byRecipe)
      for (const Row* r : kv.second) {
        // Failures are recorded under the group's first row. The others are marked without a
        // second message, which keeps them out of the state file so that they are tried again.
        if (failed.count(kv.second.front()->name)) {
          failed.insert(r->name);
          continue;
        }
        const std::string ext = soundFileExtension(*r);
        std::string data;
        if (!readFile(opt.cache + "/" + kv.first + ext, data)) {
          ok = fail(*r, "sound missing from the cache");
          continue;
        }
        if (!write(*r, data)) ok = false;
      }
  }

  // 5. The picture sizes for the engine's placeholders, and what was made from which row.
  std::string sizes;
  // Covers every picture row, not only the changed ones, because the table is written as a whole.
  for (const Row& r : manifest.rows)
    if (r.kind == Kind::Picture) {
      PictureStyle s = pictureStyle(r);
      sizes += r.name + "\t" + std::to_string(s.w) + "\t" + std::to_string(s.h) + "\n";
    }
  std::string oldSizes;
  // An unchanged table is not rewritten, so its file time stays as it was.
  if (!readFile(opt.out + "/picture-sizes.tsv", oldSizes) || oldSizes != sizes) {
    if (!writeFileAtomic(opt.out + "/picture-sizes.tsv", sizes.data(), sizes.size(), error)) {
      std::fprintf(stderr, "assetgen: %s\n", error.c_str());
      return 1;
    }
  }
  // Files made earlier from rows that are gone now are removed; nothing else is touched.
  for (const auto& kv : oldState)
    if (!newState.count(kv.first) && safeName(kv.first)) ::unlink((opt.out + "/" + kv.first).c_str());
  std::string state;
  // Failed rows are left out, so the next run finds no hash for them and makes them again. This
  // file is written after all the others: an earlier return keeps the old state, and changed rows
  // still count as changed.
  for (const auto& kv : newState)
    if (!failed.count(kv.first)) state += kv.first + "\t" + kv.second + "\n";
  if (!writeFileAtomic(opt.out + "/" + kStateFile, state.data(), state.size(), error)) {
    std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    return 1;
  }
  // Let the leak checker see a clean exit: pango's, cairo's and fontconfig's caches are freed here.
  art::shutdownText();
  // Cairo expects none of its objects to be alive at this call, hence its place after the text
  // shutdown.
  cairo_debug_reset_static_data();
  FcFini();
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("assetgen: %zu rows, %zu made, %zu sounds, %zu real-art files, %.1f s%s\n", manifest.rows.size(),
              todo.size(), soundsTodo.size(), art.size(), secs, ok ? "" : " (with errors)");
  return ok ? 0 : 1;
}
