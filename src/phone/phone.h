// The phone book's procedures: the list to maintain it, the form of one entry, and the on-line
// look-up that shows a whole entry.
#pragma once

#include <span>

namespace zt {

struct BrowseSpec;
struct FormField;
struct FormSpec;

// The browse list of PHONE.DAT by name; Ins, Enter and Del go through PHONE. With ACTION 4 on
// entry, Enter picks the highlighted entry.
void PHONE_MAINT();
// The update form of one entry, by ACTION (1 add, 2 change, 3 delete).
void PHONE();
// The fields of PHONE with their pictures and rules, so that values reaching the file without
// the screen (an import) pass the rules that typing them would.
std::span<const FormField> phone_form_fields();
// "ONLINE PHONE BOOK": find a name by typing it and see the whole entry; changes nothing.
void PHONE_INQ();

// Their screens.
extern const BrowseSpec kPhoneMaint;
extern const FormSpec kPhoneForm;
extern const BrowseSpec kPhoneInq;

}  // namespace zt
