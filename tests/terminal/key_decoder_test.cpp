// Terminal bytes to key codes: every key in each encoding the terminals send, pieces arriving
// in separate reads, the lone Esc, bracketed paste and text outside code page 437.
#include "services/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "services/terminal/keys.h"

namespace zt {
namespace {

using Codes = std::vector<int>;
constexpr int kUnmappable = KeyDecoder::kUnmappable;

// Everything the decoder yields for `bytes` fed at once, including what the hold time resolves.
Codes decode(std::string_view bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  decoder.feed(bytes, 0);
  Codes out;
  // Time stands still at 0 here, so this loop yields the keys that need no waiting. It can stop on
  // key::kNone because that value, 0, means no key is ready.
  for (int code; (code = decoder.next(0)) != key::kNone;) out.push_back(code);
  // One second is past both the hold time and the paste silence, so whatever the first loop left
  // undecided is settled now. For "\x1b" the first loop gives nothing and this one gives kEsc; for
  // "\x1bO" it gives alt('O').
  for (int code; (code = decoder.next(1000)) != key::kNone;) out.push_back(code);
  return out;
}

// The label is printed when a row fails. Empty codes mean the bytes must be swallowed without
// producing a key.
struct Case {
  const char* what;
  // A std::string rather than a C string, because one row begins with a NUL byte and passes its
  // length explicitly.
  std::string bytes;
  Codes codes;
};

// Puts the two-byte introducer ESC [ before the body, so csi("1;5H") is the six bytes of
// Ctrl-Home.
std::string csi(std::string_view body) {
  return "\x1b[" + std::string(body);
}

// One row per key and encoding; the F-key rows are added by fkey_cases().
std::vector<Case> key_cases() {
  using namespace key;
  // The modifier parameter is 1 plus a bit sum: Shift 1, Alt 2, Ctrl 4, Num Lock 128. So 5 is
  // Ctrl, 6 is Ctrl-Shift, and 133 is 1 + 128 + 4, Ctrl with Num Lock on. Literals such as "\x1b"
  // "f" stay in two parts because a hex escape runs on through every hex digit that follows:
  // "\x1bf" would be one escape, not ESC and f. Rows holding several keys also check that each
  // sequence ends exactly where the next begins.
  return {
      // Plain keys and control bytes.
      {"Enter is CR", "\r", {kEnter}},
      {"Tab", "\t", {kTab}},
      {"Backspace as DEL", "\x7f", {kBackspace}},
      {"Backspace as BS", "\x08", {kBackspace}},
      {"Ctrl-J stands in for Ctrl-Enter", "\n", {kCtrlEnter}},
      {"Ctrl-backslash stands in for Ctrl-Esc", "\x1c", {kCtrlEsc}},
      {"Ctrl-Q as a control byte", "\x11", {ctrl('Q')}},
      {"Ctrl-F as a control byte", "\x06", {ctrl('F')}},
      {"Ctrl-A and Ctrl-Z", "\x01\x1a", {ctrl('A'), ctrl('Z')}},
      {"NUL and unassigned control bytes are ignored", std::string("\0\x1d\x1e\x1f", 4), {}},
      {"printable ASCII", "aZ 9~", {'a', 'Z', ' ', '9', '~'}},
      // Cursor and editing keys, legacy forms.
      {"Up Down Right Left",
       csi("A") + csi("B") + csi("C") + csi("D"),
       {kUp, kDown, kRight, kLeft}},
      {"arrows in cursor-key mode", "\x1bOA\x1bOB\x1bOC\x1bOD", {kUp, kDown, kRight, kLeft}},
      {"Home End as CSI H F", csi("H") + csi("F"), {kHome, kEnd}},
      {"Home End as SS3 H F", "\x1bOH\x1bOF", {kHome, kEnd}},
      {"Home End as CSI 1~ 4~", csi("1~") + csi("4~"), {kHome, kEnd}},
      {"Home End as rxvt CSI 7~ 8~", csi("7~") + csi("8~"), {kHome, kEnd}},
      {"Ins Del PgUp PgDn",
       csi("2~") + csi("3~") + csi("5~") + csi("6~"),
       {kIns, kDel, kPgUp, kPgDn}},
      {"Shift-Tab", csi("Z"), {kShiftTab}},
      // Modifier forms.
      {"Ctrl-Home Ctrl-End", csi("1;5H") + csi("1;5F"), {kCtrlHome, kCtrlEnd}},
      {"Ctrl-PgUp Ctrl-PgDn", csi("5;5~") + csi("6;5~"), {kCtrlPgUp, kCtrlPgDn}},
      {"Ctrl-Left Ctrl-Right", csi("1;5D") + csi("1;5C"), {kCtrlLeft, kCtrlRight}},
      {"Ctrl-Shift-Left is still Ctrl-Left", csi("1;6D"), {kCtrlLeft}},
      {"Ctrl-Home with Num Lock reported", csi("1;133H"), {kCtrlHome}},
      {"rxvt Ctrl forms",
       csi("7^") + csi("8^") + csi("5^") + "\x1bOd\x1bOc",
       {kCtrlHome, kCtrlEnd, kCtrlPgUp, kCtrlLeft, kCtrlRight}},
      {"Alt with an arrow is the arrow", csi("1;3A"), {kUp}},
      // kitty keyboard protocol.
      {"kitty Esc", csi("27u"), {kEsc}},
      {"kitty Shift-Esc Ctrl-Esc", csi("27;2u") + csi("27;5u"), {kShiftEsc, kCtrlEsc}},
      {"kitty Shift-Enter Ctrl-Enter", csi("13;2u") + csi("13;5u"), {kShiftEnter, kCtrlEnter}},
      {"kitty Shift-Tab", csi("9;2u"), {kShiftTab}},
      {"kitty Backspace", csi("127u"), {kBackspace}},
      {"kitty Ctrl-Q and Ctrl-F", csi("113;5u") + csi("102;5u"), {ctrl('Q'), ctrl('F')}},
      {"kitty Alt-F and Alt-Shift-F", csi("102;3u") + csi("102;4u"), {alt('F'), alt('F')}},
      {"kitty Ctrl-J and Ctrl-backslash keep their stand-in meaning",
       csi("106;5u") + csi("92;5u"),
       {kCtrlEnter, kCtrlEsc}},
      {"kitty release events are ignored", csi("113;5:3u"), {}},
      {"kitty alternate-key parts are skipped", csi("97:65;5u"), {ctrl('A')}},
      {"kitty keypad Enter digits and arrows",
       csi("57414u") + csi("57399u") + csi("57413u") + csi("57419u") + csi("57424;5u"),
       {kEnter, '0', '+', kUp, kCtrlEnd}},
      {"kitty keys without a code are ignored", csi("57358u") + csi("57441;2u"), {}},
      {"kitty text key with Alt drops the Alt", csi("49;3u"), {'1'}},
      // xterm modifyOtherKeys level 2.
      {"modifyOtherKeys Shift-Esc Ctrl-Esc",
       csi("27;2;27~") + csi("27;5;27~"),
       {kShiftEsc, kCtrlEsc}},
      {"modifyOtherKeys Shift-Enter Ctrl-Enter",
       csi("27;2;13~") + csi("27;5;13~"),
       {kShiftEnter, kCtrlEnter}},
      {"modifyOtherKeys Ctrl-letter", csi("27;5;97~") + csi("27;5;122~"), {ctrl('A'), ctrl('Z')}},
      {"modifyOtherKeys Alt-letter", csi("27;3;102~"), {alt('F')}},
      {"modifyOtherKeys Shift-letter is the capital", csi("27;2;65~"), {'A'}},
      // Alt as an Esc prefix.
      {"Alt-F as ESC f",
       "\x1b"
       "f",
       {alt('F')}},
      {"Alt-Shift-F as ESC F",
       "\x1b"
       "F",
       {alt('F')}},
      {"Alt-Shift-O as ESC O then nothing", "\x1bO", {alt('O')}},
      {"Alt with a digit is the digit",
       "\x1b"
       "5",
       {'5'}},
      {"Alt-Backspace is Backspace", "\x1b\x7f", {kBackspace}},
      {"Esc Esc is two Esc keys", "\x1b\x1b", {kEsc, kEsc}},
      {"lone Esc", "\x1b", {kEsc}},
      // Text.
      {"UTF-8 letters map to code page 437", "\xc3\xa9\xc3\xbc\xc3\x91", {0x82, 0x81, 0xA5}},
      {"UTF-8 box and block characters", "\xe2\x95\x90\xe2\x96\x91", {0xCD, 0xB0}},
      {"no-break space is typed as a blank", "\xc2\xa0", {' '}},
      {"a character outside code page 437", "\xe2\x82\xac", {kUnmappable}},
      {"glyphs that code page 437 draws for control bytes are no keys",
       "\xe2\x98\xba\xe2\x86\x90\xe2\x99\xaa",
       {kUnmappable, kUnmappable, kUnmappable}},
      {"the house glyph is character 127", "\xe2\x8c\x82", {0x7F}},
      {"a four-byte character", "\xf0\x9f\x98\x80", {kUnmappable}},
      {"a stray continuation byte",
       "\x80"
       "a",
       {kUnmappable, 'a'}},
      {"a broken sequence keeps the byte after it",
       "\xc3"
       "a",
       {kUnmappable, 'a'}},
      {"an unfinished character at the end", "\xe2\x95", {kUnmappable}},
      // Sequences no key sends, and replies to queries.
      {"primary device attributes reply", csi("?62;22c"), {}},
      {"kitty flags reply", csi("?0u"), {}},
      {"modifyOtherKeys reply", csi(">4;0m"), {}},
      {"unknown final byte", csi("5x") + "a", {'a'}},
      {"an unfinished sequence is dropped when its time is up", csi("1;5"), {}},
      {"a control byte ends a broken sequence and still counts", csi("1") + "\r", {kEnter}},
      {"keypad Enter in application mode", "\x1bOM", {kEnter}},
  };
}

// F1-F12 in every encoding, each with Ctrl, Alt and Shift.
std::vector<Case> fkey_cases() {
  std::vector<Case> cases;
  // A table rather than arithmetic, since the numbers skip 16 and 22: F5 is 15 but F6 is 17, and
  // F10 is 21 but F11 is 23.
  const char* const kTilde[] = {"11", "12", "13", "14", "15", "17",
                                "18", "19", "20", "21", "23", "24"};
  for (int n = 1; n <= 12; ++n) {
    std::string number = std::to_string(n);
    // n counts from 1 and the table from 0, so n = 6 picks "17" and the plain row becomes ESC [ 17
    // ~.
    std::string tilde = kTilde[n - 1];
    cases.push_back({"CSI n~ F-key", csi(tilde + "~"), {key::f(n)}});
    cases.push_back({"Ctrl F-key", csi(tilde + ";5~"), {key::ctrl_f(n)}});
    cases.push_back({"Alt F-key", csi(tilde + ";3~"), {key::alt_f(n)}});
    cases.push_back({"Shift F-key", csi(tilde + ";2~"), {key::shift_f(n)}});
    // F1 to F4 also have letter forms, P to S. They must give the same codes as the numbered forms
    // above.
    if (n <= 4) {
      std::string letter(1, static_cast<char>('P' + n - 1));
      cases.push_back({"SS3 F1-F4", "\x1bO" + letter, {key::f(n)}});
      cases.push_back({"kitty CSI F1-F4", csi(letter), {key::f(n)}});
      // The leading 1 only fills the first parameter, so that the modifier can stand second:
      // Ctrl-F1 is ESC [ 1 ; 5 P.
      cases.push_back({"Ctrl F1-F4", csi("1;5" + letter), {key::ctrl_f(n)}});
      cases.push_back({"Alt F1-F4", csi("1;3" + letter), {key::alt_f(n)}});
      cases.push_back({"Shift F1-F4", csi("1;2" + letter), {key::shift_f(n)}});
      // Here the modifier follows ESC O directly, with no filler parameter: Shift-F1 is ESC O 2 P.
      // A decoder that took the byte after ESC O as the final one would stop at the 2 and leave
      // the letter to be typed.
      cases.push_back({"old xterm SS3 modifier", "\x1bO2" + letter, {key::shift_f(n)}});
    }
    if (n <= 5) {
      std::string letter(1, static_cast<char>('A' + n - 1));
      // The body itself starts with a bracket, so F1 is ESC [ [ A. The second bracket must not be
      // taken for the final byte, or the A would come out as typed text.
      cases.push_back({"Linux console F1-F5", csi("[" + letter), {key::f(n)}});
    }
  }
  return cases;
}

// Ctrl and Alt with every letter in every encoding. Four control bytes are other keys first:
// Ctrl-H is Backspace, Ctrl-I Tab, Ctrl-M Enter and Ctrl-J the stand-in for Ctrl-Enter.
std::vector<Case> letter_cases() {
  std::vector<Case> cases;
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const char lower = static_cast<char>(upper - 'A' + 'a');
    // The character code in decimal, as the CSI forms spell it: 'a' gives "97", so Ctrl-A is ESC [
    // 97 ; 5 u.
    const std::string code = std::to_string(static_cast<int>(lower));
    const int ctrl_code = upper == 'J' ? key::kCtrlEnter : key::ctrl(upper);
    // Only the bare control byte is ambiguous. The CSI forms name the letter, so Ctrl-H sent as
    // 104;5u is still ctrl('H') while byte 8 is Backspace.
    int byte_code = ctrl_code;
    if (upper == 'H') byte_code = key::kBackspace;
    if (upper == 'I') byte_code = key::kTab;
    if (upper == 'M') byte_code = key::kEnter;
    // The control byte is the letter's place in the alphabet, 1 for A up to 26 for Z.
    cases.push_back(
        {"Ctrl-letter as a control byte", std::string(1, upper - 'A' + 1), {byte_code}});
    cases.push_back({"kitty Ctrl-letter", csi(code + ";5u"), {ctrl_code}});
    // The code stays that of the small letter although Shift is down; only the modifier changes
    // from 5 to 6, and the key must not.
    cases.push_back({"kitty Ctrl-Shift-letter", csi(code + ";6u"), {ctrl_code}});
    // The order is the reverse of the kitty form: a fixed 27, then the modifier, then the
    // character, as in 27;5;97~ for Ctrl-A.
    cases.push_back({"modifyOtherKeys Ctrl-letter", csi("27;5;" + code + "~"), {ctrl_code}});
    cases.push_back({"Alt-letter as ESC letter", std::string("\x1b") + lower, {key::alt(upper)}});
    // For O these bytes are also the start of an SS3 sequence, so alt('O') comes only from the
    // second loop in decode(), after the hold time.
    cases.push_back(
        {"Alt-Shift-letter as ESC capital", std::string("\x1b") + upper, {key::alt(upper)}});
    cases.push_back({"kitty Alt-letter", csi(code + ";3u"), {key::alt(upper)}});
    cases.push_back({"modifyOtherKeys Alt-letter", csi("27;3;" + code + "~"), {key::alt(upper)}});
  }
  return cases;
}

// Two tests run over this list, one of them cutting each row at every byte. A row added to any of
// the three builders must therefore give the same keys whether its bytes come in one read or two.
std::vector<Case> all_cases() {
  auto cases = key_cases();
  for (auto more : {fkey_cases(), letter_cases()})
    cases.insert(cases.end(), more.begin(), more.end());
  return cases;
}

// The numbers the procedures compare keys with: a wrong constant would pass every decoder
// row above, since those name the codes rather than spell them.
TEST(KeyCodes, AreTheNumbersTheProceduresCompare) {
  using namespace key;
  // The modified codes are sums: ctrl('A') is 0x200 + 0x41 = 0x241, alt('A') 0x400 + 0x41 = 0x441,
  // and ctrl_f(1) 0x801 + 0x200 = 0xA01. Spell the numbers out when adding a row; an expression
  // built from the constants would check nothing.
  const std::pair<int, int> kCodes[] = {
      {kEsc, 0x100},      {kEnter, 0x101},     {kBackspace, 0x102},  {kTab, 0x103},
      {kHome, 0x105},     {kUp, 0x106},        {kPgUp, 0x107},       {kLeft, 0x109},
      {kRight, 0x10A},    {kEnd, 0x10C},       {kDown, 0x10D},       {kPgDn, 0x10E},
      {kIns, 0x10F},      {kDel, 0x110},       {kShiftEsc, 0x111},   {kShiftEnter, 0x112},
      {kShiftTab, 0x114}, {kCtrlEsc, 0x117},   {kCtrlEnter, 0x118},  {kCtrlHome, 0x11B},
      {kCtrlPgUp, 0x11C}, {kCtrlLeft, 0x11D},  {kCtrlRight, 0x11E},  {kCtrlEnd, 0x11F},
      {kCtrlPgDn, 0x120}, {ctrl('A'), 0x241},  {ctrl('Z'), 0x25A},   {alt('A'), 0x441},
      {alt('Z'), 0x45A},  {f(1), 0x801},       {f(12), 0x80C},       {ctrl_f(1), 0xA01},
      {alt_f(1), 0xC01},  {shift_f(1), 0xE01}, {shift_f(12), 0xE0C}, {kNone, 0},
  };
  // The number is printed in hex as well, so that a failure can be looked up in the table as
  // written.
  for (const auto& [code, number] : kCodes) EXPECT_EQ(code, number) << std::hex << number;
  // Both edges of the displayable range, 32 to 254, each with its neighbour just outside.
  EXPECT_FALSE(is_displayable(31));
  EXPECT_TRUE(is_displayable(32));
  EXPECT_TRUE(is_displayable(254));
  EXPECT_FALSE(is_displayable(255));
}

TEST(KeyDecoder, EveryKeyInEveryEncoding) {
  for (const Case& c : all_cases()) {
    // EXPECT rather than ASSERT, so one run names every failing row instead of stopping at the
    // first.
    EXPECT_EQ(decode(c.bytes), c.codes) << c.what;
  }
}

TEST(KeyDecoder, SplitReadsDecodeTheSameAsOneRead) {
  // Every case cut at every point, the pieces arriving within the hold time.
  for (const Case& c : all_cases()) {
    // Starting at 1 and stopping short of the size keeps both pieces non-empty; rows of a single
    // byte have no cut and are passed over.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      KeyDecoder decoder;
      Codes out;
      decoder.feed(std::string_view(c.bytes).substr(0, cut), 0);
      // Reading between the pieces is the point: a decoder that settled too early would turn the
      // ESC of a cut arrow key into kEsc here, or a cut "\x1bO" into alt('O').
      for (int code; (code = decoder.next(10)) != key::kNone;) out.push_back(code);
      // The gap of 20 ms has to stay below kHoldMs. Lowering the constant to 20 or less would
      // break this test, as the held bytes would be given up before the rest arrives.
      decoder.feed(std::string_view(c.bytes).substr(cut), 20);
      for (int code; (code = decoder.next(20)) != key::kNone;) out.push_back(code);
      // Rows that end in something undecided, such as a lone Esc or an unfinished character, give
      // their last key only now.
      for (int code; (code = decoder.next(1000)) != key::kNone;) out.push_back(code);
      EXPECT_EQ(out, c.codes) << c.what << " cut after " << cut << " bytes";
    }
  }
}

