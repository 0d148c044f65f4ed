// The farm field of level 4: tractor, harvester and helicopter with their wheels, rotors and
// cutters, and the field they work (sky, slopes and lands, trees, house, fence, pond, sign, wheat,
// seeds and the trash the plough turns over).
#include "art_registry.h"

namespace assetgen {
namespace art {

void registerVehiclesArt(Registry&) {}

}  // namespace art
}  // namespace assetgen
