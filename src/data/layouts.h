// All ten record layouts in one place: the layout of a file by its id, and the order in which
// start-up opens the files.
#pragma once

#include <span>

#include "data/city_layout.h"
#include "data/city_record_types.h"
#include "data/expense_layout.h"
#include "data/ffclubs_layout.h"
#include "data/field_ref.h"
#include "data/log_layout.h"
#include "data/mileage_layout.h"
#include "data/phone_layout.h"
#include "data/specfile_layout.h"
#include "data/tskfile_layout.h"
#include "data/usr_city_layout.h"
#include "data/x_ref_layout.h"

namespace zt {

// Indexed by file_index(FileId).
inline constexpr const FileLayout* kLayouts[kFileCount] = {
    &CIT::kLayout, &EXP::kLayout, &FFC::kLayout, &LOG::kLayout, &MIL::kLayout,
    &PHO::kLayout, &SPC::kLayout, &TSK::kLayout, &USR::kLayout, &X_R::kLayout,
};

constexpr const FileLayout& layout_of(FileId id) {
  return *kLayouts[file_index(id)];
}

// Every layout's fields follow one another without gaps and fill exactly its record size.
constexpr bool fields_tile_record(const FileLayout& layout) {
  int next_offset = 0;
  for (const FieldRef& field : layout.fields) {
    if (field.file != layout.id || field.offset != next_offset) return false;
    next_offset += field.width;
  }
  return next_offset == layout.record_size;
}
static_assert([] {
  for (const FileLayout* layout : kLayouts)
    if (!fields_tile_record(*layout)) return false;
  return true;
}());

// Start-up opens the files in this order.
inline constexpr FileId kOpeningOrder[kFileCount] = {
    FileId::FFCLUBS, FileId::PHONE, FileId::EXPENSE, FileId::X_REF,    FileId::TSKFILE,
    FileId::LOG,     FileId::CITY,  FileId::MILEAGE, FileId::USR_CITY, FileId::SPECFILE,
};

}  // namespace zt
