// LOGMAINT: the update form of one flight. F2 looks up the airline among the programmes and
// the city pair among the distances; leaving the balance question works out the programme's
// new balance, and the programme is saved in one change with the flight.
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "engines/work_variables.h"
#include "members/members.h"
#include "members/program_credit.h"
#include "services/records/record_file.h"
#include "services/screen/message_window.h"
#include "services/screen/stop_message.h"
#include "services/terminal/keys.h"
#include "utilities/distances.h"

namespace zt {
namespace {

constexpr std::string_view kBalanceFullMessage = "Balance would pass 9,999,999";

bool update_balance(FormRun& form);

// clang-format off
constexpr ScreenText kTexts[] = {
    // row col  text
    { 2, 32, "ZORVAN-TELI"},
    { 3, 32, "TRAVEL  LOG"},
    { 6,  3, "Date"},
    { 6, 13, "Airline"},
    { 6, 33, "Flight Class From/To Cities"},
    { 6, 66, "Miles"},
    { 7,  3, "--------"},
    { 7, 13, "-------"},
    { 7, 33, "------ ----- ---------------"},
    { 7, 66, "-----"},
    {10,  3, "Do you wish to automatically update you program balance?"},
    // the hint is three texts run together, with no blank before "lookup)"
    {12,  9, "(Press F1 for help, Press F2 for " "Airline & Cities" "lookup)"},
};

constexpr ChoiceOption kYesNo[] = {
    // row col  shown stored
    {10, 63, "Y", "Y"},
    {10, 65, "N", "N"},
};

constexpr unsigned kTyped = TRIM_LEFT | OVERWRITE;
constexpr FormField kFields[] = {
    // row col  field            picture                   attributes                help
    { 8,  3, LOG::DATE,      date_picture("m/dd/yy"),   NUMLOCK | OVERWRITE,      "DATE"},
    { 8, 13, LOG::AIRLINE,   text_picture(20),          kTyped},
    { 8, 34, LOG::FLIGHT,    text_picture(4),           kTyped | NUMLOCK},
    { 8, 42, LOG::CLASS,     text_picture(1),           kTyped | UPPER},
    { 8, 46, LOG::FROM_CITY, text_picture(19),          kTyped},
    { 8, 66, LOG::MILES,     number_picture("ZZ,ZZ0"),  NUMLOCK | OVERWRITE},
    { 9, 46, LOG::TO_CITY,   text_picture(19),          kTyped,                   "CITY"},
    {.attributes = REQUIRED, .help = "UPDATE  ", .check = update_balance,
     .kind = FormFieldKind::kChoice, .options = kYesNo,
     .variable = [] { return bind_text(UPD_BALANCE); }},
};
// clang-format on

constexpr int kAirlineStop = 3;
constexpr int kFromCityStop = 6;

constexpr LookUpCopy kProgramCopies[] = {{FFC::DESC, LOG::AIRLINE}};
constexpr LookUp kProgramLookUp = {.form_field = LOG::AIRLINE,
                                   .key_field = FFC::DESC,
                                   .key = FFC::DESC_KEY,
                                   .browse = MEMBER_MAINT,
                                   .copies = kProgramCopies};

// Only a picked pair fills the arrival city and the miles; the departure field alone leaves
// them as typed.
constexpr LookUpCopy kCityPairCopies[] = {
    {MIL::FROM_CITY, LOG::FROM_CITY},
    {MIL::TO_CITY, LOG::TO_CITY},
    {MIL::MILES, LOG::MILES},
};
constexpr LookUp kCityPairLookUp = {.form_field = LOG::FROM_CITY,
                                    .key_field = MIL::FROM_CITY,
                                    .key = MIL::CITY_KEY,
                                    .browse = CITY_DIS,
                                    .copies = kCityPairCopies};

void look_up_on_f2(FormRun& form) {
  const int stop = form.current();
  if (stop == kAirlineStop) {
    if (look_up(form, kProgramLookUp)) {
      form.state<ProgramCredit>().picked(rec::pointer(FileId::FFCLUBS));
      form.edit_again(stop + 1);
    }
  } else if (stop == kFromCityStop) {
    if (look_up(form, kCityPairLookUp)) form.edit_again(stop + 1);
  } else {
    screen().beep();
  }
}

constexpr FormKey kKeys[] = {{key::f(2), look_up_on_f2}};

bool update_balance(FormRun& form) {
  ProgramCredit& credit = form.state<ProgramCredit>();
  if (credit.answer(UPD_BALANCE == "Y") == ProgramCredit::Outcome::kBalanceFull) {
    MESSAGE = std::string(kBalanceFullMessage);
    return false;  // the answer is asked again; "N" saves the flight without a credit
  }
  return true;
}

// The programme credited goes into FFCLUBS.DAT in one change with the flight: a flight the
// log does not hold earns nothing, and a delete takes nothing back.
bool credit_saved_with_flight(FormRun& form, std::int16_t action, FileId* other) {
  if (action == 3 || !form.state<ProgramCredit>().prepare_save()) return false;
  *other = FileId::FFCLUBS;
  return true;
}

void after_flight_written(FormRun& form, std::int16_t action) {
  if (action == 3) return;
  const ProgramCredit& credit = form.state<ProgramCredit>();
  if (credit.nothing_to_credit()) {
    // The flight is saved: a notice, not a write error that may end the program.
    message_window(ProgramCredit::nothing_credited_message(rec::text(LOG::AIRLINE)));
    return;
  }
  if (credit.read_error() != record_error::kNone)
    stop_message(record_error_text(credit.read_error()));
}

}  // namespace

constexpr FormSpec kLogForm = {
    .file = FileId::LOG,
    .layout = {.window = inside(form_window(13, 73), kBlueOnCyan), .help = "LOG", .texts = kTexts},
    .message_row = 4,
    .message_col = 23,
    .fields = kFields,
    .keys = kKeys,
    .saved_with = credit_saved_with_flight,
    .after_write = after_flight_written,
};

std::span<const FormField> logmaint_form_fields() {
  return kLogForm.fields;
}

void LOGMAINT() {
  // The credit of the flight being edited: each call of the form starts it afresh.
  ProgramCredit credit;
  run_form(kLogForm, ScreenState(credit));
}

}  // namespace zt
