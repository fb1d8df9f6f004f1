// `pyrelkin serve` as a browser or a script meets it: the real program on a free loopback port
// of the sample office, spoken to over real connections.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness/pty_session.hpp"
#include "tests/serve/http_client.hpp"
#include "tests/serve/serve_process.hpp"

namespace pyrelkin::serve_test {
namespace {

using namespace std::chrono_literals;

// The output of `pyrelkin ARGUMENTS...` run in the office folder.
std::string subcommandOutput(const e2e::OfficeFolder& office, std::vector<std::string> arguments) {
  // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void. After a
  // failed run the caller still gets what was printed and goes on to compare it.
  e2e::SessionOptions options = office.sessionOptions();
  options.arguments = std::move(arguments);
  const e2e::PlainRun run = e2e::runWithoutTerminal(options, 10s);
  EXPECT_EQ(run.status, 0) << run.standardError;
  return run.standardOutput;
}

// Each test gets an office folder and a server process of its own, so a test may signal its server
// or use up its connections without touching the next one.
class Serve : public ::testing::Test {
 protected:
  void SetUp() override {
    server_ = std::make_unique<ServeProcess>(e2e::defaultProgram(), office_.path());
    // The port stays 0 unless the first line on standard error is the serving line, so this also
    // catches a start that failed or said nothing for 10 s. A fatal failure in SetUp keeps the
    // test body from running.
    ASSERT_NE(server_->port(), 0) << server_->readyLine();
  }
  ServeProcess& server() { return *server_; }
  std::string buyerFile() const { return office_.readFile(office_.path() / "buyer.json"); }

