// The membership and travel-log procedures: the programme lists and their forms, and the flight
// log whose form credits a flight's points to its programme.
#pragma once

#include <span>

namespace zt {

struct BrowseSpec;
struct FormField;
struct FormSpec;
struct ViewSpec;

// The list of programmes by name; Ins, Enter and Del go through FF_MEM. With ACTION 4 on entry
// it is the travel log's programme look-up: Enter picks the highlighted programme.
void MEMBER_MAINT();
// The update form of one membership, by ACTION (1 add, 2 change, 3 delete).
void FF_MEM();
// The fields of FF_MEM with their pictures and rules, so that values reaching the file without
// the screen (an import) pass the rules that typing them would.
std::span<const FormField> ff_mem_form_fields();
// The programmes for reading; Enter shows one through MEM_INQ.
void MEMBER_INQ();
// Every field of one membership, display only; refuses adding and deleting with three beeps.
void MEM_INQ();
// The flights by date; Ins, Enter and Del go through LOGMAINT.
void TRAVLOG();
// The update form of one flight, with the F2 look-ups and the balance update.
void LOGMAINT();
// The fields of LOGMAINT with their pictures and rules, so that values reaching the file without
// the screen (an import) pass the rules that typing them would.
std::span<const FormField> logmaint_form_fields();

// Their screens.
extern const BrowseSpec kMemberMaint, kMemberInq, kTravelLog;
extern const FormSpec kMembershipForm, kLogForm;
extern const ViewSpec kMembershipView;

}  // namespace zt
