/*
 * Shows one of up to three image nodes, chosen by the item's enabled and selected flags. The image
 * setters swap nodes through replace, which keeps slots and children in step; they and the state
 * changes then end in updateImages, which shows one node and hides the others.
 */
#include "eng/menu_item_sprite.h"

namespace eng {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
  return createObject<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
  return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite::MenuItemSprite() = default;
MenuItemSprite::~MenuItemSprite() = default;

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
  if (!MenuItem::init(std::move(callback))) return false;
  setNormalImage(normal);
  setSelectedImage(selected);
  setDisabledImage(disabled);
  return true;
}

// The images are children; the slots hold them too, so that an image taken away by someone else
// stays valid until it is replaced. One node fills at most one slot.
void MenuItemSprite::replace(Ptr<Node>& slot, Node* image) {
  if (image == slot.get()) return;
  // Holds the image while it leaves its other slot and its old parent, either of which may be its
  // last owner.
  Ptr<Node> keep(image);
  // An image moved from another slot empties that slot first. If two slots shared a node,
  // replacing it in one would remove the child that the other still shows.
  for (Ptr<Node>* other : {&normal_, &selected_, &disabled_})
    if (other != &slot && image && other->get() == image) other->reset();
  // A node that has since been given another parent is left where it is; just the slot lets go of
  // it.
  if (slot && slot->parent() == this) removeChild(slot.get(), true);
  slot = image;
  if (image) {
    if (image->parent() != this) {
      image->removeFromParent(true);
      addChild(image);
    }
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
  }
}

void MenuItemSprite::setNormalImage(Node* image) {
  replace(normal_, image);
  // The other two images do not affect the size, so the touch area does not change with the state.
  setContentSize(normal_ ? normal_->contentSize() : Size());
  updateImages();
}

void MenuItemSprite::setSelectedImage(Node* image) {
  replace(selected_, image);
  updateImages();
}

void MenuItemSprite::setDisabledImage(Node* image) {
  replace(disabled_, image);
  updateImages();
}

void MenuItemSprite::setEnabled(bool enabled) {
  MenuItem::setEnabled(enabled);
  updateImages();
}

void MenuItemSprite::selected() {
  MenuItem::selected();
  updateImages();
}

void MenuItemSprite::unselected() {
  MenuItem::unselected();
  updateImages();
}

void MenuItemSprite::updateImages() {
  // Disabled is tested before selected, so an item disabled while pressed does not show its
  // selected image.
  Node* shown = normal_.get();
  if (!isEnabled()) {
    if (disabled_) shown = disabled_.get();
  } else if (isSelected() && selected_) {
    shown = selected_.get();
  }
  for (Node* image : {normal_.get(), selected_.get(), disabled_.get()})
    if (image) image->setVisible(image == shown);
}

}  // namespace eng
