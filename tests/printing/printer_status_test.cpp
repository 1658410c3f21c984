// Printer readiness: the status bit tables for parallel, USB and serial ports, and READY
// through the port map with file, spooler and device destinations.
#include "services/printing/printer_status.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "support/temp_directory.h"

namespace zt {
namespace {

TEST(PrinterStatus, ParallelStatusByteAsTheBiosReportsIt) {
  struct Case {
    int status;
    std::uint16_t ax;
    bool ready;
    const char* what;
  };
  // The high byte of AX is the status with bits 6 and 3 inverted and the low three bits cleared:
  // 0xD8 becomes 0x90, and so does 0xDF. Ready needs bit 7 of that byte set and neither 0x20
  // (paper out) nor 0x08 (error); 0x80 passes, so being selected is not required.
  const Case cases[] = {
      {0xD8, 0x9000, true, "idle, on line, no error"},
      {0xDF, 0x9000, true, "idle with the unused low bits set"},
      {0x58, 0x1000, false, "busy"},
      {0xF8, 0xB000, false, "paper out"},
      {0xD0, 0x9800, false, "error line active"},
      {0xC8, 0x8000, true, "not selected but free and without error"},
      {0x00, 0x4800, false, "nothing connected"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parallel_status_ax(c.status), c.ax) << c.what;
    EXPECT_EQ(printer_ax_ready(parallel_status_ax(c.status)), c.ready) << c.what;
  }
}

TEST(PrinterStatus, UsbPrinterReadyWithoutErrorAndWithPaper) {
  struct Case {
    int status;
    bool ready;
    const char* what;
  };
  // Bit 7 must not be asked for here: 0x18 is ready without it, while the parallel table calls
  // 0x58 busy for the lack of it. The two conversions are therefore not interchangeable. What
  // counts is 0x08 set, meaning no error, and 0x20 clear, meaning paper is there.
  const Case cases[] = {
      {0x18, true, "selected, no error"},
      {0x08, true, "no error"},
      {0x98, true, "bit 7 is no busy flag on USB"},
      {0x38, false, "paper out"},
      {0x10, false, "error"},
      {0x30, false, "error and paper out"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(printer_ax_ready(usb_status_ax(c.status)), c.ready) << c.what;
  }
}

TEST(PrinterStatus, SerialReadyWithEmptyTransmitterAndDsrOrRing) {
  struct Case {
    bool transmitter_empty;
    int modem;
    bool ready;
    const char* what;
  };
  // Both halves are needed: an empty transmitter, and at least one of DSR and RI. CTS does not
  // stand in for them, and DSR does not make up for a busy transmitter.
  const Case cases[] = {
      {true, TIOCM_DSR, true, "empty, data set ready"},
      {true, TIOCM_RI, true, "empty, ring"},
      {true, TIOCM_DSR | TIOCM_CTS | TIOCM_CD, true, "all lines up"},
      {true, TIOCM_CTS, false, "clear to send alone is not enough"},
      {true, 0, false, "no modem lines"},
      {false, TIOCM_DSR, false, "transmitter busy"},
  };
  for (const Case& c : cases) {
    const std::uint16_t ax = serial_status_ax(c.transmitter_empty, c.modem);
    EXPECT_EQ(serial_ax_ready(ax), c.ready) << c.what;
    // The same two facts, packed as the result of a serial probe, must lead to the same answer as
    // the direct conversion above.
    EXPECT_EQ(serial_ax_ready(
                  serial_service_ax({ProbeOutcome::kSerial, 0, c.transmitter_empty, c.modem})),
              c.ready)
        << c.what;
  }
}

TEST(PrinterStatus, FailedProbesAreNotReadyForEitherService) {
  // A default-made ProbeResult counts as a failed probe, so a result nobody filled in reads as not
  // ready.
  EXPECT_FALSE(printer_ax_ready(printer_service_ax({})));
  EXPECT_FALSE(serial_ax_ready(serial_service_ax({})));
  const ProbeResult always{ProbeOutcome::kAlwaysReady};
  EXPECT_TRUE(printer_ax_ready(printer_service_ax(always)));
  EXPECT_TRUE(serial_ax_ready(serial_service_ax(always)));
}

class ReadyTest : public ::testing::Test {
 protected:
  // The temporary stream closes at the end of the statement, so the text is in the file before
  // READY looks for it.
  void write_map(const std::string& text) { std::ofstream(dir_.path() / "PORTS.MAP") << text; }
  // The mode decides the outcome: 0755 gives a spooler that can be run, 0644 the same script
  // without execute permission.
  std::string make_script(const std::string& name, bool executable) {
    const std::filesystem::path script = dir_.path() / name;
    std::ofstream(script) << "#!/bin/sh\ncat >/dev/null\n";
    std::filesystem::permissions(
        script, executable ? std::filesystem::perms(0755) : std::filesystem::perms(0644));
    return script.string();
  }
  // READY is given no directory, so the test works inside this one, where the map and the relative
  // paths in it are found.
  TempDirectory dir_{/*enter=*/true};
};

TEST_F(ReadyTest, AnswersFromTheMappedDestination) {
  write_map(
      "LPT1 file LPT1.PRN\n"
      "LPT2 file no/such/dir/OUT.PRN\n"
      "LPT3 spool " +
      make_script("spool.sh", true) +
      " -x\n"
      "COM1 file COM1.TXT\n"
      "COM2 device /dev/null\n"
      "COM3 spool " +
      make_script("off.sh", false) + "\n");
  struct Case {
    const char* port;
    int ready;
  };
  // A file port is ready before its file exists, as LPT1 shows, but not when the directory is
  // missing, as with LPT2. Trailing blanks are accepted, and a missing digit or 0 means port 1.
  // Lower case is refused here although parse_port_name takes it.
  const Case cases[] = {
      {"LPT1", 1}, {"PRN ", 1}, {"LPT ", 1}, {"LPT0", 1},  // index below 0 is port 1
      {"LPT2", 0}, {"LPT3", 1}, {"LPT4", 0}, {"COM1", 1},
      {"AUX ", 1}, {"COM2", 0},  // /dev/null has no modem lines to ask
      {"COM3", 0},               // a spooler that cannot be run
      {"    ", 0}, {"", 0},     {"lpt1", 0}, {"XYZ1", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(READY(c.port), c.ready) << "'" << c.port << "'";
}

TEST_F(ReadyTest, AnAbsentDeviceIsNotReady) {
  // The path lies in the fresh directory and is never created, so the answer does not depend on
  // which devices the machine has.
  write_map("LPT1 device " + (dir_.path() / "lp0").string() + "\n");
  EXPECT_EQ(READY("LPT1"), 0);
}

TEST_F(ReadyTest, OtherInterruptsAndFunctionsLeaveTheRecordAlone) {
  write_map("LPT1 file LPT1.PRN\n");
  // The high byte of AX selects the function and DX the port, counted from 0. The first record has
  // the printer status function but another interrupt; the other two have the right interrupts but
  // other functions.
  const Registers cases[] = {
      {.AX = 0x0200, .BX = 7, .DX = 0, .interrupt = 0x10, .flags = 0x202},
      {.AX = 0x0041, .DX = 0, .interrupt = kPrinterInterrupt},  // print a character: not ours
      {.AX = 0x0000, .DX = 0, .interrupt = kSerialInterrupt},   // initialise: not ours
  };
  for (const Registers& before : cases) {
    Registers after = before;
    INTERRUPT(after);
    // Comparing the whole record also catches a change to a field that the cases do not set.
    EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << int(before.interrupt);
  }
  // The counterpart to the cases above: with the same map a real status request is answered, so
  // the untouched records are not due to a service that does nothing. 0x9000 means free, selected
  // and without error.
  Registers status{.AX = 0x0200, .DX = 0, .interrupt = kPrinterInterrupt};
  INTERRUPT(status);
  EXPECT_EQ(status.AX, 0x9000);
}

}  // namespace
}  // namespace zt
