// Report bands as data: the lines of a band (their lengths and their line-end bytes) and the
// fields placed in them, each formatted to exactly its width. Instances declare them like the
// layout tables they come from:
//
//   constexpr BandLine kDetailLines[] = {{76, "\n\r"}, {36, "\r\n\n\r"}};
//   constexpr BandField kDetailFields[] = {
//     // line col  source        width
//     field(1,  2, FFC::DESC,      20),
//     field(1, 68, FFC::BALANCE,    9, "Z,ZZZ,ZZ0"),
//     text (2, 29, "FREQUENT FLIER MEMBERSHIPS"),
//   };
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/field_ref.h"
#include "services/screen/picture.h"

namespace zt {

// One line of a band: blank-padded to `length` characters (0: to the end of its last field),
// then its line-end bytes exactly as stored ("\n\r", "\r\n\n\r", "\r", "" ...).
struct BandLine {
  int length = 0;
  std::string_view end = "\n";
};

enum class BandValue : std::uint8_t {
  kField,     // a record field of the report's file
  kText,      // a text that lives in the band (titles, headings, rules)
  kTime,      // the time of printing, "hh:mm" with a blank-padded hour (5)
  kDate,      // the date of printing, m/dd/yyyy (10)
  kPage,      // RPT_PAGE through a number mask
  kComputed,  // a value the report works out for each record (a category label)
};

class BandSource;

struct BandField {
  int line = 1;  // from 1 within the band
  int col = 1;   // from 1 at the left margin
  BandValue value = BandValue::kField;
  FieldRef field = {};
  int width = 0;               // 0: the field's width, the text's length, the mask's size
  std::string_view mask = {};  // number or date mask; empty: the field's own mask (if any)
  std::string_view text = {};  // kText
  std::string (*computed)(BandSource& record) = nullptr;
};

constexpr BandField field(int line, int col, FieldRef source, int width = 0,
                          std::string_view mask = {}) {
  return {line, col, BandValue::kField, source, width, mask, {}, nullptr};
}
constexpr BandField text(int line, int col, std::string_view band_text) {
  return {line, col,       BandValue::kText, {}, static_cast<int>(band_text.size()),
          {},   band_text, nullptr};
}
constexpr BandField time_of_printing(int line, int col) {
  return {line, col, BandValue::kTime, {}, 5, {}, {}, nullptr};
}
constexpr BandField date_of_printing(int line, int col) {
  return {line, col, BandValue::kDate, {}, 10, {}, {}, nullptr};
}
constexpr BandField page_number(int line, int col, std::string_view mask) {
  return {line, col, BandValue::kPage, {}, static_cast<int>(mask.size()), mask, {}, nullptr};
}
constexpr BandField computed(int line, int col, int width, std::string (*value)(BandSource&)) {
  return {line, col, BandValue::kComputed, {}, width, {}, {}, value};
}

struct Band {
  std::span<const BandLine> lines = {};
  std::span<const BandField> fields = {};
  constexpr bool empty() const { return lines.empty(); }
};

// The band of most closings and page footers: a single carriage return.
inline constexpr BandLine kCarriageReturnLine[] = {{0, "\r"}};
inline constexpr Band kCarriageReturnBand{kCarriageReturnLine, {}};

// Where a band's record fields come from while it prints.
class BandSource {
 public:
  virtual ~BandSource() = default;
  // Text and date-text fields: the field's bytes (code page 437) at its width.
  virtual std::string_view text(const FieldRef& field) = 0;
  // Decimal and long fields.
  virtual double number(const FieldRef& field) = 0;
  // The same exactly, in the field's own units and decimals, where the source holds them so:
  // a band prints it without the trip through a double. None: the band prints number().
  virtual std::optional<ExactNumber> exact(const FieldRef& field) {
    (void)field;
    return std::nullopt;
  }
};

// The values of printing that are not record fields.
struct PrintingMoment {
  std::string time;  // 5 characters
  std::string date;  // 10 characters
  int page = 0;
};

// A band laid out once: its blank lines with their ends, and where each field goes (cut at
// its line's length). Printing it copies the blank lines and writes the fields over them, so
// that a report's detail band costs no layout work per record.
class BandLayout {
 public:
  explicit BandLayout(const Band& band);
  // Appends the band's bytes to `out`.
  void render(BandSource& source, const PrintingMoment& moment, std::string& out) const;

 private:
  struct Placement {
    std::size_t at;  // from the start of the band's bytes
    int width;
    const BandField* field;
  };
  std::string blank_;
  std::vector<Placement> placements_;
};

// Appends the band's bytes to `out`.
void render_band(const Band& band, BandSource& source, const PrintingMoment& moment,
                 std::string& out);

}  // namespace zt
