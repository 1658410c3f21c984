// SPECFILE.DAT: the settings; no key, one record, record number 1.
#pragma once

#include <span>

#include "data/field_ref.h"

namespace zt::SPC {

// Lays out one 16-byte settings record; as the key list is empty, it is addressed by its number,
// kSettingsRecord.
inline constexpr FileId kFile = FileId::SPECFILE;

inline constexpr FieldRef HIST_DATE = date_text_field(kFile, "SPC:HIST_DATE", 0);
inline constexpr FieldRef PRINTER = text_field(kFile, "SPC:PRINTER", 10, 4);
// Three digits and a sign take 2 bytes, so the value can be negative.
inline constexpr FieldRef TZ_OFFSET = decimal_field(kFile, "SPC:TZ_OFFSET", 14, 3, 0, "Z0");

inline constexpr FieldRef kFields[] = {HIST_DATE, PRINTER, TZ_OFFSET};

inline constexpr std::int32_t kSettingsRecord = 1;

inline constexpr FileLayout kLayout{kFile, "SPECFILE.DAT", "SPC", 16, kFields, {}};

}  // namespace zt::SPC
