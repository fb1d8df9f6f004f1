/*
 * Speaks HTTP/1.1 to a server on the loopback address over a plain blocking socket, so that tests
 * can check both its answers and when it closes. Request text goes out byte for byte, malformed or
 * not, while answers are parsed by Beast into a status, lower-cased header names and a body. One
 * connection can carry several send and receive pairs, sharing its socket and read buffer. The
 * define must precede the Beast headers, whose string views then are std::string_view, the type
 * lowerCase takes.
 */
#define BOOST_BEAST_USE_STD_STRING_VIEW
#include "tests/serve/http_client.hpp"

#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>

#include <algorithm>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cctype>
#include <cerrno>

namespace pyrelkin::serve_test {
namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

}  // namespace

// Keys were lower-cased by receive, so only the wanted name is converted here. The first of
// repeated headers wins; a missing one gives "", just like an empty value, and has tells the two
// apart.
std::string HttpAnswer::header(std::string_view name) const {
  const std::string wanted = lowerCase(name);
  for (const auto& [key, value] : headers) {
    if (key == wanted) return value;
  }
  return "";
}

bool HttpAnswer::has(std::string_view name) const {
  const std::string wanted = lowerCase(name);
  return std::any_of(headers.begin(), headers.end(),
                     [&](const auto& header) { return header.first == wanted; });
}

struct Connection::Impl {
  net::io_context context;
  // Built from the context, so it must stay declared after it and be destroyed first.
  tcp::socket socket{context};
  // Keeps bytes read beyond the end of one answer for the next receive.
  boost::beast::flat_buffer buffer;
};

Connection::Connection(unsigned short port) : impl_(new Impl) {
  impl_->socket.connect({net::ip::make_address("127.0.0.1"), port});
  // A server that never answers fails the test after this long instead of hanging it.
  const timeval limit{20, 0};
  ::setsockopt(impl_->socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
}

Connection::~Connection() { delete impl_; }

void Connection::send(std::string_view bytes) {
  // A connection the server has closed takes nothing: the answer read next is then none.
  boost::beast::error_code ignored;
  net::write(impl_->socket, net::buffer(bytes.data(), bytes.size()), ignored);
}

HttpAnswer Connection::receive() {
  http::response_parser<http::string_body> parser;
  parser.body_limit(64 * 1024 * 1024);
  boost::beast::error_code fault;
  http::read(impl_->socket, impl_->buffer, parser, fault);
  HttpAnswer answer;
  // Any read or parse fault, a body over 64 MiB included, gives a default-constructed answer.
  if (fault) return answer;
  const auto& response = parser.get();
  answer.status = static_cast<int>(response.result_int());
  for (const auto& field : response) {
    answer.headers.emplace_back(lowerCase(field.name_string()), std::string(field.value()));
  }
  answer.body = response.body();
  return answer;
}

// Discards whatever still arrives until the stream ends or is reset; a receive timeout gives
// false.
bool Connection::closedByServer() {
  char scratch[4096];
  for (;;) {
    const ssize_t n = ::recv(impl_->socket.native_handle(), scratch, sizeof scratch, 0);
    if (n == 0) return true;
    if (n < 0) return errno == ECONNRESET;
  }
}

// The limit covers only the wait for the first byte or the close.
bool Connection::closedByServerWithin(std::chrono::milliseconds limit) {
  pollfd readable{impl_->socket.native_handle(), POLLIN, 0};
  if (::poll(&readable, 1, static_cast<int>(limit.count())) <= 0) return false;
  return closedByServer();
}

void Connection::close() {
  boost::beast::error_code ignored;
  impl_->socket.close(ignored);
}

HttpAnswer exchange(unsigned short port, std::string_view request) {
  Connection connection(port);
  connection.send(request);
  return connection.receive();
}

bool connectionRefused(unsigned short port) {
  net::io_context context;
  tcp::socket socket(context);
  boost::beast::error_code fault;
  socket.connect({net::ip::make_address("127.0.0.1"), port}, fault);
  // A successful connect or any other fault gives false.
  return fault == net::error::connection_refused;
}

std::string requestText(std::string_view method, std::string_view target, std::string_view host,
                        std::string_view contentType, std::string_view body,
                        const std::vector<std::string>& otherHeaders) {
  std::string text = std::string(method) + ' ' + std::string(target) + " HTTP/1.1\r\n";
  if (!host.empty()) text += "Host: " + std::string(host) + "\r\n";
  if (!contentType.empty()) text += "Content-Type: " + std::string(contentType) + "\r\n";
  // A POST with an empty body still states "Content-Length: 0"; a GET without one omits the
  // header.
  if (!body.empty() || method == "POST") {
    text += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  }
  for (const std::string& header : otherHeaders) text += header + "\r\n";
  return text + "\r\n" + std::string(body);
}

}  // namespace pyrelkin::serve_test
