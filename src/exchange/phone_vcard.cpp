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
#include "exchange/ascii_case.h"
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

// The phone book's items, found once.
struct PhoneItems {
  const Item* name = item_named(kPhoneBook, "Name");
  const Item* numbers[4] = {item_named(kPhoneBook, "Phone"), item_named(kPhoneBook, "Phone 2"),
                            item_named(kPhoneBook, "Phone 3"), item_named(kPhoneBook, "Phone 4")};
  const Item* labels[4] = {nullptr, item_named(kPhoneBook, "Label 2"),
                           item_named(kPhoneBook, "Label 3"), item_named(kPhoneBook, "Label 4")};
  const Item* address = item_named(kPhoneBook, "Address");
  const Item* city = item_named(kPhoneBook, "City");
  const Item* state = item_named(kPhoneBook, "State");
  const Item* zip = item_named(kPhoneBook, "Zip");
  const Item* country = item_named(kPhoneBook, "Country");
  const Item* note = item_named(kPhoneBook, "Note");
};
const PhoneItems& phone_items() {
  static const PhoneItems items;
  return items;
}
std::size_t index_of(const Item* item) {
  return static_cast<std::size_t>(item - kPhoneBook.items.data());
}

// "Smith, John" is family name Smith, given name John; a name without a comma is the given
// names and then the family name ("John Smith"), one word a family name alone.
std::pair<std::string, std::string> family_and_given(const std::string& name) {
  const std::size_t comma = name.find(',');
  if (comma != std::string::npos) {
    std::string given = name.substr(comma + 1);
    given.erase(0, given.find_first_not_of(' '));
    return {name.substr(0, comma), given};
  }
  const std::size_t end = name.find_last_not_of(' ');
  if (end == std::string::npos) return {name, ""};
  const std::size_t space = name.find_last_of(' ', end);
  if (space == std::string::npos) return {name.substr(0, end + 1), ""};
  std::string given = name.substr(0, space);
  given.erase(given.find_last_not_of(' ') + 1);
  given.erase(0, given.find_first_not_of(' '));
  return {name.substr(space + 1, end - space), given};
}

// A card's TEL as the reader sees it.
struct Number {
  std::string value;
  int slot = 0;    // 1-4 when the card says where it belongs
  int pref = 101;  // lower is more preferred; 101 none
  std::string label;
};

// Bare parameters of 2.1 that say how a value is written, not what kind of number it is.
bool is_encoding_word(std::string_view word) {
  for (std::string_view encoding : {"QUOTED-PRINTABLE", "BASE64", "8BIT", "7BIT"})
    if (same_letters(word, encoding)) return true;
  return false;
}

std::string label_from_types(const vcard::Property& tel) {
  std::vector<std::string> words;
  for (const vcard::Parameter& parameter : tel.parameters) {
    if (!parameter.name.empty() && !same_letters(parameter.name, "TYPE")) continue;
    for (const std::string& value : parameter.values)
      for (std::string_view type : vcard::list_of(value)) {
        if (same_letters(type, "pref") || same_letters(type, "voice") ||
            same_letters(type, "internet") || is_encoding_word(type))
          continue;
        std::string word(type);
        for (const NumberKind& kind : kKinds)
          if (same_letters(type, kind.type)) word = kind.label;
        words.push_back(word);
      }
  }
  std::string label;
  for (const std::string& word : words) label += (label.empty() ? "" : " ") + word;
  // Labels hold eight characters: two kinds that do not fit together keep the first.
  if (label.size() > 8 && !words.empty()) label = words.front();
  return label;
}

class VcardReader : public RecordReader {
 public:
  VcardReader(InputText& input, const ImportOptions& options)
      : RecordReader(kPhoneBook, options, "properties the phone book does not keep"),
        cards_(input),
        texts_(kPhoneBook.items.size()) {}

  bool next(Candidate& candidate) override {
    if (!cards_.next(card_)) return read_any_ ? false : fail("the file holds no vCard");
    read_any_ = true;
    candidate.where = "line " + std::to_string(card_.line);
    reasons_.clear();
    if (!card_.fault.empty()) reasons_.push_back(card_.fault);
    clear_cells();
    for (std::string& text : texts_) text.clear();
    read_card();
    finish(candidate, std::move(reasons_));
    return true;
  }

 private:
  void set(const Item* item, std::string text) {
    const std::size_t index = index_of(item);
    texts_[index] = std::move(text);
    cells_[index] = texts_[index];
  }

