// What `pyrelkin serve` is asked for, and which requests it takes for its own.

#include "server/serve_settings.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/command_line.hpp"
#include "server/host_check.hpp"
#include "server/request_log.hpp"
#include "server/site_answers.hpp"

namespace pyrelkin {
namespace {

// Checks how the serve command line becomes a ServeSettings, and how that struct then steers the
// server. The listen address text is read into an address and a port, the host check weighs a Host
// value against that address and the extra host names, and the site answers apply the host check
// as well as the path and method. The log line is tested apart, on plain values. The tests call
// these functions directly and open no socket, and each builds its own settings, so their order
// does not matter.
TEST(ListenAddress, IsANumericAddressAndAPort) {
  struct Case {
    const char* text;
    std::optional<std::pair<const char*, unsigned short>> read;
  };
  const Case cases[] = {
      {"127.0.0.1:8080", {{"127.0.0.1", 8080}}},
      {"0.0.0.0:0", {{"0.0.0.0", 0}}},
      {"[::1]:65535", {{"::1", 65535}}},
      {"[::]:80", {{"::", 80}}},
      {"127.0.0.1:65536", std::nullopt},
      {"127.0.0.1:-1", std::nullopt},
      {"127.0.0.1:80a", std::nullopt},
      {"127.0.0.1:", std::nullopt},
      {"127.0.0.1", std::nullopt},
      {":8080", std::nullopt},
      {"localhost:8080", std::nullopt},  // no name is looked up
      {"::1:8080", std::nullopt},        // IPv6 only in brackets
      {"[127.0.0.1]:8080", std::nullopt},
      {"127.0.0.256:8080", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto read = listenAddressFrom(c.text);
    // Has to be an ASSERT: a mismatch ends the test here, before c.read is dereferenced while
    // empty.
    ASSERT_EQ(read.has_value(), c.read.has_value());
    if (!read) continue;
    EXPECT_EQ(read->address, c.read->first);
    EXPECT_EQ(read->port, c.read->second);
  }
}

TEST(HostCheck, TheAddressLocalhostAndTheNamesGivenOnly) {
  ServeSettings settings;
  settings.listen = {"127.0.0.1", 8080};
  settings.hostNames = {"office.example", "[fe80::1]"};
  struct Case {
    const char* host;
    bool own;
  };
  // The listen address and localhost pass without a port or with the listening one, so
  // localhost:8080 is own and localhost:80 is not. A name from hostNames passes with another port
  // too, as 443 and 8443 show. Letter case is ignored, but the whole name must match: a trailing
  // dot or a longer name that merely begins with office.example is refused. A colon with no digits
  // after it is not the same as no port.
  const Case cases[] = {
      {"127.0.0.1:8080", true},
      {"127.0.0.1", true},
      {"localhost:8080", true},
      {"LocalHost", true},
      {"office.example", true},
      {"OFFICE.example:443", true},  // a proxy in front, on a port of its own
      {"[fe80::1]:8443", true},
      {"127.0.0.1:8081", false},
      {"localhost:80", false},
      {"localhost.", false},
      {"evil.example", false},
      {"office.example.evil.example", false},
      {"evil.example:8080", false},
      {"127.0.0.1:", false},
      {"127.0.0.1:8080x", false},
      {":8080", false},
      {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isOwnHost(c.host, settings), c.own) << c.host;
  }
  // The settings hold an IPv6 address without brackets, while a Host value must carry them, so the
  // bare ::1 is refused although it equals the stored text.
  settings.listen = {"::1", 8080};
  EXPECT_TRUE(isOwnHost("[::1]:8080", settings));
  EXPECT_TRUE(isOwnHost("[::1]", settings));
  EXPECT_FALSE(isOwnHost("::1", settings));
  EXPECT_FALSE(isOwnHost("[::1]:8081", settings));
}

// Only the exact paths of the page's files are the page; the API's paths are the API's.
TEST(SiteAnswers, OnlyTheListedFilesAndTheApiAreFound) {
  ServeSettings settings;
  // Keeps the host at localhost, which the default settings accept, so the statuses below depend
  // on method and target alone.
  const auto status = [&settings](const char* method, const char* target) {
    return answerSite({method, target, "localhost", "", ""}, settings).status;
  };
  EXPECT_EQ(status("GET", "/"), 200);
  EXPECT_EQ(status("GET", "/index.html?x=1"), 200);
  EXPECT_EQ(status("HEAD", "/"), 405);
  // Near misses are not normalised into a match: other letter case, a dot segment, a missing
  // leading slash and the absolute form all get 404.
  for (const char* target : {"/index.htm", "/INDEX.HTML", "/./index.html", "/page/index.html",
                             "index.html", "*", "http://localhost/index.html", "/%00"}) {
    EXPECT_EQ(status("GET", target), 404) << target;
  }
  // 405 and not 404: the path is known, only the method is refused.
  EXPECT_EQ(status("GET", "/api/qualify"), 405);
  // The same GET of / gave 200 above; a foreign host alone turns it into 421.
  EXPECT_EQ(answerSite({"GET", "/", "elsewhere", "", ""}, settings).status, 421);
}

TEST(RequestLog, ShowsThePathAloneItsControlsMarked) {
  using std::chrono::milliseconds;
  // targetPath cuts the query off before the line is built, so the salary figure does not reach
  // the log.
  EXPECT_EQ(
      requestLogLine("POST", targetPath("/api/qualify?annualSalary=45000"), 200, milliseconds(3)),
      "pyrelkin serve: POST /api/qualify 200 3 ms\n");
  // The newline and the escape character each become one question mark, which keeps the entry on a
  // single line; the printable [2J after the escape stays.
  EXPECT_EQ(requestLogLine("GET", "/a\nb\x1b[2J", 404, milliseconds(0)),
            "pyrelkin serve: GET /a?b?[2J 404 0 ms\n");
}

// Gives the settings when the arguments are accepted, otherwise whatever was written to the error
// stream, so a test can tell the two apart by the alternative held.
std::variant<ServeSettings, std::string> serveCommandLine(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), {"pyrelkin", "serve"});
  char* said = nullptr;
  std::size_t size = 0;
  std::FILE* err = open_memstream(&said, &size);
  const CommandLineRequest request =
      readCommandLine(static_cast<int>(arguments.size()), arguments.data(), stdout, err);
  // open_memstream guarantees said and size only after a flush or close, so the stream is closed
  // before the text is copied. The buffer belongs to the caller and is freed after the copy.
  std::fclose(err);
  const std::string text(said, size);
  std::free(said);
  if (const auto* settings = std::get_if<ServeSettings>(&request)) return *settings;
  return text;
}

TEST(ServeCommandLine, DefaultsToTheLoopbackAddress) {
  const auto plain = serveCommandLine({});
  ASSERT_TRUE(std::holds_alternative<ServeSettings>(plain));
  const ServeSettings& defaults = std::get<ServeSettings>(plain);
  EXPECT_EQ(defaults.listen.address, "127.0.0.1");
  EXPECT_EQ(defaults.listen.port, 8080);
  EXPECT_EQ(defaults.api.office, ".");
  EXPECT_TRUE(defaults.api.keepsFigures);
  EXPECT_TRUE(defaults.hostNames.empty());

  // A repeated --host-name adds to the list in the order given, and the brackets of [::] are gone
  // from the stored address.
  const auto asked =
      serveCommandLine({"--office", "/srv/office", "--listen", "[::]:0", "--host-name", "a.example",
                        "--host-name", "b", "--keep-nothing"});
  // The streamed std::get runs only when the assertion fails; on success it would throw, as no
  // string is held.
  ASSERT_TRUE(std::holds_alternative<ServeSettings>(asked)) << std::get<std::string>(asked);
  const ServeSettings& settings = std::get<ServeSettings>(asked);
  EXPECT_EQ(settings.api.office, "/srv/office");
  EXPECT_EQ(settings.listen.address, "::");
  EXPECT_EQ(settings.listen.port, 0);
  EXPECT_EQ(settings.hostNames, (std::vector<std::string>{"a.example", "b"}));
  EXPECT_FALSE(settings.api.keepsFigures);
}

TEST(ServeCommandLine, RefusalsNameWhatIsWrong) {
  struct Case {
    std::vector<const char*> arguments;
    const char* firstLine;
  };
  const Case cases[] = {
      {{"--listen", "localhost:80"},
       "pyrelkin serve: --listen: not an ADDRESS:PORT such as 127.0.0.1:8080: localhost:80\n"},
      {{"--host-name", "a b"}, "pyrelkin serve: --host-name: not a host name: a b\n"},
      {{"--host-name"}, "pyrelkin serve: --host-name: 1 required NAME missing\n"},
      {{"office"}, "pyrelkin serve: The following argument was not expected: office\n"},
      {{"--port", "80"}, "pyrelkin serve: unknown option '--port'\n"},
  };
  for (const Case& c : cases) {
    const auto refused = serveCommandLine(c.arguments);
    ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << c.firstLine;
    // Compares the entire error text, so a refusal is exactly its own line plus the help hint.
    EXPECT_EQ(std::get<std::string>(refused),
              std::string(c.firstLine) + "Try 'pyrelkin serve --help'.\n");
  }
}

}  // namespace
}  // namespace pyrelkin
