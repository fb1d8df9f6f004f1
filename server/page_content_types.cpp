/*
 * Finds a page file's content type by comparing the end of its path with a small fixed table.
 */
#include <array>
#include <utility>

#include "server/page_files.hpp"

namespace pyrelkin {

std::string_view pageContentType(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kTypes = {{
      {".html", "text/html; charset=utf-8"},
      {".css", "text/css; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".json", "application/json"},
      {".svg", "image/svg+xml"},
      {".png", "image/png"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".woff2", "font/woff2"},
  }};
  for (const auto& [ending, type] : kTypes) {
    // Letter case counts, so "/A.CSS" falls through to the default; ".js" does not match "x.json",
    // so the table's order is free.
    if (path.ends_with(ending)) return type;
  }
  return "application/octet-stream";
}

}  // namespace pyrelkin
