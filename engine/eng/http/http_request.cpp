/*
 * Creates requests that start as GET and copies raw body bytes in; null data or zero length
 * empties the body.
 */
#include "eng/http/http_request.h"

namespace eng {

HttpRequest* HttpRequest::create() { return createObject<HttpRequest>(); }

HttpRequest::HttpRequest() : method_(HttpMethod::Get) {}

void HttpRequest::setBody(const char* data, std::size_t length) {
  if (data && length > 0)
    body_.assign(data, length);
  else
    body_.clear();
}

}  // namespace eng