  // The value's text, decoded and unescaped; nothing (with the reason noted) when it cannot be.
  std::optional<std::string> text_of(const vcard::Property& property) {
    std::string reason;
    std::optional<std::string> text =
        vcard::decoded(property, vcard::unescape(property.value), &reason);
    if (!text) reasons_.push_back(reason);
    return text;
  }
  std::vector<std::string> parts_of(const vcard::Property& property) {
    std::vector<std::string> parts = vcard::components(property.value);
    for (std::string& part : parts) {
      std::string reason;
      std::optional<std::string> text = vcard::decoded(property, std::move(part), &reason);
      if (!text) {
        reasons_.push_back(reason);
        return {};
      }
      part = std::move(*text);
    }
    return parts;
  }

  void read_card() {
    const PhoneItems& items = phone_items();
    const vcard::Property *fn = nullptr, *n = nullptr, *org = nullptr, *adr = nullptr,
                          *note = nullptr;
    std::vector<Number>& numbers = numbers_;
    numbers.clear();
    for (const vcard::Property& property : card_.properties) {
      const std::string& name = property.name;
      if (name == "VERSION") {
        if (property.value != "2.1" && property.value != "3.0" && property.value != "4.0")
          reasons_.push_back("vCard " + property.value + " is not read (2.1, 3.0 and 4.0 are)");
        continue;
      }
      const bool used = name == "FN" || name == "N" || name == "ORG" || name == "TEL" ||
                        name == "ADR" || name == "NOTE";
      if (!used) {
        if (name != "PRODID" && name != "UID" && name != "REV" && name != "KIND") ignore(name);
        continue;
      }
      if (property.cut) {
        reasons_.push_back(name + " is longer than any field holds (more than " +
                           std::to_string(vcard::CardReader::kLongestLine) + " bytes)");
        continue;
      }
      if (name == "FN" && !fn) fn = &property;
      if (name == "N" && !n) n = &property;
      if (name == "ORG" && !org) org = &property;
      if (name == "NOTE" && !note) note = &property;
      if (name == "ADR" &&
          (!adr || (property.has_value("TYPE", "pref") && !adr->has_value("TYPE", "pref")) ||
           (property.parameter("PREF") && !adr->parameter("PREF"))))
        adr = &property;
      if (name == "TEL") numbers.push_back(number_of(property));
    }

    // The name: FN as written, else "Family, Given" from N, else the organisation.
    std::string name;
    if (fn) {
      name = text_of(*fn).value_or("");
    } else if (n) {
      const std::vector<std::string> parts = parts_of(*n);
      const std::string family = parts.empty() ? "" : parts[0];
      const std::string given = parts.size() > 1 ? parts[1] : "";
      name = family.empty() || given.empty() ? family + given : family + ", " + given;
    } else if (org) {
      const std::vector<std::string> parts = parts_of(*org);
      if (!parts.empty()) name = parts.front();
    }
    set(items.name, std::move(name));

    place_numbers(numbers);

    if (adr) {
      std::vector<std::string> parts = parts_of(*adr);
      parts.resize(7);
      // Post office box, street lines, then the extended address, as they are printed.
      std::string lines;
      for (const std::string* part : {&parts[0], &parts[2], &parts[1]})
        if (!part->empty()) lines += (lines.empty() ? "" : "\n") + *part;
      set(items.address, std::move(lines));
      set(items.city, std::move(parts[3]));
      set(items.state, std::move(parts[4]));
      set(items.zip, std::move(parts[5]));
      set(items.country, std::move(parts[6]));
    }
    if (note) set(items.note, text_of(*note).value_or(""));
  }

  Number number_of(const vcard::Property& tel) {
    Number number;
    number.value = text_of(tel).value_or("");
    if (number.value.size() >= 4 &&
        same_letters(std::string_view(number.value).substr(0, 4), "tel:"))
      number.value.erase(0, 4);
    if (const vcard::Parameter* slot = tel.parameter(kSlotParameter);
        slot && !slot->values.empty() && slot->values[0].size() == 1 && slot->values[0][0] >= '1' &&
        slot->values[0][0] <= '4')
      number.slot = slot->values[0][0] - '0';
    if (const vcard::Parameter* pref = tel.parameter("PREF");
        pref && !pref->values.empty() && !pref->values[0].empty() &&
        pref->values[0].find_first_not_of("0123456789") == std::string::npos &&
        pref->values[0].size() <= 3)
      number.pref = std::stoi(pref->values[0]);
    else if (tel.has_value("TYPE", "pref"))
      number.pref = 1;
    if (const vcard::Parameter* label = tel.parameter(kLabelParameter);
        label && !label->values.empty())
      number.label = label->values[0];
    else
      number.label = label_from_types(tel);
    return number;
  }

