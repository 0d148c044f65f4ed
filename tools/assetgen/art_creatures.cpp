// Creatures: insects, spiders, caterpillar and butterfly, the compost bug's face, the farm animals
// and the two guests of the dining room with their parts and frames.
#include "art_registry.h"

namespace assetgen {
namespace art {

void registerCreaturesArt(Registry&) {}

}  // namespace art
}  // namespace assetgen
