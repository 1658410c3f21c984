// Lays out a band: blank lines of their lengths with their line ends, then each field written
// over its columns, formatted to its width.
#include "engines/report_band.h"

#include <algorithm>
#include <cstring>

#include "services/screen/picture.h"

namespace zt {
namespace {

// The field's characters at exactly its width; numbers right-aligned, everything else left.
void place(std::string& out, std::size_t at, int width, std::string_view value, bool right) {
  const std::size_t w = static_cast<std::size_t>(width);
  if (value.size() > w) value = right ? value.substr(value.size() - w) : value.substr(0, w);
  const std::size_t offset = right ? w - value.size() : 0;
  std::memcpy(out.data() + at + offset, value.data(), value.size());
}

bool is_date_mask(std::string_view mask) {
  return mask.starts_with("m/");
}

int field_width(const BandField& f) {
  if (f.width > 0) return f.width;
  if (f.value == BandValue::kField) {
    if (f.field.is_numeric()) {
      const std::string_view mask = f.mask.empty() ? f.field.mask : f.mask;
      return is_date_mask(mask) ? date_picture(mask).width : static_cast<int>(mask.size());
    }
    return f.field.width;
  }
  return static_cast<int>(f.text.size());
}

void place_field(std::string& out, std::size_t at, const BandField& f, int width,
                 BandSource& source, const PrintingMoment& moment) {
  switch (f.value) {
    case BandValue::kText:
      return place(out, at, width, f.text, false);
    case BandValue::kTime:
      return place(out, at, width, moment.time, false);
    case BandValue::kDate:
      return place(out, at, width, moment.date, false);
    case BandValue::kPage:
      return place(out, at, width, format_number(moment.page, f.mask), true);
    case BandValue::kComputed:
      return place(out, at, width, f.computed ? f.computed(source) : std::string(), false);
    case BandValue::kField:
      break;
  }
  if (!f.field.is_numeric()) return place(out, at, width, source.text(f.field), false);
  const std::string_view mask = f.mask.empty() ? f.field.mask : f.mask;
  const std::optional<ExactNumber> exact = source.exact(f.field);
  if (is_date_mask(mask)) {
    const auto day = exact ? static_cast<std::int32_t>(exact->units)
                           : static_cast<std::int32_t>(source.number(f.field));
    return place(out, at, width, format_date_picture(day, mask), false);
  }
  if (mask.empty()) {
    // The whole part, the fraction cut off as a conversion of the number would.
    std::int64_t whole = exact ? exact->units : static_cast<std::int64_t>(source.number(f.field));
    for (int d = exact ? exact->decimals : 0; d > 0; --d) whole /= 10;
    return place(out, at, width, std::to_string(whole), true);
  }
  place(out, at, width,
        exact ? format_exact(*exact, mask) : format_number(source.number(f.field), mask), true);
}

}  // namespace

BandLayout::BandLayout(const Band& band) {
  // Line starts within the band; a band has a handful of lines.
  constexpr std::size_t kMaxLines = 32;
  std::size_t starts[kMaxLines];
  std::size_t lengths[kMaxLines];
  const std::size_t lines = std::min(band.lines.size(), kMaxLines);
  for (std::size_t i = 0; i < lines; ++i) {
    int length = band.lines[i].length;
    if (length == 0) {
      for (const BandField& f : band.fields) {
        if (f.line == static_cast<int>(i) + 1)
          length = std::max(length, f.col - 1 + field_width(f));
      }
    }
    starts[i] = blank_.size();
    lengths[i] = static_cast<std::size_t>(length);
    blank_.append(lengths[i], ' ');
    blank_.append(band.lines[i].end);
  }
  for (const BandField& f : band.fields) {
    if (f.line < 1 || f.line > static_cast<int>(lines) || f.col < 1) continue;
    const std::size_t line = static_cast<std::size_t>(f.line - 1);
    const std::size_t col = static_cast<std::size_t>(f.col - 1);
    // A field is cut at its line's length, so a line never grows past what the band says.
    const int room = static_cast<int>(lengths[line]) - static_cast<int>(col);
    const int width = std::min(field_width(f), room);
    if (width > 0) placements_.push_back({starts[line] + col, width, &f});
  }
}

void BandLayout::render(BandSource& source, const PrintingMoment& moment, std::string& out) const {
  const std::size_t base = out.size();
  out.append(blank_);
  for (const Placement& p : placements_) {
    place_field(out, base + p.at, *p.field, p.width, source, moment);
  }
}

void render_band(const Band& band, BandSource& source, const PrintingMoment& moment,
                 std::string& out) {
  BandLayout(band).render(source, moment, out);
}

}  // namespace zt
