// A form's field rules applied to a value that was not typed: the same steps as a field's
// store on the screen (trim, capitals, required, number pictures, ranges, choices), on any
// record buffer.
#include "engines/form_rules.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engines/record_access.h"
#include "services/text/cp437.h"
#include "services/time/day_number.h"

namespace zt {

// A text picture can narrow the field but not widen it: a picture of 5 on a 10-character field
// gives 5, one of 20 gives 10. Number and date pictures leave the field's own width.
int FieldRule::text_width() const {
  const int width = field.width;
  return picture.kind == PictureKind::kText && picture.width > 0 ? std::min(picture.width, width)
                                                                 : width;
}

// enter_number() reads the typed figure at these places first and only then brings it to the
// field's own decimals.
int FieldRule::decimals() const {
  if (picture.kind == PictureKind::kNumber && !picture.mask.empty())
    return mask_decimals(picture.mask);
  return field.type == FieldType::kDecimal ? field.decimals : 0;
}

FieldRule rule_of(std::span<const FormField> form_fields, const FieldRef& field) {
  for (const FormField& f : form_fields) {
    // An entry without a record field of its own, such as one bound through `variable`, cannot
    // match. When a field appears twice, the first entry decides.
    if (!f.field.is_set() || !(f.field == field)) continue;
    return {.field = field,
            .picture = f.picture.width > 0 ? f.picture : rec::default_picture(field),
            .attributes = f.attributes,
            .range = f.range,
            .choice = f.kind == FormFieldKind::kChoice,
            .options = f.options};
  }
  FieldRule rule;
  rule.field = field;
  rule.picture = rec::default_picture(field);
  return rule;
}

namespace {

bool all_blank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

Refusal enter_number(const FieldRule& rule, std::string_view typed, RecordBuffer& buffer) {
  const std::optional<ExactNumber> number = parse_exact(typed, rule.decimals());
  if (!number) return Refusal::kNotANumber;
  // A figure the picture could only show as stars is refused on the screen too.
  if (rule.picture.kind == PictureKind::kNumber && !rule.picture.mask.empty()) {
    const std::string shown = format_exact(*number, rule.picture.mask);
    // find_first_not_of() gives npos for an empty string too, so the empty test keeps an empty
    // result from passing for a row of stars.
    if (!shown.empty() && shown.find_first_not_of('*') == std::string::npos)
      return Refusal::kTooLarge;
  }
  const std::optional<ExactNumber> held = at_decimals(*number, rule.field.decimals);
  // Kept because the range test below reads the value back from the buffer after storing it; a
  // refusal must put the old units back.
  const std::int64_t before = buffer.scaled(rule.field);
  if (!held || !buffer.set_scaled(rule.field, held->units)) return Refusal::kTooLarge;
  if (rule.range.on) {
    // The range applies to the rounded value: with one decimal kept and a high limit of 10, a
    // typed 10.04 is stored as 10.0 and accepted.
    const double value = buffer.number(rule.field);
    if (value < rule.range.low || value > rule.range.high) {
      buffer.set_scaled(rule.field, before);
      return Refusal::kOutOfRange;
    }
  }
  return Refusal::kNone;
}

}  // namespace

Refusal enter_typed(const FieldRule& rule, std::string_view typed, RecordBuffer& buffer) {
  std::string value(typed);
  // For an all-blank value npos + 1 wraps to 0, so everything is erased.
  value.erase(value.find_last_not_of(' ') + 1);  // the field pads with blanks anyway
  if ((rule.attributes & TRIM_LEFT) || rule.choice) value.erase(0, value.find_first_not_of(' '));
  if (rule.choice) {
    if (value.empty()) {
      buffer.set_text(rule.field, "");
      return Refusal::kNone;
    }
    for (const ChoiceOption& option : rule.options) {
      // The four-iterator form compares lengths as well, so a typed "A" does not match an option
      // "AB".
      const bool same = std::equal(value.begin(), value.end(), option.value.begin(),
                                   option.value.end(), [](char a, char b) {
                                     return cp437::capital(static_cast<std::uint8_t>(a)) ==
                                            cp437::capital(static_cast<std::uint8_t>(b));
                                   });
      if (same) {
        // The option's own spelling is stored: "y" typed for an option "Y" stores "Y".
        buffer.set_text(rule.field, option.value);
        return Refusal::kNone;
      }
    }
    return Refusal::kNotAChoice;
  }
  // Tested before the number is parsed, so a blank required number is refused as kRequired, not
  // kNotANumber.
  if ((rule.attributes & REQUIRED) && all_blank(value)) return Refusal::kRequired;
  if (rule.field.is_numeric()) return enter_number(rule, value, buffer);
  // Measured after the blanks are dropped, so trailing ones don't count. Longer text is refused,
  // not cut.
  if (static_cast<int>(value.size()) > rule.text_width()) return Refusal::kTooLong;
  if (rule.attributes & UPPER)
    for (char& c : value) c = static_cast<char>(cp437::capital(static_cast<std::uint8_t>(c)));
  buffer.set_text(rule.field, value);
  return Refusal::kNone;
}

void enter_day(const FieldRule& rule, std::int32_t day, RecordBuffer& buffer) {
  if (rule.field.type == FieldType::kDateText)
    buffer.set_text(rule.field, day == 0 ? std::string() : format_date(day, DateForm::kLongYear));
  else
    buffer.set_long(rule.field, day);
}

}  // namespace zt
