/*
 * Builds a reply in two steps: the constructor starts it as failed with status 0, then create()
 * passes its arguments through createObject() to init(), which stores them and always reports
 * success.
 */
#include "eng/http/http_response.h"

namespace eng {

HttpResponse* HttpResponse::create(HttpRequest* request, bool succeeded, long status, std::string body,
                                   std::string error) {
  return createObject<HttpResponse>(request, succeeded, status, std::move(body), std::move(error));
}

HttpResponse::HttpResponse() : succeeded_(false), status_(0) {}

bool HttpResponse::init(HttpRequest* request, bool succeeded, long status, std::string body, std::string error) {
  request_ = request;
  succeeded_ = succeeded;
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  return true;
}

}  // namespace eng
