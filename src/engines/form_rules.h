// What an update form does with a value typed into one of its fields, worked out without a
// screen: the value it would store in a record buffer, or why it would refuse it. Values that
// reach a file from elsewhere (an import) pass the same rules as values typed on the form.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "data/record_buffer.h"
#include "engines/form_engine.h"

namespace zt {

// The rule a form's table gives a record field. A field that no form shows keeps only what
// its own type says: its width, its decimals and its range.
struct FieldRule {
  FieldRef field;
  Picture picture;  // width 0: text of the field's width
  unsigned attributes = 0;
  RangeCheck range;
  bool choice = false;
  std::span<const ChoiceOption> options;

  // Characters a text field takes: the picture's width, at most the field's.
  int text_width() const;
  // Places a number keeps as typed: the picture's, else the field's own.
  int decimals() const;
};

FieldRule rule_of(std::span<const FormField> form_fields, const FieldRef& field);

enum class Refusal {
  kNone,
  kTooLong,     // more characters than the field takes
  kRequired,    // a REQUIRED field left blank
  kNotANumber,  // what the number field cannot read
  kTooLarge,    // a number its picture cannot show, or its field cannot hold
  kOutOfRange,  // outside the form's range check
  kNotAChoice,  // none of a choice field's values
};

// Stores `typed` (code page 437) in `buffer` as the form stores a typed value: blanks on the
// left dropped (TRIM_LEFT), letters made capitals (UPPER), a number rounded to its picture's
// places, a choice by its value (its letter in either case). A refused value leaves the field
// as it was.
Refusal enter_typed(const FieldRule& rule, std::string_view typed, RecordBuffer& buffer);
// A date (day 0 for none) in a date field: a date text holds it as " m/dd/yyyy".
void enter_day(const FieldRule& rule, std::int32_t day, RecordBuffer& buffer);

}  // namespace zt
