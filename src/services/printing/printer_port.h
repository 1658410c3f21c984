// Printer ports: which destination a port name (LPT1-LPT3, COM1-COM4, PRN, AUX) stands for on
// this machine, read from the optional port map PORTS.MAP in the working directory.
//
// PORTS.MAP holds one line per port; blank lines and lines starting with "#" are comments:
//   LPT1 file LPT1.PRN                  a file, relative to the working directory
//   LPT2 device /dev/usb/lp0            a device node (absolute path)
//   LPT3 spool /usr/bin/lp -d office    a spooler run without a shell: absolute program path,
//                                       then its arguments; the listing goes to its stdin
// A line that does not read exactly like that is reported and ignored, never guessed at.
// The map is read only when it is a regular file of at most kPortMapLimit bytes; anything
// else there (a FIFO, a device, a huge file) is reported and the whole map ignored.
// A port without a line goes to /dev/lp0-/dev/lp2 (LPT1-LPT3) or /dev/ttyS0-/dev/ttyS3 (COM1-COM4).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zt {

inline constexpr std::string_view kPortMapFile = "PORTS.MAP";
inline constexpr std::size_t kPortMapLimit = 64 * 1024;

enum class PortFamily { kParallel, kSerial };

// A port name in its canonical form: "LPT1".."LPT3", "COM1".."COM4".
struct PortName {
  PortFamily family = PortFamily::kParallel;
  int index = 0;  // 0 for LPT1 / COM1
  std::string text() const;
  bool operator==(const PortName&) const = default;
};

// "LPT2", "lpt2", "PRN" (LPT1), "AUX" (COM1) -> the port; anything else, including ports past
// LPT3 and COM4, -> nullopt.
std::optional<PortName> parse_port_name(std::string_view text);
// The port of a BIOS service and port index: LPT for the printer service, COM for the serial.
std::optional<PortName> port_from_index(PortFamily family, int index);

enum class DestinationKind { kFile, kDevice, kSpool };

struct PortDestination {
  DestinationKind kind = DestinationKind::kDevice;
  std::string path;               // the file, the device node, or the spooler program
  std::vector<std::string> args;  // spooler arguments after the program
  bool operator==(const PortDestination&) const = default;
  // Where the output goes, as the map gives it: the file, the device, or the command line.
  std::string describe() const;
};

// One map line that was ignored, with why.
struct PortMapProblem {
  int line = 0;
  std::string reason;
  // "PORTS.MAP line 3: unknown port LPT9": short enough for a stop message.
  std::string describe() const;
};

struct PortMap {
  std::map<std::string, PortDestination> ports;  // by canonical port text
  std::vector<PortMapProblem> problems;
  // Why the file as a whole was not read ("not a regular file"); "" when it was or is missing.
  std::string unread;
};

PortMap parse_port_map(std::string_view text);
// Reads kPortMapFile in `directory`; a missing file is an empty map without problems. The open
// never blocks (a FIFO without a writer, a device).
PortMap load_port_map(const std::string& directory = ".");

// One message naming every problem of the map for the message window: the ignored lines by
// number (ranges of neighbours joined), then the reasons of the first ones; "" for none.
std::string describe_port_map_problems(const PortMap& map);

PortDestination default_destination(const PortName& port);
// The map's line for the port, else its default device.
PortDestination resolve_port(const PortMap& map, const PortName& port);

}  // namespace zt
