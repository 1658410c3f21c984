// The master-data procedures of the Factory Menu: the city file behind the travel guide and the
// mileage file behind the distance lists, each a list over the whole file with its form.
#pragma once

namespace zt {

struct BrowseSpec;
struct FormSpec;

// Every CITY.DAT record of every type, in city order, five lines an entry; and its form.
void FACT_NIX();
void NIX_MAINT();

// Every MILEAGE.DAT pair in city order, with the number of pairs; and its form, which refuses
// a pair of abbreviations another record has.
void MILEAGE_TAB();
void MILEAGE_FORM();

// Their screens.
extern const BrowseSpec kCityFile, kMileageFile;
extern const FormSpec kCityForm, kMileageForm;

}  // namespace zt
