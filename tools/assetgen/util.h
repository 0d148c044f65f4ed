// Small helpers of the generator: hashing, whole-file writes, running the sound tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// 64-bit FNV-1a: stable across runs and machines, so it can name cache files.
uint64_t fnv1a(const std::string& data, uint64_t seed = 1469598103934665603ull);
std::string hex64(uint64_t v);

bool readFile(const std::string& path, std::string& out);

// Writes through a temporary file in the same folder and renames it over `path`, so a reader
// never sees half a file. False (and `error`) on failure; the temporary file is removed.
bool writeFileAtomic(const std::string& path, const void* data, size_t size, std::string& error);

bool fileExists(const std::string& path);

// Finds a program on PATH; "" when it is not there.
std::string findProgram(const std::string& name);

// Runs argv[0] (looked up on PATH) with no shell in between, so names with blanks, quotes or '&'
// pass as they are. stdout is dropped; stderr is returned in `errors`. True when it exits 0.
bool runProgram(const std::vector<std::string>& argv, std::string& errors);

}  // namespace assetgen
