/*
 * Runs the teardown steps in sequence, closing the queue only when a director exists.
 */
#include "eng/shutdown.h"

#include "eng/director.h"
#include "eng/http/http_client.h"

namespace eng {

void shutdownEngine() {
  if (Director* director = Director::current()) director->mainQueue().close();
  HttpClient::resetInstance();
  Director::resetInstance();
}

}  // namespace eng
