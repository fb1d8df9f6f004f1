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

// Every place above that an error is raised at, for the list of stop addresses the manual
// gives (a new place is added here too). kPrinterClose keeps its number but is raised nowhere:
// a job's end is told at kPrinterJob.
inline constexpr ErrorPlace kDevicePlaces[] = {kChannelOpenScreen, kChannelOpenPrinter,
                                               kPrinterStart,      kPrinterWrite,
                                               kShellStart,        kPrinterJob};

// The office's data files raise their errors in the reference files' module; each file's
// block of offsets is part of its description (state/data_files.hpp: DataFile::stopPlaces).
inline constexpr std::uint16_t kReferenceFilesSegment = 0x2B00;

}  // namespace pyrelkin::places