TEST(KeyDecoder, SequenceOfKeysInOneRead) {
  // Text, a kitty sequence, an Alt chord, a cursor key and a control byte with nothing between
  // them: the ESC that opens the cursor key must not be drawn into the chord before it.
  std::string bytes = "ab" + csi("13;5u") +
                      "\x1b"
                      "f" +
                      csi("A") + "\x11";
  // The parentheses keep the commas inside the braces from being read as separators of macro
  // arguments.
  EXPECT_EQ(decode(bytes),
            (Codes{'a', 'b', key::kCtrlEnter, key::alt('F'), key::kUp, key::ctrl('Q')}));
}

TEST(KeyDecoder, LoneEscWaitsForTheHoldTime) {
  KeyDecoder decoder;
  // Fed at 100 rather than 0, so the test notices if the hold were counted from zero instead of
  // from the arrival of the byte.
  decoder.feed("\x1b", 100);
  EXPECT_EQ(decoder.next(100), key::kNone);
  // What is left of the hold time, which a caller can use as its wait: the full span on arrival,
  // 20 ms less at 120.
  EXPECT_EQ(decoder.hold_ms(100), KeyDecoder::kHoldMs);
  EXPECT_EQ(decoder.hold_ms(120), KeyDecoder::kHoldMs - 20);
  EXPECT_EQ(decoder.peek(120), key::kNone);
  // The limit is inclusive: the Esc is due when exactly kHoldMs have passed.
  EXPECT_EQ(decoder.next(100 + KeyDecoder::kHoldMs), key::kEsc);
  // -1 means nothing is held, so there is no moment to wake up for.
  EXPECT_EQ(decoder.hold_ms(200), -1);
  EXPECT_EQ(decoder.next(200), key::kNone);
}

