// Prints a 100,000-entry phone listing to a file through the report engine and the printing
// service and reports the time, the bytes, and how many writes reached the file.
// Usage: report_bench [entries]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/phone_layout.h"
#include "phone/phone_reports.h"
#include "screens/report_engine.h"
#include "services/clock.h"
#include "services/day_number.h"
#include "services/headless_console.h"
#include "services/screen.h"

namespace zt {
namespace {

// The phone book as record images in name order; numbers are not used by the listing.
class TableData : public ReportData {
 public:
  explicit TableData(std::size_t entries) {
    records_.reserve(entries);
    for (std::size_t i = 0; i < entries; ++i) {
      std::string r(PHO::kLayout.record_size, ' ');
      auto put = [&r](const FieldRef& f, const std::string& v) {
        r.replace(f.offset, std::min<std::size_t>(v.size(), f.width), v.substr(0, f.width));
      };
      const std::string n = std::to_string(100000 + i);
      put(PHO::NAME, "Surname" + n + ", Given");
      put(PHO::PHONE, "(617) 555-" + n.substr(2));
      put(PHO::PHONE_D1, "Office");
      put(PHO::PHONE1, "(617) 555-0100");
      put(PHO::ADDRESS1, n + " Long Street Name");
      put(PHO::CITY, "Springfield");
      put(PHO::STATE, "MA");
      put(PHO::ZIP, "0" + n.substr(2));
      put(PHO::NOTE, "A note that fills a good part of its sixty characters " + n);
      records_.push_back(std::move(r));
    }
    buffer_.assign(PHO::kLayout.record_size, ' ');
  }
  std::string_view text(const FieldRef& f) override {
    return std::string_view(buffer_).substr(f.offset, f.width);
  }
  double number(const FieldRef&) override { return 0; }
  std::int32_t position() override { return static_cast<std::int32_t>(cursor_); }
  void clear_to_lowest() override { buffer_.assign(buffer_.size(), '\0'); }
  void start(const KeyRef&) override { cursor_ = 0; }
  bool next() override {
    if (cursor_ >= records_.size()) return false;
    buffer_ = records_[cursor_++];
    return true;
  }
  void reread(std::int32_t position) override {
    if (position > 0) buffer_ = records_[static_cast<std::size_t>(position - 1)];
    cursor_ = static_cast<std::size_t>(position);
  }
  std::string save_buffer() override { return buffer_; }
  void restore_buffer(const std::string& saved, std::int32_t position) override {
    buffer_ = saved;
    cursor_ = static_cast<std::size_t>(position);
  }
  std::string printer_port() override { return "LPT1"; }
  std::string rewrite_settings() override { return {}; }

 private:
  std::vector<std::string> records_;
  std::string buffer_;
  std::size_t cursor_ = 0;
};

}  // namespace
}  // namespace zt

int main(int argc, char** argv) {
  using namespace zt;
  const std::size_t entries = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100000;
  char pattern[] = "/tmp/zt-report-bench-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  std::filesystem::current_path(dir);
  std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";

  FakeClock clock{day_number(2026, 3, 15), 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
  install_screen(&screen);
  TableData data(entries);
  PrintingService printing;
  ReportContext context{screen, printing, data};

  const auto start = std::chrono::steady_clock::now();
  const ReportOutcome outcome = run_report(kPhoneListingReport, context);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto bytes = std::filesystem::file_size("LPT1.PRN");

  std::printf("phone listing of %zu entries to a file\n", entries);
  std::printf("  outcome          %s\n",
              outcome == ReportOutcome::kPrinted ? "printed" : "NOT printed");
  std::printf("  time             %.3f s (goal 1 s: %.1f%% of it)\n", seconds, seconds * 100.0);
  std::printf("  bytes            %ju (%.1f MB/s)\n", static_cast<std::uintmax_t>(bytes),
              static_cast<double>(bytes) / seconds / 1e6);
  std::printf("  writes           %zu (%.0f bytes each; a write per field would be %zu)\n",
              printing.writes(),
              static_cast<double>(bytes) / static_cast<double>(printing.writes()), entries * 14);
  std::printf("  per entry        %.2f us\n", seconds * 1e6 / static_cast<double>(entries));
  install_screen(nullptr);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(dir);
  return outcome == ReportOutcome::kPrinted ? 0 : 1;
}
