#pragma once

#include <string_view>

namespace pyrelkin {

// Writes every byte to fd, going on after a partial write or an interruption. Uses only
// async-signal-safe calls, so signal handlers use it too. Returns 0, or the errno value of the
// write that failed (the bytes before it were written).
int writeAll(int fd, std::string_view bytes) noexcept;

}  // namespace pyrelkin
