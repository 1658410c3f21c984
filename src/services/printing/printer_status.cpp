// The BIOS printer and serial status services emulated over Linux devices, and READY on top.
// The bit logic lives in small pure functions; probe_destination() is the only part that asks
// the machine.
#include "services/printing/printer_status.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace zt {
namespace {

constexpr unsigned kParallelMajor = 6;
constexpr unsigned kUsbPrinterMajor = 180;

// Printer status AH bits.
constexpr int kAhNotBusy = 0x80;
constexpr int kAhPaperOut = 0x20;
constexpr int kAhSelected = 0x10;
constexpr int kAhIoError = 0x08;
constexpr int kAhTimeOut = 0x01;
// Serial line status AH bits and modem status AL bits.
constexpr int kAhTransmitterEmpty = 0x40;
constexpr int kAhHoldingEmpty = 0x20;
constexpr int kAhSerialTimeOut = 0x80;
constexpr int kAlCarrier = 0x80;
constexpr int kAlRing = 0x40;
constexpr int kAlDataSetReady = 0x20;
constexpr int kAlClearToSend = 0x10;

constexpr std::uint16_t kPrinterReadyAx = (kAhNotBusy | kAhSelected) << 8;
constexpr std::uint16_t kPrinterFailedAx = kAhTimeOut << 8;
constexpr std::uint16_t kSerialReadyAx =
    ((kAhTransmitterEmpty | kAhHoldingEmpty) << 8) | kAlDataSetReady | kAlClearToSend;
constexpr std::uint16_t kSerialFailedAx = kAhSerialTimeOut << 8;

bool file_writable(const std::string& path) {
  std::error_code error;
  if (std::filesystem::exists(path, error)) {
    return std::filesystem::is_regular_file(path, error) && access(path.c_str(), W_OK) == 0;
  }
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (parent.empty()) parent = ".";
  return access(parent.c_str(), W_OK | X_OK) == 0;
}

bool spooler_runnable(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
}

ProbeResult probe_device(const std::string& path) {
  ProbeResult result;
  // Non-blocking, so that an lp driver that checks the printer at open time does not wait.
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return result;
  struct stat info {};
  if (fstat(fd, &info) != 0) {
    close(fd);
    return result;
  }
  if (S_ISREG(info.st_mode)) {
    result.outcome = ProbeOutcome::kAlwaysReady;
  } else if (S_ISCHR(info.st_mode) &&
             (major(info.st_rdev) == kParallelMajor || major(info.st_rdev) == kUsbPrinterMajor)) {
    int status = 0;
    if (ioctl(fd, LPGETSTATUS, &status) == 0) {
      result.outcome =
          major(info.st_rdev) == kParallelMajor ? ProbeOutcome::kParallel : ProbeOutcome::kUsb;
      result.status = status;
    }
  } else if (S_ISCHR(info.st_mode)) {
    int modem = 0;
    if (ioctl(fd, TIOCMGET, &modem) == 0) {
      unsigned int line = 0;
      // Not every serial driver reports the line status; those that cannot say are taken as
      // having an empty transmitter, as the modem lines are then the only evidence.
      const bool have_line = ioctl(fd, TIOCSERGETLSR, &line) == 0;
      if (have_line || errno == ENOTTY || errno == EINVAL) {
        result.outcome = ProbeOutcome::kSerial;
        result.transmitter_empty = !have_line || (line & TIOCSER_TEMT) != 0;
        result.modem = modem;
      }
    }
  }
  close(fd);
  return result;
}

std::optional<PortDestination> destination_for(PortFamily family, std::uint16_t dx) {
  const std::optional<PortName> port = port_from_index(family, dx);
  if (!port) return std::nullopt;
  return resolve_port(load_port_map(), *port);
}

void set_ah_keep_al(std::uint16_t& ax, std::uint16_t new_ax) {
  ax = static_cast<std::uint16_t>((new_ax & 0xFF00) | (ax & 0x00FF));
}

// The fourth character of a port text as a digit; anything else counts as 0.
int port_digit(std::string_view port) {
  if (port.size() < 4 || port[3] < '0' || port[3] > '9') return 0;
  return port[3] - '0';
}

}  // namespace

std::uint16_t parallel_status_ax(int lp_status) {
  // The status register's busy and error lines are active low; the BIOS flips them (and the
  // acknowledge line) so that a set bit means "not busy", "I/O error", "acknowledged".
  return static_cast<std::uint16_t>(((lp_status & 0xF8) ^ 0x48) << 8);
}

