// One HTTP request as the game builds it: method, address, header lines, body, tag and call-back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "eng/object.h"

namespace eng {

class HttpClient;
class HttpResponse;

enum class HttpMethod { Get, Post };

// Called on the main thread with the client and the reply (the reply is valid during the call;
// retain it to keep it).
using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

// Reference-counted request. Fill it on the main thread, hand it to HttpClient::send, and do not
// change it afterwards: the client copies what goes on the wire when it is sent.
class HttpRequest : public Object {
 public:
  // New autoreleased request (GET, no address).
  static HttpRequest* create();
  HttpRequest();
  // Part of createObject(); nothing to set up.
  bool init() { return true; }

  // GET or POST.
  void setMethod(HttpMethod method) { method_ = method; }
  HttpMethod method() const { return method_; }
  // Full address, "http://host:port/path?query".
  void setUrl(std::string url) { url_ = std::move(url); }
  const std::string& url() const { return url_; }
  // Header lines as given, e.g. "Content-Type: text/plain". A line without a colon is kept here
  // but never sent as a line of its own (see HttpClient::send).
  void setHeaders(std::vector<std::string> lines) { headers_ = std::move(lines); }
  void addHeader(std::string line) { headers_.push_back(std::move(line)); }
  const std::vector<std::string>& headers() const { return headers_; }
  // Body bytes, length in bytes (sent with POST; ignored for GET).
  void setBody(const char* data, std::size_t length);
  // Body bytes held in a string (may contain NULs).
  void setBody(std::string bytes) { body_ = std::move(bytes); }
  const std::string& body() const { return body_; }
  // Free text the caller uses to recognise the reply.
  void setTag(std::string tag) { tag_ = std::move(tag); }
  const std::string& tag() const { return tag_; }
  // Reply call-back; without one the request is still sent and its reply dropped.
  void setCallback(HttpCallback callback) { callback_ = std::move(callback); }
  // Member-function form: target->*method(client, response). The target is not retained.
  template <class T>
  void setCallback(T* target, void (T::*method)(HttpClient*, HttpResponse*)) {
    callback_ = [target, method](HttpClient* c, HttpResponse* r) { (target->*method)(c, r); };
  }
  // The call-back set last (empty when none).
  const HttpCallback& callback() const { return callback_; }

 private:
  HttpMethod method_;
  std::string url_;
  std::vector<std::string> headers_;
  std::string body_;
  std::string tag_;
  HttpCallback callback_;
};

}  // namespace eng