  // Each number to the place the card gives it, the preferred one to the main place, the rest
  // in order to the places left. The main place has no label of its own: a kind the card gives
  // its main number is kept beside the same number in a labelled place left free.
  void place_numbers(const std::vector<Number>& numbers) {
    const PhoneItems& items = phone_items();
    std::array<const Number*, 4> placed{};
    std::vector<const Number*> rest;
    for (const Number& number : numbers)
      if (number.slot > 0 && !placed[number.slot - 1])
        placed[number.slot - 1] = &number;
      else
        rest.push_back(&number);
    std::stable_sort(rest.begin(), rest.end(),
                     [](const Number* a, const Number* b) { return a->pref < b->pref; });
    for (const Number* number : rest) {
      std::size_t free = 0;
      while (free < 4 && placed[free]) ++free;
      if (free == 4) {
        reasons_.push_back("the card has more than four telephone numbers");
        break;
      }
      placed[free] = number;
    }
    if (placed[0] && placed[0]->slot == 0 && !placed[0]->label.empty())
      for (std::size_t place = 1; place < 4; ++place)
        if (!placed[place]) {
          placed[place] = placed[0];
          break;
        }
    for (std::size_t place = 0; place < 4; ++place) {
      if (!placed[place]) continue;
      set(items.numbers[place], placed[place]->value);
      if (place > 0) set(items.labels[place], placed[place]->label);
    }
  }

  vcard::CardReader cards_;
  vcard::Card card_;
  std::vector<std::string> texts_;  // the cells' texts, by item
  std::vector<std::string> reasons_;
  std::vector<Number> numbers_;  // the card's TELs, as read
  bool read_any_ = false;
};

}  // namespace

void append_vcard(const RecordBuffer& entry, VcardVersion version, std::string& out) {
  const PhoneItems& items = phone_items();
  const bool v4 = version == VcardVersion::k4;
  // The fields are read as UTF-8 in place; only those with other characters are converted.
  std::string scratch[6];
  const auto text = [&](const Item* item, int n) {
    return utf8_text(entry, item->fields[0], scratch[n]);
  };
  out += "BEGIN:VCARD\r\n";
  out += v4 ? "VERSION:4.0\r\n" : "VERSION:3.0\r\n";
  const std::string_view name = text(items.name, 0);
  {
    vcard::FoldedLine fn(out, "FN");
    fn.escaped(name);
    fn.end();
    const auto [family, given] = family_and_given(std::string(name));
    vcard::FoldedLine n(out, "N");
    n.escaped(family);
    n.raw(";");
    n.escaped(given);
    n.raw(";;;");
    n.end();
  }
  for (int place = 0; place < 4; ++place) {
    const std::string_view number = text(items.numbers[place], 0);
    const std::string_view label = place == 0 ? std::string_view() : text(items.labels[place], 1);
    if (number.empty() && label.empty()) continue;
    vcard::FoldedLine tel(out, "TEL");
    if (place == 0) {
      tel.parameter(v4 ? "PREF" : "TYPE", v4 ? "1" : "pref");
    } else {
      for (const NumberKind& kind : kKinds) {
        bool same = same_letters(label, kind.label);
        for (std::string_view also : kind.also)
          same = same || (!also.empty() && same_letters(label, also));
        if (same) tel.parameter("TYPE", kind.type);
      }
      if (!label.empty()) tel.parameter(kLabelParameter, label);
      const char slot[2] = {static_cast<char>('1' + place), '\0'};
      tel.parameter(kSlotParameter, slot);
    }
    tel.escaped(number);
    tel.end();
  }
  const std::string_view street = text(items.address, 0),
                         street2 = utf8_text(entry, items.address->fields[1], scratch[1]),
                         city = text(items.city, 2), state = text(items.state, 3),
                         zip = text(items.zip, 4), country = text(items.country, 5);
  if (!street.empty() || !street2.empty() || !city.empty() || !state.empty() || !zip.empty() ||
      !country.empty()) {
    vcard::FoldedLine adr(out, "ADR");
    adr.raw(";;");
    adr.escaped(street);
    if (!street2.empty()) {
      adr.raw("\\n");
      adr.escaped(street2);
    }
    for (const std::string_view part : {city, state, zip, country}) {
      adr.raw(";");
      adr.escaped(part);
    }
    adr.end();
  }
  if (const std::string_view note = text(items.note, 0); !note.empty()) {
    vcard::FoldedLine line(out, "NOTE");
    line.escaped(note);
    line.end();
  }
  out += "END:VCARD\r\n";
}

std::unique_ptr<RecordReader> vcard_reader(InputText& input, const ImportOptions& options) {
  return std::make_unique<VcardReader>(input, options);
}

}  // namespace zt::exchange
