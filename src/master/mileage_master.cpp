// MILEAGE_TAB and MILEAGE_FORM: the mileage master file, every city pair in MIL:CITY_KEY
// order with the number of pairs in the top right corner, and the form of one pair. A pair of
// abbreviations is one value of the unique MIL:ABBR_KEY: the form refuses one that another
// record has before the miles are typed.
#include <cstdint>

#include "engines/browse_engine.h"
#include "engines/colours.h"
#include "engines/form_engine.h"
#include "engines/screen_kit.h"
#include "engines/work_variables.h"
#include "master/master.h"

namespace zt {
namespace {

// The number of pairs while the list is open: the list's own state. Counted from the file once
// as the list opens, then kept by the form's writes that went through (an add or delete left,
// refused or failed changes nothing), so that no key of the list costs a count of the whole file.
struct PairCount {
  std::int64_t pairs = 0;
};

void count_the_write(BrowseRun& list, std::int16_t action) {
  if (action == 1) ++list.state<PairCount>().pairs;
  if (action == 3) --list.state<PairCount>().pairs;
}

// Nine wide, so that a file of millions of pairs still shows its figure; it ends where the
// window's last column before the frame is, as "204,756" of the shipped file does.
std::string pairs_text(const ScreenState& state) {
  return format_number(static_cast<double>(state.get<PairCount>().pairs), "Z,ZZZ,ZZ0");
}

// --- MILEAGE_TAB ---

constexpr std::uint8_t kLocatorColours = kLightGreyOnBlack;

// clang-format off
constexpr ScreenText kListTexts[] = {
    // row col  text
    { 2, 24, "Mileage File Maintenance"},
};

constexpr ShownField kCounter[] = {
    // row col  field  picture  computed     width
    {2, 55, {},    {},      pairs_text,  9},
};

constexpr BrowseColumn kPairColumns[] = {
    // entry row  col  width  field
    {0,  3, 19, MIL::FROM_CITY},
    {0, 23,  2, MIL::FROM_STATE},
    {0, 26,  3, MIL::FROM_ABBR},
    {0, 31, 19, MIL::TO_CITY},
    {0, 51,  2, MIL::TO_STATE},
    {0, 54,  3, MIL::TO_ABBR},
    {0, 58,  6, MIL::MILES},
};
// clang-format on

}  // namespace

constexpr BrowseSpec kMileageFile = {
    .file = FileId::MILEAGE,
    .key = MIL::CITY_KEY,
    .layout = {.window = {.rows = 20,
                          .cols = 64,
                          .attr = kWhiteOnBlack,
                          .frame = Frame::kDouble,
                          .frame_attr = kYellowOnBlack},
               .texts = kListTexts},
    .locator = {.row = 3,
                .col = 3,
                .width = 19,
                .fills = MIL::FROM_CITY,
                .attr = kLocatorColours,
                .any_key_empties = true},
    .page = {.row = 4, .col = 3, .entries = 16, .rows_per_entry = 1, .bar_width = 61},
    .columns = kPairColumns,
    .form = MILEAGE_FORM,
    .after_write = count_the_write,
    .detail = kCounter,
};

namespace {

// --- MILEAGE_FORM ---

inline constexpr std::string_view kDuplicatePair = "CREATES DUPLICATE ENTRY";

// TO ABBR completed: no other record may have this pair of abbreviations. The record being
// changed is not "another", so a change that keeps its pair goes through; the same two codes
// the other way round are another pair.
bool pair_is_free(FormRun&) {
  const std::uint32_t own = ACTION == 2 ? rec::pointer(FileId::MILEAGE) : 0;
  if (!rec::other_has_key(MIL::ABBR_KEY, own)) return true;
  MESSAGE = std::string(kDuplicatePair);
  return false;
}

// The travel log credits a flight's miles as points: no negative distance.
constexpr RangeCheck kMilesRange = range(0, 99'999);

constexpr unsigned kCity = UPPER | TRIM_LEFT | OVERWRITE;
constexpr unsigned kState = UPPER | TRIM_LEFT | AUTO_COMPLETE;
constexpr unsigned kCountry = UPPER | TRIM_LEFT | AUTO_COMPLETE | OVERWRITE;
constexpr unsigned kAbbr = UPPER | TRIM_LEFT | AUTO_COMPLETE;

// clang-format off
constexpr ScreenText kFormTexts[] = {
    // row col  text
    { 2,  6, "Factory Mileage Maintenance"},
    { 4,  4, "FROM CITY :"},
    { 5,  4, "FROM STATE:"},
    { 5, 19, "COUNTRY:"},
    { 6,  4, "FROM ABBR :"},
    { 7,  4, "TO CITY   :"},
    { 8,  4, "TO STATE  :"},
    { 8, 19, "COUNTRY:"},
    { 9,  4, "TO ABBR   :"},
    {10,  4, "MILES     :"},
};

constexpr FormField kFormFields[] = {
    // row col  field              picture            attributes  help
    { 4, 15, MIL::FROM_CITY,    text_picture(19),  kCity},
    { 5, 15, MIL::FROM_STATE,   text_picture(2),   kState,     "STATE"},
    { 5, 28, MIL::FROM_COUNTRY, text_picture(3),   kCountry,   "COUNTRY"},
    { 6, 15, MIL::FROM_ABBR,    text_picture(3),   kAbbr},
    { 7, 15, MIL::TO_CITY,      text_picture(19),  kCity},
    { 8, 15, MIL::TO_STATE,     text_picture(2),   kState,     "STATE"},
    { 8, 28, MIL::TO_COUNTRY,   text_picture(3),   kCountry,   "COUNTRY"},
    {.row = 9, .col = 15, .field = MIL::TO_ABBR, .picture = text_picture(3),
     .attributes = kAbbr, .check = pair_is_free},
    {.row = 10, .col = 15, .field = MIL::MILES, .picture = number_picture("ZZ,ZZ0"),
     .attributes = INSERT | AUTO_COMPLETE | NUMLOCK, .range = kMilesRange},
};
// clang-format on

}  // namespace

constexpr FormSpec kMileageForm = {
    .file = FileId::MILEAGE,
    .layout = {.window = form_window(11, 35), .texts = kFormTexts},
    .message_row = 3,
    .message_col = 4,
    .fields = kFormFields,
};

void MILEAGE_TAB() {
  PairCount count{.pairs = rec::file(FileId::MILEAGE).count()};
  run_browse(kMileageFile, ScreenState(count));
}

void MILEAGE_FORM() {
  run_form(kMileageForm);
}

}  // namespace zt
