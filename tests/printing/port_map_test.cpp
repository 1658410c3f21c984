// The port map: port names, strict line parsing with clear reasons, defaults and resolution,
// the file read only when it is a small regular file, and the one message naming its problems.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "services/printing/printer_port.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

// Lower-case names are taken and come back in capitals, and PRN and AUX come back as LPT1 and
// COM1. The digit has bounds on both sides: LPT0, LPT4 and COM5 are refused, as is a name with a
// trailing blank.
TEST(PortName, ParsesTheTenWordsAndRefusesTheRest) {
  struct Case {
    const char* text;
    std::optional<std::string> port;
  };
  const Case cases[] = {
      {"LPT1", "LPT1"}, {"lpt3", "LPT3"}, {"PRN", "LPT1"}, {"AUX", "COM1"},
      {"COM4", "COM4"}, {"LPT4", {}},     {"COM5", {}},    {"LPT0", {}},
      {"LPT", {}},      {"", {}},         {"LPT1 ", {}},   {"NUL1", {}},
  };
  for (const Case& c : cases) {
    const std::optional<PortName> port = parse_port_name(c.text);
    // Stopping here on a mismatch is what makes the dereference of c.port below valid: once past
    // it, a parsed port implies an expected one.
    ASSERT_EQ(port.has_value(), c.port.has_value()) << c.text;
    if (port) {
      EXPECT_EQ(port->text(), *c.port) << c.text;
    }
  }
}

// The text mixes line endings, leading blanks and a tab between words, so the parser must split on
// blanks and drop the carriage return; otherwise the first path would end in one.
TEST(PortMap, ReadsTheThreeKindsAndSkipsComments) {
  const PortMap map = parse_port_map(
      "# where reports go\n"
      "\n"
      "LPT1 file LPT1.PRN\r\n"
      "  LPT2\tdevice /dev/usb/lp0\n"
      "LPT3 spool /usr/bin/lp -d office -o raw\n"
      "aux device /dev/ttyUSB0\n");
  EXPECT_TRUE(map.problems.empty());
  ASSERT_EQ(map.ports.size(), 4u);
  EXPECT_EQ(map.ports.at("LPT1"), (PortDestination{DestinationKind::kFile, "LPT1.PRN", {}}));
  EXPECT_EQ(map.ports.at("LPT2"), (PortDestination{DestinationKind::kDevice, "/dev/usb/lp0", {}}));
  // Each word after the spool program becomes one argument of its own, in order, so "-d office"
  // gives two entries.
  EXPECT_EQ(
      map.ports.at("LPT3"),
      (PortDestination{DestinationKind::kSpool, "/usr/bin/lp", {"-d", "office", "-o", "raw"}}));
  // The map is keyed by the resolved port name, which is why the line written as "aux" is found
  // under COM1.
  EXPECT_EQ(map.ports.at("COM1").path, "/dev/ttyUSB0");
}

TEST(PortMap, MalformedLinesAreReportedWithTheirReasonAndIgnored) {
  struct Case {
    const char* line;
    const char* problem;
  };
  const Case cases[] = {
      {"LPT9 file X.PRN", "PORTS.MAP line 2: unknown port LPT9"},
      {"LPT1", "PORTS.MAP line 2: no destination for LPT1"},
      {"LPT1 file", "PORTS.MAP line 2: no path after file"},
      {"LPT1 file A B", "PORTS.MAP line 2: file takes one path"},
      {"LPT1 device lp0", "PORTS.MAP line 2: device path must start with /"},
      {"LPT1 spool lp -d x", "PORTS.MAP line 2: spool program must start with /"},
      {"LPT1 printer /dev/lp0", "PORTS.MAP line 2: unknown kind printer (file, device, spool)"},
      {"COM2 file B.PRN", "PORTS.MAP line 2: COM2 already given"},
  };
  for (const Case& c : cases) {
    // The good COM2 line comes first, so the line under test is number 2 in every expected
    // message, and the last case has an earlier COM2 to collide with.
    const PortMap map = parse_port_map(std::string("COM2 file A.PRN\n") + c.line + "\n");
    ASSERT_EQ(map.problems.size(), 1u) << c.line;
    EXPECT_EQ(map.problems[0].describe(), c.problem);
    // Sixty characters is a tight bound: the unknown kind message for "printer" is exactly 60
    // long, so rewording it with one more letter fails here.
    EXPECT_LE(map.problems[0].describe().size(), 60u);
    // The good line stays; the bad one changes nothing.
    ASSERT_EQ(map.ports.size(), 1u) << c.line;
    // For the duplicate case this proves that the first line for a port wins: the path stays A.PRN
    // and does not become B.PRN.
    EXPECT_EQ(map.ports.at("COM2").path, "A.PRN");
  }
}

TEST(PortMap, PortsWithoutALineUseTheirDevices) {
  const PortMap map = parse_port_map("LPT2 file REPORT.TXT\n");
  struct Case {
    const char* port;
    const char* path;
  };
  // Default device numbers start at 0 while port numbers start at 1, so LPT3 gives /dev/lp2 and
  // COM4 gives /dev/ttyS3. LPT2 has a line, and that line replaces its default.
  const Case cases[] = {{"LPT1", "/dev/lp0"},
                        {"LPT2", "REPORT.TXT"},
                        {"LPT3", "/dev/lp2"},
                        {"COM1", "/dev/ttyS0"},
                        {"COM4", "/dev/ttyS3"}};
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_port(map, *parse_port_name(c.port)).path, c.path) << c.port;
  }
}