std::uint16_t usb_status_ax(int usb_status) {
  // A USB printer's byte has no busy line; "no error" is 0x08 and paper out 0x20.
  int ah = kAhSelected;
  const bool no_error = (usb_status & 0x08) != 0;
  const bool paper_out = (usb_status & 0x20) != 0;
  if (!no_error) ah |= kAhIoError;
  if (paper_out) ah |= kAhPaperOut;
  if (no_error && !paper_out) ah |= kAhNotBusy;
  return static_cast<std::uint16_t>(ah << 8);
}

std::uint16_t serial_status_ax(bool transmitter_empty, int tiocm_bits) {
  int ah = transmitter_empty ? (kAhTransmitterEmpty | kAhHoldingEmpty) : 0;
  int al = 0;
  if (tiocm_bits & TIOCM_CD) al |= kAlCarrier;
  if (tiocm_bits & TIOCM_RI) al |= kAlRing;
  if (tiocm_bits & TIOCM_DSR) al |= kAlDataSetReady;
  if (tiocm_bits & TIOCM_CTS) al |= kAlClearToSend;
  return static_cast<std::uint16_t>((ah << 8) | al);
}

std::uint16_t printer_service_ax(const ProbeResult& probe) {
  switch (probe.outcome) {
    case ProbeOutcome::kFailed:
      return kPrinterFailedAx;
    case ProbeOutcome::kAlwaysReady:
      return kPrinterReadyAx;
    case ProbeOutcome::kParallel:
      return parallel_status_ax(probe.status);
    case ProbeOutcome::kUsb:
      return usb_status_ax(probe.status);
    case ProbeOutcome::kSerial:
      return serial_ax_ready(serial_status_ax(probe.transmitter_empty, probe.modem))
                 ? kPrinterReadyAx
                 : kPrinterFailedAx;
  }
  return kPrinterFailedAx;
}

std::uint16_t serial_service_ax(const ProbeResult& probe) {
  switch (probe.outcome) {
    case ProbeOutcome::kFailed:
      return kSerialFailedAx;
    case ProbeOutcome::kAlwaysReady:
      return kSerialReadyAx;
    case ProbeOutcome::kParallel:
    case ProbeOutcome::kUsb:
      return printer_ax_ready(printer_service_ax(probe)) ? kSerialReadyAx : kSerialFailedAx;
    case ProbeOutcome::kSerial:
      return serial_status_ax(probe.transmitter_empty, probe.modem);
  }
  return kSerialFailedAx;
}

ProbeResult probe_destination(const PortDestination& destination) {
  ProbeResult result;
  switch (destination.kind) {
    case DestinationKind::kFile:
      if (file_writable(destination.path)) result.outcome = ProbeOutcome::kAlwaysReady;
      return result;
    case DestinationKind::kSpool:
      if (spooler_runnable(destination.path)) result.outcome = ProbeOutcome::kAlwaysReady;
      return result;
    case DestinationKind::kDevice:
      return probe_device(destination.path);
  }
  return result;
}

void INTERRUPT(Registers& registers) {
  const int function = registers.AX >> 8;
  if (registers.interrupt == kPrinterInterrupt && (function == 1 || function == 2)) {
    const auto destination = destination_for(PortFamily::kParallel, registers.DX);
    set_ah_keep_al(registers.AX, destination ? printer_service_ax(probe_destination(*destination))
                                             : kPrinterFailedAx);
  } else if (registers.interrupt == kSerialInterrupt && function == 3) {
    const auto destination = destination_for(PortFamily::kSerial, registers.DX);
    registers.AX =
        destination ? serial_service_ax(probe_destination(*destination)) : kSerialFailedAx;
  }
}

int READY(std::string_view port) {
  Registers registers{};
  const int index = std::max(port_digit(port) - 1, 0);
  const std::string_view word = port.substr(0, 3);
  if (word == "LPT" || word == "PRN") {
    registers.AX = 0x0200;
    registers.DX = static_cast<std::uint16_t>(index);
    registers.interrupt = kPrinterInterrupt;
    INTERRUPT(registers);
    return printer_ax_ready(registers.AX) ? 1 : 0;
  }
  if (word == "COM" || word == "AUX") {
    registers.AX = 0x0300;
    registers.DX = static_cast<std::uint16_t>(index);
    registers.interrupt = kSerialInterrupt;
    INTERRUPT(registers);
    return serial_ax_ready(registers.AX) ? 1 : 0;
  }
  return 0;
}

}  // namespace zt
