// Whether a printer port can take output: the two PC BIOS status services (printer, interrupt
// 0x17; serial port, interrupt 0x14) answered from the Linux port behind the port, and the
// READY test that the reports make before printing.
#pragma once

#include <cstdint>
#include <string_view>

#include "services/printing/printer_port.h"

namespace zt {

// The register record handed to INTERRUPT: eight 16-bit registers, the interrupt number and the
// flags after the call, 19 bytes in this order.
#pragma pack(push, 1)
struct Registers {
  std::uint16_t AX = 0, BX = 0, CX = 0, DX = 0, SI = 0, DI = 0, DS = 0, ES = 0;
  std::uint8_t interrupt = 0;
  std::uint16_t flags = 0;
};
#pragma pack(pop)
static_assert(sizeof(Registers) == 19);

inline constexpr std::uint8_t kPrinterInterrupt = 0x17;
inline constexpr std::uint8_t kSerialInterrupt = 0x14;

// Runs the BIOS service the record names. Printer status (0x17, AH 1 or 2) and serial status
// (0x14, AH 3) for the port in DX are answered from the port's destination; any other interrupt
// or function leaves the record as it was.
void INTERRUPT(Registers& registers);

// 1 when the port named by the 4-character text ("LPT1".."LPT3", "COM1".."COM4", "PRN", "AUX")
// can take output, 0 otherwise (a blank or unknown text included).
int READY(std::string_view port);

// --- The status logic, pure, over what Linux reports --------------------------------------

// What a look at the port's destination found.
enum class ProbeOutcome {
  kFailed,       // open, stat or a status request failed: not ready
  kAlwaysReady,  // a writable file or an executable spooler
  kParallel,     // an lp device; `status` is its LPGETSTATUS byte
  kUsb,          // a USB printer; `status` is its port-status byte
  kSerial,       // a serial device; `transmitter_empty` and `modem` (TIOCM_* bits)
};

struct ProbeResult {
  ProbeOutcome outcome = ProbeOutcome::kFailed;
  int status = 0;
  bool transmitter_empty = false;
  int modem = 0;
};

// The parallel status byte as the BIOS printer service returns it in AX.
std::uint16_t parallel_status_ax(int lp_status);
// A USB printer's status byte turned into the same AX bits: ready when no error and paper.
std::uint16_t usb_status_ax(int usb_status);
// Serial line and modem status as the BIOS serial service returns them (AH line, AL modem).
std::uint16_t serial_status_ax(bool transmitter_empty, int tiocm_bits);

// AX of the printer service (0x17) and of the serial service (0x14) for a probe; a port of
// the other family answers by whether it could take output.
std::uint16_t printer_service_ax(const ProbeResult& probe);
std::uint16_t serial_service_ax(const ProbeResult& probe);

// READY's two tests on AX.
constexpr bool printer_ax_ready(std::uint16_t ax) {
  return (ax & 0x8000) != 0 && (ax & 0x2900) == 0;
}
constexpr bool serial_ax_ready(std::uint16_t ax) {
  return (ax & 0x3000) != 0 && (ax & 0x0060) != 0;
}

// Looks at the destination on this machine (opens a device without blocking, asks its status).
ProbeResult probe_destination(const PortDestination& destination);

}  // namespace zt
