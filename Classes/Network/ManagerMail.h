// The mail box: the player's received and offered mail for the mail popup. The server does not
// fill it, so both lists stay empty.
#pragma once

#include <json/value.h>

#include <functional>

#include "Network/ManagerMailDelegate.h"
#include "eng/node.h"
#include "eng/ptr.h"
#include "eng/text.h"
#include "eng/text_dictionary.h"

// A node like the other managers; never placed in a scene.
class ManagerMail : public eng::Node {
 public:
  // The singleton; made and initialised on the first call.
  static ManagerMail* sharedManager();

  ManagerMail();
  // No listener, two empty dictionaries; always true.
  bool init() override;

  // The mail the player offered (empty).
  eng::TextDictionary* getRequestMail() const { return requestMail_.get(); }
  // The mail the player received (empty).
  eng::TextDictionary* getReceiveMail() const { return receiveMail_.get(); }
  // Takes nothing from the server's mail list.
  void setMailDataWithServer(const Json::Value& /*data*/) {}
  // Removes nothing.
  void removeMailDataWithServer(const eng::Text* /*mailId*/) {}
  // Sets the one view listener, which the box never calls.
  void setDelegate(ManagerMailDelegate* delegate) { delegate_ = delegate; }
  // Keeps a result call-back, which the box never calls.
  template <class T>
  void setCallback(T* target, void (T::*operation)(ManagerMail*, bool)) {
    callbackTarget_ = target;
    callback_ = [target, operation](ManagerMail* m, bool ok) { (target->*operation)(m, ok); };
  }

 private:
  eng::Ptr<eng::TextDictionary> requestMail_;
  eng::Ptr<eng::TextDictionary> receiveMail_;
  ManagerMailDelegate* delegate_;
  eng::Object* callbackTarget_;
  std::function<void(ManagerMail*, bool)> callback_;
};
