/*
 * Carries out HTTP exchanges on libcurl, blocking the calling thread until each one ends.
 * wireHeaderLines() is a separate step: run() sends wire.headerLines as they stand, so they must
 * be prepared beforehand. Each run() makes its own easy handle and drives it through the multi
 * handle created in the constructor. To end a run() early, another thread sets the stop flag first
 * and then calls wake().
 */
#include "eng/http/http_transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace eng {

namespace {

// Text of nothing but blanks gives an empty string. The casts matter because isspace() is
// undefined for negative char values.
std::string trimmed(const std::string& text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

// Compares the part before the first colon, ignoring case and surrounding blanks, so "content-type
// : x" has the name "Content-Type". The length test keeps std::equal from reading past the end of
// name.
bool hasName(const std::string& line, const char* name) {
  std::size_t colon = line.find(':');
  if (colon == std::string::npos) return false;
  std::string key = trimmed(line.substr(0, colon));
  if (key.size() != std::strlen(name)) return false;
  return std::equal(key.begin(), key.end(), name, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  });
}

// The reply body as it arrives, up to its limit; past it the transfer is cut off (a short count
// makes libcurl end it with a write error).
struct Collector {
  std::string* body;
  std::size_t limit;
  bool over = false;
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* target) {
  auto* collector = static_cast<Collector*>(target);
  const std::size_t n = size * count;
  // The body never grows past the limit, so the subtraction cannot wrap. With a limit of 10 and 8
  // bytes held, a chunk of 2 is taken and a chunk of 3 ends the transfer.
  if (collector->limit > 0 && n > collector->limit - collector->body->size()) {
    collector->over = true;
    return 0;
  }
  collector->body->append(data, n);
  return n;
}

}  // namespace

std::vector<std::string> wireHeaderLines(const std::vector<std::string>& lines, std::vector<std::string>* leftOut) {
  std::vector<std::string> out;
  std::vector<std::string> parameters;
  bool expectGiven = false;
  for (const std::string& line : lines) {
    if (line.find(':') != std::string::npos) {
      out.push_back(line);
      expectGiven = expectGiven || hasName(line, "Expect");
      continue;
    }
    std::string parameter = trimmed(line);
    // front() is reached only after a '=' was found, so the string is not empty. A parameter with
    // no name, such as "=x", is left out.
    if (parameter.find('=') != std::string::npos && parameter.front() != '=')
      parameters.push_back(parameter);
    else if (leftOut)
      leftOut->push_back(line);
  }
  // Parameters are joined after the loop, so they may stand before the Content-Type line. Nothing
  // may be added to out while this iterator is in use, as growth would invalidate it.
  auto contentType =
      std::find_if(out.begin(), out.end(), [](const std::string& l) { return hasName(l, "Content-Type"); });
  for (const std::string& parameter : parameters) {
    if (contentType == out.end()) {
      if (leftOut) leftOut->push_back(parameter);
      continue;
    }
    // A parameter whose text already occurs in the line is not added again.
    if (contentType->find(parameter) == std::string::npos) *contentType += "; " + parameter;
  }
  if (!expectGiven) out.push_back("Expect:");
  return out;
}

HttpTransfer::HttpTransfer() : multi_(curl_multi_init()) {}

HttpTransfer::~HttpTransfer() {
  if (multi_) curl_multi_cleanup(multi_);
}

void HttpTransfer::wake() {
  if (multi_) curl_multi_wakeup(multi_);
}

HttpOutcome HttpTransfer::run(const HttpWire& wire, const std::atomic<bool>& stop) {
  HttpOutcome outcome;
  // Without a multi handle no easy handle is made, so both failures leave through the same exit
  // with nothing to free.
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) {
    outcome.error = "could not start a transfer";
    return outcome;
  }
  // libcurl writes here during the transfer, so the buffer must live as long as the easy handle
  // uses it. It starts empty to show later whether any detail was written.
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = nullptr;
  for (const std::string& line : wire.headerLines) headers = curl_slist_append(headers, line.c_str());

  curl_easy_setopt(easy, CURLOPT_URL, wire.url.c_str());
  // Keeps libcurl from using signals for timeouts, which does not work well in a program with
  // several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, wire.connectTimeoutMs);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, wire.totalTimeoutMs);
  // libcurl keeps the pointer and does not copy the list, so it is freed only after the easy
  // handle.
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  Collector collector{&outcome.body, wire.maxReplyBytes};
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &collector);
  // A declared length over the limit ends the transfer before any of the body is read.
  if (wire.maxReplyBytes > 0)
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(wire.maxReplyBytes));
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  if (wire.method == HttpMethod::Post) {
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // The explicit size lets a body contain zero bytes. POSTFIELDS is not copied either, so
    // wire.body must stay unchanged until run() returns.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(wire.body.size()));
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, wire.body.data());
  } else {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  }

  CURLcode result = CURLE_OK;
  bool done = false;
  bool stopped = false;
  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    outcome.error = "could not start a transfer";
  } else {
    while (!done) {
      int running = 0;
      CURLMcode code = curl_multi_perform(multi_, &running);
      int left = 0;
      // Messages are read before the error code and the stop flag are looked at, so a transfer
      // that finished in this pass counts as done even during shutdown.
      while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
          result = message->data.result;
          done = true;
        }
      }
      if (done) break;
      if (code != CURLM_OK) {
        outcome.error = curl_multi_strerror(code);
        break;
      }
      if (stop.load()) {
        stopped = true;
        break;
      }
      // Sleeps until there is socket activity, a wakeup or one second has passed. A wakeup sent
      // between the stop check and this call is not lost: it makes the poll return at once.
      code = curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
      if (code != CURLM_OK) {
        outcome.error = curl_multi_strerror(code);
        break;
      }
    }
    curl_multi_remove_handle(multi_, easy);
  }

  if (done) {
    // Must be read before the easy handle is cleaned up. The status is kept for failed transfers
    // too, so a reply cut off in its body still reports the status it came with.
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &outcome.status);
    outcome.completed = result == CURLE_OK;
    // A body without a declared length is caught by collect(), one with a declared length by
    // libcurl itself; both get the same message.
    if (collector.over || result == CURLE_FILESIZE_EXCEEDED) {
      outcome.completed = false;
      outcome.error = "the reply is larger than the limit of " + std::to_string(wire.maxReplyBytes) + " bytes";
      // Swapping with an empty string gives the memory back, which clear() need not do.
      std::string().swap(outcome.body);
    } else if (!outcome.completed) {
      outcome.error = errorText[0] ? errorText : curl_easy_strerror(result);
    }
  } else if (stopped) {
    outcome.error = "stopped at shutdown";
  }
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
  return outcome;
}

}  // namespace eng
