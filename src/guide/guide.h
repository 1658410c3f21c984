// The travel guide's procedures: the look-ups of CITY.DAT by category with their views, the
// user's own notes on cities, states and countries, and the printed listing of one city.
#pragma once

#include "engines/report_engine.h"

namespace zt {

struct BrowseSpec;
struct EntryField;
struct FormSpec;
struct ScreenLayout;
struct ViewSpec;

// The category lists of CITY.DAT, each restricted to its record type and searched by city.
// These five open a view of the whole record on Enter ...
void CITY_GENERAL();
void CITY_SPORTS();
void CITY_RADIO();
void CITY_EDUC();
void CITY_CORP();
// ... these three show it in a panel below the list.
void CITY_HOTEL();
void CITY_REST();
void CITY_AIRPORT();

// The views of one CITY.DAT record, display-only: Enter closes with ACTION 0, Esc as it was,
// and a call to add or delete (ACTION 1 or 3) beeps three times.
void CTY_GENERAL();
void CTY_SPORTS();
void CTY_RADIO();
void CTY_EDUC();
void CTY_CORP();

// States and provinces ("SR") and countries ("NR"), searched by name, and their views.
void STATE();
void COUNTRY();
void STATE_INQ();
void COUNTRY_INQ();

// The user's notes on cities: the read-only look-up with the notes in its panel, the list that
// maintains them and the form of one notes record.
void USER_TAB();
void USR_CITY_TAB();
void USR_FROM();

// The prompt for the city to print (CHOSEN_CITY): Enter sets ACTION 0, Esc leaves it as it
// was; and the listing of every record of that city but states and countries.
void CHOOSE_CITY();
void CITY_RPT();

// The listing's layout, for the tests.
extern const ReportSpec kCityListingReport;

// The screens of these procedures.
extern const BrowseSpec kCityGeneralList, kCitySportsList, kCityRadioList, kCityEducList,
    kCityCorpList, kCityHotelList, kCityRestList, kCityAirportList;
extern const ViewSpec kCityGeneralView, kCitySportsView, kCityRadioView, kCityEducView,
    kCityCorpView;
extern const BrowseSpec kStateList, kCountryList;
extern const ViewSpec kStateView, kCountryView;
extern const BrowseSpec kUserNotesLookUp, kUserNotesList;
extern const FormSpec kUserNotesForm;
extern const ScreenLayout kChooseCityPrompt;
extern const EntryField kChooseCityEntries[1];

}  // namespace zt
