// Sounds: voice lines spoken with espeak-ng, effects and the music synthesized with sox,
// MP3 through lame; .ogg and .m4a names hold Ogg Vorbis, which the audio library detects by content.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

namespace assetgen {

// Whether fx= names an effect the generator can synthesize.
bool isKnownEffect(const std::string& fx);

// The exact recipe of a sound row (what is said or synthesized and how it is encoded). Two rows
// with the same recipe share one cache file.
std::string soundRecipe(const Row& row);

// ".mp3" for MP3 names, ".ogg" for the .ogg and .m4a names (both hold Ogg Vorbis).
std::string soundFileExtension(const Row& row);

// Returns the programs a sound needs that are not on PATH, each with its Debian package, e.g.
// "sox (install the Debian package sox)". Empty when all are there.
std::vector<std::string> missingSoundTools();

// Makes the sound of `row` as `cacheFile` (encoded, ready to copy), using `workDir` for
// intermediate files. False with `error` when a tool fails.
bool makeSound(const Row& row, const std::string& workDir, const std::string& cacheFile, std::string& error);

}  // namespace assetgen
