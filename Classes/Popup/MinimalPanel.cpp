/*
 * Lays a plain dialog out on a popup's content layer at fixed coordinates. The box and caption go
 * at z 0, and each button sits in a menu of its own at z 1, so buttons draw above the box. The
 * content layer holds all these nodes, and the returned pointers are only for later changes.
 */
#include "Popup/MinimalPanel.h"

#include "UI/LayerPopup.h"
#include "UI/MyMenuItemSprite.h"
#include "eng/layer.h"
#include "eng/menu.h"
#include "eng/sprite.h"
#include "eng/text_label.h"

namespace {

eng::Sprite* frame(const char* name) { return eng::Sprite::createWithSpriteFrameName(name); }

}  // namespace

// The close item gets a null target, so onClose itself must carry whatever object it acts on.
eng::TextLabel* MinimalPanel::build(LayerPopup* popup, const std::string& caption, MenuHandler onClose) {
  eng::Layer* content = popup->getContentLayer();
  eng::Sprite* box = frame("ui_shop_box_pop_001.png");
  box->setAnchorPoint({0, 0});
  box->setPosition(23, 310);
  content->addChild(box, 0);
  eng::TextLabel* label = eng::TextLabel::create(caption, "font.ttf", 30, eng::Size(466, 120),
                                                 eng::TextHAlignment::Center, eng::TextVAlignment::Center);
  label->setTextColor(eng::Color4B(255, 255, 255, 255));
  label->setPosition(320, 520);
  content->addChild(label, 0);
  MyMenuItemSprite* close = MyMenuItemSprite::create(frame("ui_button_close_001.png"), frame("ui_button_close_002.png"),
                                                     nullptr, std::move(onClose));
  close->setPositionCenter({538, 572});
  eng::Menu* menu = eng::Menu::create({close});
  menu->setPosition(0, 0);
  content->addChild(menu, 1);
  return label;
}

// The place is fixed: a second call on the same popup would put another button exactly over the
// first.
MyMenuItemSprite* MinimalPanel::addButton(LayerPopup* popup, MenuHandler onPress) {
  MyMenuItemSprite* button = MyMenuItemSprite::create(frame("ui_button_start_001.png"),
                                                      frame("ui_button_start_002.png"), nullptr, std::move(onPress));
  button->setPositionCenter({230, 350});
  eng::Menu* menu = eng::Menu::create({button});
  menu->setPosition(0, 0);
  popup->getContentLayer()->addChild(menu, 1);
  return button;
}
