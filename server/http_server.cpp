// The server's network side, over Boost.Beast and Boost.Asio: the only file that includes them,
// since they compile slowly. One io_context per thread, each with its own listening socket on
// the same port (SO_REUSEPORT), so that the kernel spreads connections over the threads and no
// lock is shared between them on the way of a request.
#define BOOST_BEAST_USE_STD_STRING_VIEW
#include "server/http_server.hpp"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/empty_body.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "server/request_log.hpp"
#include "server/site_answers.hpp"

namespace pyrelkin {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The bounds of a connection: a whole request must arrive within kReadTime of its first byte,
// a kept-alive connection may wait kIdleTime for the next one, a new one kReadTime for its first,
// and an answer must be taken within kWriteTime. After the last answer the rest of what the
// client sends is read and dropped for kDrainTime at most, so that closing with bytes unread
// does not reset the connection before the client has read the answer.
constexpr seconds kReadTime{10};
constexpr seconds kIdleTime{15};
constexpr seconds kWriteTime{10};
constexpr seconds kDrainTime{1};
constexpr std::size_t kLargestDrain = 1024 * 1024;
// Connections open at once; a new one above that is closed at once.
constexpr int kMostConnections = 1024;
// How long the requests in flight may take to finish after SIGINT or SIGTERM.
constexpr seconds kStopTime{5};
// Threads, each with its own io_context: one a core the process may run on, at most this.
constexpr unsigned kMostThreads = 4;

using ReusePort = net::detail::socket_option::boolean<SOL_SOCKET, SO_REUSEPORT>;

class Session;

// What every thread shares: the settings and the count of open connections.
struct Shared {
  const ServeSettings& settings;
  std::FILE* log;
  std::atomic<int> connections{0};
  std::atomic<bool> stopping{false};
};

// One thread's io_context, its listening socket and its open connections (touched only from
// its own thread). The list outlives the context, whose destruction may end sessions.
struct Worker {
  std::list<Session*> sessions;
  net::io_context context{1};
  tcp::acceptor acceptor{context};
  net::steady_timer retry{context};
};

// One connection, request after request.
class Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Worker& worker, Shared& shared)
      : stream_(std::move(socket)), worker_(worker), shared_(shared) {
    place_ = worker_.sessions.insert(worker_.sessions.end(), this);
  }
  ~Session() {
    worker_.sessions.erase(place_);
    shared_.connections.fetch_sub(1);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  void start() { awaitRequest(kReadTime); }

  // At a stop: a connection waiting for its next request is closed, unless its first bytes
  // have come already; one with a request under way finishes it.
  void stopIfIdle() {
    beast::error_code fault;
    if (idle_ && (stream_.socket().available(fault) == 0 || fault)) stream_.close();
  }

 private:
  void awaitRequest(seconds limit) {
    if (shared_.stopping) return closeGently();
    if (buffer_.size() > 0) return readHeader();  // the next request came behind the last
    idle_ = true;
    stream_.expires_after(limit);
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code fault, std::size_t n) {
                              self->idle_ = false;
                              if (fault) return self->stream_.close();
                              self->buffer_.commit(n);
                              self->readHeader();
                            });
  }

  void readHeader() {
    started_ = Clock::now();
    parser_.emplace();
    parser_->header_limit(kLargestHeader);
    parser_->body_limit(kLargestApiBody);
    stream_.expires_after(kReadTime);
    http::async_read_header(stream_, buffer_, *parser_,
                            [self = shared_from_this()](beast::error_code fault, std::size_t) {
                              if (fault) return self->refuse(fault);
                              self->continueIfAsked();
                            });
  }

  // A client that asks whether to send its body (Expect: 100-continue) is told to.
  void continueIfAsked() {
    const auto& request = parser_->get();
    if (parser_->is_done() || !beast::iequals(request[http::field::expect], "100-continue")) {
      return readBody();
    }
    interim_ = {http::status::continue_, request.version()};
    http::async_write(stream_, interim_,
                      [self = shared_from_this()](beast::error_code fault, std::size_t) {
                        if (fault) return self->stream_.close();
                        self->readBody();
                      });
  }

  void readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code fault, std::size_t) {
                       if (fault) return self->refuse(fault);
                       self->answer();
                     });
  }

  void answer() {
    const auto& request = parser_->get();
    const bool oneHost = request.count(http::field::host) == 1;
    const SiteRequest asked{request.method_string(), request.target(),
                            oneHost ? request[http::field::host] : std::string_view(),
                            request[http::field::content_type], request.body()};
    respond(answerSite(asked, shared_.settings), request.keep_alive() && !shared_.stopping);
  }

  // A request that could not be read: a header or a body too large, or not HTTP, is answered
  // and the connection closed; one cut short, or too slow, is closed without an answer.
  void refuse(beast::error_code fault) {
    if (fault == http::error::header_limit) return respond(unreadableAnswer(431), false);
    if (fault == http::error::body_limit) return respond(unreadableAnswer(413), false);
    const bool malformed =
        fault.category() == http::make_error_code(http::error::bad_target).category() &&
        fault != http::error::end_of_stream && fault != http::error::partial_message;
    if (malformed) return respond(unreadableAnswer(400), false);
    stream_.close();
  }

  void respond(ApiAnswer answer, bool keepAlive) {
    // A request refused before its header was read whole has no method or path to log.
    const auto& request = parser_->get();
    method_ = request.method_string().empty() ? "-" : std::string(request.method_string());
    path_ = request.target().empty() ? "-" : std::string(targetPath(request.target()));
    response_ = {};
    response_.version(parser_->is_header_done() ? request.version() : 11);
    response_.result(static_cast<unsigned>(answer.status));
    response_.set(http::field::content_type, answer.contentType);
    response_.set("Content-Security-Policy", "default-src 'self'");
    response_.set("X-Content-Type-Options", "nosniff");
    response_.set("Referrer-Policy", "no-referrer");
    if (answer.holdsFigures) response_.set(http::field::cache_control, "no-store");
    if (!answer.allow.empty()) response_.set(http::field::allow, answer.allow);
    response_.body() = std::move(answer.body);
    response_.keep_alive(keepAlive);
    response_.prepare_payload();
    stream_.expires_after(kWriteTime);
    http::async_write(stream_, response_,
                      [self = shared_from_this(), keepAlive](beast::error_code fault, std::size_t) {
                        self->logAnswer();
                        if (fault) return self->stream_.close();
                        if (!keepAlive) return self->closeGently();
                        self->awaitRequest(kIdleTime);
                      });
  }

  void logAnswer() {
    const auto taken = std::chrono::duration_cast<milliseconds>(Clock::now() - started_);
    const std::string line = requestLogLine(method_, path_, response_.result_int(), taken);
    std::fwrite(line.data(), 1, line.size(), shared_.log);
  }

  // Ends the sending side, then reads what the client still sends until it closes too.
  void closeGently() {
    beast::error_code ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kDrainTime);
    buffer_.clear();
    drain();
  }
  void drain() {
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code fault, std::size_t n) {
                              self->drained_ += n;
                              if (fault || self->drained_ > kLargestDrain) {
                                return self->stream_.close();
                              }
                              self->drain();
                            });
  }

  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::empty_body> interim_;
  http::response<http::string_body> response_;
  Worker& worker_;
  Shared& shared_;
  std::list<Session*>::iterator place_;
  bool idle_ = false;
  Clock::time_point started_ = Clock::now();
  std::string method_;
  std::string path_;
  std::size_t drained_ = 0;
};

