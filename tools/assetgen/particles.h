// Particle systems in the common particle property-list format (XML plist).
#pragma once

#include <string>

#include "manifest.h"

namespace assetgen {

// Whether preset= names a look the generator has, and whether a key belongs to the particle format.
bool isKnownParticlePreset(const std::string& preset);
bool isParticleKey(const std::string& key);

// The XML property list of a checked particle row: the preset's values with the row's overrides.
std::string particlePlist(const Row& row);

}  // namespace assetgen
