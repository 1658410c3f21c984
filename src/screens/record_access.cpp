// Field values of the record buffers as the screens show and edit them.
#include "screens/record_access.h"

#include <algorithm>

#include "services/day_number.h"
#include "services/screen.h"

namespace zt::rec {

std::string raw(FieldRef f) {
  const auto bytes = buffer(f.file).bytes();
  return std::string(reinterpret_cast<const char*>(bytes.data()) + f.offset, f.width);
}

// Overwrites from the field's start and never pads: "AB" set into a five-byte field holding
// "HELLO" leaves "ABLLO". Pass the value through padded() first to replace the whole field; bytes
// beyond the width are dropped.
void set_raw(FieldRef f, std::string_view value) {
  auto bytes = buffer(f.file).bytes();
  std::copy_n(value.begin(), std::min<std::size_t>(value.size(), f.width),
              bytes.begin() + f.offset);
}

std::string padded(FieldRef f, std::string_view value) {
  std::string result(value.substr(0, f.width));
  result.resize(f.width, ' ');
  return result;
}

// Only trailing blanks are ignored, so "AB  " equals "AB" and an all-blank field equals an empty
// text, but " AB" differs from "AB".
bool same_text(std::string_view a, std::string_view b) {
  while (!a.empty() && a.back() == ' ') a.remove_suffix(1);
  while (!b.empty() && b.back() == ' ') b.remove_suffix(1);
  return a == b;
}

// A mask counts only with a type that can use it; a decimal, long or date-text field without one
// is shown as plain text of the field's width.
Picture default_picture(FieldRef f) {
  if (!f.mask.empty() && f.type == FieldType::kDecimal) return number_picture(f.mask);
  if (!f.mask.empty() && (f.type == FieldType::kLong || f.type == FieldType::kDateText))
    return date_picture(f.mask);
  return text_picture(f.width);
}

namespace {

// A picture of width 0 means that the caller gave none.
Picture effective(FieldRef f, Picture picture) {
  return picture.width > 0 ? picture : default_picture(f);
}

// A date-text field holds " m/dd/yyyy"; a long field the day number itself.
std::int32_t day_of(FieldRef f) {
  if (f.type == FieldType::kDateText)
    return parse_date(text(f), screen().clock().today()).value_or(0);
  return buffer(f.file).long_value(f);
}

// Day 0 stands for no date: it goes into a date-text field as empty text, and day_of gives 0 for
// text that does not parse.
void set_day_of(FieldRef f, std::int32_t day) {
  if (f.type == FieldType::kDateText)
    set_text(f, day == 0 ? std::string() : format_date(day, DateForm::kLongYear));
  else
    buffer(f.file).set_long(f, day);
}

}  // namespace

std::string shown(FieldRef f, Picture picture) {
  const Picture p = effective(f, picture);
  switch (p.kind) {
    case PictureKind::kNumber:
      return format_number(number(f), p.mask);
    case PictureKind::kDate:
      return format_date_picture(day_of(f), p.mask);
    case PictureKind::kText:
      break;
  }
  std::string value = text(f);
  // The picture's width rules here, not the field's: longer text is cut, shorter text is filled
  // with blanks.
  value.resize(static_cast<std::size_t>(p.width), ' ');
  return value;
}

// Sets just the getter and setter pair that suits the picture's kind. Each lambda keeps its own
// copy of f and fetches the buffer when called, so it reads the record held at that moment.
Binding bind(FieldRef f, Picture picture) {
  switch (effective(f, picture).kind) {
    case PictureKind::kNumber:
      return {.get_number = [f] { return number(f); },
              .set_number = [f](double value) { buffer(f.file).set_number(f, value); }};
    case PictureKind::kDate:
      return {.get_day = [f] { return day_of(f); },
              .set_day = [f](std::int32_t day) { set_day_of(f, day); }};
    case PictureKind::kText:
      break;
  }
  return {.get_text = [f] { return text(f); },
          .set_text = [f](std::string_view value) { set_text(f, value); }};
}

void clear(FileId id, Fill fill) {
  switch (fill) {
    case Fill::kBlanks:
      buffer(id).clear(zt::Fill::kBlanks);
      break;
    case Fill::kLowest:
      buffer(id).clear(zt::Fill::kLowest);
      break;
    case Fill::kHighest:
      buffer(id).clear(zt::Fill::kHighest);
      break;
  }
}

}  // namespace zt::rec
