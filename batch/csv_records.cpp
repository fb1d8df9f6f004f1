// Buyer lists in CSV: a header row naming a field in each column (dotted names for the
// programmes' terms and the closing costs), then one buyer a row. Cells are separated by the
// delimiter (a comma unless the command line names another) and may be quoted, with doubled
// quotes inside; a row ends at CR LF, LF or CR alone.
#include <array>

#include "batch/input_error.hpp"
#include "batch/record_source.hpp"

namespace pyrelkin {

namespace {

// A row longer than this is refused rather than held.
constexpr std::size_t kLongestRow = 64 * 1024;

class CsvRecords final : public RecordSource {
 public:
  CsvRecords(InputBuffer& input, char delimiter) : input_(input), delimiter_(delimiter) {
    readHeader();
  }

  bool next(FieldRecord& record) override {
    for (;;) {
      if (!readRow()) return false;
      if (cellCount_ == 1 && cells_[0].text().empty()) continue;  // an empty line
      break;
    }
    if (cellCount_ != columns_.size()) {
      throw InputError(rowLine_, "",
                       std::string(cellCount_ < columns_.size() ? "too few" : "too many") +
                           " columns: " + std::to_string(cellCount_) + " where the header has " +
                           std::to_string(columns_.size()));
    }
    record.clear();
    record.line = rowLine_;
    const Cell* const cells = cells_.data();
    const std::size_t* const columns = columns_.data();
    for (std::size_t i = 0; i < cellCount_; ++i) {
      FieldValue& value = record.add();
      value.field = columns[i];
      value.kind = ValueKind::cell;
      const Cell& cell = cells[i];
      if (cell.quoted) {
        value.keep(cell.unquoted);
      } else {
        value.see(cell.plain);
      }
      // A group is held by a row that has anything but blanks in one of its cells.
      const std::string_view text = value.text();
      const bool held = !text.empty() && (text.front() != ' ' ||
                                          text.find_first_not_of(' ') != std::string_view::npos);
      if (held) record.groupsHeld[columnGroups_.data()[i]] = true;
    }
    return true;
  }

 private:
  void readHeader() {
    do {
      if (!readRow()) return;
    } while (cellCount_ == 1 && cells_[0].text().empty());
    std::array<bool, kBuyerFieldCount> seen{};
    for (std::size_t i = 0; i < cellCount_; ++i) {
      const std::string_view name = cells_[i].text();
      const auto field = buyerFieldNamed(name);
      if (!field) {
        throw InputError(rowLine_, shownText(name, kShownNameLength),
                         "unknown field" + delimiterHint());
      }
      if (seen[*field])
        throw InputError(rowLine_, shownText(name, kShownNameLength), "given twice");
      seen[*field] = true;
      columns_.push_back(*field);
      columnGroups_.push_back(static_cast<std::size_t>(kBuyerFields[*field].group));
    }
  }

  // A header row of one cell that another delimiter would split was written for that one: a
  // hint naming it, after "unknown field".
  std::string delimiterHint() const {
    if (cellCount_ != 1) return "";
    for (const CsvDelimiter& d : kCsvDelimiters) {
      if (d.character != delimiter_ && cells_[0].text().find(d.character) != std::string::npos) {
        return hintOf(d.character);
      }
    }
    return "";
  }

  // The hint that the header row splits on another delimiter, found in it; "" for none.
  std::string hintOf(char found) const {
    std::string_view inForce = "";
    for (const CsvDelimiter& d : kCsvDelimiters) {
      if (d.character == delimiter_) inForce = d.said;
    }
    for (const CsvDelimiter& d : kCsvDelimiters) {
      if (d.character != found || found == delimiter_) continue;
      const std::string typed =
          d.name.size() == 1 ? "'" + std::string(d.name) + "'" : std::string(d.name);
      return ": the header row splits on " + std::string(d.said) + ", not on " +
             std::string(inForce) + ": try --delimiter " + typed;
    }
    return "";
  }

  // The next row's cells into cells_; false at the end of the file.
  bool readRow() {
    for (;;) {
      const auto parsed = parseRow(input_.rest(), input_.ended());
      if (parsed) {
        input_.take(*parsed);
        return !rowEmptyAtEnd_;
      }
      if (input_.rest().size() > kLongestRow) {
        throw InputError(line_, "", "the row is longer than 64 kilobytes");
      }
      input_.more();
    }
  }

