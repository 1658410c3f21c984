// The global work variables that procedures hand each other besides the record buffers.
// None of them is stored; each starts as the program starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zt {

// 1 add, 2 change, 3 delete, 4 select (a browse called as a look-up list); 0 on return: done.
inline std::int16_t ACTION = 0;
// The update forms' message line, 30 characters, shown centred.
inline std::string MESSAGE;
// The main menu's bottom line, 32 characters; the main menu shows its first 30.
inline constexpr std::string_view kBanner = "  ZORVAN-TELI 3.3 - Welcome!    ";
inline std::string MENU_LINE{kBanner};
// Line and page counters of the report being printed.
inline std::int16_t RPT_LINE = 0;
inline std::int16_t RPT_PAGE = 0;
// The output device that seven reports name; a leading "+" while a report prints.
inline std::string RPT_DEVICE;
// The travel log's last answer to the balance question.
inline std::string UPD_BALANCE = "N";
// The city handed from the city prompt to the city listing.
inline std::string CHOSEN_CITY;

// Stores `text` into a fixed-width work variable: cut, or blank-padded, to `width`.
inline void assign_fixed(std::string& variable, std::string_view text, std::size_t width) {
  variable.assign(text.substr(0, width));
  variable.resize(width, ' ');
}

// Every work variable as it is when the program starts (a new run in the same process: tests).
inline void reset_work_variables() {
  ACTION = 0;
  MESSAGE.clear();
  MENU_LINE = kBanner;
  RPT_LINE = 0;
  RPT_PAGE = 0;
  RPT_DEVICE.clear();
  UPD_BALANCE = "N";
  CHOSEN_CITY.clear();
}

}  // namespace zt
