/*
 * Runs tappable menus: a menu claims a touch that starts on one of its items, follows it as it
 * moves, and fires the item's callback when it lifts there. The menu's state and its pointer to
 * the selected item change together through began, moved, ended and cancelled, and only one touch
 * is tracked at a time. Items keep their own selected and enabled flags, and image items turn
 * these into the choice of which child picture is visible. Leaving the running tree or
 * unregistering ends tracking without firing.
 */
#include "engine/menu.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"

namespace engine {

namespace {
// Guards against an item that has moved to another parent. It reads through the pointer, so the
// item must still exist.
bool isChildItem(const Menu* menu, const MenuItem* item) {
  return item && item->getParent() == menu;
}
}  // namespace

// -- MenuItem --

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
MenuItem::~MenuItem() = default;

void MenuItem::activate() {
  if (!enabled_ || !callback_) return;
  // The callback may remove this item; keep it (and the callback) alive meanwhile.
  RefPtr<MenuItem> hold(this);
  // The copy keeps the running function intact if the callback gives the item a new one through
  // setCallback.
  MenuCallback callback = callback_;
  callback(this);
}

// Only the pointer is cleared. The menu stays in TrackingTouch, so the same finger can still slide
// onto another item.
void MenuItem::onExit() {
  // The menu keeps a plain pointer to the item under the finger; it must not outlive the item.
  if (auto* menu = dynamic_cast<Menu*>(getParent())) {
    if (menu->selectedItem_ == this) menu->selectedItem_ = nullptr;
  }
  Node::onExit();
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

// The point is brought into the item's own space, so the hit box follows its scale and rotation.
// Points on the edge count as hits.
bool MenuItem::hitTest(const Vec2& glPoint) const {
  const Size& s = getContentSize();
  return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(glPoint));
}

// -- MenuItemImage --

MenuItemImage* MenuItemImage::create(const std::string& normalFile,
                                     const std::string& selectedFile, MenuCallback callback) {
  MenuItemImage* item = new MenuItemImage();
  if (!item->initWithFiles(normalFile, selectedFile, "", std::move(callback))) {
    // On failure the reference from new is given up at once; on success autorelease takes it over,
    // so callers that want to keep the item must retain it or add it to a parent.
    item->release();
    return nullptr;
  }
  item->autorelease();
  return item;
}

MenuItemImage::MenuItemImage() = default;
MenuItemImage::~MenuItemImage() = default;

bool MenuItemImage::initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                                  const std::string& disabledFile, MenuCallback callback) {
  if (!init()) return false;
  setCallback(std::move(callback));
  setNormalImage(normalFile);
  if (!selectedFile.empty()) setSelectedImage(selectedFile);
  if (!disabledFile.empty()) setDisabledImage(Sprite::create(disabledFile));
  return true;
}

// The slot is a reference to one of the three picture members, so one routine serves them all. A
// null image just empties the slot. Setting the same picture again returns early, since removing
// it first could free it before it is added back.
void MenuItemImage::replaceImage(Sprite*& slot, Sprite* image) {
  if (slot == image) return;
  if (slot) removeChild(slot, true);
  slot = image;
  if (image) {
    // Anchor and position at zero line the picture up with the item's hit box. Opacity and colour
    // are copied because the item's setters reach only pictures already in place.
    image->setAnchorPoint(Vec2(0, 0));
    image->setPosition(Vec2(0, 0));
    image->setOpacity(getOpacity());
    image->setColor(getColor());
    addChild(image);
  }
  // Only the normal picture sets the size, so a larger selected picture does not widen the hit
  // area. With no normal picture the old size stays.
  if (normal_) setContentSize(normal_->getContentSize());
  updateImagesVisibility();
}

void MenuItemImage::setNormalImage(Sprite* image) { replaceImage(normal_, image); }
void MenuItemImage::setNormalImage(const std::string& file) { setNormalImage(Sprite::create(file)); }
void MenuItemImage::setSelectedImage(Sprite* image) { replaceImage(selected_, image); }
void MenuItemImage::setSelectedImage(const std::string& file) {
  setSelectedImage(Sprite::create(file));
}
void MenuItemImage::setDisabledImage(Sprite* image) { replaceImage(disabled_, image); }

// Disabled wins over selected, and a missing picture falls back to the normal one: a disabled item
// without a disabled picture shows the normal one even while selected.
void MenuItemImage::updateImagesVisibility() {
  Sprite* shown = normal_;
  if (!isEnabled() && disabled_) {
    shown = disabled_;
  } else if (isEnabled() && isSelected() && selected_) {
    shown = selected_;
  }
  for (Sprite* s : {normal_, selected_, disabled_}) {
    if (s) s->setVisible(s == shown);
  }
}

void MenuItemImage::selected() {
  // The base call comes first because the picture choice reads the flag it sets.
  MenuItem::selected();
  updateImagesVisibility();
}

void MenuItemImage::unselected() {
  MenuItem::unselected();
  updateImagesVisibility();
}

void MenuItemImage::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImagesVisibility();
}

void MenuItemImage::setOpacity(int opacity) {
  MenuItem::setOpacity(opacity);
  for (Sprite* s : {normal_, selected_, disabled_}) {
    // Passes on the value the item now reports, not the raw argument, so pictures and item agree.
    if (s) s->setOpacity(getOpacity());
  }
}

