/*
 * Makes the shared mail box on first use and gives it two empty dictionaries and no listener. The
 * constructor creates neither dictionary, so init has to run before the getters are of use.
 */
#include "Network/ManagerMail.h"

#include "eng/reset_hooks.h"

namespace {
ManagerMail* s_sharedManagerMail = nullptr;
}  // namespace

ManagerMail* ManagerMail::sharedManager() {
  if (!s_sharedManagerMail) {
    s_sharedManagerMail = new ManagerMail();
    eng::releaseAtReset(s_sharedManagerMail);
    s_sharedManagerMail->init();
  }
  return s_sharedManagerMail;
}

ManagerMail::ManagerMail()
    : requestMail_(), receiveMail_(), delegate_(nullptr), callbackTarget_(nullptr), callback_() {}

bool ManagerMail::init() {
  if (!eng::Node::init()) return false;
  requestMail_ = eng::TextDictionary::create();
  receiveMail_ = eng::TextDictionary::create();
  delegate_ = nullptr;
  callbackTarget_ = nullptr;
  callback_ = nullptr;
  return true;
}
