#pragma once

// A small HTTP client for the server's tests: requests sent as the bytes given, answers read
// back by Beast's parser.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pyrelkin::serve_test {

struct HttpAnswer {
  int status = 0;  // 0: the connection closed without an answer
  std::vector<std::pair<std::string, std::string>> headers;  // names in lower case
  std::string body;

  // The value of a header, empty when it is absent; whether it is present.
  std::string header(std::string_view name) const;
  bool has(std::string_view name) const;
};

// One connection to 127.0.0.1:port. Reads give up after the socket's receive time.
class Connection {
 public:
  explicit Connection(unsigned short port);
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  void send(std::string_view bytes);
  // Reads one answer; status 0 when the server closed the connection first.
  HttpAnswer receive();
  // Whether the server has closed the connection (what it sent first is read and dropped).
  bool closedByServer();
  // Whether the server closes it within the time given (nothing is sent to it meanwhile).
  bool closedByServerWithin(std::chrono::milliseconds limit);
  // Closes it from this side.
  void close();

 private:
  struct Impl;
  Impl* impl_;
};

// A new connection, the bytes sent, one answer read.
HttpAnswer exchange(unsigned short port, std::string_view request);

// Whether a new connection to the port is refused.
bool connectionRefused(unsigned short port);

// A request's bytes: the request line, Host (left out when empty), Content-Type and
// Content-Length when there is a body, the other headers given, then the body.
std::string requestText(std::string_view method, std::string_view target, std::string_view host,
                        std::string_view contentType = "", std::string_view body = "",
                        const std::vector<std::string>& otherHeaders = {});

}  // namespace pyrelkin::serve_test
