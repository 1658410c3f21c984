// The conversion card as a view: its texts, the temperature scale's grid and the scale's values,
// each set right-aligned in its cell.
#include "utilities/metric_card.h"

#include <array>

#include "engines/colours.h"
#include "engines/screen_kit.h"
#include "engines/view_engine.h"

namespace zt {
namespace {

constexpr std::uint8_t kTitleColours = kBlueOnCyan;
constexpr std::uint8_t kHeadingColours = pc_attr(PcColour::kYellow, PcColour::kCyan);

// clang-format off
constexpr PaintedArea kPainted[] = {
    // row col rows cols colours
    {  2, 18,  2,  45, kTitleColours},
};

constexpr ScreenText kCard[] = {
    // row col  text                                          colours
    { 2, 36, "ZORVAN-TELI"},
    { 3, 20, "APPROXIMATE STANDARD TO METRIC CONVERSIONS"},
    { 5,  4, "LENGTH",                                        kHeadingColours},
    { 6,  4, "1 inch(in)    = 2.54 centimeters(cm)"},
    { 7,  4, "1 foot(ft)    = 30 centimeters(cm)"},
    { 8,  4, "1 yard(yd)    = .9 meters(m)"},
    { 9,  4, "1 mile(mi)    = 1.6 kilometers(km)"},
    {11,  4, "AREA",                                          kHeadingColours},
    {12,  4, "1 square inch = 6.5 square centimeters"},
    {13,  4, "1 square foot = .09 square meters"},
    {14,  4, "1 square yard =  .8 square meters"},
    {15,  4, "1 square miles= 2.6 square kilometers"},
    {16,  4, "1 acre        =  .4 hectares(ha)"},
    { 5, 45, "MASS",                                          kHeadingColours},
    { 6, 45, "1 ounce(oz)    = 28 grams(g)"},
    { 7, 45, "1 pound(lb)    =.45 kilograms(kg)"},
    { 8, 45, "1 ton          = .9 tonnes (t)"},
    {10, 45, "VOLUME",                                        kHeadingColours},
    {11, 45, "1 teaspoon(tsp)=  5 milliliters(mL)"},
    {12, 45, "1 ounce(fl oz) = 30 milliliters(mL)"},
    {13, 45, "1 cup(c)       =.24 liters(L)"},
    {14, 45, "1 pint(pt)     =.47 liters(L)"},
    {15, 45, "1 quart(qt)    =.95 liters(L)"},
    {16, 45, "1 gallon(gal)  =3.8 liters"},
    {18,  4, "TEMPERATURE",                                   kHeadingColours},
    {20, 17, "centigrade"},
    {22, 17, "farenheit"},
};

// The scale: seven cells 4 wide between walls at columns 27, 32 ... 62, two rows of values
// under a middle line that runs in from column 16.
constexpr int kScaleLeft = 27, kCellPitch = 5, kCellCount = 7;
// The + 1 is the closing wall: seven cells of pitch 5 make 35 columns, and with it the box runs
// from column 27 through column 62.
constexpr BoxFrame kScaleOutline[] = {
    // row col rows cols                              kind
    { 19, kScaleLeft, 5, kCellCount * kCellPitch + 1, Frame::kSingle},
};
// The first length works out at 27 + 35 - 16 + 1 = 47, so the middle line ends on the right wall
// at column 62. The six uprights are the inner walls, as the outline draws the outer two; their
// columns are written out, so a new kScaleLeft, kCellPitch or kCellCount must be carried into them
// by hand.
constexpr BoxLine kScaleLines[] = {
    // row col length                          direction
    { 21, 16, kScaleLeft + kCellPitch * kCellCount - 16 + 1},
    { 19, 32, 5,                               LineDirection::kDown},
    { 19, 37, 5,                               LineDirection::kDown},
    { 19, 42, 5,                               LineDirection::kDown},
    { 19, 47, 5,                               LineDirection::kDown},
    { 19, 52, 5,                               LineDirection::kDown},
    { 19, 57, 5,                               LineDirection::kDown},
};

// Values are held as text, so that 98.6 is shown as written and its length gives its place.
struct ScalePoint {
  std::string_view centigrade;
  std::string_view fahrenheit;
};
constexpr ScalePoint kScale[kCellCount] = {
    {"-40", "-40"}, {"-20", "-4"}, {"0", "32"}, {"20", "68"},
    {"37", "98.6"}, {"60", "140"}, {"100", "212"},
};
constexpr int kCentigradeRow = 20, kFahrenheitRow = 22;
// clang-format on

// Right-aligned against the wall that closes its cell.
constexpr ScreenText in_cell(int row, int cell, std::string_view value) {
  // For cell 0 the wall is at 27 + 5 = 32, so "-40" starts at column 29 and fills 29 to 31. "98.6"
  // in cell 4 has its wall at 52 and takes all four columns from 48; a value of five characters
  // would start on the wall to its left.
  const int wall = kScaleLeft + (cell + 1) * kCellPitch;
  return {row, wall - static_cast<int>(value.size()), value};
}

constexpr std::size_t kScaleTextCount = 2 * static_cast<std::size_t>(kCellCount);
constexpr std::array<ScreenText, kScaleTextCount> scale_texts() {
  std::array<ScreenText, kScaleTextCount> texts{};
  std::size_t n = 0;
  // n moves on two places a cell and ends at 14, the size of the array. A third text a cell
  // without a larger kScaleTextCount would run past the end, which a constant expression rejects
  // at compile time.
  for (int cell = 0; cell < kCellCount; ++cell) {
    texts[n++] = in_cell(kCentigradeRow, cell, kScale[cell].centigrade);
    texts[n++] = in_cell(kFahrenheitRow, cell, kScale[cell].fahrenheit);
  }
  return texts;
}
constexpr auto kTexts = concat(kCard, scale_texts());

}  // namespace

constexpr ViewSpec kMetricCard = {
    .layout = {.window = form_window(24, 80),
               .help = "CONVERT",
               .painted = kPainted,
               .texts = kTexts,
               .boxes = kScaleOutline,
               .lines = kScaleLines},
    .refuses_add_and_delete = false,
};

void METRIC_SCRN() {
  run_view(kMetricCard);
}

}  // namespace zt
