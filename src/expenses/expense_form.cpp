// EXPENSE: the sheet of one week. The header fields come first, then the grid is entered by
// day, down each column: the fields are declared in that order, so that Enter goes down the
// column and Up to the cell above. The user's four row labels are visited once, on the way
// down the first day. Every row, day and grand total is worked out afresh at each pass, and
// the grand total is stored in EXP:TOTAL before every wait and right before every save.
#include <array>
#include <utility>

#include "data/expense_layout.h"
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "expenses/expenses.h"
#include "expenses/week_totals.h"

namespace zt {
namespace {

using expenses::in_cents;

constexpr std::uint8_t kYellowOnRed = pc_attr(PcColour::kYellow, PcColour::kRed);

// Up to four integer digits and two decimals (9999.99); the grand total up to 99,999.99. A
// total past its mask shows as stars.
constexpr std::string_view kTotalMask = "ZZZ0.99";
constexpr std::string_view kGrandTotalMask = "ZZ,ZZ0.99";

constexpr unsigned kText = TRIM_LEFT;
constexpr unsigned kTypedDate = TRIM_LEFT | NUMLOCK | OVERWRITE;
constexpr unsigned kRowLabel = TRIM_LEFT | OVERWRITE;
constexpr unsigned kAmount = NUMLOCK | INSERT;
constexpr unsigned kAmountInRunMode = NUMLOCK;  // typed in the run's typing mode

// clang-format off
constexpr FormField kHeaderFields[] = {
    // row col  field         picture                     attributes   help
    { 5, 14, EXP::WEEK_OF, date_picture("m/dd/yyyy"),  kTypedDate,  "ENDING"},
    { 5, 40, EXP::DESC,    text_picture(30),            kText},
    { 6, 14, EXP::NOTE,    text_picture(60),            kText,       "NOTE"},
    { 8, 14, EXP::DATE_1,  text_picture(8),             kTypedDate,  "DATE"},
    { 8, 23, EXP::DATE_2,  text_picture(8),             kTypedDate,  "DATE"},
    { 8, 32, EXP::DATE_3,  text_picture(8),             kTypedDate,  "DATE"},
    { 8, 41, EXP::DATE_4,  text_picture(8),             kTypedDate,  "DATE"},
    { 8, 50, EXP::DATE_5,  text_picture(8),             kTypedDate,  "DATE"},
    { 8, 59, EXP::DATE_6,  text_picture(8),             kTypedDate,  "DATE"},
    { 9, 17, EXP::DAY_1,   text_picture(1),             kText,       "DAY"},
    { 9, 26, EXP::DAY_2,   text_picture(1),             kText,       "DAY"},
    { 9, 35, EXP::DAY_3,   text_picture(1),             kText,       "DAY"},
    { 9, 44, EXP::DAY_4,   text_picture(1),             kText,       "DAY"},
    { 9, 53, EXP::DAY_5,   text_picture(1),             kText,       "DAY"},
    { 9, 62, EXP::DAY_6,   text_picture(1),             kText,       "DAY"},
};

// The twelve expense rows, in the order of EXP::kAmounts. A row the user names has its label
// field in place of a fixed label.
struct ExpenseRow {
  int screen_row;
  std::string_view label;
  FieldRef label_field;
  std::string_view help;
  unsigned day_1_attributes;
};
constexpr ExpenseRow kExpenseRows[EXP::kRows] = {
    // row  label          user's label   help    day-1 typing
    {10, "Breakfast:", {},           "MEAL", kAmount},
    {11, "Lunch    :", {},           "MEAL", kAmountInRunMode},
    {12, "Dinner   :", {},           "MEAL", kAmountInRunMode},
    {13, {},           EXP::MISC1_D, "EXP",  kAmountInRunMode},
    {14, "Air      :", {},           "EXP",  kAmount},
    {15, "Car      :", {},           "EXP",  kAmount},
    {16, "Hotel    :", {},           "EXP",  kAmount},
    {17, "Tips     :", {},           "EXP",  kAmount},
    {18, "Parking  :", {},           "EXP",  kAmount},
    {19, {},           EXP::MISC2_D, "EXP",  kAmountInRunMode},
    {20, {},           EXP::MISC3_D, "EXP",  kAmountInRunMode},
    {21, {},           EXP::MISC4_D, "EXP",  kAmount},
};
constexpr int kDayColumns[EXP::kDays] = {14, 23, 32, 41, 50, 59};
constexpr int kLabelColumn = 4;
constexpr int kRowTotalColumn = 69;
constexpr int kDayTotalRow = 23;

constexpr ScreenText kFixedTexts[] = {
    // row col  text                                                    attr
    { 2, 35, "ZORVAN-TELI"},
    { 3, 32, "EXPENSE REPORTING"},
    { 5,  4, "Week Of  :"},
    { 5, 28, "Description:"},
    { 6,  4, "Notes    :"},
    { 8,  4, "Date     :"},
    { 9,  4, "Day      :"},
    {22, 14, "-------  -------  -------  -------  -------  -------"},
    {23,  4, "Total    :"},
    {23, 68, "========"},
    {24, 54, "Grand Total"},
};

constexpr PaintedArea kPainted[] = {
    // row col rows cols attr
    { 2,  2, 23, 76, kBlackOnCyan},
    { 2, 31,  2, 20, kBlueOnCyan},
};
// clang-format on

// --- what the rows table gives: the fields in their order of entry, the texts of each row ---

constexpr std::size_t kLabelFields = 4;
constexpr std::size_t kGridFieldCount =
    kLabelFields + static_cast<std::size_t>(EXP::kRows) * EXP::kDays;

// The grid after the header: the user's row labels on the way down the first day, then each
// day's amounts down its column.
constexpr std::array<FormField, kGridFieldCount> grid_in_order_of_entry() {
  std::array<FormField, kGridFieldCount> fields{};
  std::size_t n = 0;
  for (int day = 1; day <= EXP::kDays; ++day) {
    for (int r = 0; r < EXP::kRows; ++r) {
      const ExpenseRow& row = kExpenseRows[r];
      if (day == 1 && row.label_field.is_set())
        fields[n++] = {.row = row.screen_row,
                       .col = kLabelColumn,
                       .field = row.label_field,
                       .picture = text_picture(9),
                       .attributes = kRowLabel,
                       .help = "MISC_D"};
      fields[n++] = {.row = row.screen_row,
                     .col = kDayColumns[day - 1],
                     .field = EXP::kAmounts[r][day - 1],
                     .attributes = day == 1 ? row.day_1_attributes : kAmount,
                     .help = row.help};
    }
  }
  return fields;
}
constexpr auto kFields = concat(kHeaderFields, grid_in_order_of_entry());
static_assert(kFields.back().field == EXP::MISC4_6, "the last day's last cell completes the form");

// Each row: its label (or the ":" after the user's label) and the rule before its total.
constexpr std::size_t kRowTextCount = 2 * static_cast<std::size_t>(EXP::kRows);
constexpr std::array<ScreenText, kRowTextCount> texts_of_the_rows() {
  std::array<ScreenText, kRowTextCount> texts{};
  std::size_t n = 0;
  for (const ExpenseRow& row : kExpenseRows) {
    texts[n++] = row.label_field.is_set() ? ScreenText{row.screen_row, 13, ":"}
                                          : ScreenText{row.screen_row, kLabelColumn, row.label};
    texts[n++] = {row.screen_row, 67, "|"};
  }
  return texts;
}
constexpr auto kTexts = concat(kFixedTexts, texts_of_the_rows());

// --- the totals on the screen and in the record ---

template <int Row>
std::string row_total_text(const ScreenState&) {
  return format_exact(in_cents(expenses::row_total_cents(Row)), kTotalMask);
}
template <int Day>
std::string day_total_text(const ScreenState&) {
  return format_exact(in_cents(expenses::day_total_cents(Day)), kTotalMask);
}
std::string week_total_text(const ScreenState&) {
  return format_exact(in_cents(expenses::week_total_cents()), kGrandTotalMask);
}

template <std::size_t... Row, std::size_t... Day>
constexpr auto totals_on_the_sheet(std::index_sequence<Row...>, std::index_sequence<Day...>) {
  return std::array{
      ShownField{.row = kExpenseRows[Row].screen_row,
                 .col = kRowTotalColumn,
                 .compute = row_total_text<static_cast<int>(Row)>,
                 .width = static_cast<int>(kTotalMask.size())}...,
      ShownField{.row = kDayTotalRow,
                 .col = kDayColumns[Day],
                 .compute = day_total_text<static_cast<int>(Day) + 1>,
                 .width = static_cast<int>(kTotalMask.size())}...,
      ShownField{.row = 24,
                 .col = 67,
                 .compute = week_total_text,
                 .width = static_cast<int>(kGrandTotalMask.size())},
  };
}
constexpr auto kTotals = totals_on_the_sheet(std::make_index_sequence<EXP::kRows>(),
                                             std::make_index_sequence<EXP::kDays>());

// The stored total is the one last shown, and before a save it is worked out from the amounts
// as they are then stored, however the form got to the save.
void store_week_total(FormRun&) {
  rec::set_exact(EXP::TOTAL, in_cents(expenses::week_total_cents()));
}

}  // namespace

constexpr FormSpec kExpenseForm = {
    .file = FileId::EXPENSE,
    .layout = {.window = inside(form_window(25, 78), kYellowOnRed),
               .help = "EXPENSE",
               .painted = kPainted,
               .texts = kTexts},
    .message_row = 4,
    .message_col = 25,
    .fields = kFields,
    .shown = kTotals,
    .before_wait = store_week_total,
    .before_write = store_week_total,
};

std::span<const FormField> expense_form_fields() {
  return kExpenseForm.fields;
}

void EXPENSE() {
  run_form(kExpenseForm);
}

}  // namespace zt
