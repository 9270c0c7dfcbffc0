#include "stand_in_server.h"

#include <httplib.h>
#include <json/reader.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "api_replies.h"
#include "bounded_http_server.h"
#include "profile_picture.h"

namespace gameserver {

namespace {

bool startsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

bool endsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Form decoding of one value: "%XX" is the byte XX, "+" a space; a "%" without two hex digits stays.
std::string formDecode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The value of field name in a form body "a=1&b=2"; nothing when absent.
std::optional<std::string> formField(const std::string& body, const std::string& name) {
  std::size_t start = 0;
  while (start <= body.size()) {
    std::size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    std::size_t eq = body.find('=', start);
    if (eq != std::string::npos && eq < end && formDecode(body.substr(start, eq - start)) == name)
      return formDecode(body.substr(eq + 1, end - eq - 1));
    start = end + 1;
  }
  return std::nullopt;
}

bool parseJson(const std::string& text, Json::Value& out) {
  Json::CharReaderBuilder builder;
  builder["collectComments"] = false;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  std::string errors;
  try {
    return reader->parse(text.data(), text.data() + text.size(), &out, &errors);
  } catch (const std::exception&) {
    // Nesting deeper than the reader's limit.
    return false;
  }
}

BoundedHttpServer::Limits limitsOf(const ServerSettings& settings) {
  BoundedHttpServer::Limits limits;
  limits.requestDeadline = std::chrono::milliseconds(settings.requestDeadlineMs);
  limits.keepAliveIdle = std::chrono::milliseconds(settings.keepAliveIdleMs);
  return limits;
}

// What the record keeps of a body: the body itself; for a multipart form each part's name with
// its value, or with its size when it is a file; for a refused request with a body only its size.
std::string recordedBody(const httplib::Request& req, int status) {
  if (status >= 400) {
    std::size_t size = req.body.size();
    for (const auto& [name, part] : req.files) size += part.content.size();
    if (req.has_header("Content-Length"))
      size = std::max<std::size_t>(size, req.get_header_value<std::uint64_t>("Content-Length"));
    if (size > 0) return "(refused: " + std::to_string(size) + " bytes not kept)";
  }
  if (!req.is_multipart_form_data()) return req.body;
  std::string out;
  for (const auto& [name, part] : req.files) {
    if (!out.empty()) out += '\n';
    out += name;
    if (part.filename.empty())
      out += "=" + part.content;
    else
      out += ": " + std::to_string(part.content.size()) + " bytes (" + part.filename + ")";
  }
  return out;
}

void plain(httplib::Response& res, int status, const std::string& body) {
  res.status = status;
  res.set_content(body, "text/plain");
}

void envelope(httplib::Response& res, int httpStatus, int status, const std::string& message, const Json::Value& data) {
  res.status = httpStatus;
  res.set_content(ApiReplies::envelope(status, message, data), "application/json");
}

}  // namespace

StandInServer::StandInServer(ServerSettings settings)
    : settings_(std::move(settings)),
      log_(settings_.databasePath, settings_.recordLimitBytes),
      backups_(settings_.backupFolder),
      http_(std::make_unique<BoundedHttpServer>(limitsOf(settings_))),
      port_(0),
      socket_(-1),
      bindError_(0) {
  const int threads = settings_.threads;
  http_->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  auto handler = [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); };
  // Every path reaches answer(); the post-routing hook records each request, 404s included, before
  // its reply is written.
  http_->Get(R"(/[^?]*)", handler);
  // Bodies are read here rather than by the library, whose build has a separate limit of 8,192
  // bytes for form bodies; the payload limit below bounds every body. The request is the
  // library's for its whole life and is filled as the library would fill it.
  http_->Post(R"(/[^?]*)",
              [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& content) {
                auto& whole = const_cast<httplib::Request&>(req);
                bool read = false;
                if (req.is_multipart_form_data()) {
                  httplib::MultipartFormData* part = nullptr;
                  read = content(
                      [&](const httplib::MultipartFormData& header) {
                        part = &whole.files.emplace(header.name, header)->second;
                        return true;
                      },
                      [&](const char* data, std::size_t size) {
                        if (part) part->content.append(data, size);
                        return true;
                      });
                } else {
                  read = content([&](const char* data, std::size_t size) {
                    whole.body.append(data, size);
                    return true;
                  });
                }
                if (!read) {
                  if (res.status < 400) res.status = 400;
                  return;
                }
                answer(req, res);
              });
  http_->set_post_routing_handler([this](const httplib::Request& req, httplib::Response& res) { record(req, res); });
  // The library listens with a queue of 5 connections; the socket is kept so that start() can
  // widen the queue, or bursts of clients find their connections dropped.
  // Address reuse only: a restart binds at once past the old connections' TIME_WAIT, while a port
  // that another server listens on stays refused (the library's default adds SO_REUSEPORT, which
  // would let a second server bind beside the first).
  http_->set_socket_options([this](int sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    socket_ = sock;
  });
  http_->set_payload_max_length(kPayloadLimit);
}

StandInServer::~StandInServer() {
  stop();
  wait();
}

