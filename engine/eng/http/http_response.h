// The reply to one HttpRequest, handed to its call-back on the main thread.
#pragma once

#include <string>

#include "eng/http/http_request.h"
#include "eng/object.h"
#include "eng/ptr.h"

namespace eng {

class HttpResponse : public Object {
 public:
  // New autoreleased reply to request.
  static HttpResponse* create(HttpRequest* request, bool succeeded, long status, std::string body, std::string error);
  HttpResponse();
  // Part of createObject(): takes a reference to request.
  bool init(HttpRequest* request, bool succeeded, long status, std::string body, std::string error);

  // The request this answers (its tag tells the caller which one).
  HttpRequest* request() const { return request_.get(); }
  // True when the transfer completed and the status was 200.
  bool succeeded() const { return succeeded_; }
  // HTTP status of the final reply after redirects; 0 when no reply came.
  long status() const { return status_; }
  // Received body bytes (also for statuses other than 200).
  const std::string& body() const { return body_; }
  // Why it failed ("" on success): the transfer error, or "HTTP status N".
  const std::string& error() const { return error_; }

 private:
  Ptr<HttpRequest> request_;
  bool succeeded_;
  long status_;
  std::string body_;
  std::string error_;
};

}  // namespace eng