TEST(KeyDecoder, EscThenLateBytesAreSeparateKeys) {
  // A user pressing Esc and then a letter: the letter is not taken for an Alt chord.
  KeyDecoder decoder;
  decoder.feed("\x1b", 0);
  // Esc must be due by 40 ms, so kHoldMs cannot exceed 40; the split-read test needs it above 20.
  // It is taken before the letter is fed, which leaves no ESC for the letter to join.
  EXPECT_EQ(decoder.next(40), key::kEsc);
  decoder.feed("f", 300);
  EXPECT_EQ(decoder.next(300), 'f');
}

TEST(KeyDecoder, PeekDoesNotTake) {
  KeyDecoder decoder;
  // The x behind the sequence shows that two peeks and one next() together move on by one key
  // only.
  decoder.feed(csi("27;5u") + "x", 0);
  EXPECT_EQ(decoder.peek(0), key::kCtrlEsc);
  EXPECT_EQ(decoder.peek(0), key::kCtrlEsc);
  EXPECT_EQ(decoder.next(0), key::kCtrlEsc);
  EXPECT_EQ(decoder.next(0), 'x');
}

TEST(KeyDecoder, BracketedPasteIsTypedText) {
  struct PasteCase {
    const char* what;
    std::string bytes;
    Codes codes;
  };
  // A run of line ends is held back as one blank and typed only if text follows. In "ab\r\ncd\n"
  // the CR LF becomes one blank before c, and the last LF gives nothing because the end marker
  // comes next. In "\nab \n\n\r\ncd" the first LF has no text before it, and the blank after b
  // already stands for the three line ends. The "\r" after the end marker in the first row is
  // outside the paste and so is Enter again. An ESC inside loses its meaning, which leaves "[A" as
  // two characters.
  const PasteCase cases[] = {
      {"line ends never act as keys: between lines they type one blank, at the end none",
       csi("200~") + "ab\r\ncd\n" + csi("201~") + "\r",
       {'a', 'b', ' ', 'c', 'd', key::kEnter}},
      {"blank lines and a blank before the line end type no further blank",
       csi("200~") + "\nab \n\n\r\ncd" + csi("201~"),
       {'a', 'b', ' ', 'c', 'd'}},
      {"control bytes and escapes are dropped, tabs become blanks",
       csi("200~") + "a\x11\x1b\tb\x7f" + csi("201~"),
       {'a', ' ', 'b'}},
      {"UTF-8 inside a paste",
       csi("200~") + "\xc3\xa9\xe2\x82\xac" + csi("201~"),
       {0x82, kUnmappable}},
      {"key sequences inside a paste are text", csi("200~") + csi("A") + csi("201~"), {'[', 'A'}},
  };
  for (const PasteCase& c : cases) {
    EXPECT_EQ(decode(c.bytes), c.codes) << c.what;
  }
}

