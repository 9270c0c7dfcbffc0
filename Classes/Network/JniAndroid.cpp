#include "Network/JniAndroid.h"

#include "eng/host/host_seam.h"
#include "eng/reset_hooks.h"

JniAndroid* JniAndroid::m_JniAndroid = nullptr;

JniAndroid* JniAndroid::sharedJniAndroid() {
  if (!m_JniAndroid) {
    m_JniAndroid = new JniAndroid();
    eng::registerResetHook([] {
      delete m_JniAndroid;
      m_JniAndroid = nullptr;
    });
  }
  return m_JniAndroid;
}

JniAndroid::JniAndroid() = default;

JniAndroid::~JniAndroid() = default;

void JniAndroid::onBackPressed() {
  eng::HostSeam::callOnActivity(kActivityClass, "ShowExit", "()V");
}
void JniAndroid::ShowFullAdMob() { eng::HostSeam::callOnActivity(kActivityClass, "showFullAd", "()V"); }

void JniAndroid::onUpdateShow() {
  eng::HostSeam::callOnActivity(kActivityClass, "showUpdate", "()V");
}

void JniAndroid::ShowAdMob(bool show) {
  eng::HostSeam::callOnActivity(kActivityClass, show ? "showAd" : "hideAd", "()V");
}