  // Parses one row at the start of text. The bytes it took, or nothing when text ends before
  // the row does and more may follow.
  std::optional<std::size_t> parseRow(std::string_view text, bool final) {
    cellCount_ = 0;
    rowEmptyAtEnd_ = false;
    if (text.empty()) {
      if (!final) return std::nullopt;
      rowEmptyAtEnd_ = true;
      return 0;
    }
    rowLine_ = line_;
    const char* const begin = text.data();
    const char* const last = begin + text.size();
    const char* at = begin;
    std::size_t lines = 0;
    for (;;) {
      Cell& cell = nextCell();
      if (at != last && *at == '"') {
        cell.quoted = true;
        std::string& unquoted = cell.unquoted;
        ++at;
        for (;;) {
          if (at == last) {
            if (!final) return std::nullopt;
            throw InputError(rowLine_, "", "a quoted cell is not closed");
          }
          const char c = *at;
          if (c == '"') {
            if (at + 1 != last && at[1] == '"') {
              unquoted.push_back('"');
              at += 2;
              continue;
            }
            if (at + 1 == last && !final) return std::nullopt;
            ++at;
            break;
          }
          if (c == '\n') ++lines;
          unquoted.push_back(c);
          ++at;
        }
        if (at != last && *at != delimiter_ && *at != '\n' && *at != '\r') {
          // In the header row, a quoted name followed by another delimiter names it.
          throw InputError(rowLine_ + lines, "",
                           "text after a quoted cell's closing quote" +
                               (columns_.empty() ? hintOf(*at) : std::string()));
        }
      } else {
        const char* const start = at;
        while (at != last && *at != delimiter_ && *at != '\n' && *at != '\r') ++at;
        cell.plain = std::string_view(start, static_cast<std::size_t>(at - start));
      }
      if (at == last) {
        if (!final) return std::nullopt;
        line_ += lines + 1;
        return text.size();
      }
      if (*at == delimiter_) {
        ++at;
        continue;
      }
      // The row's end: CR LF, LF or CR.
      if (*at == '\r') {
        if (at + 1 == last && !final) return std::nullopt;
        if (at + 1 != last && at[1] == '\n') ++at;
      }
      line_ += lines + 1;
      return static_cast<std::size_t>(at + 1 - begin);
    }
  }

  // A cell as read: seen where it lies in the block, or, quoted, with its quotes undone.
  struct Cell {
    bool quoted = false;
    std::string_view plain;
    std::string unquoted;
    std::string_view text() const { return quoted ? std::string_view(unquoted) : plain; }
  };

  Cell& nextCell() {
    if (cellCount_ == cells_.size()) cells_.emplace_back();
    Cell& cell = cells_.data()[cellCount_++];
    if (cell.quoted) {
      cell.quoted = false;
      cell.unquoted.clear();
    }
    cell.plain = {};
    return cell;
  }

  InputBuffer& input_;
  char delimiter_;
  std::vector<std::size_t> columns_;
  std::vector<std::size_t> columnGroups_;  // the group of each column's field
  std::vector<Cell> cells_;
  std::size_t cellCount_ = 0;
  bool rowEmptyAtEnd_ = false;
  std::size_t line_ = 1;
  std::size_t rowLine_ = 1;
};

}  // namespace

std::unique_ptr<RecordSource> csvRecords(InputBuffer& input, char delimiter) {
  return std::make_unique<CsvRecords>(input, delimiter);
}

namespace {

// The place of the file's first byte that is not a blank, after the byte order mark a
// spreadsheet (or an editor) may write before it; a file of blanks alone is refused.
std::size_t firstByteOfFile(InputBuffer& input) {
  input.skipByteOrderMark();
  const std::size_t first = input.firstNotBlank();
  if (first == std::string_view::npos) throw InputError(0, "", "empty file");
  return first;
}

}  // namespace

std::unique_ptr<RecordSource> openRecordSource(InputBuffer& input, char delimiter) {
  const std::size_t first = firstByteOfFile(input);
  const char c = input.rest()[first];
  if (c == '{' || c == '[') return jsonRecords(input);
  return csvRecords(input, delimiter);
}

std::unique_ptr<RecordSource> openJsonRecordSource(InputBuffer& input) {
  firstByteOfFile(input);
  return jsonRecords(input);
}

}  // namespace pyrelkin