TEST(KeyDecoder, PasteEndMarkerSplitAcrossReads) {
  std::string bytes = csi("200~") + "x\ny" + csi("201~") + "\r";
  for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
    KeyDecoder decoder;
    decoder.feed(bytes.substr(0, cut), 0);
    // Both pieces are fed before anything is read, so the cuts, which fall inside the start marker
    // too, test how the stored bytes are joined.
    decoder.feed(bytes.substr(cut), 5);
    Codes out;
    // Reading starts long after the paste silence, yet bytes that arrived in time must still count
    // as pasted: the "\n" has to be a blank, not kCtrlEnter.
    for (int code; (code = decoder.next(1000)) != key::kNone;) out.push_back(code);
    EXPECT_EQ(out, (Codes{'x', ' ', 'y', key::kEnter})) << "cut after " << cut;
    EXPECT_FALSE(decoder.in_paste());
  }
}

// Bytes arriving in reads at given times (milliseconds), and the keys read at the end.
struct Read {
  // Times should not run backwards down a list, since decode_reads() takes the last one as the
  // latest.
  std::int64_t at_ms;
  std::string bytes;
};

// Unlike decode(), this reads after each feed at that read's own time, so a held sequence or open
// paste carries over to the next read. The list must not be empty, because the last read sets the
// closing time. With the default of -1 the pastes come out uncut.
Codes decode_reads(const std::vector<Read>& reads, int paste_limit = -1) {
  KeyDecoder decoder;
  decoder.set_paste_limit(paste_limit);
  Codes out;
  for (const Read& r : reads) {
    decoder.feed(r.bytes, r.at_ms);
    for (int code; (code = decoder.next(r.at_ms)) != key::kNone;) out.push_back(code);
  }
  for (int code; (code = decoder.next(reads.back().at_ms + 1000)) != key::kNone;)
    out.push_back(code);
  return out;
}

