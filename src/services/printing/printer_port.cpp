// Port names and the port map: parsing PORTS.MAP strictly and resolving a port to where its
// output goes.
#include "services/printing/printer_port.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>

namespace zt {
namespace {

std::string upper(std::string_view text) {
  std::string result(text);
  // The cast to unsigned char comes first because toupper is undefined for the negative values a
  // plain char can hold for bytes above 127.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

// Splits at runs of spaces and tabs and never yields an empty word, so callers may read the first
// character of any word. There is no quoting: "LPT1 file MY OUT.PRN" gives four words, so a path
// containing a space is refused.
std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) words.emplace_back(line.substr(start, i - start));
  }
  return words;
}

// Parses one non-comment line; the reason it is refused otherwise.
struct ParsedLine {
  std::string port;
  PortDestination destination;
  // Empty means the line was accepted; only then is destination filled in.
  std::string problem;
};

// Needs at least one word, which parse_port_map ensures by skipping blank lines first. Checks run
// from left to right, and the first failure becomes the reported reason.
ParsedLine parse_line(const std::vector<std::string>& words) {
  ParsedLine parsed;
  const std::optional<PortName> port = parse_port_name(words[0]);
  if (!port) {
    parsed.problem = "unknown port " + words[0];
    return parsed;
  }
  parsed.port = port->text();
  if (words.size() < 2) {
    parsed.problem = "no destination for " + parsed.port;
    return parsed;
  }
  const std::string& kind = words[1];
  if (words.size() < 3) {
    parsed.problem = "no path after " + kind;
    return parsed;
  }
  // Kinds match in lower case only, whereas port names are accepted in any case.
  if (kind == "file" || kind == "device") {
    if (words.size() > 3) {
      parsed.problem = kind + " takes one path";
      return parsed;
    }
    if (kind == "device" && words[2][0] != '/') {
      parsed.problem = "device path must start with /";
      return parsed;
    }
    parsed.destination.kind = kind == "file" ? DestinationKind::kFile : DestinationKind::kDevice;
    parsed.destination.path = words[2];
    return parsed;
  }
  if (kind == "spool") {
    if (words[2][0] != '/') {
      parsed.problem = "spool program must start with /";
      return parsed;
    }
    parsed.destination.kind = DestinationKind::kSpool;
    parsed.destination.path = words[2];
    // At least three words are certain here, so begin() + 3 is at most end(); a program without
    // arguments gets an empty list.
    parsed.destination.args.assign(words.begin() + 3, words.end());
    return parsed;
  }
  parsed.problem = "unknown kind " + kind + " (file, device, spool)";
  return parsed;
}

}  // namespace

std::string PortName::text() const {
  return (family == PortFamily::kParallel ? "LPT" : "COM") + std::to_string(index + 1);
}

// The length test must precede the look at name[3]. The digit becomes a zero-based index whose
// upper bound is left to port_from_index: "COM4" gives 3 and passes, "LPT4" also gives 3 and is
// refused.
std::optional<PortName> parse_port_name(std::string_view text) {
  const std::string name = upper(text);
  if (name == "PRN") return PortName{PortFamily::kParallel, 0};
  if (name == "AUX") return PortName{PortFamily::kSerial, 0};
  if (name.size() != 4 || name[3] < '1' || name[3] > '9') return std::nullopt;
  const int index = name[3] - '1';
  if (name.starts_with("LPT")) return port_from_index(PortFamily::kParallel, index);
  if (name.starts_with("COM")) return port_from_index(PortFamily::kSerial, index);
  return std::nullopt;
}

std::optional<PortName> port_from_index(PortFamily family, int index) {
  const int ports = family == PortFamily::kParallel ? 3 : 4;
  if (index < 0 || index >= ports) return std::nullopt;
  return PortName{family, index};
}

std::string PortMapProblem::describe() const {
  return std::string(kPortMapFile) + " line " + std::to_string(line) + ": " + reason;
}

// Every line advances the number, comments and blanks included, so reports match what an editor
// shows. The first accepted line for a port wins; a refused line does not claim its port. Since
// keys are canonical, a PRN line after an LPT1 line counts as a duplicate.
PortMap parse_port_map(std::string_view text) {
  PortMap map;
  std::istringstream lines{std::string(text)};
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    // getline leaves the carriage return of a CRLF file in place; it would otherwise become part
    // of the last word, such as the path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> words = split_words(line);
    if (words.empty() || words[0][0] == '#') continue;
    ParsedLine parsed = parse_line(words);
    if (parsed.problem.empty() && map.ports.contains(parsed.port)) {
      parsed.problem = parsed.port + " already given";
    }
    if (!parsed.problem.empty()) {
      map.problems.push_back({number, parsed.problem});
      continue;
    }
    map.ports.emplace(parsed.port, std::move(parsed.destination));
  }
  return map;
}

