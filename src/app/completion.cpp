// The shell's completion words, read from the command line's own tables: the bash script in
// share/bash-completion asks the program for them at each Tab, so they are always the words
// the parser takes.
#include <string>
#include <vector>

#include "app/command_table.h"
#include "search/search.h"
#include "services/files/text_files.h"

namespace zt {
namespace {

// Works out which words may come next on a partly typed command line by walking the typed words
// from left to right against the command tables. Leading folder options are dropped first, then
// the command is looked up, then its area, then its options and operands. The walk returns early
// as soon as the word being completed turns out to be a folder, an area or an option's value.
// Lookups give null for an unknown name, and the result is then shorter or empty, with no error
// message.
const CommandSpec* command_named(std::string_view name) {
  for (const CommandSpec& command : commands())
    if (command.name == name || (!command.alias.empty() && command.alias == name)) return &command;
  return nullptr;
}

const AreaSpec* area_named(std::string_view name) {
  for (const AreaSpec& area : areas())
    if (area.name == name) return &area;
  return nullptr;
}

// Appends to `out` and keeps what is there. `listed` matters only for kListed and `area` only for
// kAreaFormats, where a null area adds nothing.
void add_words(Words words, std::span<const std::string_view> listed, const AreaSpec* area,
               std::vector<std::string>& out) {
  switch (words) {
    case Words::kNone:
      break;
    case Words::kListed:
      out.insert(out.end(), listed.begin(), listed.end());
      break;
    case Words::kFiles:
      out.emplace_back(kFileWords);
      break;
    case Words::kFolders:
      out.emplace_back(kFolderWords);
      break;
    case Words::kAreaFormats:
      if (area)
        for (const std::string_view format : formats_of(*area)) out.emplace_back(format);
      break;
    case Words::kSearchAreas:
      for (const search::SearchedFile& file : search::searched_files()) out.emplace_back(file.area);
      break;
  }
}

}  // namespace

std::vector<std::string> completion_words(std::span<const std::string> typed) {
  std::vector<std::string> words;
  // The data folder comes first, before the command.
  bool folder_given = false;
  while (!typed.empty() && (typed[0] == kFolderOption.name ||
                            typed[0].starts_with(std::string(kFolderOption.name) + "="))) {
    // "--dir x" takes two words and "--dir=x" one. With "--dir" as the last typed word, its value
    // is what is being completed, so the subspan below never runs past the end.
    const bool separate = typed[0] == kFolderOption.name;
    if (separate && typed.size() == 1) {
      add_words(kFolderOption.words, {}, nullptr, words);
      return words;
    }
    typed = typed.subspan(separate ? 2 : 1);
    folder_given = true;
  }
  if (typed.empty()) {
    for (const CommandSpec& command : commands()) words.emplace_back(command.name);
    if (!folder_given) {
      words.emplace_back(kFolderOption.name);
      for (const CommandSpec& option : global_options())
        if (!option.hidden) words.emplace_back(option.name);
    }
    return words;
  }
  const CommandSpec* command = command_named(typed[0]);
  if (!command) return words;  // a global option that runs alone, or nothing known
  std::size_t next = 1;
  const AreaSpec* area = nullptr;
  if (command->takes_area) {
    if (typed.size() == next) {
      for (const AreaSpec& each : areas())
        if (each.exchanged) words.emplace_back(each.name);
      return words;
    }
    // An unknown area leaves null here, and the walk still goes on to offer options.
    area = area_named(typed[next++]);
  }
  bool options = true;
  std::vector<const OptionSpec*> given;
  for (; next < typed.size(); ++next) {
    const std::string& word = typed[next];
    if (options && word == "--") {
      options = false;
      continue;
    }
    if (!options) continue;
    for (const OptionSpec& option : command->options) {
      if (word != option.name) continue;
      // For "export phone --format", `next` is 2 of 3 words, so the formats of that area are the
      // only words offered.
      if (!option.value.empty() && next + 1 == typed.size()) {
        add_words(option.words, option.listed, area, words);
        return words;
      }
      // Steps over the value, so that a value spelled "--" or like an option is not read as one.
      if (!option.value.empty()) ++next;
      given.push_back(&option);
    }
  }
  // Options already given are left out, compared by their address in the command's table; after
  // "--" none are offered.
  if (options)
    for (const OptionSpec& option : command->options)
      if (std::find(given.begin(), given.end(), &option) == given.end())
        words.emplace_back(option.name);
  add_words(command->operands, {}, area, words);
  return words;
}

int run_completion_words(const Invocation& call) {
  std::string text;
  for (const std::string& word : completion_words(call.operands)) text += word + "\n";
  return write_standard_output(text) ? 0 : 1;
}

}  // namespace zt