TEST(KeyDecoder, APasteEndsAtItsMarkerOrAfterATenthOfASecondWithoutBytes) {
  using namespace key;
  struct PasteCase {
    const char* what;
    std::vector<Read> reads;
    Codes codes;
  };
  // Each read starts the silence afresh: 0, 90 and 180 stay one paste because no gap reaches 100
  // ms, though the whole lasts longer. A gap of 150 ends it, and "\r" is Enter again. In the split
  // marker row ESC [ waits 80 ms, longer than the hold time for keys, so that shorter limit must
  // not apply inside a paste.
  const PasteCase cases[] = {
      {"no end marker: keys after the silence act as keys",
       {{0, csi("200~") + "ab"}, {150, "\r"}, {300, csi("A")}},
       {'a', 'b', kEnter, kUp}},
      {"an Esc after the silence is the Esc key",
       {{0, csi("200~") + "ab"}, {150, "\x1b"}},
       {'a', 'b', kEsc}},
      {"bytes within the silence still belong to the paste",
       {{0, csi("200~") + "ab"}, {90, "c\r"}, {180, "d" + csi("201~") + "\r"}},
       {'a', 'b', 'c', ' ', 'd', kEnter}},
      {"an end marker split by a pause shorter than the silence",
       {{0, csi("200~") + "ab\x1b["}, {80, "201~\r"}},
       {'a', 'b', kEnter}},
      {"a stray start marker alone", {{0, csi("200~")}, {150, "x\r"}}, {'x', kEnter}},
  };
  for (const PasteCase& c : cases) EXPECT_EQ(decode_reads(c.reads), c.codes) << c.what;
}

