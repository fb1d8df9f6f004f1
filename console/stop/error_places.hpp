#pragma once

#include "console/stop/program_error.hpp"

namespace pyrelkin::places {

// One fixed place for every site that raises a ProgramError. The segment names the module
// (0x1A00 console services, 0x2B00 reference files, ...), the offset the site within it.
// Never renumber a place: users quote these numbers.
inline constexpr ErrorPlace kChannelOpenScreen{0x1A00, 0x0010};
inline constexpr ErrorPlace kChannelOpenPrinter{0x1A00, 0x0020};
inline constexpr ErrorPlace kPrinterStart{0x1A00, 0x0030};
inline constexpr ErrorPlace kPrinterWrite{0x1A00, 0x0040};
inline constexpr ErrorPlace kPrinterClose{0x1A00, 0x0050};
inline constexpr ErrorPlace kShellStart{0x1A00, 0x0060};
// The spooler's verdict on a print job (its exit status), wherever it was learned.
inline constexpr ErrorPlace kPrinterJob{0x1A00, 0x0070};

// The office's data files, one block of offsets per file: +0 not found, +4 unreadable, +8 a
// value read past the end, +C a value too large.
inline constexpr ErrorPlace kVaLimitsNotFound{0x2B00, 0x0110};
inline constexpr ErrorPlace kVaLimitsUnreadable{0x2B00, 0x0114};
inline constexpr ErrorPlace kVaLimitsPastEnd{0x2B00, 0x0118};
inline constexpr ErrorPlace kVaLimitsOverflow{0x2B00, 0x011C};
inline constexpr ErrorPlace kFhaLimitsNotFound{0x2B00, 0x0210};
inline constexpr ErrorPlace kFhaLimitsUnreadable{0x2B00, 0x0214};
inline constexpr ErrorPlace kFhaLimitsPastEnd{0x2B00, 0x0218};
inline constexpr ErrorPlace kFhaLimitsOverflow{0x2B00, 0x021C};
inline constexpr ErrorPlace kChfaTableNotFound{0x2B00, 0x0310};
inline constexpr ErrorPlace kChfaTableUnreadable{0x2B00, 0x0314};
inline constexpr ErrorPlace kChfaTablePastEnd{0x2B00, 0x0318};
inline constexpr ErrorPlace kChfaTableOverflow{0x2B00, 0x031C};
inline constexpr ErrorPlace kClosingCostsNotFound{0x2B00, 0x0410};
inline constexpr ErrorPlace kClosingCostsUnreadable{0x2B00, 0x0414};
inline constexpr ErrorPlace kClosingCostsPastEnd{0x2B00, 0x0418};
inline constexpr ErrorPlace kClosingCostsOverflow{0x2B00, 0x041C};

}  // namespace pyrelkin::places
