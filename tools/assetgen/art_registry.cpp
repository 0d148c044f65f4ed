/*
 * Looks up the drawing function behind a draw= value in a table that the first lookup fills,
 * family by family, and that stays constant afterwards.
 */
#include "art_registry.h"

#include <cstdio>
#include <cstdlib>

namespace assetgen {
namespace art {

void Registry::add(const std::string& name, DrawFn draw, bool words) {
  // On a duplicate, emplace keeps the earlier entry and reports it only through `second`.
  if (!drawers_.emplace(name, Drawer{draw, words}).second) {
    std::fprintf(stderr, "assetgen: the drawer '%s' is registered twice\n", name.c_str());
    std::abort();
  }
}

const Drawer* Registry::find(const std::string& name) const {
  auto it = drawers_.find(name);
  // Map nodes never move, so the pointer lasts as long as the registry.
  return it == drawers_.end() ? nullptr : &it->second;
}

const Registry& registry() {
  static const Registry r = [] {
    Registry all;
    registerUiArt(all);
    registerSceneryArt(all);
    registerCreaturesArt(all);
    registerFoodArt(all);
    registerPlantsArt(all);
    registerToolsArt(all);
    registerVehiclesArt(all);
    return all;
  }();
  return r;
}

const Drawer* findDrawer(const std::string& drawValue, std::string* arg) {
  size_t colon = drawValue.find(':');
  if (arg) *arg = colon == std::string::npos ? "" : drawValue.substr(colon + 1);
  // "scenery.tree:oak" looks up "scenery.tree"; without a colon, npos makes substr keep the whole
  // value.
  return registry().find(drawValue.substr(0, colon));
}

}  // namespace art
}  // namespace assetgen