TEST(KeyDecoder, OnePasteTypesAtMostItsLimit) {
  const std::string paste = csi("200~") + "abcdef" + csi("201~");
  // The text past the limit is dropped, not kept for later: d, e and f vanish. The x after the end
  // marker is a typed key and does not count.
  EXPECT_EQ(decode_reads({{0, paste + "x"}}, 3), (Codes{'a', 'b', 'c', 'x'}));
  EXPECT_EQ(decode_reads({{0, paste}, {10, paste}}, 2), (Codes{'a', 'b', 'a', 'b'}))
      << "each paste has its own limit";
  // No end marker here: three characters come from the first read, the second adds only d, and e
  // and f are dropped.
  EXPECT_EQ(decode_reads({{0, csi("200~") + "abc"}, {50, "def"}}, 4), (Codes{'a', 'b', 'c', 'd'}))
      << "the limit holds across reads";
}

TEST(KeyDecoder, AnUnfinishedPasteAsksToBeWokenWhenItsSilenceIsUp) {
  KeyDecoder decoder;
  decoder.feed(csi("200~") + "a", 0);
  EXPECT_EQ(decoder.next(0), 'a');
  // With no key held back, the time to wait is what remains of the paste silence, counted from the
  // last byte at 0.
  EXPECT_EQ(decoder.hold_ms(40), KeyDecoder::kPasteSilenceMs - 40);
  EXPECT_TRUE(decoder.in_paste());
  // This call gives no key but is needed: in_paste() takes no time, so the paste can be seen to
  // end only after a call that does.
  EXPECT_EQ(decoder.next(KeyDecoder::kPasteSilenceMs), key::kNone);
  EXPECT_FALSE(decoder.in_paste());
  EXPECT_EQ(decoder.hold_ms(KeyDecoder::kPasteSilenceMs), -1);
}

