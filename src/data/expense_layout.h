// EXPENSE.DAT: one weekly expense report per record, a grid of twelve expense rows by six days.
// The record keeps every row's day-1 amount together, then each row's days 2 to 6 (a MISC
// row's label first), so offsets do not run row by row.
#pragma once

#include "data/field_ref.h"

namespace zt::EXP {

// Describes the 543-byte EXPENSE.DAT record as constants and then regroups its amounts for use by
// row and day. The named fields follow the stored order, which splits day 1 from days 2 to 6;
// kAmounts hides that split, so code can walk the grid without knowing any offset. Fields lie end
// to end without gaps, so a change of size anywhere shifts each later offset and the length in
// kLayout.
inline constexpr FileId kFile = FileId::EXPENSE;
inline constexpr std::string_view kAmountMask = "ZZZ0.99";

// Gives all 72 grid amounts the same size and mask, leaving only name and offset to vary. An
// amount takes four bytes, which is why neighbouring amounts are four apart. Being constexpr, it
// lets the fields be compile-time constants.
constexpr FieldRef amount(std::string_view name, int offset) {
  return decimal_field(kFile, name, offset, 5, 2, kAmountMask);
}

// Fills the first ten bytes, up to DESC at 10, and is the only part of the record's key.
inline constexpr FieldRef WEEK_OF = date_text_field(kFile, "EXP:WEEK_OF", 0);
inline constexpr FieldRef DESC = text_field(kFile, "EXP:DESC", 10, 30);
inline constexpr FieldRef NOTE = text_field(kFile, "EXP:NOTE", 40, 60);
inline constexpr FieldRef NOTE2 = text_field(kFile, "EXP:NOTE2", 100, 60);

// The six dates are text of eight characters, at 160 + 8 * (day - 1): DATE_4 is at 160 + 24 = 184.
inline constexpr FieldRef DATE_1 = text_field(kFile, "EXP:DATE_1", 160, 8);
inline constexpr FieldRef DATE_2 = text_field(kFile, "EXP:DATE_2", 168, 8);
inline constexpr FieldRef DATE_3 = text_field(kFile, "EXP:DATE_3", 176, 8);
inline constexpr FieldRef DATE_4 = text_field(kFile, "EXP:DATE_4", 184, 8);
inline constexpr FieldRef DATE_5 = text_field(kFile, "EXP:DATE_5", 192, 8);
inline constexpr FieldRef DATE_6 = text_field(kFile, "EXP:DATE_6", 200, 8);
// One character per day at 208 + (day - 1), so DAY_6 is at 213 and the first amount follows at
// 214.
inline constexpr FieldRef DAY_1 = text_field(kFile, "EXP:DAY_1", 208, 1);
inline constexpr FieldRef DAY_2 = text_field(kFile, "EXP:DAY_2", 209, 1);
inline constexpr FieldRef DAY_3 = text_field(kFile, "EXP:DAY_3", 210, 1);
inline constexpr FieldRef DAY_4 = text_field(kFile, "EXP:DAY_4", 211, 1);
inline constexpr FieldRef DAY_5 = text_field(kFile, "EXP:DAY_5", 212, 1);
inline constexpr FieldRef DAY_6 = text_field(kFile, "EXP:DAY_6", 213, 1);

// Day 1 of every row.
inline constexpr FieldRef BREAKFAST_1 = amount("EXP:BREAKFAST_1", 214);
// Day-1 amounts start at 214 + 4 * row, with rows counted from 0 as in kAmounts: HOTEL is row 6,
// so HOTEL_1 is at 214 + 24 = 238.
inline constexpr FieldRef LUNCH_1 = amount("EXP:LUNCH_1", 218);
inline constexpr FieldRef DINNER_1 = amount("EXP:DINNER_1", 222);
inline constexpr FieldRef MISC1_1 = amount("EXP:MISC1_1", 226);
inline constexpr FieldRef AIR_1 = amount("EXP:AIR_1", 230);
inline constexpr FieldRef CAR_1 = amount("EXP:CAR_1", 234);
inline constexpr FieldRef HOTEL_1 = amount("EXP:HOTEL_1", 238);
inline constexpr FieldRef TIPS_1 = amount("EXP:TIPS_1", 242);
inline constexpr FieldRef PARKING_1 = amount("EXP:PARKING_1", 246);
inline constexpr FieldRef MISC2_1 = amount("EXP:MISC2_1", 250);
inline constexpr FieldRef MISC3_1 = amount("EXP:MISC3_1", 254);
inline constexpr FieldRef MISC4_1 = amount("EXP:MISC4_1", 258);

// The twelve day-1 amounts end at 214 + 48 = 262, where days 2 to 6 begin. Within a row, day d is
// at the row's day-2 offset + 4 * (d - 2): BREAKFAST_4 is at 262 + 8 = 270.
inline constexpr FieldRef BREAKFAST_2 = amount("EXP:BREAKFAST_2", 262);
inline constexpr FieldRef BREAKFAST_3 = amount("EXP:BREAKFAST_3", 266);
inline constexpr FieldRef BREAKFAST_4 = amount("EXP:BREAKFAST_4", 270);
inline constexpr FieldRef BREAKFAST_5 = amount("EXP:BREAKFAST_5", 274);
inline constexpr FieldRef BREAKFAST_6 = amount("EXP:BREAKFAST_6", 278);

// A row without a label takes 20 bytes here, five amounts of four, so LUNCH_2 is at 262 + 20 =
// 282.
inline constexpr FieldRef LUNCH_2 = amount("EXP:LUNCH_2", 282);
inline constexpr FieldRef LUNCH_3 = amount("EXP:LUNCH_3", 286);
inline constexpr FieldRef LUNCH_4 = amount("EXP:LUNCH_4", 290);
inline constexpr FieldRef LUNCH_5 = amount("EXP:LUNCH_5", 294);
inline constexpr FieldRef LUNCH_6 = amount("EXP:LUNCH_6", 298);

inline constexpr FieldRef DINNER_2 = amount("EXP:DINNER_2", 302);
inline constexpr FieldRef DINNER_3 = amount("EXP:DINNER_3", 306);
inline constexpr FieldRef DINNER_4 = amount("EXP:DINNER_4", 310);
inline constexpr FieldRef DINNER_5 = amount("EXP:DINNER_5", 314);
inline constexpr FieldRef DINNER_6 = amount("EXP:DINNER_6", 318);

// The nine-character label comes before the row's day-2 amount, so MISC1_2 is at 322 + 9 = 331 and
// the whole stretch takes 29 bytes instead of 20. MISC1_1 is not beside it but back in the day-1
// block at 226.
inline constexpr FieldRef MISC1_D = text_field(kFile, "EXP:MISC1_D", 322, 9);
inline constexpr FieldRef MISC1_2 = amount("EXP:MISC1_2", 331);
inline constexpr FieldRef MISC1_3 = amount("EXP:MISC1_3", 335);
inline constexpr FieldRef MISC1_4 = amount("EXP:MISC1_4", 339);
inline constexpr FieldRef MISC1_5 = amount("EXP:MISC1_5", 343);
inline constexpr FieldRef MISC1_6 = amount("EXP:MISC1_6", 347);

// Starts 29 bytes after MISC1_D, at 322 + 29 = 351; the five unlabelled rows from AIR to PARKING
// then follow at steps of 20.
inline constexpr FieldRef AIR_2 = amount("EXP:AIR_2", 351);
inline constexpr FieldRef AIR_3 = amount("EXP:AIR_3", 355);
inline constexpr FieldRef AIR_4 = amount("EXP:AIR_4", 359);
inline constexpr FieldRef AIR_5 = amount("EXP:AIR_5", 363);
inline constexpr FieldRef AIR_6 = amount("EXP:AIR_6", 367);

inline constexpr FieldRef CAR_2 = amount("EXP:CAR_2", 371);
inline constexpr FieldRef CAR_3 = amount("EXP:CAR_3", 375);
inline constexpr FieldRef CAR_4 = amount("EXP:CAR_4", 379);
inline constexpr FieldRef CAR_5 = amount("EXP:CAR_5", 383);
inline constexpr FieldRef CAR_6 = amount("EXP:CAR_6", 387);

inline constexpr FieldRef HOTEL_2 = amount("EXP:HOTEL_2", 391);
inline constexpr FieldRef HOTEL_3 = amount("EXP:HOTEL_3", 395);
inline constexpr FieldRef HOTEL_4 = amount("EXP:HOTEL_4", 399);
inline constexpr FieldRef HOTEL_5 = amount("EXP:HOTEL_5", 403);
inline constexpr FieldRef HOTEL_6 = amount("EXP:HOTEL_6", 407);

inline constexpr FieldRef TIPS_2 = amount("EXP:TIPS_2", 411);
inline constexpr FieldRef TIPS_3 = amount("EXP:TIPS_3", 415);
inline constexpr FieldRef TIPS_4 = amount("EXP:TIPS_4", 419);
inline constexpr FieldRef TIPS_5 = amount("EXP:TIPS_5", 423);
inline constexpr FieldRef TIPS_6 = amount("EXP:TIPS_6", 427);

// The last unlabelled row; PARKING_6 ends at byte 450, just before the label of MISC2.
inline constexpr FieldRef PARKING_2 = amount("EXP:PARKING_2", 431);
inline constexpr FieldRef PARKING_3 = amount("EXP:PARKING_3", 435);
inline constexpr FieldRef PARKING_4 = amount("EXP:PARKING_4", 439);
inline constexpr FieldRef PARKING_5 = amount("EXP:PARKING_5", 443);
inline constexpr FieldRef PARKING_6 = amount("EXP:PARKING_6", 447);

// From here three labelled rows follow one another at steps of 29: labels at 451, 480 and 509.
inline constexpr FieldRef MISC2_D = text_field(kFile, "EXP:MISC2_D", 451, 9);
inline constexpr FieldRef MISC2_2 = amount("EXP:MISC2_2", 460);
inline constexpr FieldRef MISC2_3 = amount("EXP:MISC2_3", 464);
inline constexpr FieldRef MISC2_4 = amount("EXP:MISC2_4", 468);
inline constexpr FieldRef MISC2_5 = amount("EXP:MISC2_5", 472);
inline constexpr FieldRef MISC2_6 = amount("EXP:MISC2_6", 476);

inline constexpr FieldRef MISC3_D = text_field(kFile, "EXP:MISC3_D", 480, 9);
inline constexpr FieldRef MISC3_2 = amount("EXP:MISC3_2", 489);
inline constexpr FieldRef MISC3_3 = amount("EXP:MISC3_3", 493);
inline constexpr FieldRef MISC3_4 = amount("EXP:MISC3_4", 497);
inline constexpr FieldRef MISC3_5 = amount("EXP:MISC3_5", 501);
inline constexpr FieldRef MISC3_6 = amount("EXP:MISC3_6", 505);

// The last labelled row: its label starts at 509, its day-2 amount at 518, and MISC4_6 ends at
// byte 537, just before TOTAL.
inline constexpr FieldRef MISC4_D = text_field(kFile, "EXP:MISC4_D", 509, 9);
inline constexpr FieldRef MISC4_2 = amount("EXP:MISC4_2", 518);
inline constexpr FieldRef MISC4_3 = amount("EXP:MISC4_3", 522);
inline constexpr FieldRef MISC4_4 = amount("EXP:MISC4_4", 526);
inline constexpr FieldRef MISC4_5 = amount("EXP:MISC4_5", 530);
inline constexpr FieldRef MISC4_6 = amount("EXP:MISC4_6", 534);

// Wider than a grid amount, with five bytes from 538 to 542, which gives the record length of 543.
// It is a stored field of its own; nothing in this layout ties it to the amounts.
inline constexpr FieldRef TOTAL = decimal_field(kFile, "EXP:TOTAL", 538, 7, 2, "Z,ZZZ,ZZ0.99");

// Lists the fields in stored order, by rising offset, so it does not run row by row like kAmounts.
// The array takes its size from the list, so a field left out still compiles but is then absent
// from kLayout.
inline constexpr FieldRef kFields[] = {
    WEEK_OF,     DESC,      NOTE,     NOTE2,   DATE_1,      DATE_2,      DATE_3,      DATE_4,
    DATE_5,      DATE_6,    DAY_1,    DAY_2,   DAY_3,       DAY_4,       DAY_5,       DAY_6,
    BREAKFAST_1, LUNCH_1,   DINNER_1, MISC1_1, AIR_1,       CAR_1,       HOTEL_1,     TIPS_1,
    PARKING_1,   MISC2_1,   MISC3_1,  MISC4_1, BREAKFAST_2, BREAKFAST_3, BREAKFAST_4, BREAKFAST_5,
    BREAKFAST_6, LUNCH_2,   LUNCH_3,  LUNCH_4, LUNCH_5,     LUNCH_6,     DINNER_2,    DINNER_3,
    DINNER_4,    DINNER_5,  DINNER_6, MISC1_D, MISC1_2,     MISC1_3,     MISC1_4,     MISC1_5,
    MISC1_6,     AIR_2,     AIR_3,    AIR_4,   AIR_5,       AIR_6,       CAR_2,       CAR_3,
    CAR_4,       CAR_5,     CAR_6,    HOTEL_2, HOTEL_3,     HOTEL_4,     HOTEL_5,     HOTEL_6,
    TIPS_2,      TIPS_3,    TIPS_4,   TIPS_5,  TIPS_6,      PARKING_2,   PARKING_3,   PARKING_4,
    PARKING_5,   PARKING_6, MISC2_D,  MISC2_2, MISC2_3,     MISC2_4,     MISC2_5,     MISC2_6,
    MISC3_D,     MISC3_2,   MISC3_3,  MISC3_4, MISC3_5,     MISC3_6,     MISC4_D,     MISC4_2,
    MISC4_3,     MISC4_4,   MISC4_5,  MISC4_6, TOTAL,
};

// The amounts as a grid: kAmounts[row][day - 1], rows in the order BREAKFAST ... MISC4.
inline constexpr int kRows = 12;
inline constexpr int kDays = 6;
// The first index counts from 0 and the second is the day less one: kAmounts[6][3] is HOTEL_4, at
// offset 399. Column 0 comes from the day-1 block and the other columns from the row's own
// stretch, so stepping through a row does not step evenly through the record.
inline constexpr FieldRef kAmounts[kRows][kDays] = {
    {BREAKFAST_1, BREAKFAST_2, BREAKFAST_3, BREAKFAST_4, BREAKFAST_5, BREAKFAST_6},
    {LUNCH_1, LUNCH_2, LUNCH_3, LUNCH_4, LUNCH_5, LUNCH_6},
    {DINNER_1, DINNER_2, DINNER_3, DINNER_4, DINNER_5, DINNER_6},
    {MISC1_1, MISC1_2, MISC1_3, MISC1_4, MISC1_5, MISC1_6},
    {AIR_1, AIR_2, AIR_3, AIR_4, AIR_5, AIR_6},
    {CAR_1, CAR_2, CAR_3, CAR_4, CAR_5, CAR_6},
    {HOTEL_1, HOTEL_2, HOTEL_3, HOTEL_4, HOTEL_5, HOTEL_6},
    {TIPS_1, TIPS_2, TIPS_3, TIPS_4, TIPS_5, TIPS_6},
    {PARKING_1, PARKING_2, PARKING_3, PARKING_4, PARKING_5, PARKING_6},
    {MISC2_1, MISC2_2, MISC2_3, MISC2_4, MISC2_5, MISC2_6},
    {MISC3_1, MISC3_2, MISC3_3, MISC3_4, MISC3_5, MISC3_6},
    {MISC4_1, MISC4_2, MISC4_3, MISC4_4, MISC4_5, MISC4_6},
};
// Indexed by MISC number less one, not by grid row: label 0 belongs to kAmounts row 3, and labels
// 1 to 3 to rows 9 to 11.
inline constexpr FieldRef kRowLabels[4] = {MISC1_D, MISC2_D, MISC3_D, MISC4_D};

// A key is given as a list of parts even when, as here, it has just one.
inline constexpr FieldRef kWeekKeyParts[] = {WEEK_OF};
inline constexpr KeyRef WEEK_KEY{kFile, 0, "EXP:WEEK_KEY", kWeekKeyParts, true, false};
inline constexpr KeyRef kKeys[] = {WEEK_KEY};

// The length must equal the end of the last field, 538 + 5 = 543, and has to be changed by hand
// together with the offsets.
inline constexpr FileLayout kLayout{kFile, "EXPENSE.DAT", "EXP", 543, kFields, kKeys};

}  // namespace zt::EXP
