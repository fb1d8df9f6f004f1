#include "batch/output_stream.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace pyrelkin {

OutputStream::OutputStream(int descriptor)
    : descriptor_(descriptor), eager_(::isatty(descriptor) == 1), buffer_(kBlock * 2, '\0') {}

// In memory the output is gathered in the sink itself once it outgrows a small block: an answer of
// one buyer needs a few kilobytes, not the blocks of a long list.
OutputStream::OutputStream(std::string& sink)
    : descriptor_(-1), sink_(&sink), eager_(false), buffer_(kSmallBlock, '\0') {}

void OutputStream::flush() {
  if (sink_ != nullptr) {
    sink_->append(buffer_.data(), size_);
    size_ = 0;
    return;
  }
  std::string_view rest(buffer_.data(), size_);
  while (!rest.empty()) {
    const ssize_t written = ::write(descriptor_, rest.data(), rest.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      throw OutputError(std::strerror(errno));
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  size_ = 0;
}

}  // namespace pyrelkin
