#include "AppDelegate.h"

#include <optional>
#include <string>

#include "Data/DeviceDate.h"
#include "Data/UserData.h"
#include "Network/JniAndroid.h"
#include "Popup/PlantPopup.h"
#include "Scene/LogoScene.h"
#include "eng/director.h"
#include "eng/view.h"

AppDelegate::AppDelegate(AppPlatform* platform) : platform_(platform) {}

AppDelegate::~AppDelegate() = default;

bool AppDelegate::applicationDidFinishLaunching() {
  eng::Director& director = eng::Director::instance();
  if (!director.view() && platform_) {
    if (eng::View* view = platform_->createView("My Game")) director.setView(view);
  }

  std::optional<std::string> version = platform_ ? platform_->hostGameVersion() : std::nullopt;
  // The host's answers reach the bridge from the first frame on.
  JniAndroid::sharedJniAndroid();
  UserData* user = UserData::getInstance();
  if (version) user->gameVersion = *version;

  director.setDisplayStats(false);
  director.setAnimationInterval(kFrameInterval);
  // New textures keep the pixel format of their image: the engine's only behaviour.
  director.setDesignResolution({kDesignWidth, kDesignHeight}, eng::ResolutionPolicy::FixedWidth);
  director.runWithScene(LogoScene::scene());

  DeviceDate::getInstance()->getLocalTime(false);
  // A harvest whose reward popup was still open when the last run ended.
  PlantPopup::creditPendingHarvest();
  return true;
}

void AppDelegate::applicationDidEnterBackground() {
  DeviceDate::getInstance()->getLocalTime(true);
  eng::Director::instance().stopAnimation();
}

void AppDelegate::applicationWillEnterForeground() {
  DeviceDate::getInstance()->getLocalTime(false);
  eng::Director::instance().startAnimation();
}
