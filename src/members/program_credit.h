// The travel log's balance update: which programme a flight credits, the credit worked out
// whenever the balance question is left, and the programme saved in one change with the
// flight, so that a flight is never kept without its credit nor a credit without its flight.
#pragma once

#include <cstdint>
#include <string>

namespace zt {

// The programme credited is the one picked with F2 in this form (while the flight still names
// it), or else the programme whose FFC:DESC equals LOG:AIRLINE, an airline programme first.
// Whatever else the FFCLUBS.DAT buffer happens to hold is never credited.
class ProgramCredit {
 public:
  enum class Outcome {
    kCredited,     // "Y": the new balance is in FFC:BALANCE and LOG:POINTS, written on save
    kNotCredited,  // "N": LOG:POINTS holds the programme's balance as it stands
    kNoProgram,    // no programme to credit: LOG:POINTS is left as it was
    kBalanceFull,  // "Y" would take the balance past 9,999,999: nothing changed
  };

  // The programme (its record number) the user picked with F2.
  void picked(std::uint32_t program) { picked_ = program; }

  // Leaving the balance question, from the flight in the LOG.DAT buffer. The programme is read
  // afresh every time, so passing the question again with "Y" replaces the earlier credit
  // instead of adding to it: a flight is credited once per save.
  Outcome answer(bool update_balance);

  // At the save: reads the programme afresh and puts it, with its new balance, in the
  // FFCLUBS.DAT buffer as the current record, to be saved in one change with the flight.
  // False when no credit is due, or when the programme cannot be read (read_error() says why;
  // the flight is then saved alone).
  bool prepare_save();
  // The record-file error code of the failed read of the programme, or 0.
  int read_error() const { return read_error_; }

  bool credit_due() const { return due_; }
  // "Y" was answered but there was no programme to credit.
  bool nothing_to_credit() const { return nothing_to_credit_; }
  // For the notice when nothing could be credited.
  static std::string nothing_credited_message(std::string_view airline);

 private:
  std::uint32_t program_for_flight() const;

  std::uint32_t picked_ = 0;
  std::uint32_t program_ = 0;
  std::int64_t new_balance_ = 0;
  bool due_ = false;
  bool nothing_to_credit_ = false;
  int read_error_ = 0;
};

}  // namespace zt