  e2e::OfficeFolder office_;
  // Declared after office_ and so destroyed before it: the server is killed and reaped while its
  // folder object still exists.
  std::unique_ptr<ServeProcess> server_;
};

constexpr std::string_view kJson = "application/json";

TEST_F(Serve, EveryAnswerCarriesTheSafetyHeadersAndNoneOpensItToOtherSites) {
  const std::string own = server().host();
  const std::string port = std::to_string(server().port());
  const std::string buyer = buyerFile();
  // 65,537 bytes, one more than 64 KiB: the smallest body that is over the bound.
  const std::string slightlyTooLarge(64 * 1024 + 1, ' ');
  const std::string evil = "Origin: http://evil.example";
  struct Case {
    std::string name;
    std::string request;
    int status;
  };
  // An empty host makes requestText leave the Host line out, and the second Host of "two hosts"
  // comes in through the other headers. Apart from the cases about the host, requests name an
  // address the server answers to, so that the status comes from the target, method, type or size
  // under test.
  const std::vector<Case> cases = {
      {"page", requestText("GET", "/", own), 200},
      {"page by localhost", requestText("GET", "/index.html", "localhost:" + port), 200},
      {"page asked from another site", requestText("GET", "/", own, "", "", {evil}), 200},
      {"page with a query", requestText("GET", "/?x=1", own), 200},
      {"foreign host", requestText("GET", "/", "evil.example"), 421},
      {"foreign host with our port", requestText("GET", "/", "evil.example:" + port), 421},
      {"our address on another port", requestText("GET", "/", "127.0.0.1:1"), 421},
      {"no host", requestText("GET", "/", ""), 421},
      {"two hosts", requestText("GET", "/", own, "", "", {"Host: " + own}), 421},
      {"figures for a foreign host",
       requestText("POST", "/api/qualify", "evil.example", kJson, buyer), 421},
      {"preflight from another site",
       requestText("OPTIONS", "/api/qualify", own, "", "",
                   {evil, "Access-Control-Request-Method: POST"}),
       405},
      {"parent folder", requestText("GET", "/../index.html", own), 404},
      {"encoded parent folder", requestText("GET", "/%2e%2e/index.html", own), 404},
      {"encoded slash", requestText("GET", "/%2Findex.html", own), 404},
      {"doubled slash", requestText("GET", "//index.html", own), 404},
      {"trailing slash", requestText("GET", "/index.html/", own), 404},
      {"encoded letter", requestText("GET", "/%69ndex.html", own), 404},
      {"a file of the office", requestText("GET", "/VALIMITS.SEQ", own), 404},
      {"absolute path", requestText("GET", "/etc/passwd", own), 404},
      {"page posted to", requestText("POST", "/", own, kJson, "{}"), 405},
      {"api read with GET", requestText("GET", "/api/qualify", own), 405},
      {"api with text", requestText("POST", "/api/qualify", own, "text/plain", buyer), 415},
      {"header over 8 KiB",
       requestText("GET", "/", own, "", "", {"X-Padding: " + std::string(9000, 'a')}), 431},
      {"body over 64 KiB", requestText("POST", "/api/qualify", own, kJson, slightlyTooLarge), 413},
      {"not HTTP", "HELLO\r\n\r\n", 400},
  };
  // Every case has a connection of its own, so an answer after which the server closes cannot
  // disturb the next case. The header checks apply to refusals and to "not HTTP" as much as to the
  // page.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HttpAnswer answer = exchange(server().port(), c.request);
    EXPECT_EQ(answer.status, c.status) << answer.body;
    EXPECT_EQ(answer.header("Content-Security-Policy"), "default-src 'self'");
    EXPECT_EQ(answer.header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(answer.header("Referrer-Policy"), "no-referrer");
    EXPECT_EQ(answer.header("Content-Length"), std::to_string(answer.body.size()));
    // Names arrive in lower case, so one spelling of the prefix is enough. rfind from position 0
    // can match only at the start: it gives 0 for a name with the prefix and npos for others.
    for (const auto& [name, value] : answer.headers) {
      EXPECT_NE(name.rfind("access-control-", 0), 0u) << name << ": " << value;
    }
    // No digit at all may appear, which rules out both the server's port and any figure worked out
    // from the buyer file that one of these cases posts.
    if (c.status == 421) {
      EXPECT_EQ(answer.body.find_first_of("0123456789"), std::string::npos) << answer.body;
    }
  }
}

TEST_F(Serve, ThePageIsServedAtTheRootAsItsIndex) {
  const HttpAnswer root = exchange(server().port(), requestText("GET", "/", server().host()));
  const HttpAnswer index =
      exchange(server().port(), requestText("GET", "/index.html", server().host()));
  EXPECT_EQ(root.status, 200);
  EXPECT_EQ(root.header("Content-Type"), "text/html; charset=utf-8");
  EXPECT_EQ(root.body, office_.readFile(e2e::sourceDirectory() / "page" / "index.html"));
  EXPECT_EQ(index.body, root.body);
  // Asked with has(), because header() gives an empty string for an absent header and for an empty
  // one alike.
  EXPECT_FALSE(root.has("Cache-Control"));
  const HttpAnswer posted =
      exchange(server().port(), requestText("POST", "/", server().host(), kJson, "{}"));
  EXPECT_EQ(posted.header("Allow"), "GET");
}

// The answers are the subcommands' own bytes for the same buyer file.
TEST_F(Serve, AnswersAreTheSubcommandsOutputByteForByte) {
  const std::string buyer = buyerFile();
  struct Case {
    std::string target;
    std::vector<std::string> subcommand;
    std::string contentType;
  };
  // A target without a format is set against the subcommand run with --format json, while the last
  // case runs closing with no format and expects text: the two have different defaults.
  const std::vector<Case> cases = {
      {"/api/qualify", {"qualify", "--format", "json", "buyer.json"}, "application/x-ndjson"},
      {"/api/qualify?programme=fha&format=json",
       {"qualify", "--programme", "fha", "--format", "json", "buyer.json"},
       "application/x-ndjson"},
      {"/api/qualify?format=text",
       {"qualify", "--format", "text", "buyer.json"},
       "text/plain; charset=utf-8"},
      {"/api/closing", {"closing", "--format", "json", "buyer.json"}, "application/x-ndjson"},
      {"/api/closing?format=text", {"closing", "buyer.json"}, "text/plain; charset=utf-8"},
  };
  // One connection for all of them: each answer keeps it open for the next.
  Connection connection(server().port());
  // Strictly one request, then its answer, before the next is sent. The connection sits idle while
  // the subcommand runs for the comparison, and must still be open afterwards.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    connection.send(
        requestText("POST", c.target, server().host(), "application/json; charset=utf-8", buyer));
    const HttpAnswer answer = connection.receive();
    EXPECT_EQ(answer.status, 200) << answer.body;
    EXPECT_EQ(answer.header("Content-Type"), c.contentType);
    EXPECT_EQ(answer.header("Cache-Control"), "no-store");
    EXPECT_EQ(answer.body, subcommandOutput(office_, c.subcommand));
  }
}

