// Tools and containers: garden tools and their wall slots, watering cans, scissors, the mower,
// bags, buckets, pots and baskets, seed packets, the garbage pieces and the five bins.
#include "art_registry.h"

namespace assetgen {
namespace art {

void registerToolsArt(Registry&) {}

}  // namespace art
}  // namespace assetgen