// Having no map is a normal state, not a problem to report; here even the directory is absent.
TEST(PortMap, AMissingFileIsAnEmptyMap) {
  const PortMap map = load_port_map("/nonexistent-directory-for-port-map");
  EXPECT_TRUE(map.ports.empty());
  EXPECT_TRUE(map.problems.empty());
}

// Opening a FIFO for reading normally blocks until a writer appears, so a loader that opened the
// map without guarding against that would hang on the first case instead of failing.
TEST(PortMap, OnlyASmallRegularFileIsRead) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing; one that
    // captured a variable would not convert to it.
    void (*make)(const std::filesystem::path& map);
    std::string unread;
    std::size_t ports;
  };
  const Case cases[] = {
      {"a FIFO no one writes to", [](const auto& map) { ::mkfifo(map.c_str(), 0600); },
       "not a regular file", 0},
      {"a directory", [](const auto& map) { std::filesystem::create_directory(map); },
       "not a regular file", 0},
      {"one byte over 64 KB",
       [](const auto& map) {
         // The port line is 16 bytes with its newline, so limit - 15 more bytes make the file
         // limit + 1, the smallest size that is refused. Its valid first line must then give no
         // port.
         std::ofstream(map) << "LPT1 file A.PRN\n" << std::string(kPortMapLimit - 15, '#');
       },
       "larger than 64 KB", 0},
      {"64 KB exactly",
       [](const auto& map) {
         // Here 16 + (limit - 16) is the limit itself, which is still read. The run of # is a
         // comment without a final newline, so it adds no problem.
         std::ofstream(map) << "LPT1 file A.PRN\n" << std::string(kPortMapLimit - 16, '#');
       },
       "", 1},
      {"a link to a regular file",
       [](const auto& map) {
         std::ofstream(map.string() + ".real") << "LPT1 file A.PRN\n";
         // The link is judged by its target: a check of the link itself would find something other
         // than a regular file and refuse it.
         std::filesystem::create_symlink(map.string() + ".real", map);
       },
       "", 1},
  };
  for (const Case& c : cases) {
    TempDirectory dir;
    c.make(dir.path() / "PORTS.MAP");
    const PortMap map = load_port_map(dir.path().string());
    EXPECT_EQ(map.unread, c.unread) << c.what;
    EXPECT_EQ(map.ports.size(), c.ports) << c.what;
    // A file refused as a whole is told through unread alone; problems is kept for single lines,
    // so it stays empty even then.
    EXPECT_TRUE(map.problems.empty()) << c.what;
    if (!c.unread.empty()) {
      EXPECT_EQ(describe_port_map_problems(map), "PORTS.MAP is ignored: " + c.unread) << c.what;
    }
  }
}

TEST(PortMap, OneMessageNamesEveryIgnoredLine) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"LPT1 file A.PRN\n", ""},
      {"LPT1 file A.PRN\nLPT9 file B.PRN\n",
       "PORTS.MAP line 2 is ignored:\nline 2: unknown port LPT9"},
      {"x\nLPT1\nLPT2 file\n# fine\nLPT3 spool lp\n",
       "PORTS.MAP lines 1-3, 5 are ignored:\nline 1: unknown port x\n"
       "line 2: no destination for LPT1\nline 3: no path after file\n"
       "line 5: spool program must start with /"},
      {"x\nx\nx\nx\nx\nx\nx\nx\nx\nx\n",
       "PORTS.MAP lines 1-10 are ignored:\nline 1: unknown port x\nline 2: unknown port x\n"
       "line 3: unknown port x\nline 4: unknown port x\nline 5: unknown port x\n"
       "line 6: unknown port x\nline 7: unknown port x\nline 8: unknown port x\n"
       "(and 2 more)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(describe_port_map_problems(parse_port_map(c.text)), c.message) << c.text;
  }
}

TEST(PortMap, AMapFullOfBadLinesGivesOneMessageThatFitsItsWindow) {
  // Every other line bad: too many numbers to name, so the message says how many more.
  std::string text;
  while (text.size() + 4 <= kPortMapLimit) text += "x\n#\n";
  const PortMap map = parse_port_map(text);
  // Each pair of lines is 4 bytes and holds one bad line, which gives the expected number of
  // problems.
  ASSERT_EQ(map.problems.size(), text.size() / 4);
  const std::string message = describe_port_map_problems(map);
  // The bad lines are the odd ones, so no two are neighbours and no range can shorten the list.
  EXPECT_TRUE(message.starts_with("PORTS.MAP lines 1, 3, 5, ")) << message.substr(0, 80);
  EXPECT_NE(message.find(" more are ignored:\n"), std::string::npos) << message.substr(0, 400);
  // The two cuts are separate: the heading drops line numbers it has no room for, while the end
  // counts the problems beyond the eight whose reasons are listed.
  EXPECT_TRUE(message.ends_with("\n(and " + std::to_string(map.problems.size() - 8) + " more)"));
  EXPECT_LT(message.size(), 700u);
}

}  // namespace
}  // namespace zt
