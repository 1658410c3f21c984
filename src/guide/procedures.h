// The travel guide's procedures by their system names, with the screen each opens: the app joins
// this table into the registry that the menus call by name.
#pragma once

#include "engines/procedure_entry.h"
#include "guide/guide.h"

namespace zt {

// clang-format off
inline constexpr ProcedureEntry kGuideProcedures[] = {
    // name           procedure      screen
    {"CITY_GENERAL",  CITY_GENERAL,  kCityGeneralList},
    {"CITY_HOTEL",    CITY_HOTEL,    kCityHotelList},
    {"CITY_REST",     CITY_REST,     kCityRestList},
    {"CITY_AIRPORT",  CITY_AIRPORT,  kCityAirportList},
    {"CITY_SPORTS",   CITY_SPORTS,   kCitySportsList},
    {"CITY_RADIO",    CITY_RADIO,    kCityRadioList},
    {"CITY_EDUC",     CITY_EDUC,     kCityEducList},
    {"CITY_CORP",     CITY_CORP,     kCityCorpList},
    {"CTY_GENERAL",   CTY_GENERAL,   kCityGeneralView},
    {"CTY_SPORTS",    CTY_SPORTS,    kCitySportsView},
    {"CTY_RADIO",     CTY_RADIO,     kCityRadioView},
    {"CTY_EDUC",      CTY_EDUC,      kCityEducView},
    {"CTY_CORP",      CTY_CORP,      kCityCorpView},
    {"USER_TAB",      USER_TAB,      kUserNotesLookUp},
    {"USR_CITY_TAB",  USR_CITY_TAB,  kUserNotesList},
    {"USR_FROM",      USR_FROM,      kUserNotesForm},
    {"STATE",         STATE,         kStateList},
    {"COUNTRY",       COUNTRY,       kCountryList},
    {"STATE_INQ",     STATE_INQ,     kStateView},
    {"COUNTRY_INQ",   COUNTRY_INQ,   kCountryView},
    {"CHOOSE_CITY",   CHOOSE_CITY,   {kChooseCityPrompt, kChooseCityEntries}},
    {"CITY_RPT",      CITY_RPT},
};
// clang-format on

}  // namespace zt