// A terminal types UTF-8 whatever the locale says: only bytes that are not UTF-8 are read
// another way outside a UTF-8 locale.
TEST(KeyDecoder, TypedUtf8IsReadAsUtf8InEveryLocale) {
  // Bytes that form no valid UTF-8 separate the two columns. Outside a UTF-8 locale each such byte
  // is read alone as ISO 8859-1, so e9 fc is é and ü, 0x82 and 0x81 in code page 437. The overlong
  // pair c0 af is one bad character in the first column but two in the second, neither of which
  // code page 437 has.
  const struct {
    const char* what;
    std::string bytes;
    Codes in_utf8_locale;
    Codes in_other_locale;
  } cases[] = {
      {"accented letters",
       "J\xc3\xb6rg, C\xc3\xa9",
       {'J', 0x94, 'r', 'g', ',', ' ', 'C', 0x82},
       {'J', 0x94, 'r', 'g', ',', ' ', 'C', 0x82}},
      {"a letter code page 437 lacks", "\xc5\x81", {kUnmappable}, {kUnmappable}},
      {"a box-drawing character", "\xe2\x95\x90", {0xCD}, {0xCD}},
      {"an overlong form is no character", "\xc0\xaf", {kUnmappable}, {kUnmappable, kUnmappable}},
      {"ISO 8859-1 bytes", "\xe9\xfc", {kUnmappable, kUnmappable}, {0x82, 0x81}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(decode(c.bytes, /*utf8=*/true), c.in_utf8_locale) << c.what;
    EXPECT_EQ(decode(c.bytes, /*utf8=*/false), c.in_other_locale) << c.what;
  }
}

TEST(KeyDecoder, LatinOneBytesInANonUtf8Locale) {
  EXPECT_EQ(decode("\xe9\xfc"
                   "a",
                   /*utf8=*/false),
            (Codes{0x82, 0x81, 'a'}));
  EXPECT_EQ(decode("\xa4", /*utf8=*/false), (Codes{kUnmappable}));  // currency sign
}

TEST(KeyDecoder, GarbageNeverHangsOrGrowsWithoutBound) {
  // A sequence that never ends is dropped once it is longer than any key sends.
  KeyDecoder decoder;
  // Five hundred parameter digits and no final byte. None of them may come out as a typed '1'
  // either.
  decoder.feed("\x1b[" + std::string(500, '1'), 0);
  EXPECT_EQ(decoder.next(0), key::kNone);
  // The clock has not moved, so the hold time cannot have cleared the sequence. Were it still
  // pending, this letter would be swallowed as its final byte.
  decoder.feed("a", 0);
  EXPECT_EQ(decoder.next(0), 'a');
}

}  // namespace
}  // namespace zt
