// Finding the programme of a flight and crediting it.
#include "members/program_credit.h"

#include <cmath>

#include "engines/record_access.h"
#include "members/points_credit.h"

namespace zt {
namespace {

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text;
}

// As the name key compares: case and accents ignored, blanks on either side ignored.
bool same_name(std::string_view a, std::string_view b) {
  return rec::same_key_text(trimmed(a), trimmed(b));
}

constexpr std::string_view kAirlineType = "A";

void set_number(FieldRef field, std::int64_t value) {
  rec::buffer(field.file).set_number(field, static_cast<double>(value));
}

// Rounds to the nearest whole number, so a stored value held as 499.9999 counts as 500 instead of
// being cut to 499.
std::int64_t whole(FieldRef field) {
  return std::llround(rec::number(field));
}

}  // namespace

// Returns 0 when there is no programme. Otherwise the FFCLUBS.DAT buffer is left holding the
// programme found, and answer() reads its balance and rules from there.
std::uint32_t ProgramCredit::program_for_flight() const {
  const std::string airline = rec::text(LOG::AIRLINE);
  // The pick counts only while the names still agree; retyping the airline after F2 falls through
  // to the search by name.
  if (picked_ != 0 && rec::get_by_pointer(FileId::FFCLUBS, picked_) &&
      same_name(rec::text(FFC::DESC), airline))
    return picked_;
  if (trimmed(airline).empty()) return 0;

  // By name: the airline programme of that name, else the first programme of any type.
  rec::clear(FileId::FFCLUBS, rec::Fill::kBlanks);
  rec::set_text(FFC::DESC, airline);
  rec::set_text(FFC::TYPE, kAirlineType);
  if (rec::get_by_key(FFC::DESC_KEY)) return rec::pointer(FileId::FFCLUBS);
  // The lowest fill leaves FFC:TYPE below any letter, so reading on from this position meets the
  // first programme of that name.
  rec::clear(FileId::FFCLUBS, rec::Fill::kLowest);
  rec::set_text(FFC::DESC, airline);
  rec::set_position(FFC::DESC_KEY);
  // With no such name, the record read is simply a later one in the key, hence the comparison.
  if (rec::next(FileId::FFCLUBS) && same_name(rec::text(FFC::DESC), airline))
    return rec::pointer(FileId::FFCLUBS);
  return 0;
}

ProgramCredit::Outcome ProgramCredit::answer(bool update_balance) {
  // Cleared first, so a "Y" later changed to "N", or a full balance, leaves no earlier credit due
  // for prepare_save().
  due_ = false;
  nothing_to_credit_ = false;
  program_ = program_for_flight();
  if (program_ == 0) {
    // Only a "Y" that finds no programme calls for the notice; after "N" nothing was asked for.
    nothing_to_credit_ = update_balance;
    return Outcome::kNoProgram;
  }
  const std::int64_t balance = whole(FFC::BALANCE);
  if (!update_balance) {
    set_number(LOG::POINTS, balance);
    return Outcome::kNotCredited;
  }
  const CreditRules rules = credit_rules(rec::number(FFC::MIN_FLIGHT), rec::number(FFC::BUS_MULT),
                                         rec::number(FFC::FIRST_MULT));
  const std::string flight_class = rec::text(LOG::CLASS);
  // With 300 miles, a minimum of 500 and first class at 1.50, this gives 500 * 150 hundredths, or
  // 750 points; a balance of 1,000 becomes 1,750. An empty class is passed as a blank and earns
  // the plain miles.
  const std::int64_t points =
      flight_points(whole(LOG::MILES), flight_class.empty() ? ' ' : flight_class[0], rules);
  const std::optional<std::int64_t> credited = credited_balance(balance, points);
  if (!credited) return Outcome::kBalanceFull;
  new_balance_ = *credited;
  set_number(FFC::BALANCE, new_balance_);
  set_number(LOG::POINTS, new_balance_);
  due_ = true;
  return Outcome::kCredited;
}

bool ProgramCredit::prepare_save() {
  read_error_ = record_error::kNone;
  if (!due_) return false;
  if (!rec::get_by_pointer(FileId::FFCLUBS, program_)) {
    // A read that found no record may leave the file's last error at 0.
    const int error = rec::file(FileId::FFCLUBS).error_code();
    read_error_ = error != record_error::kNone ? error : record_error::kRecordNotFound;
    return false;
  }
  // The read above replaced the buffer, and with it the balance answer() had set, so it is set
  // again.
  set_number(FFC::BALANCE, new_balance_);
  return true;
}

std::string ProgramCredit::nothing_credited_message(std::string_view airline) {
  const std::string_view name = trimmed(airline);
  if (name.empty()) return "Saved; no program to credit";
  return "Saved; no program named " + std::string(name);
}

}  // namespace zt
