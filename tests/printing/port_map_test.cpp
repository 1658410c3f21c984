// The port map: port names, strict line parsing with clear reasons, defaults and resolution.
#include <gtest/gtest.h>

#include "services/printer_port.h"

namespace zt {
namespace {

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
    ASSERT_EQ(port.has_value(), c.port.has_value()) << c.text;
    if (port) {
      EXPECT_EQ(port->text(), *c.port) << c.text;
    }
  }
}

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
  EXPECT_EQ(
      map.ports.at("LPT3"),
      (PortDestination{DestinationKind::kSpool, "/usr/bin/lp", {"-d", "office", "-o", "raw"}}));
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
    const PortMap map = parse_port_map(std::string("COM2 file A.PRN\n") + c.line + "\n");
    ASSERT_EQ(map.problems.size(), 1u) << c.line;
    EXPECT_EQ(map.problems[0].describe(), c.problem);
    EXPECT_LE(map.problems[0].describe().size(), 60u);
    // The good line stays; the bad one changes nothing.
    ASSERT_EQ(map.ports.size(), 1u) << c.line;
    EXPECT_EQ(map.ports.at("COM2").path, "A.PRN");
  }
}

TEST(PortMap, PortsWithoutALineUseTheirDevices) {
  const PortMap map = parse_port_map("LPT2 file REPORT.TXT\n");
  struct Case {
    const char* port;
    const char* path;
  };
  const Case cases[] = {{"LPT1", "/dev/lp0"},
                        {"LPT2", "REPORT.TXT"},
                        {"LPT3", "/dev/lp2"},
                        {"COM1", "/dev/ttyS0"},
                        {"COM4", "/dev/ttyS3"}};
  for (const Case& c : cases) {
    EXPECT_EQ(resolve_port(map, *parse_port_name(c.port)).path, c.path) << c.port;
  }
}

TEST(PortMap, AMissingFileIsAnEmptyMap) {
  const PortMap map = load_port_map("/nonexistent-directory-for-port-map");
  EXPECT_TRUE(map.ports.empty());
  EXPECT_TRUE(map.problems.empty());
}

}  // namespace
}  // namespace zt
