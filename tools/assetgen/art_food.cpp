// Food and the kitchen: the five vegetables in every form, strawberries, the milkshake maker, the
// pizza and its toppings, the oven, glasses, bowls and bottles.
#include "art_registry.h"

namespace assetgen {
namespace art {

void registerFoodArt(Registry&) {}

}  // namespace art
}  // namespace assetgen
