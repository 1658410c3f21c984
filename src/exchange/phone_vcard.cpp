// Phone-book entries to vCards and vCards to entries.
#include "exchange/phone_vcard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "data/layouts.h"
#include "exchange/csv_records.h"
#include "exchange/record_cells.h"
#include "exchange/vcard.h"

namespace zt::exchange {
namespace {

// Writes one phone entry as a vCard and turns a text of cards into candidate records. Going out,
// each item is read from the record as text and escaped into its property. Coming in, read_vcards
// first gathers a card's properties and only then settles the name and the places of the numbers,
// since both depend on the whole card. The results go by item name into a map of texts, which
// fill_record puts through the form's rules. One record buffer serves the cards in turn, and a
// card with a reason against it gets no image.
constexpr std::string_view kSlotParameter = "X-ZORVANTE-SLOT";
// Carries the label as typed, because TYPE holds only the kind: "Office" goes out as TYPE work and
// would come back as "Work" without this.
constexpr std::string_view kLabelParameter = "X-ZORVANTE-LABEL";

// The numbers in their places on the form: the main one, then the second to fourth with labels.
struct NumberPlace {
  std::string_view number, label;  // item names; no label for the main number
};
// The index plus one is the slot number: "Phone 3" is at index 2 and goes out as slot 3.
constexpr NumberPlace kPlaces[4] = {
    {"Phone", ""}, {"Phone 2", "Label 2"}, {"Phone 3", "Label 3"}, {"Phone 4", "Label 4"}};

// Kinds of number vCard names, and the label a card's kind gives an entry.
struct NumberKind {
  std::string_view type;                 // TYPE value
  std::string_view label;                // as a label
  std::array<std::string_view, 3> also;  // labels that mean the same kind
};
// No label stands in two rows. append_vcard adds a TYPE for each row that matches, so a label
// repeated here would give its number two kinds.
constexpr NumberKind kKinds[] = {
    {"home", "Home", {}},
    {"work", "Work", {"Office", "Business"}},
    {"cell", "Cell", {"Mobile"}},
    {"fax", "Fax", {}},
    {"pager", "Pager", {"Beeper"}},
    {"text", "Text", {}},
    {"msg", "Msg", {}},
    {"video", "Video", {}},
    {"textphone", "TTY", {}},
    {"car", "Car", {}},
    {"isdn", "ISDN", {}},
};

// Compares without regard to case. The casts matter: std::tolower is undefined for a negative
// char, which a byte above 127 can be.
bool same_word(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// The name must be one of kPhoneBook's items, since the result of the lookup is dereferenced
// without a test.
std::string cell(const RecordBuffer& entry, std::string_view name) {
  return cell_of(*item_named(kPhoneBook, name), entry);
}

// "Smith, John" is family name Smith, given name John; a name without a comma is all family.
std::pair<std::string, std::string> family_and_given(const std::string& name) {
  // Only the first comma divides: "Smith, John, Jr" gives "Smith" and "John, Jr". When nothing but
  // blanks follows it, the search below yields npos and the erase empties the given name.
  const std::size_t comma = name.find(',');
  if (comma == std::string::npos) return {name, ""};
  std::string given = name.substr(comma + 1);
  given.erase(0, given.find_first_not_of(' '));
  return {name.substr(0, comma), given};
}

// A card's TEL as the reader sees it.
struct Number {
  std::string value;
  int slot = 0;    // 1-4 when the card says where it belongs
  // PREF runs from 1 to 100 in vCard 4.0, so a number without one sorts behind those that have it.
  int pref = 101;  // lower is more preferred; 101 none
  std::string label;
  bool labelled = false;  // the label was written by this program
};

// Makes a label from the kinds a card names, in the card's order. Work and fax give "Work Fax",
// which is just eight characters; cell and video would give "Cell Video", which is ten, so "Cell"
// is kept. A kind not in kKinds is used as the card writes it.
std::string label_from_types(const vcard::Property& tel) {
  std::vector<std::string> words;
  for (const vcard::Parameter& parameter : tel.parameters) {
    // A parameter without a name is taken as a type too, the short form in which a card writes
    // TEL;HOME.
    if (!parameter.name.empty() && !same_word(parameter.name, "TYPE")) continue;
    for (const std::string& value : parameter.values)
      for (std::string_view type : vcard::list_of(value)) {
        if (same_word(type, "pref") || same_word(type, "voice") || same_word(type, "internet"))
          continue;
        std::string word(type);
        for (const NumberKind& kind : kKinds)
          if (same_word(type, kind.type)) word = kind.label;
        words.push_back(word);
      }
  }
  std::string label;
  for (const std::string& word : words) label += (label.empty() ? "" : " ") + word;
  // Labels hold eight characters: two kinds that do not fit together keep the first.
  if (label.size() > 8 && !words.empty()) label = words.front();
  return label;
}

std::string tel_value(const vcard::Property& tel) {
  std::string value = vcard::unescape(tel.value);
  if (value.size() >= 4 && same_word(std::string_view(value).substr(0, 4), "tel:"))
    value.erase(0, 4);
  return value;
}

}  // namespace

void append_vcard(const RecordBuffer& entry, VcardVersion version, std::string& out) {
  const bool v4 = version == VcardVersion::k4;
  out += "BEGIN:VCARD\r\n";
  out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  const std::string name = cell(entry, "Name");
  vcard::append_line(out, "FN", {}, vcard::escape(name));
  const auto [family, given] = family_and_given(name);
  vcard::append_line(out, "N", {}, vcard::escape(family) + ";" + vcard::escape(given) + ";;;");
  for (int place = 0; place < 4; ++place) {
    const std::string number = cell(entry, kPlaces[place].number);
    const std::string label = place == 0 ? "" : cell(entry, kPlaces[place].label);
    // A label without a number is still written, with an empty value, so that the label is not
    // lost on the way back.
    if (number.empty() && label.empty()) continue;
    std::vector<std::pair<std::string, std::string>> parameters;
    if (place == 0) {
      // The main number gets no slot parameter. It finds its place again as the preferred one
      // among the numbers without a slot.
      parameters.emplace_back(v4 ? "PREF" : "TYPE", v4 ? "1" : "pref");
    } else {
      for (const NumberKind& kind : kKinds) {
        // Unused places in "also" are empty texts, and an empty label would equal them; the test
        // for empty below keeps such a number from getting a TYPE.
        bool same = same_word(label, kind.label);
        for (std::string_view also : kind.also)
          same = same || (!also.empty() && same_word(label, also));
        if (same) parameters.emplace_back("TYPE", kind.type);
      }
      if (!label.empty()) parameters.emplace_back(kLabelParameter, label);
      parameters.emplace_back(kSlotParameter, std::to_string(place + 1));
    }
    vcard::append_line(out, "TEL", parameters, vcard::escape(number));
  }
  const std::string address = cell(entry, "Address"), city = cell(entry, "City"),
                    state = cell(entry, "State"), zip = cell(entry, "Zip"),
                    country = cell(entry, "Country");
  if (!(address + city + state + zip + country).empty())
    vcard::append_line(out, "ADR", {},
                       ";;" + vcard::escape(address) + ";" + vcard::escape(city) + ";" +
                           vcard::escape(state) + ";" + vcard::escape(zip) + ";" +
                           vcard::escape(country));
  const std::string note = cell(entry, "Note");
  if (!note.empty()) vcard::append_line(out, "NOTE", {}, vcard::escape(note));
  out += "END:VCARD\r\n";
}

ReadFile read_vcards(std::string_view text) {
  ReadFile read;
  std::map<std::string, int> ignored;
  // Reused from card to card; fill_record clears it first, so nothing of the previous card
  // remains.
  RecordBuffer entry(layout_of(FileId::PHONE));
  for (const vcard::Card& card : vcard::read_cards(text)) {
    Candidate& candidate = read.candidates.emplace_back();
    candidate.where = "line " + std::to_string(card.line);
    std::map<std::string_view, std::string> cells;
    std::vector<std::string> reasons;
    // A faulty card is still read to its end, so that the report gives its other reasons as well.
    if (!card.fault.empty()) reasons.push_back(card.fault);

    const vcard::Property *fn = nullptr, *n = nullptr, *org = nullptr, *adr = nullptr,
                          *note = nullptr;
    std::vector<Number> numbers;
    for (const vcard::Property& property : card.properties) {
      const std::string& name = property.name;
      if (name == "VERSION") {
        if (property.value != "3.0" && property.value != "4.0")
          reasons.push_back("vCard " + property.value + " is not read (only 3.0 and 4.0)");
        continue;
      }
      const bool used = name == "FN" || name == "N" || name == "ORG" || name == "TEL" ||
                        name == "ADR" || name == "NOTE";
      if (!used) {
        // These four describe the card rather than the person, so they are dropped without a word;
        // the others are counted by name for the note at the end.
        if (name != "PRODID" && name != "UID" && name != "REV" && name != "KIND") ++ignored[name];
        continue;
      }
      if (property.has_value("ENCODING", "QUOTED-PRINTABLE")) {
        reasons.push_back(name + " is written quoted-printable, as vCard 2.1 writes it");
        continue;
      }
      if (name == "FN" && !fn) fn = &property;
      if (name == "N" && !n) n = &property;
      if (name == "ORG" && !org) org = &property;
      if (name == "NOTE" && !note) note = &property;
      // The first address stands unless a later one is marked preferred and it is not. When both
      // carry the same mark, the first stays.
      if (name == "ADR" &&
          (!adr || (property.has_value("TYPE", "pref") && !adr->has_value("TYPE", "pref")) ||
           (property.parameter("PREF") && !adr->parameter("PREF"))))
        adr = &property;
      if (name == "TEL") {
        Number number;
        number.value = tel_value(property);
        // Anything but a single digit from 1 to 4 leaves the slot at 0, so the value can index the
        // four places once 1 is taken off.
        if (const vcard::Parameter* slot = property.parameter(kSlotParameter);
            slot && !slot->values.empty() && slot->values[0].size() == 1 &&
            slot->values[0][0] >= '1' && slot->values[0][0] <= '4')
          number.slot = slot->values[0][0] - '0';
        // The tests come before std::stoi because it throws on a text without digits; three digits
        // at most also keep it within int. A PREF that fails them leaves TYPE=pref to decide.
        if (const vcard::Parameter* pref = property.parameter("PREF");
            pref && !pref->values.empty() && !pref->values[0].empty() &&
            pref->values[0].find_first_not_of("0123456789") == std::string::npos &&
            pref->values[0].size() <= 3)
          number.pref = std::stoi(pref->values[0]);
        else if (property.has_value("TYPE", "pref"))
          number.pref = 1;
        if (const vcard::Parameter* label = property.parameter(kLabelParameter);
            label && !label->values.empty()) {
          number.label = label->values[0];
          number.labelled = true;
        } else {
          number.label = label_from_types(property);
        }
        numbers.push_back(std::move(number));
      }
    }

    // The name: FN as written, else "Family, Given" from N, else the organisation.
    std::string name;
    if (fn) {
      name = vcard::unescape(fn->value);
    } else if (n) {
      const std::vector<std::string> parts = vcard::components(n->value);
      const std::string family = parts.empty() ? "" : parts[0];
      const std::string given = parts.size() > 1 ? parts[1] : "";
      // The comma goes in only between two parts that are there, giving the form family_and_given
      // divides again; a lone part stands by itself.
      name = family.empty() || given.empty() ? family + given : family + ", " + given;
    } else if (org) {
      name = vcard::components(org->value).front();
    }
    cells["Name"] = name;

    // The numbers: each to the place the card gives it, the preferred one to the main place,
    // the rest in order to the places left.
    std::array<const Number*, 4> placed{};
    // These and the placed ones point into numbers, which must not grow from here on. A second
    // number claiming a taken slot lands here too.
    std::vector<const Number*> rest;
    for (const Number& number : numbers)
      if (number.slot > 0 && !placed[number.slot - 1])
        placed[number.slot - 1] = &number;
      else
        rest.push_back(&number);
    // Stable, so numbers equally preferred keep the card's order. With a plain home number and
    // then a cell number with PREF=1, cell becomes "Phone" and home "Phone 2".
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Number* a, const Number* b) { return a->pref < b->pref; });
    for (const Number* number : rest) {
      std::size_t free = 0;
      while (free < 4 && placed[free]) ++free;
      if (free == 4) {
        // Said once, however many numbers are left over; the card is then refused as a whole.
        reasons.push_back("the card has more than four telephone numbers");
        break;
      }
      placed[free] = number;
    }
    for (int place = 0; place < 4; ++place) {
      if (!placed[place]) continue;
      cells[kPlaces[place].number] = placed[place]->value;
      // The main place has no label item, so a label its number brought is dropped.
      if (place > 0) cells[kPlaces[place].label] = placed[place]->label;
    }