void MenuItemImage::setColor(const Color3B& color) {
  MenuItem::setColor(color);
  for (Sprite* s : {normal_, selected_, disabled_}) {
    if (s) s->setColor(color);
  }
}

// Describes the normal picture even while another one is showing; without one, the output is left
// untouched.
void MenuItemImage::describe(NodeDescription& out) const {
  if (normal_) normal_->describe(out);
}

// -- Menu --

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::create(MenuItem* item) {
  std::vector<MenuItem*> items;
  if (item) items.push_back(item);
  return createWithItems(items);
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
  Menu* m = new Menu();
  if (!m->initWithItems(items)) {
    m->release();
    return nullptr;
  }
  m->autorelease();
  return m;
}

Menu::Menu() = default;
Menu::~Menu() = default;

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
  if (!Layer::init()) return false;
  Size win = Director::get().getWinSize();
  setPosition(Vec2(win.width / 2, win.height / 2));
  // Later items get a higher z, and null entries use up no number: {a, null, b} gives a 0 and b 1.
  int z = 0;
  for (MenuItem* item : items) {
    if (item) addChild(item, z++);
  }
  state_ = State::Waiting;
  selectedItem_ = nullptr;
  enabled_ = true;
  setTouchEnabled(true);
  return true;
}

void Menu::registerWithTouchDispatcher() {
  Director::get().getInputDispatcher().addTargetedHandler(this, MENU_HANDLER_PRIORITY, true);
}

void Menu::unregisterWithTouchDispatcher() {
  // The claim goes with the handler: without this the menu would wait for an end that never
  // comes and refuse every later touch.
  Director::get().getInputDispatcher().removeTargetedHandler(this);
  stopTracking();
}

// Does nothing unless a touch is tracked, so unregistering and onExit may both call it, in either
// order.
void Menu::stopTracking() {
  if (state_ != State::TrackingTouch) return;
  if (isChildItem(this, selectedItem_)) selectedItem_->unselected();
  selectedItem_ = nullptr;
  state_ = State::Waiting;
}

// Walks up to the root, because hiding a parent does not change this node's own flag.
bool Menu::isVisibleWithAncestors() const {
  for (const Node* n = this; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
  }
  return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
  if (!touch) return nullptr;
  Vec2 p = touch->getLocation();
  const std::vector<Node*>& children = getChildren();
  // Goes from the last child back, so the later of two overlapping items wins. Hidden or disabled
  // items are passed over and the touch can reach one beneath them. Only direct children are
  // considered.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto* item = dynamic_cast<MenuItem*>(*it);
    if (item && item->isVisible() && item->isEnabled() && item->hitTest(p)) return item;
  }
  return nullptr;
}

// A second finger is refused while one is tracked, because the state is no longer Waiting. Nothing
// changes unless an item is hit.
bool Menu::touchBegan(Touch* touch) {
  if (state_ != State::Waiting || !enabled_ || !isVisibleWithAncestors()) return false;
  selectedItem_ = itemForTouch(touch);
  if (!selectedItem_) return false;
  state_ = State::TrackingTouch;
  selectedItem_->selected();
  return true;
}

// Sliding off every item leaves the selection null but tracking goes on, so sliding back selects
// again. Moving from one item to another hands the selection over, and the lift then fires the
// second one.
void Menu::touchMoved(Touch* touch) {
  // The assertion only logs, so the code below runs in any state.
  ENGINE_ASSERT(state_ == State::TrackingTouch, "[Menu touchMoved] -- invalid state");
  MenuItem* current = itemForTouch(touch);
  if (current == selectedItem_) return;
  if (isChildItem(this, selectedItem_)) selectedItem_->unselected();
  selectedItem_ = current;
  if (selectedItem_) selectedItem_->selected();
}

void Menu::touchEnded(Touch* touch) {
  ENGINE_ASSERT(state_ == State::TrackingTouch, "[Menu touchEnded] -- invalid state");
  // Fire only when the finger lifts over the item it ends on.
  MenuItem* item = isChildItem(this, selectedItem_) ? selectedItem_ : nullptr;
  // Tracking is reset before the callback runs, since the callback may remove this menu or start
  // something that touches it again.
  selectedItem_ = nullptr;
  state_ = State::Waiting;
  if (item) {
    // Keeps the item alive across both calls below.
    RefPtr<MenuItem> hold(item);
    item->unselected();
    // Hit-tests again at the lifting point, which may differ from the last move. An item hidden or
    // disabled in the meantime does not fire either.
    if (itemForTouch(touch) == item) item->activate();
  }
}

// Ends the gesture like a lift, but the callback never runs.
void Menu::touchCancelled(Touch* touch) {
  ENGINE_ASSERT(state_ == State::TrackingTouch, "[Menu touchCancelled] -- invalid state");
  if (isChildItem(this, selectedItem_)) selectedItem_->unselected();
  selectedItem_ = nullptr;
  state_ = State::Waiting;
}

void Menu::onExit() {
  // Resets the state here so that a menu entered again later starts out waiting and not stuck on
  // an old touch.
  stopTracking();
  Layer::onExit();
}

}  // namespace engine
