// A menu item shown by image nodes: normal, selected and disabled, each replaceable at any time.
#pragma once

#include "eng/menu_item.h"
#include "eng/ptr.h"

namespace eng {

class MenuItemSprite : public MenuItem {
 public:
  // Item of the images (any nodes, usually sprites; selected and disabled may be null). Its content
  // size is the normal image's.
  static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback = {});
  static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = {});
  MenuItemSprite();
  ~MenuItemSprite() override;
  bool init(Node* normal, Node* selected, Node* disabled, Callback callback);

  // Replace an image (null removes it). The images are children at the item's lower-left corner.
  void setNormalImage(Node* image);
  void setSelectedImage(Node* image);
  void setDisabledImage(Node* image);
  Node* normalImage() const { return normal_.get(); }
  Node* selectedImage() const { return selected_.get(); }
  Node* disabledImage() const { return disabled_.get(); }

  void setEnabled(bool enabled) override;
  void selected() override;
  void unselected() override;

 private:
  void replace(Ptr<Node>& slot, Node* image);
  // Shows the image of the current state: disabled (or normal without one), selected (or normal
  // without one), normal.
  void updateImages();

  Ptr<Node> normal_;
  Ptr<Node> selected_;
  Ptr<Node> disabled_;
};

}  // namespace eng