void acceptNext(Worker& worker, Shared& shared) {
  worker.acceptor.async_accept([&worker, &shared](beast::error_code fault, tcp::socket socket) {
    if (!worker.acceptor.is_open()) return;
    if (fault) {
      // Out of descriptors or the like: tried again shortly, without spinning.
      worker.retry.expires_after(milliseconds(50));
      worker.retry.async_wait([&worker, &shared](beast::error_code cancelled) {
        if (!cancelled) acceptNext(worker, shared);
      });
      return;
    }
    if (shared.connections.fetch_add(1) >= kMostConnections) {
      shared.connections.fetch_sub(1);
      beast::error_code ignored;
      socket.close(ignored);
    } else {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      std::make_shared<Session>(std::move(socket), worker, shared)->start();
    }
    acceptNext(worker, shared);
  });
}

// Opens a listening socket on the endpoint, sharing its port with the other threads'.
beast::error_code listenOn(tcp::acceptor& acceptor, const tcp::endpoint& endpoint) {
  beast::error_code fault;
  acceptor.open(endpoint.protocol(), fault);
  if (!fault) acceptor.set_option(tcp::acceptor::reuse_address(true), fault);
  if (!fault) acceptor.set_option(ReusePort(true), fault);
  if (!fault) acceptor.bind(endpoint, fault);
  if (!fault) acceptor.listen(net::socket_base::max_listen_connections, fault);
  return fault;
}

