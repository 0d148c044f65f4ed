// Image menus: buttons that fire a member callback when tapped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/layer.h"

namespace engine {

class Sprite;

// Callback of a menu item; the sender is the item (read its tag).
using MenuCallback = std::function<void(Node* sender)>;

// A menu button. Hit area: the touch in the item's own space inside (0,0,content size), so an
// item with scale 0 cannot be hit.
class MenuItem : public Node {
 public:
  // Runs the callback (when enabled).
  virtual void activate();
  virtual void selected();
  virtual void unselected();
  bool isSelected() const { return selected_; }
  virtual void setEnabled(bool enabled);
  bool isEnabled() const { return enabled_; }
  void setCallback(MenuCallback callback) { callback_ = std::move(callback); }
  // True when the GL point lies on the item.
  bool hitTest(const Vec2& glPoint) const;
  // Leaving the running tree also drops the item from its menu's tracking (it may be freed).
  void onExit() override;

 protected:
  MenuItem();
  ~MenuItem() override;

 private:
  MenuCallback callback_;
  bool selected_ = false;
  bool enabled_ = true;
};

// An item made of a normal and a selected picture (and an optional disabled one). Opacity and
// colour set on the item go to its pictures.
class MenuItemImage : public MenuItem {
 public:
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               MenuCallback callback = nullptr);
  // Member callback, e.g. create("a.png", "a.png", this, &Title::Play_Action).
  template <class T>
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               T* target, void (T::*member)(Node*)) {
    return create(normalFile, selectedFile,
                  [target, member](Node* sender) { (target->*member)(sender); });
  }
  template <class T>
  static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                               T* target, void (T::*member)(Ref*)) {
    return create(normalFile, selectedFile,
                  [target, member](Node* sender) { (target->*member)(sender); });
  }
  bool initWithFiles(const std::string& normalFile, const std::string& selectedFile,
                     const std::string& disabledFile, MenuCallback callback);

  // Replace a picture; the item takes the normal picture's size.
  void setNormalImage(Sprite* image);
  void setNormalImage(const std::string& file);
  void setSelectedImage(Sprite* image);
  void setSelectedImage(const std::string& file);
  void setDisabledImage(Sprite* image);
  Sprite* getNormalImage() const { return normal_; }
  Sprite* getSelectedImage() const { return selected_; }
  Sprite* getDisabledImage() const { return disabled_; }

  void selected() override;
  void unselected() override;
  void setEnabled(bool enabled) override;
  bool hasOpacity() const override { return true; }
  void setOpacity(int opacity) override;
  void setColor(const Color3B& color) override;
  void describe(NodeDescription& out) const override;

 protected:
  MenuItemImage();
  ~MenuItemImage() override;

 private:
  void replaceImage(Sprite*& slot, Sprite* image);
  void updateImagesVisibility();

  Sprite* normal_ = nullptr;    // children of the item
  Sprite* selected_ = nullptr;
  Sprite* disabled_ = nullptr;
};

// A layer of items with one targeted handler at MENU_HANDLER_PRIORITY that swallows the touches
// it claims. It claims a touch only when it is enabled, visible with every ancestor visible, and
// an item is hit; the item under the finger is selected while it moves, and the callback fires
// on ended over an item. Content size = window, position = window centre by default.
class Menu : public Layer, public TargetedTouchHandler {
 public:
  enum class State { Waiting, TrackingTouch };

  static Menu* create();
  static Menu* create(MenuItem* item);  // one item (nullptr: empty)
  static Menu* createWithItems(const std::vector<MenuItem*>& items);
  bool init() override;
  virtual bool initWithItems(const std::vector<MenuItem*>& items);

  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool isEnabled() const { return enabled_; }

  // Registers at MENU_HANDLER_PRIORITY, swallowing.
  void registerWithTouchDispatcher() override;
  // Also drops a touch being tracked (unselected, nothing fires): the menu waits again.
  void unregisterWithTouchDispatcher() override;

  bool touchBegan(Touch* touch) override;
  void touchMoved(Touch* touch) override;
  void touchEnded(Touch* touch) override;
  void touchCancelled(Touch* touch) override;
  Node* touchHandlerNode() override { return this; }

  void onExit() override;

  // The enabled, visible item under the touch, or nullptr (top-most item first).
  MenuItem* itemForTouch(Touch* touch) const;
  // This menu and each ancestor visible.
  bool isVisibleWithAncestors() const;
  State getState() const { return state_; }
  MenuItem* getSelectedItem() const { return selectedItem_; }

 protected:
  Menu();
  ~Menu() override;

  State state_ = State::Waiting;
  MenuItem* selectedItem_ = nullptr;  // a child (not retained separately)
  bool enabled_ = true;

 private:
  friend class MenuItem;
  // Unselects and goes back to waiting: the tracked touch will never reach this menu again.
  void stopTracking();
};

}  // namespace engine
