/*
 * Chains the listed files into one stream of records: next drains the current source, releases it,
 * then opens the following path. Each file gets its own buffer and record source, built over
 * descriptor_. closeFile serves both that step and the destructor.
 */
#include "batch/buyer_files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "batch/input_error.hpp"

namespace pyrelkin {

namespace {

// How many characters of a file's name a message shows.
constexpr std::size_t kShownFileNameLength = 4096;

// The file's descriptor; a folder cannot be read as a file either.
int openFile(const std::string& path, const std::string& shown) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw BuyerFileError{shown, errno};
  struct stat status {};
  // Opening a folder read-only succeeds, so it is told apart here.
  if (::fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
    ::close(descriptor);
    throw BuyerFileError{shown, EISDIR};
  }
  return descriptor;
}

}  // namespace

BuyerFiles::BuyerFiles(std::vector<std::string> files, int standardInput, char delimiter)
    : files_(std::move(files)), standardInput_(standardInput), delimiter_(delimiter) {}

BuyerFiles::~BuyerFiles() { closeFile(); }

bool BuyerFiles::next(FieldRecord& record) {
  // Loops so that a file without records is passed over.
  for (;;) {
    if (records_ && records_->next(record)) return true;
    closeFile();
    if (next_ == files_.size()) return false;
    // next_ moves on before the open, so shownName already names this file if openFile throws:
    // with next_ at 1 it shows files_[0].
    const std::string& path = files_[next_++];
    descriptor_ = path == "-" ? standardInput_ : openFile(path, shownName());
    buffer_ = std::make_unique<InputBuffer>(descriptor_);
    records_ = openRecordSource(*buffer_, delimiter_);
  }
}

std::string BuyerFiles::shownName() const {
  if (next_ == 0) return "";
  const std::string& path = files_[next_ - 1];
  return path == "-" ? std::string("stdin") : shownText(path, kShownFileNameLength);
}

void BuyerFiles::closeFile() {
  // Released in reverse of construction, since records_ reads buffer_.
  records_.reset();
  buffer_.reset();
  if (descriptor_ >= 0 && descriptor_ != standardInput_) ::close(descriptor_);
  descriptor_ = -1;
}

}  // namespace pyrelkin
