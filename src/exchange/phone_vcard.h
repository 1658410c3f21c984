// The phone book as vCards (RFC 6350 for 4.0, RFC 2426 for 3.0): the name as FN with N made
// from "Family, Given" (or, without a comma, the last word as the family name), the four
// numbers as TEL with their labels, the address as ADR and the note as NOTE. The main number
// is the preferred TEL; the others keep their label and place on the form in
// X-ZORVANTE-LABEL and X-ZORVANTE-SLOT, with a TYPE where the label is a kind of number vCard
// knows (home, work, cell, fax, pager). Cards written elsewhere, 2.1 cards of phones among
// them, come back through the same items: their other properties (e-mail, photos ...) are
// not kept.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "exchange/record_reader.h"

namespace zt::exchange {

enum class VcardVersion { k3, k4 };

void append_vcard(const RecordBuffer& entry, VcardVersion version, std::string& out);

std::unique_ptr<RecordReader> vcard_reader(InputText& input, const ImportOptions& options);

}  // namespace zt::exchange