bool StandInServer::start() {
  if (listener_.joinable()) return false;
  if (settings_.port == 0) {
    port_ = http_->bind_to_any_port(settings_.bindAddress);
    if (port_ <= 0) port_ = 0;
  } else if (http_->bind_to_port(settings_.bindAddress, settings_.port)) {
    port_ = settings_.port;
  }
  if (port_ == 0) {
    bindError_ = errno;
    return false;
  }
  bindError_ = 0;
  if (socket_ >= 0) ::listen(socket_, SOMAXCONN);
  listener_ = std::thread([this] { http_->listen_after_bind(); });
  // The library's stop() does nothing before its loop runs, so start() returns only once it does.
  for (int i = 0; i < 5000 && !http_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void StandInServer::stop() { http_->stop(); }

void StandInServer::wait() {
  if (listener_.joinable()) listener_.join();
}

std::string StandInServer::address() const { return "http://" + settings_.bindAddress + ":" + std::to_string(port_); }

void StandInServer::answer(const httplib::Request& req, httplib::Response& res) {
  const std::string& path = req.path;
  // HEAD is answered as GET (the library sends the head of the answer alone).
  const bool get = req.method == "GET" || req.method == "HEAD";
  if (path == kApiPath || startsWith(path, std::string(kApiPath) + "/")) {
    if (get) return plain(res, 405, "post the command");
    return answerApi(req, res);
  }
  if (path == kVersionPath && get) return plain(res, 200, settings_.versionText);
  if (path == kBackupUploadPath && !get) return answerUpload(req, res);
  if (startsWith(path, kBackupDownloadPrefix) && get) return answerDownload(req, res);
  if (path == kPurchasePath && get) return answerPurchase(req, res);
  if (get && path.size() > 9 && endsWith(path, "/picture")) {
    res.status = 200;
    res.set_content(ProfilePicture::pngFor(path.substr(1, path.size() - 9)), "image/png");
    return;
  }
  plain(res, 404, "not found");
}

void StandInServer::answerApi(const httplib::Request& req, httplib::Response& res) {
  const std::string base = kApiPath;
  std::optional<std::string> data = formField(req.body, "data");
  Json::Value request;
  if (!data || !parseJson(*data, request) || !request.isObject())
    return envelope(res, 400, 1, "the data field is not a JSON object", Json::Value(0));
  std::string command;
  if (req.path.size() > base.size()) {
    command = req.path.substr(base.size() + 1);
  } else if (request.isMember("is_tutorialitem")) {
    command = "updateTutorialItem";
  } else if (request.isMember("is_tutorialplant")) {
    command = "updateTutorialPlant";
  }
  if (!ApiReplies::isCommand(command)) return envelope(res, 404, 1, "unknown command", Json::Value(0));
  envelope(res, 200, 0, "", ApiReplies::dataFor(command, request, settings_.versionText));
}

void StandInServer::answerUpload(const httplib::Request& req, httplib::Response& res) {
  std::string userId;
  std::string bytes;
  if (req.is_multipart_form_data()) {
    if (req.has_file("user_id")) userId = req.get_file_value("user_id").content;
    if (req.has_file("uploaded_file")) bytes = req.get_file_value("uploaded_file").content;
  } else {
    bytes = req.body;
  }
  if (userId.empty() && req.has_param("user_id")) userId = req.get_param_value("user_id");
  if (userId.empty() || userId == "null" || bytes.empty()) return plain(res, 400, "1");
  if (!backups_.put(userId, bytes)) return plain(res, 500, "1");
  plain(res, 200, "0");
}

void StandInServer::answerDownload(const httplib::Request& req, httplib::Response& res) {
  const std::string prefix = kBackupDownloadPrefix;
  const std::string& path = req.path;
  if (!endsWith(path, ".dat") || path.size() <= prefix.size() + 4) return plain(res, 404, "not found");
  std::optional<std::string> bytes = backups_.get(path.substr(prefix.size(), path.size() - prefix.size() - 4));
  if (!bytes) return plain(res, 404, "not found");
  res.status = 200;
  res.set_content(*bytes, "application/octet-stream");
}

void StandInServer::answerPurchase(const httplib::Request& req, httplib::Response& res) {
  PurchaseReport report;
  report.orderId = req.get_param_value("order");
  report.userId = req.get_param_value("fb_id");
  report.item = req.get_param_value("item");
  report.platform = req.get_param_value("platform");
  report.price = req.get_param_value("price");
  if (report.orderId.empty() || report.item.empty()) return plain(res, 400, "1");
  log_.recordPurchase(report);
  plain(res, 200, "0");
}

void StandInServer::record(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest r;
  r.method = req.method;
  r.target = req.target;
  for (const auto& [name, value] : req.headers) {
    // httplib's own entries for the connection's ends are not header lines of the request.
    if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
    r.headers += name + ": " + value + "\n";
  }
  r.body = recordedBody(req, res.status);
  r.status = res.status;
  try {
    log_.record(r);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tumbleward-server: cannot record a request: %s\n", e.what());
    res.status = 500;
    res.set_content("cannot record the request", "text/plain");
  }
}

}  // namespace gameserver