// Each answer's line on standard error: method, path, status and time, never the query.
TEST_F(Serve, EachRequestIsLoggedWithoutItsQuery) {
  // The constructor has already taken this line from the pipe, so the first readLine() below gives
  // the first request's line.
  EXPECT_EQ(server().readyLine(), "pyrelkin serve: serving http://" + server().host() + "/");
  exchange(server().port(),
           requestText("POST", "/api/qualify?programme=fha", server().host(), kJson, buyerFile()));
  exchange(server().port(), requestText("GET", "/missing?salary=45000", server().host()));
  // The exchanges ran one after the other, so the lines are expected in that order. A line that
  // does not come within 10 s reads as empty and fails the starts_with checks.
  const std::string first = server().readLine();
  const std::string second = server().readLine();
  EXPECT_TRUE(first.starts_with("pyrelkin serve: POST /api/qualify 200 ")) << first;
  EXPECT_TRUE(first.ends_with(" ms")) << first;
  EXPECT_TRUE(second.starts_with("pyrelkin serve: GET /missing 404 ")) << second;
  EXPECT_EQ(second.find("45000"), std::string::npos) << second;
}

// SIGTERM while a request's body is still to come: no new connection is taken, one waiting
// for its next request is closed, the request under way is answered whole, and the program
// exits 0.
TEST_F(Serve, SigtermFinishesTheRequestInFlightAndExitsZero) {
  const std::string buyer = buyerFile();
  const std::string request =
      requestText("POST", "/api/closing", server().host(), kJson, buyer, {"Expect: 100-continue"});
  // requestText puts the body last, so this is the offset of its first byte: the header with its
  // blank line lies before it, the whole buyer file from it on.
  const std::size_t body = request.size() - buyer.size();
  Connection inFlight(server().port());
  inFlight.send(request.substr(0, body));
  // Asked whether to send the body: the server has read the header.
  ASSERT_EQ(inFlight.receive().status, 100);
  // Served once before the signal, so that it is then an idle connection between two requests and
  // not one the server has yet to take.
  Connection waiting(server().port());
  waiting.send(requestText("GET", "/", server().host()));
  ASSERT_EQ(waiting.receive().status, 200);

  server().signal(SIGTERM);
  // kill() returns before the server has acted on the signal, so the port is tried until it
  // refuses, for at most 5 s.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (!connectionRefused(server().port()) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(2ms);
  }
  ASSERT_TRUE(connectionRefused(server().port()));
  EXPECT_TRUE(waiting.closedByServer());
  // Sent only after the port has been seen to refuse, so a whole answer shows that the request
  // outlived the start of the shutdown.
  inFlight.send(request.substr(body));
  const HttpAnswer answer = inFlight.receive();
  EXPECT_EQ(answer.status, 200) << answer.body;
  EXPECT_EQ(answer.header("Connection"), "close");
  EXPECT_EQ(answer.body, subcommandOutput(office_, {"closing", "--format", "json", "buyer.json"}));
  EXPECT_TRUE(inFlight.closedByServer());
  inFlight.close();
  // An end by the signal's default action would read as 128 + 15 = 143, and a server still running
  // after 10 s as an empty optional; neither equals 0.
  EXPECT_EQ(server().exitStatus(), 0);
}

TEST_F(Serve, SigintEndsItAsSigtermDoes) {
  server().signal(SIGINT);
  EXPECT_EQ(server().exitStatus(), 0);
}

// Slow clients hold no thread: while 500 connections are each part of the way through a
// header, an ordinary request is answered, and they are still open.
TEST_F(Serve, SlowClientsDoNotHoldUpOthers) {
  std::vector<std::unique_ptr<Connection>> slow;
  for (int i = 0; i < 500; ++i) {
    slow.push_back(std::make_unique<Connection>(server().port()));
    // Cut inside the name of the Host header; the "st: " sent further down completes it.
    slow.back()->send("GET / HTTP/1.1\r\nHo");
  }
  const HttpAnswer answer = exchange(server().port(), requestText("GET", "/", server().host()));
  EXPECT_EQ(answer.status, 200);
  // Each finishes its request and is answered in its turn.
  for (auto& connection : slow) connection->send("st: " + server().host() + "\r\n\r\n");
  int answered = 0;
  // A connection that the server dropped gives status 0 and is not counted, so the total reaches
  // 500 only if every one was kept and answered.
  for (auto& connection : slow) answered += connection->receive().status == 200 ? 1 : 0;
  EXPECT_EQ(answered, 500);
}

