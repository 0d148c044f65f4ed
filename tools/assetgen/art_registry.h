// The drawers a picture row can name with draw=, one family per file (see art_kit.h).
#pragma once

#include <map>
#include <string>

#include "art_kit.h"

namespace assetgen {
namespace art {

using DrawFn = void (*)(Art&);

struct Drawer {
  DrawFn draw = nullptr;
  bool words = false;  // may carry words (label=): the splash and the language buttons only
};

class Registry {
 public:
  // Adds a drawer; a name given twice stops the generator (two families claiming one name).
  void add(const std::string& name, DrawFn draw, bool words = false);
  const Drawer* find(const std::string& name) const;
  const std::map<std::string, Drawer>& all() const { return drawers_; }

 private:
  std::map<std::string, Drawer> drawers_;
};

// Every family's drawers, registered once.
const Registry& registry();

// The drawer a draw= value names ("name" or "name:arg"); null when unknown. `arg` gets the rest.
const Drawer* findDrawer(const std::string& drawValue, std::string* arg = nullptr);

// One per family file.
void registerUiArt(Registry& r);
void registerSceneryArt(Registry& r);
void registerCreaturesArt(Registry& r);
void registerFoodArt(Registry& r);
void registerPlantsArt(Registry& r);
void registerToolsArt(Registry& r);
void registerVehiclesArt(Registry& r);

}  // namespace art
}  // namespace assetgen
