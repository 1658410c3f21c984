// The travel vendor partnerships: which partners (car rental firms, hotels, bank cards, partner
// airlines, others) earn points with which airline's programme, kept in X_REF.DAT and looked up
// from either side.
#pragma once

#include <span>

namespace zt {

struct BrowseSpec;
struct FormField;
struct FormSpec;
struct ViewSpec;

// The list of every link by airline; Ins, Enter and Del go through FF_X. With ACTION 4 on
// entry, Enter picks the highlighted link.
void FF_X_MAIN();
// The update form of one link, by ACTION (1 add, 2 change, 3 delete).
void FF_X();
// The fields of FF_X with their pictures and rules, so that values reaching the file without
// the screen (an import) pass the rules that typing them would.
std::span<const FormField> ff_x_form_fields();
// One link shown whole, for reading: writes nothing, refuses adding and deleting.
void V_XREF();

// The look-ups, each a list of the links that pass its filter; Enter shows one through V_XREF.
// By airline: every link whose airline is not blank.
void AIRX();
// By partner, the links of one type letter: C car, H hotel, B bank card, A airline, O other.
void CARX();
void HOTELX();
void CARDX();
void OAIR_INQ();
void PART_INQ();

// The printed cross-reference, by airline.
void FF_X_RPT();

// Their screens.
extern const BrowseSpec kLinkList, kAirx, kCarx, kHotelx, kCardx, kOairInq, kPartInq;
extern const FormSpec kLinkForm;
extern const ViewSpec kLinkView;

}  // namespace zt