PortMap load_port_map(const std::string& directory) {
  const std::string path = directory + "/" + std::string(kPortMapFile);
  PortMap unread;
  // O_NOCTTY keeps a terminal found here from becoming the controlling one, and O_CLOEXEC keeps
  // the descriptor out of programs run later.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) unread.unread = std::strerror(errno);
    return unread;
  }
  struct stat status {};
  std::string text;
  // Checks the descriptor already open rather than the path, so the file examined is the one read.
  if (::fstat(fd, &status) != 0) {
    unread.unread = std::strerror(errno);
  } else if (!S_ISREG(status.st_mode)) {
    unread.unread = "not a regular file";
  } else if (static_cast<std::size_t>(status.st_size) > kPortMapLimit) {
    unread.unread = "larger than 64 KB";
  } else {
    // Read one byte past the limit, so that a file growing meanwhile is caught as well.
    text.resize(kPortMapLimit + 1);
    std::size_t have = 0;
    // A read may return less than asked, so it repeats until end of file, an error or a full
    // buffer. An error after some data still sets unread, so a partial map is never parsed.
    while (have < text.size()) {
      const ssize_t n = ::read(fd, text.data() + have, text.size() - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) unread.unread = std::strerror(errno);
      if (n <= 0) break;
      have += static_cast<std::size_t>(n);
    }
    text.resize(have);
    if (have > kPortMapLimit) unread.unread = "larger than 64 KB";
  }
  ::close(fd);
  if (!unread.unread.empty()) return unread;
  return parse_port_map(text);
}

std::string describe_port_map_problems(const PortMap& map) {
  const std::string name(kPortMapFile);
  if (!map.unread.empty()) return name + " is ignored: " + map.unread;
  if (map.problems.empty()) return {};

  // The numbers, neighbours joined into ranges, cut when they would fill the window.
  constexpr std::size_t kListLimit = 280;
  constexpr std::size_t kReasonsShown = 8;
  std::string list;
  std::size_t named = 0;
  for (std::size_t i = 0; i < map.problems.size();) {
    std::size_t last = i;
    while (last + 1 < map.problems.size() &&
           map.problems[last + 1].line == map.problems[last].line + 1)
      ++last;
    std::string range = std::to_string(map.problems[i].line);
    if (last > i) range += "-" + std::to_string(map.problems[last].line);
    if (!list.empty() && list.size() + range.size() > kListLimit) break;
    list += (list.empty() ? "" : ", ") + range;
    // Counts problems, not ranges, so the "and N more" figure is right after a cut: with "3-5"
    // listed out of four problems, named is 3 and one remains.
    named = last + 1;
    i = last + 1;
  }
  const std::size_t total = map.problems.size();
  std::string message = name + (total == 1 ? " line " : " lines ") + list;
  if (named < total) message += " and " + std::to_string(total - named) + " more";
  message += total == 1 ? " is ignored:" : " are ignored:";
  for (std::size_t i = 0; i < total && i < kReasonsShown; ++i) {
    message += "\nline " + std::to_string(map.problems[i].line) + ": " + map.problems[i].reason;
  }
  if (total > kReasonsShown)
    message += "\n(and " + std::to_string(total - kReasonsShown) + " more)";
  return message;
}

std::string PortDestination::describe() const {
  std::string text = path;
  for (const std::string& arg : args) text += " " + arg;
  return text;
}

PortDestination default_destination(const PortName& port) {
  const std::string node = port.family == PortFamily::kParallel ? "/dev/lp" : "/dev/ttyS";
  return {DestinationKind::kDevice, node + std::to_string(port.index), {}};
}

// Looks up the canonical text, so PRN finds the line given for LPT1. An unread map has no ports,
// which sends every port to its default device.
PortDestination resolve_port(const PortMap& map, const PortName& port) {
  const auto found = map.ports.find(port.text());
  return found != map.ports.end() ? found->second : default_destination(port);
}

}  // namespace zt
