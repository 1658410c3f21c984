// Destinations that hold printing up: a spooler that stops reading or never ends, one that
// ignores SIGTERM, a device that never drains or has no reader. Each ends within its limit or
// at Ctrl-Esc, its process group gone, on a clock that makes the 30-second limits quick.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "printing/processes_in.h"
#include "printing/stepping_clock.h"
#include "services/printing/printing.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

// Ctrl-Esc typed once, at the first look of the watch at which `typed` holds.
class TypedCtrlEsc : public PrintingWatch {
 public:
  explicit TypedCtrlEsc(std::function<bool(int look)> typed) : typed_(std::move(typed)) {}
  bool stop_requested() override {
    ++looks_;
    if (done_ || !typed_ || !typed_(looks_)) return false;
    return done_ = true;
  }
  int looks() const { return looks_; }

 private:
  std::function<bool(int)> typed_;
  int looks_ = 0;
  bool done_ = false;
};

// Scripts run as the spooler.
constexpr const char* kStopsReading = "exec /bin/sleep 1000\n";
constexpr const char* kNeverEnds = "cat > GOT\nexec /bin/sleep 1000\n";
constexpr const char* kIgnoresTerm = "trap '' TERM\ncat > GOT\n/bin/sleep 1000\n";

class SlowDestinations : public ::testing::Test {
 protected:
  void map_spooler(const char* body) {
    const std::filesystem::path script = dir_.path() / "spool.sh";
    std::ofstream(script) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(script, std::filesystem::perms(0755));
    std::ofstream("PORTS.MAP") << "LPT1 spool " << script.string() << "\n";
  }
  // Prints a listing of `bytes` to LPT1; what finish() said.
  bool print_listing(PrintingService& printing, std::size_t bytes) {
    printing.open("", "LPT1", "HEAD\n");
    for (std::size_t sent = 0; sent < bytes; sent += 1000) printing.print(std::string(1000, 'x'));
    printing.close("\f");
    return printing.finish();
  }
  // Whether the spooler, or anything it started, still runs (they work in this directory).
  bool spooler_group_alive() { return !test::all_ended_in(dir_.path()); }

  TempDirectory dir_{/*enter=*/true};
  test::SteppingClock clock_{250};
};

TEST_F(SlowDestinations, SpoolersEndWithinTheirLimitsOrAtCtrlEsc) {
  constexpr std::size_t kListing = 300'000;  // well past what a pipe holds
  const auto never = [](int) { return false; };
  const auto third_look = [](int look) { return look == 3; };
  const auto once_all_is_read = [](int) {
    return std::filesystem::exists("GOT") && std::filesystem::file_size("GOT") == 5 + kListing + 1;
  };
  struct Case {
    const char* what;
    const char* script;
    std::function<bool(int)> ctrl_esc;
    std::string error;
    bool stopped;
    bool spooler_kept_the_listing;
  };
  const Case cases[] = {
      {"stops reading", kStopsReading, never, "the printer accepts no data", false, false},
      {"stops reading, Ctrl-Esc", kStopsReading, third_look, "", true, false},
      {"has the listing, never ends", kNeverEnds, never,
       "spool.sh did not end within 30 s of the listing", false, true},
      {"has the listing, Ctrl-Esc", kNeverEnds, once_all_is_read, "", true, true},
      {"ignores SIGTERM", kIgnoresTerm, never, "spool.sh did not end within 30 s of the listing",
       false, true},
  };
  for (const Case& c : cases) {
    map_spooler(c.script);
    std::filesystem::remove("GOT");
    PrintingService printing(clock_);
    TypedCtrlEsc keyboard(c.ctrl_esc);
    printing.set_watch(&keyboard);
    EXPECT_EQ(print_listing(printing, kListing), c.error.empty()) << c.what;
    EXPECT_TRUE(printing.error().ends_with(c.error)) << c.what << ": " << printing.error();
    EXPECT_EQ(printing.stopped(), c.stopped) << c.what;
    EXPECT_FALSE(spooler_group_alive()) << c.what;
    if (c.spooler_kept_the_listing) {
      EXPECT_EQ(read_all("GOT").size(), 5 + kListing + 1) << c.what;
    }
  }
}

TEST_F(SlowDestinations, ADeviceThatNeverDrainsOrHasNoReaderFails) {
  ASSERT_EQ(::mkfifo("FIFO", 0600), 0);
  std::ofstream("PORTS.MAP") << "LPT1 device " << (dir_.path() / "FIFO").string() << "\n";
  {
    PrintingService printing(clock_);
    EXPECT_FALSE(print_listing(printing, 1000));
    EXPECT_EQ(printing.error(), (dir_.path() / "FIFO").string() + ": No such device or address");
  }
  // A reader that never reads: the device is open, and then takes nothing more.
  const int reader = ::open("FIFO", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrintingService printing(clock_);
  TypedCtrlEsc keyboard(nullptr);
  printing.set_watch(&keyboard);
  EXPECT_FALSE(print_listing(printing, 300'000));
  EXPECT_EQ(printing.error(), "the printer accepts no data");
  EXPECT_GT(keyboard.looks(), 10) << "the keyboard was watched all along";
  ::close(reader);
}

}  // namespace
}  // namespace zt
