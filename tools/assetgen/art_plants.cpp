// Plants: what grows and what falls off it: the strawberry plant's stages and its leaves (cut,
// loose), the pot plant's growing leaves, fallen leaves and their heaps, the leaf the caterpillar
// eats and its bitten twin, seeds, sand and the manure heaps.
#include "art_registry.h"

namespace assetgen {
namespace art {

void registerPlantsArt(Registry&) {}

}  // namespace art
}  // namespace assetgen
