// Vehicles of the farm field: tractor, harvester, helicopter, their wheels, rotors and probes.
#include "art_registry.h"

namespace assetgen {
namespace art {

void registerVehiclesArt(Registry&) {}

}  // namespace art
}  // namespace assetgen
