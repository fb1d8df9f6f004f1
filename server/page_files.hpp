#pragma once

#include <span>
#include <string_view>

namespace pyrelkin {

// One file of the browser page, built into the program: its path as a request names it
// ("/index.html") and its bytes.
struct PageFile {
  std::string_view path;
  std::string_view bytes;
};

// The page's files, made at build time from the fixed list of the build (the only files the
// server answers with; no request reaches the file system).
std::span<const PageFile> pageFiles();

// The content type of a page file, by the ending of its name.
std::string_view pageContentType(std::string_view path);

}  // namespace pyrelkin
