/*
 * Turns one manifest row into an encoded sound by running command-line tools. makeSound picks the
 * source from the row: speech when it has `say`, the note-by-note tune when fx is `music`,
 * otherwise a chain from the effects table. Whichever it is, the result is raw.wav in the work
 * folder, which is then encoded by the ending of the row's name and written to the cache path.
 * isKnownEffect reads the same table that makeSound looks names up in, so a name should pass it
 * first.
 */
#include "sounds.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "util.h"

namespace assetgen {
namespace {

const char* kRate = "22050";

// sox effect chains after "synth": each is what the effect sounds like, kept short and soft. The
// ones the game loops last whole cycles of their tones and tremolos, so they join without a click.
const std::map<std::string, std::vector<std::string>>& effects() {
  // Each word is a separate argument, since no shell splits them. A chain that is not empty starts
  // with "synth" and its length, and makeSound relies on that order. In "fade q 0.08 0.35 0.25"
  // the sound rises over 0.08 s, ends at 0.35 s and falls over the last 0.25 s. "repeat 2" adds
  // two more plays, so gulp lasts 3 x (0.18 + 0.08) = 0.78 s. The empty music entry only makes the
  // name known; makeMusic builds the sound.
  static const std::map<std::string, std::vector<std::string>> fx = {
      {"click", {"synth", "0.07", "sine", "1300", "fade", "0", "0.07", "0.06"}},
      {"pop", {"synth", "0.14", "sine", "300-950", "fade", "0", "0.14", "0.1"}},
      {"boing", {"synth", "0.45", "sine", "180-520", "tremolo", "9", "40", "fade", "0", "0.45", "0.3"}},
      {"swish", {"synth", "0.35", "pinknoise", "band", "2200", "1400", "fade", "q", "0.08", "0.35", "0.25"}},
      {"whoosh", {"synth", "0.6", "pinknoise", "band", "900", "700", "fade", "q", "0.15", "0.6", "0.4"}},
      {"sparkle", {"synth", "0.7", "sine", "1600-3200", "tremolo", "14", "60", "fade", "0", "0.7", "0.5"}},
      {"chime", {"synth", "0.9", "pluck", "1046", "fade", "0", "0.9", "0.7"}},
      {"tada", {"synth", "0.8", "sine", "523-1046", "fade", "0", "0.8", "0.5"}},
      {"rain", {"synth", "2", "pinknoise", "lowpass", "2500", "tremolo", "7", "30", "fade", "q", "0.2", "2", "0.3"}},
      {"water", {"synth", "2", "whitenoise", "band", "1000", "700", "tremolo", "5", "40", "fade", "q", "0.15", "2", "0.3"}},
      {"pour", {"synth", "1.4", "brownnoise", "band", "700", "500", "tremolo", "3", "50", "fade", "q", "0.1", "1.4", "0.3"}},
      {"sand", {"synth", "1", "whitenoise", "highpass", "2500", "tremolo", "11", "70", "fade", "q", "0.1", "1", "0.3"}},
      {"motor", {"synth", "2", "square", "70", "tremolo", "18", "60", "lowpass", "900", "fade", "q", "0.1", "2", "0.2"}},
      {"heli", {"synth", "2", "brownnoise", "tremolo", "13", "90", "lowpass", "1200", "fade", "q", "0.1", "2", "0.2"}},
      {"mixer", {"synth", "1.8", "sawtooth", "140", "tremolo", "30", "40", "lowpass", "1500", "fade", "q", "0.1", "1.8", "0.2"}},
      {"crack", {"synth", "0.3", "whitenoise", "lowpass", "2200", "fade", "0", "0.3", "0.28"}},
      {"munch", {"synth", "0.5", "brownnoise", "tremolo", "6", "100", "lowpass", "1500", "fade", "0", "0.5", "0.2"}},
      {"scrub", {"synth", "1", "whitenoise", "band", "3000", "1500", "tremolo", "8", "90", "fade", "q", "0.05", "1", "0.2"}},
      {"snip", {"synth", "0.09", "whitenoise", "highpass", "3000", "fade", "0", "0.09", "0.08", "repeat", "1"}},
      {"thud", {"synth", "0.25", "sine", "170-50", "fade", "0", "0.25", "0.2"}},
      {"gulp", {"synth", "0.18", "sine", "420-180", "fade", "0", "0.18", "0.1", "pad", "0", "0.08", "repeat", "2"}},
      {"door", {"synth", "0.35", "square", "110-60", "lowpass", "800", "fade", "0", "0.35", "0.3"}},
      {"cap", {"synth", "0.15", "sine", "900-500", "fade", "0", "0.15", "0.12"}},
      {"birds", {"synth", "0.16", "sine", "2800-4200", "fade", "0", "0.16", "0.1", "pad", "0", "0.2", "repeat", "5"}},
      {"web", {"synth", "1", "sine", "600-1400", "tremolo", "20", "50", "fade", "q", "0.1", "1", "0.3"}},
      {"music", {}},
  };
  return fx;
}

// A sound the game loops must not dip at its ends: its fades go (noise and whole cycles loop cleanly).
std::vector<std::string> withoutFades(const std::vector<std::string>& chain) {
  std::vector<std::string> out;
  for (size_t i = 0; i < chain.size(); ++i) {
    // Drops "fade" with the "q" and numbers after it, up to the next effect name: "fade 0 0.18 0.1
    // pad 0 0.08" leaves "pad 0 0.08". The inner loop stops on the last dropped word, and the for
    // loop then steps past it.
    if (chain[i] != "fade") {
      out.push_back(chain[i]);
      continue;
    }
    while (i + 1 < chain.size() && (chain[i + 1] == "q" || std::isdigit(static_cast<unsigned char>(chain[i + 1][0])))) ++i;
  }
  return out;
}

bool isMp3(const std::string& name) { return name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0; }

bool run(const std::vector<std::string>& argv, std::string& error) {
  std::string errors;
  if (runProgram(argv, errors)) return true;
  error = argv[0] + " failed";
  if (!errors.empty()) error += ": " + errors.substr(0, errors.find('\n'));
  return false;
}

// A bright little tune in C major, two bars round and round; sox plucks each note, then joins them.
bool makeMusic(const std::string& dir, const std::string& wav, std::string& error) {
  // Semitones above C5 (523.25 Hz), one for each 0.28 s note, so 12 is an octave up at 1046.50 Hz.
  // A negative number is a rest.
  static const int melody[] = {0, 4, 7, 12, 9, 7, 4, 7, 5, 9, 12, 9, 7, 4, 2, 4,
                               0, 4, 7, 12, 14, 12, 9, 7, 5, 4, 2, 5, 4, 2, 0, -1};
  std::vector<std::string> join = {"sox", "-R"};
  int i = 0;
  for (int n : melody) {
    std::string note = dir + "/note" + std::to_string(i++) + ".wav";
    std::vector<std::string> argv = {"sox", "-R", "-n", "-r", kRate, "-c", "1", note, "synth", "0.28"};
    if (n < 0) {
      // A rest is still a file of the same length, so the beat holds when the notes are joined.
      argv.insert(argv.end(), {"sine", "0", "vol", "0"});
    } else {
      char f[32], bass[32];
      std::snprintf(f, sizeof f, "%.2f", 523.25 * std::pow(2.0, n / 12.0));
      // The bass starts from C3 (130.81 Hz) and rounds the note within its octave down to a
      // multiple of 5 semitones: 7 gives 5, about 174.61 Hz, while 4 and 12 both give 0.
      std::snprintf(bass, sizeof bass, "%.2f", 130.81 * std::pow(2.0, ((n % 12) - (n % 12) % 5) / 12.0));
      argv.insert(argv.end(), {"pluck", f, "synth", "0.28", "sine", "mix", bass, "fade", "0", "0.28", "0.12", "vol", "0.6"});
    }
    if (!run(argv, error)) return false;
    join.push_back(note);
  }
  join.insert(join.end(), {wav, "reverb", "25", "repeat", "1", "norm", "-3"});
  bool ok = run(join, error);
  // Note files start at index 2, after "sox" and "-R", and end before wav, which must stay. They
  // are removed whether or not the join worked.
  for (size_t k = 2; k + 1 < join.size() && join[k] != wav; ++k) ::unlink(join[k].c_str());
  return ok;
}

}  // namespace

bool isKnownEffect(const std::string& fx) { return effects().count(fx) != 0; }

std::string soundRecipe(const Row& row) {
  std::string ext = isMp3(row.name) ? "mp3" : "ogg";
  // The recipe holds the row's settings, not the chains or tool options behind them, so a change
  // to those needs a new version here to give new recipes. A rain.ogg row with fx=rain, len=4 and
  // loop=1 gives "sound-v4|ogg|fx|rain|4|1".
  std::string r = "sound-v4|" + ext + "|";
  if (row.has("say"))
    r += "say|" + row.get("voice", "en-us+f3") + "|" + row.get("pitch", "60") + "|" + row.get("say");
  else
    r += "fx|" + row.get("fx") + "|" + row.get("len") + "|" + row.get("loop", "0");
  return r;
}

std::string soundFileExtension(const Row& row) { return isMp3(row.name) ? ".mp3" : ".ogg"; }

std::vector<std::string> missingSoundTools() {
  std::vector<std::string> missing;
  for (const char* tool : {"espeak-ng", "sox", "lame"})
    if (findProgram(tool).empty())
      missing.push_back(std::string(tool) + " (install the Debian package " + tool + ", see tools/setup.sh)");
  return missing;
}

// The intermediate names are fixed, so calls that run at the same time need different work
// folders. The mkdir creates one level only; the parent folder must exist.
bool makeSound(const Row& row, const std::string& workDir, const std::string& cacheFile, std::string& error) {
  ::mkdir(workDir.c_str(), 0755);
  std::string wav = workDir + "/raw.wav";
  std::string ok;
  if (row.has("say")) {
    // "--" keeps a line that starts with '-' from being read as an option.
    if (!run({"espeak-ng", "-v", row.get("voice", "en-us+f3"), "-s", "140", "-p", row.get("pitch", "60"), "-w", wav,
              "--", row.get("say")},
             error))
      return false;
    // Voices are raised to just under full scale so they are heard over the effects.
    std::string loud = workDir + "/loud.wav";
    // sox cannot write over the file it is reading, so the louder copy gets its own name and then
    // replaces raw.wav.
    if (!run({"sox", "-R", wav, loud, "norm", "-1"}, error)) return false;
    ::rename(loud.c_str(), wav.c_str());
  } else if (row.get("fx") == "music") {
    if (!makeMusic(workDir, wav, error)) return false;
  } else {
    std::vector<std::string> argv = {"sox", "-R", "-n", "-r", kRate, "-c", "1", wav};
    // at() throws for a name that is not in the table. The chain is copied because the table is
    // shared and the fades may be cut from it.
    std::vector<std::string> chain = effects().at(row.get("fx"));
    if (row.get("loop") == "1") chain = withoutFades(chain);
    argv.insert(argv.end(), chain.begin(), chain.end());
    // The fixed part fills indexes 0 to 7, so 8 is "synth" and 9 its length: rain with len=4
    // becomes "synth 4 pinknoise".
    if (row.has("len") && argv.size() > 9) argv[9] = row.get("len");
    argv.insert(argv.end(), {"vol", "0.8"});
    if (!run(argv, error)) return false;
  }
  std::string encoded = workDir + "/encoded";
  if (isMp3(row.name)) {
    encoded += ".mp3";
    // Mono at 64 kbit/s; 22.05 is kRate in kHz, so change the two together.
    if (!run({"lame", "--quiet", "-m", "m", "-b", "64", "--resample", "22.05", wav, encoded}, error)) return false;
  } else {
    encoded += ".ogg";
    if (!run({"sox", "-R", wav, "-C", "3", "-t", "ogg", encoded}, error)) return false;
  }
  std::string data;
  // Copying through memory lets the work folder and the cache be on different filesystems, which a
  // plain rename would not.
  if (!readFile(encoded, data)) {
    error = "encoded sound missing";
    return false;
  }
  bool done = writeFileAtomic(cacheFile, data.data(), data.size(), error);
  ::unlink(wav.c_str());
  ::unlink(encoded.c_str());
  ::rmdir(workDir.c_str());
  return done;
}

}  // namespace assetgen
