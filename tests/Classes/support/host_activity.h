// The host activity of the game's tests: "activityPointer" hands out an activity object that
// answers "ShowExit"; calls are counted with eng::testkit::hostCalls.
#pragma once

#include "Network/JniAndroid.h"
#include "eng/testkit/recorders.h"

namespace tw::ui {

// The stand-in activity, with each (name, signature) of `methods` answering as a method that
// returns nothing.
inline void installActivity(std::initializer_list<std::pair<std::string, std::string>> methods = {}) {
  eng::testkit::installHostObject(JniAndroid::kActivityClass, "activityPointer", {{"ShowExit", "()V"}});
  for (const auto& [name, signature] : methods)
    eng::testkit::answerHostMethod(JniAndroid::kActivityClass, name, signature);
}

}  // namespace tw::ui
