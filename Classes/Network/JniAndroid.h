// The bridge to the host activity. (The operations the UI kit and the battle call; the rest of
// the bridge comes with the online services.)
#pragma once

#include "eng/object.h"

class JniAndroid : private eng::Object {
 public:
  // Host activity class whose static "activityPointer" gives the object the calls go to.
  static constexpr const char* kActivityClass = "com/velmora/tumbleward/AppActivity";

  // The bridge; made on the first call.
  static JniAndroid* sharedJniAndroid();

  // Asks the host for its exit prompt ("ShowExit" "()V" on the activity); nothing when the host
  // lacks it. Keeps no state: every call asks again.
  void onBackPressed();
  // Asks the host to open its update page ("showUpdate" "()V" on the activity).
  void onUpdateShow();
  // Shows ("showAd" "()V") or hides ("hideAd" "()V") the host's banner advertisement.
  void ShowAdMob(bool show);
  // Asks the host for a full-screen advertisement ("showFullAd" "()V" on the activity); nothing
  // when the host lacks it.
  void ShowFullAdMob();

 private:
  JniAndroid();
  ~JniAndroid() override;
  static JniAndroid* m_JniAndroid;
};