    if (adr) {
      std::vector<std::string> parts = vcard::components(adr->value);
      // A card may give fewer parts than the seven of ADR; the missing ones become empty, so the
      // indexes below exist.
      parts.resize(7);
      // Post office box, street lines, then the extended address, as they are printed.
      std::string lines;
      for (const std::string* part : {&parts[0], &parts[2], &parts[1]})
        if (!part->empty()) lines += (lines.empty() ? "" : "\n") + *part;
      cells["Address"] = lines;
      cells["City"] = parts[3];
      cells["State"] = parts[4];
      cells["Zip"] = parts[5];
      cells["Country"] = parts[6];
    }
    if (note) cells["Note"] = vcard::unescape(note->value);

    // Hands out views into cells, which therefore has to outlive both uses below. An item the card
    // did not give yields nullopt, which fill_record treats as an empty text.
    const Cells lookup = [&](const Item& item) -> std::optional<std::string_view> {
      const auto found = cells.find(item.name);
      if (found == cells.end()) return std::nullopt;
      return std::string_view(found->second);
    };
    std::vector<std::string> field_reasons = fill_record(kPhoneBook, lookup, entry);
    reasons.insert(reasons.end(), field_reasons.begin(), field_reasons.end());
    candidate.label = label_of(kPhoneBook, lookup);
    candidate.reasons = std::move(reasons);
    if (candidate.reasons.empty()) candidate.image = entry.snapshot();
  }
  if (!ignored.empty()) {
    std::string list;
    for (const auto& [name, count] : ignored)
      list += (list.empty() ? "" : ", ") + name + " (" + std::to_string(count) + ")";
    read.notes.push_back("properties the phone book does not keep, ignored: " + list);
  }
  if (read.candidates.empty()) read.fault = "the file holds no vCard";
  return read;
}

}  // namespace zt::exchange
