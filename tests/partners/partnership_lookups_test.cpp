// The six partnership look-ups on one cross-reference of two hundred-odd links, and on files
// where one link in 10,000 passes, each move and search checked against the links that pass
// the look-up's filter in its key's order: no link of another type ever shows, the locator past
// the last passing link shows the last page, Ins and Del are refused with three beeps, the view
// writes nothing, and a look-up with nothing to show returns at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engines/browse_seek.h"
#include "engines/colours.h"
#include "engines/work_variables.h"
#include "partners/partners.h"
#include "services/terminal/keys.h"
#include "tests/partners/partner_links.h"
#include "tests/support/scenario.h"

namespace zt {
namespace {

using namespace key;
using test::Link;
using test::on_list;
using test::Scenario;

bool not_blank(const std::string& text) {
  return text.find_first_not_of(' ') != std::string::npos;
}

struct LookUp {
  const char* name;
  void (*procedure)();
  bool by_airline;     // X_R:AIR_KEY, the airline first; else X_R:PART_KEY, the partner first
  const char* letter;  // the type it shows; null: every link with an airline
  std::uint8_t window_attr;

  bool passes(const Link& link) const {
    return letter ? link.type == letter : not_blank(link.airline);
  }
};

void PrintTo(const LookUp& look_up, std::ostream* out) {
  *out << look_up.name;
}

const LookUp kLookUps[] = {
    {"AIRX", AIRX, true, nullptr, kYellowOnBlack},
    {"CARX", CARX, false, "C", kYellowOnBlack},
    {"HOTELX", HOTELX, false, "H", kYellowOnBlack},
    {"CARDX", CARDX, false, "B", kYellowOnBlack},
    {"OAIR_INQ", OAIR_INQ, false, "A", kLightGreyOnBlack},
    {"PART_INQ", PART_INQ, false, "O", kLightGreyOnBlack},
};

// Two hundred links of the five types in turn, added out of key order, and a few that try the
// filters: two with a blank airline, an airline spelt in small letters, a partner of two
// airlines, a link added twice, and the partner that sorts last of all with a type letter no
// look-up knows.
std::vector<Link> sample_links() {
  std::vector<Link> links;
  for (int i = 1; i <= 200; ++i) {
    char partner[32];
    std::snprintf(partner, sizeof partner, "Partner %03d", (i * 37) % 200 + 1);
    links.push_back({"Airline " + std::string(1, static_cast<char>('A' + i % 7)), partner,
                     std::string(1, "CHBAO"[i % 5]), "notes of " + std::string(partner)});
  }
  links.push_back({"", "Partner 050x", "C"});
  links.push_back({"", "Partner 051x", "H"});
  links.push_back({"airline b", "Partner 300", "A"});
  // One partner with two airlines (two lines, by airline), and the same link twice.
  links.push_back({"Airline F", "Partner 250", "C"});
  links.push_back({"Airline A", "Partner 250", "C"});
  links.push_back({"Airline C", "Partner 260", "O"});
  links.push_back({"Airline C", "Partner 260", "O"});
  links.push_back({"Airline Z", "Zz Unknown", "c"});
  return links;
}

std::string padded(const std::string& text, std::size_t width) {
  std::string result = text.substr(0, width);
  result.resize(width, ' ');
  return result;
}
std::string folded(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// One list line: its two columns as shown.
struct Line {
  std::string first, second;
  friend bool operator==(const Line&, const Line&) = default;
};
std::ostream& operator<<(std::ostream& out, const Line& line) {
  return out << "[" << line.first << "|" << line.second << "]";
}

// The passing links in the look-up's key order (case ignored), as lines.
std::vector<Line> passing_lines(const LookUp& look_up, const std::vector<Link>& links) {
  std::vector<std::pair<std::string, Line>> keyed;
  for (const Link& link : links) {
    if (!look_up.passes(link)) continue;
    const std::string& first = look_up.by_airline ? link.airline : link.partner;
    const std::string& second = look_up.by_airline ? link.partner : link.airline;
    keyed.push_back({folded(padded(first, 20) + link.type + padded(second, 20)),
                     {padded(first, 20), padded(second, 20)}});
  }
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Line> lines;
  for (const auto& [key, line] : keyed) lines.push_back(line);
  return lines;
}

std::vector<Line> shown_lines(const Scenario& s) {
  std::vector<Line> lines;
  for (int line = 1; line <= 16; ++line) {
    const auto first = on_list(4 + line, 3);
    const auto second = on_list(4 + line, 24);
    Line shown{s.text(first.row, first.col, 20), s.text(second.row, second.col, 20)};
    if (!not_blank(shown.first) && !not_blank(shown.second)) break;
    lines.push_back(shown);
  }
  return lines;
}

int bar_line(const Scenario& s, std::uint8_t window_attr) {
  for (int line = 1; line <= 16; ++line) {
    const auto at = on_list(4 + line, 2);
    if (s.attr(at.row, at.col) != window_attr) return line;
  }
  return 0;
}

// Read whole, at once: the sparse files are tens of megabytes.
std::string file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(std::filesystem::file_size(path)), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Where the page starts and the bar stands after a move, from the passing lines.
struct Page {
  int first;  // index of the link on line 1
  int bar;    // 1-16
};

struct Move {
  const char* name;
  std::function<void(Scenario&, const std::string& probe)> script;
  std::function<Page(const std::vector<Line>& passing, const std::string& probe)> expected;
  int beeps = 0;
};

// The first passing line at or after `typed`, as a search by the leading name finds it.
int first_at_or_after(const std::vector<Line>& passing, const std::string& typed) {
  const std::string wanted = folded(padded(typed, 20));
  const auto found = std::find_if(passing.begin(), passing.end(),
                                  [&](const Line& l) { return folded(l.first) >= wanted; });
  return static_cast<int>(found - passing.begin());
}

const std::vector<Move>& moves() {
  using P = const std::vector<Line>&;
  using T = const std::string&;
  static const std::vector<Move> kMoves = {
      {"first page", [](Scenario&, T) {},
       [](P, T) {
         return Page{0, 1};
       }},
      {"PgDn", [](Scenario& s, T) { s.keys({kPgDn}); },
       [](P p, T) {
         const int n = static_cast<int>(p.size());
         return Page{std::max(0, std::min(n, 32) - 16), 1};
       }},
      {"Ctrl-PgDn", [](Scenario& s, T) { s.keys({kCtrlPgDn}); },
       [](P p, T) {
         return Page{static_cast<int>(p.size()) - 16, 16};
       }},
      {"Ctrl-PgDn PgUp",
       [](Scenario& s, T) {
         s.keys({kCtrlPgDn, kPgUp});
       },
       [](P p, T) {
         return Page{std::max(0, static_cast<int>(p.size()) - 32), 16};
       }},
      {"Ctrl-PgDn Ctrl-PgUp",
       [](Scenario& s, T) {
         s.keys({kCtrlPgDn, kCtrlPgUp});
       },
       [](P, T) {
         return Page{0, 1};
       }},
      {"Down past the page",
       [](Scenario& s, T) {
         s.keys({kEnd, kDown});
       },
       [](P, T) {
         return Page{1, 16};
       }},
      {"Up past the last page",
       [](Scenario& s, T) {
         s.keys({kCtrlPgDn, kHome, kUp});
       },
       [](P p, T) {
         return Page{static_cast<int>(p.size()) - 17, 1};
       }},
      {"locator", [](Scenario& s, T probe) { s.type(probe).pause(60); },
       [](P p, T probe) {
         const int at = first_at_or_after(p, probe);
         const int first = std::min(at, static_cast<int>(p.size()) - 16);
         return Page{first, at - first + 1};
       }},
      {"locator past the end", [](Scenario& s, T) { s.type("zzz").pause(60); },
       [](P p, T) {
         return Page{static_cast<int>(p.size()) - 16, 16};
       }},
      {"Enter, Enter in the view",
       [](Scenario& s, T) {
         s.keys({kDown, kDown, kEnter, kEnter});
       },
       [](P, T) {
         return Page{2, 1};
       }},
      {"Enter, Esc in the view",
       [](Scenario& s, T) {
         s.keys({kDown, kDown, kEnter, kEsc});
       },
       [](P, T) {
         return Page{0, 3};
       }},
      {"Ins and Del",
       [](Scenario& s, T) {
         s.keys({kIns, kDown, kDel});
       },
       [](P, T) {
         return Page{0, 2};
       },
       6},
      {"other keys in the view",
       [](Scenario& s, T) {
         s.keys({kEnter, 'x', kIns, kEnter});
       },
       [](P, T) {
         return Page{0, 1};
       },
       2},
  };
  return kMoves;
}

// Every move of the table, each run from the look-up's opening, shows the passing links the
// model expects; the file stays as it was.
void expect_moves_show_passing_links(Scenario& s, const LookUp& look_up,
                                     const std::vector<Link>& links) {
  const std::vector<Line> passing = passing_lines(look_up, links);
  ASSERT_GT(passing.size(), 32u) << "the moves need more than two pages";
  // A name from the middle, typed in small letters.
  std::string probe = passing[passing.size() / 2].first.substr(0, 10);
  for (char& c : probe) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::string bytes_before = file_bytes(s.dir() / "X_REF.DAT");

  for (const Move& move : moves()) {
    SCOPED_TRACE(move.name);
    const int beeps = s.beeps();
    ACTION = 0;
    move.script(s, probe);
    EXPECT_FALSE(s.run(look_up.procedure)) << "the look-up waits for the next key";
    const Page page = move.expected(passing, probe);
    const std::vector<Line> expected(passing.begin() + page.first,
                                     passing.begin() + page.first + 16);
    EXPECT_EQ(shown_lines(s), expected) << s.screen_text();
    EXPECT_EQ(bar_line(s, look_up.window_attr), page.bar);
    EXPECT_EQ(s.beeps() - beeps, move.beeps);
  }
  EXPECT_EQ(file_bytes(s.dir() / "X_REF.DAT"), bytes_before) << "a look-up writes nothing";
  EXPECT_EQ(rec::file(FileId::X_REF).count(), static_cast<std::int64_t>(links.size()));
}

class PartnershipLookUp : public ::testing::TestWithParam<LookUp> {};

TEST_P(PartnershipLookUp, ShowsOnlyPassingLinksInKeyOrderWhateverTheMove) {
  Scenario s;
  const std::vector<Link> links = sample_links();
  test::add_links(links);
  expect_moves_show_passing_links(s, GetParam(), links);
}

// With links only of other kinds the look-up returns to its caller at once, silently.
TEST_P(PartnershipLookUp, WithNothingToShowReturnsAtOnce) {
  const LookUp& look_up = GetParam();
  Scenario s;
  std::vector<Link> failing;
  for (const Link& link : sample_links())
    if (!look_up.passes(link)) failing.push_back(link);
  test::add_links(failing);
  ACTION = 0;
  EXPECT_TRUE(s.run(look_up.procedure));
  EXPECT_EQ(s.beeps(), 0);
  EXPECT_EQ(ACTION, 0);
}

// Entered as a look-up of another screen (ACTION 4), Enter hands back the highlighted link.
TEST_P(PartnershipLookUp, InSelectModeEnterReturnsTheHighlightedLink) {
  const LookUp& look_up = GetParam();
  Scenario s;
  const std::vector<Link> links = sample_links();
  test::add_links(links);
  const std::vector<Line> passing = passing_lines(look_up, links);
  rec::clear(FileId::X_REF, rec::Fill::kBlanks);
  rec::no_current(FileId::X_REF);
  ACTION = 4;
  s.keys({kDown, kEnter});
  ASSERT_TRUE(s.run(look_up.procedure));
  EXPECT_EQ(ACTION, 0);
  EXPECT_EQ(rec::text(look_up.by_airline ? X_R::AIRLINE : X_R::PARTNER), passing[1].first);
}

INSTANTIATE_TEST_SUITE_P(Partners, PartnershipLookUp, ::testing::ValuesIn(kLookUps),
                         [](const auto& info) { return std::string(info.param.name); });

// A file where few links pass: `passing` for each look-up it is made for among `one_in` times
// as many that fail, over `airlines` airlines (some spelt in small letters), the failing ones
// with partners of their own in an order unrelated to the file's.
struct SparseFile {
  const char* name;
  bool by_airline;  // for AIRX: the failing links have no airline; else for the type look-ups
  int airlines;
  int one_in;
  int passing = 34;
};

void PrintTo(const SparseFile& file, std::ostream* out) {
  *out << file.name;
}

const SparseFile kSparseFiles[] = {
    {"AirlineOneIn10000", true, 50, 10'000},
    {"TypeOneIn10000Over50Airlines", false, 50, 10'000},
    // More airlines than the look-ups merge the runs of: they seek partner by partner.
    {"TypeOneIn200OverTooManyAirlines", false, static_cast<int>(ShownSeeker::kMostRuns) + 500, 200},
};

std::string partner_name(long long n) {
  char name[32];
  std::snprintf(name, sizeof name, "Partner %07lld", n);
  return name;
}

std::string airline_name(int n) {
  return (n % 9 == 4 ? "airline " : "Airline ") + std::to_string(n);
}

std::vector<Link> sparse_links(const SparseFile& file) {
  const std::string letters = "CHBAO";
  // Each type look-up shows a fifth more than `passing` (partners of two airlines).
  const long long failing = (file.passing * 6 / 5 + 1) * static_cast<long long>(file.one_in);
  std::vector<Link> links;
  links.reserve(static_cast<std::size_t>(failing + 8 * file.passing));
  for (long long i = 0; i < failing; ++i) {
    const long long order = (i * 7919 + 104729) % failing;
    Link link{airline_name(static_cast<int>(i % file.airlines)), partner_name(order * 10), "X"};
    if (file.by_airline) {
      link.airline = "";
      link.type = std::string(1, letters[i % 5]);
    } else if (i % 997 == 0) {
      // A small letter that the key takes for a shown one, and that no look-up shows.
      link.type = std::string(1, static_cast<char>(std::tolower(letters[i % 5])));
    }
    links.push_back(link);
  }
  // The passing links spread through the failing ones: partners of the same numbers, so that
  // they sort among them, and a few that share a partner with failing links.
  for (int p = 0; p < file.passing; ++p) {
    const long long near = (static_cast<long long>(p) * failing / file.passing + 17) * 10 + 5;
    const std::string partner = partner_name(near);
    const std::string airline = airline_name(p * 7 % file.airlines);
    if (file.by_airline) {
      links.push_back({p % 5 == 1 ? " Leading blank" : airline, partner, "H"});
      if (p % 6 == 2) links.push_back({"", partner, "C"});
      continue;
    }
    for (const char letter : letters) {
      const std::string type(1, letter);
      links.push_back({p % 4 == 3 ? "" : airline, partner, type});
      if (p % 5 == 2) {
        // A second airline, between more links of the small letter than the list reads past
        // before it seeks, which the key takes for the shown letter, on either side.
        const int around = ShownSeeker::kReadsBeforeSeeking + 1;
        for (int j = 0; j <= 2 * around; ++j) {
          char carrier[16];
          std::snprintf(carrier, sizeof carrier, "Carrier %02d", j);
          links.push_back({carrier, partner,
                           j == around ? type : std::string(1, static_cast<char>(letter + 32))});
        }
      }
      if (p % 7 == 3) links.push_back({airline, partner, "X"});
    }
  }
  return links;
}

class SparsePartnershipLookUp : public ::testing::TestWithParam<SparseFile> {};

// The look-ups seek past the links they leave out: whatever the move, the same lines as where
// most links pass.
TEST_P(SparsePartnershipLookUp, ShowsOnlyPassingLinksInKeyOrderWhateverTheMove) {
  const SparseFile& file = GetParam();
  Scenario s;
  const std::vector<Link> links = sparse_links(file);
  test::add_links(links);
  for (const LookUp& look_up : kLookUps) {
    if ((look_up.letter == nullptr) != file.by_airline) continue;
    SCOPED_TRACE(look_up.name);
    EXPECT_GE(links.size(), passing_lines(look_up, links).size() * file.one_in);
    expect_moves_show_passing_links(s, look_up, links);
  }
}

INSTANTIATE_TEST_SUITE_P(Partners, SparsePartnershipLookUp, ::testing::ValuesIn(kSparseFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Enter shows the whole link; the view's values are the record's, drawn where the screen puts
// them.
TEST(PartnershipView, ShowsEveryFieldOfTheLink) {
  Scenario s;
  test::add_link({"Delta", "Hertz", "C", "Double miles on weekly rentals", "Ask for code 77"});
  s.keys({kEnter});
  EXPECT_FALSE(s.run(CARX));
  const auto at = [](int row, int col) { return test::in_window(11, 79, row, col); };
  const struct {
    int row, col;
    std::string_view text;
  } cells[] = {
      {3, 28, "TRAVEL VENDOR PARTNERSHIPS"},
      {5, 4, "Airline Name: Delta"},
      {6, 4, "Partner Name: Hertz"},
      {7, 4, "Partner Type: C  C)ar H)otel B)ankcard A)irline O)ther"},
      {9, 4, "Notes:        Double miles on weekly rentals"},
      {10, 18, "Ask for code 77"},
  };
  for (const auto& c : cells) {
    const auto place = at(c.row, c.col);
    EXPECT_EQ(s.text(place.row, place.col, static_cast<int>(c.text.size())), c.text);
  }
}

}  // namespace
}  // namespace zt