// The port to listen on: the one asked for, or for 0 one the system picks. A socket of its own,
// without SO_REUSEPORT, is bound first, so that a port another server holds is refused rather
// than shared with it.
beast::error_code freePort(net::io_context& context, tcp::endpoint& endpoint) {
  tcp::acceptor probe(context);
  beast::error_code fault;
  probe.open(endpoint.protocol(), fault);
  if (!fault) probe.set_option(tcp::acceptor::reuse_address(true), fault);
  if (!fault) probe.bind(endpoint, fault);
  if (!fault) endpoint.port(probe.local_endpoint().port());
  return fault;
}

// Enough descriptors for the connections allowed, as far as the system's hard limit allows.
void allowDescriptors() {
  constexpr rlim_t kWanted = kMostConnections + 64;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= kWanted) return;
  limit.rlim_cur = std::min(kWanted, limit.rlim_max);
  setrlimit(RLIMIT_NOFILE, &limit);
}

unsigned threadCount() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  unsigned count = 1;
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    count = static_cast<unsigned>(CPU_COUNT(&cores));
  }
  return std::clamp(count, 1U, kMostThreads);
}

}  // namespace

int serveHttp(const ServeSettings& asked, std::FILE* err) {
  // SIGINT and SIGTERM are taken by this thread alone, by sigwait, once serving.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGINT);
  sigaddset(&stops, SIGTERM);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &stops, &before);

  allowDescriptors();
  // A reader of the log that goes away does not end the server (sockets are written without
  // SIGPIPE by Asio itself).
  std::signal(SIGPIPE, SIG_IGN);
  ServeSettings settings = asked;
  Shared shared{settings, err};
  std::vector<std::unique_ptr<Worker>> workers;
  beast::error_code fault;
  tcp::endpoint endpoint(net::ip::make_address(settings.listen.address, fault),
                         settings.listen.port);
  if (!fault) {
    net::io_context probing;
    fault = freePort(probing, endpoint);
  }
  for (unsigned i = 0; i < threadCount() && !fault; ++i) {
    workers.push_back(std::make_unique<Worker>());
    fault = listenOn(workers.back()->acceptor, endpoint);
  }
  const std::string shown =
      urlHost(settings.listen.address) + ':' + std::to_string(endpoint.port());
  if (fault) {
    std::fprintf(err, "pyrelkin serve: cannot listen on %s: %s\n", shown.c_str(),
                 fault.message().c_str());
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return exit_status::kCannotListen;
  }
  settings.listen.port = endpoint.port();
  for (auto& worker : workers) acceptNext(*worker, shared);
  std::fprintf(err, "pyrelkin serve: serving http://%s/\n", shown.c_str());
  std::fflush(err);

  std::mutex mutex;
  std::condition_variable ended;
  std::size_t endedCount = 0;
  std::vector<std::thread> threads;
  for (auto& worker : workers) {
    threads.emplace_back([&worker, &mutex, &ended, &endedCount] {
      worker->context.run();
      const std::lock_guard lock(mutex);
      ++endedCount;
      ended.notify_all();
    });
  }
  int signal = 0;
  sigwait(&stops, &signal);

  shared.stopping = true;
  for (auto& worker : workers) {
    net::post(worker->context, [&worker] {
      beast::error_code ignored;
      worker->acceptor.close(ignored);
      worker->retry.cancel();
      for (Session* session : worker->sessions) session->stopIfIdle();
    });
  }
  {
    std::unique_lock lock(mutex);
    const bool finished =
        ended.wait_for(lock, kStopTime, [&] { return endedCount == workers.size(); });
    if (!finished) {
      for (auto& worker : workers) worker->context.stop();
    }
  }
  for (std::thread& thread : threads) thread.join();
  return 0;
}

}  // namespace pyrelkin