// Connections above the bound are closed at once; those within it stay open, and once some
// close a new one is served again.
TEST_F(Serve, ConnectionsAboveTheBoundAreClosedAtOnce) {
  constexpr int kBound = 1024;
  constexpr int kAbove = 6;
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  if (limit.rlim_max < kBound + 100) GTEST_SKIP() << "too few descriptors for the test";
  // This process needs a descriptor for each of its 1,030 connections; 1,124 leaves room for its
  // other files. A soft limit that is already higher is kept. The server was started in SetUp, so
  // the change does not reach it.
  limit.rlim_cur = std::max<rlim_t>(limit.rlim_cur, kBound + 100);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::vector<std::unique_ptr<Connection>> open;
  // A connect can succeed before the server has accepted it, so success here does not tell which
  // connections are within the bound; only the closings do.
  for (int i = 0; i < kBound + kAbove; ++i) {
    open.push_back(std::make_unique<Connection>(server().port()));
  }
  // Each is counted once it is seen closed; those above the bound are closed as soon as they
  // are taken, the others stay open.
  std::vector<bool> seenClosed(open.size(), false);
  int closed = 0;
  // One limit for both loops: the counting here and the new connection after open.clear().
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  std::this_thread::sleep_for(200ms);
  do {
    for (std::size_t i = 0; i < open.size(); ++i) {
      // With no wait, a pass over the connections that stay open costs little of the time limit.
      // Each pass runs to its end, so a seventh closing found in it makes the count wrong and
      // fails the test.
      if (!seenClosed[i] && open[i]->closedByServerWithin(0ms)) {
        seenClosed[i] = true;
        ++closed;
      }
    }
  } while (closed < kAbove && std::chrono::steady_clock::now() < deadline);
  EXPECT_EQ(closed, kAbove);
  // Once they close, the server takes new connections again.
  open.clear();
  // Status 0 means closed without an answer, which can still happen until the server has noticed
  // enough of the closings; each try is a new connection.
  HttpAnswer answer;
  while (answer.status == 0 && std::chrono::steady_clock::now() < deadline) {
    answer = exchange(server().port(), requestText("GET", "/", server().host()));
  }
  EXPECT_EQ(answer.status, 200);
}

// Not a Serve test, because that fixture starts its server in SetUp and the file has to be gone
// before the start.
TEST(ServeOffice, AMissingDataFileAnswers503AndTheRestIsServed) {
  e2e::OfficeFolder office;
  office.removeFile("VALIMITS.SEQ");
  ServeProcess server(e2e::defaultProgram(), office.path());
  ASSERT_NE(server.port(), 0) << server.readyLine();
  const std::string buyer = office.readFile(office.path() / "buyer.json");
  const HttpAnswer va = exchange(
      server.port(), requestText("POST", "/api/qualify?programme=va", server.host(), kJson, buyer));
  EXPECT_EQ(va.status, 503) << va.body;
  EXPECT_NE(va.body.find("\"file\":\"VALIMITS.SEQ\""), std::string::npos) << va.body;
  const HttpAnswer conv = exchange(server.port(), requestText("POST", "/api/qualify?programme=conv",
                                                              server.host(), kJson, buyer));
  EXPECT_EQ(conv.status, 200) << conv.body;
}

// The second server gets the first one's exact address in place of port 0. Its readyLine() is then
// simply the first line it wrote, here the refusal; the system's reason after the last colon is
// not compared.
TEST(ServeOffice, APortInUseIsRefusedNotShared) {
  e2e::OfficeFolder office;
  ServeProcess first(e2e::defaultProgram(), office.path());
  ASSERT_NE(first.port(), 0) << first.readyLine();
  const std::string address = "127.0.0.1:" + std::to_string(first.port());
  ServeProcess second(e2e::defaultProgram(), office.path(), address);
  EXPECT_EQ(second.readyLine().rfind("pyrelkin serve: cannot listen on " + address + ": ", 0), 0u)
      << second.readyLine();
  EXPECT_EQ(second.exitStatus(), 69);
}

}  // namespace
}  // namespace pyrelkin::serve_test
