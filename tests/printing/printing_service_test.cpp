// The printing service: one job per report, "+" continuation, starting anew, the three
// destinations (file, spooler, device) and large-block output.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "services/printing/printing.h"
#include "support/file_contents.h"
#include "support/temp_directory.h"

namespace zt {
namespace {

class PrintingServiceTest : public ::testing::Test {
 protected:
  void write_map(const std::string& text) { std::ofstream("PORTS.MAP") << text; }
  // A spooler that copies its input to `copy` and ends with `status`.
  std::string spooler(const std::string& copy, int status, bool reads = true) {
    // The counter gives each script its own name, so a table of cases can hold several spoolers at
    // once without one overwriting another.
    const std::filesystem::path script = dir_.path() / ("spool" + std::to_string(++scripts_));
    // The reading script copies its input to the path it gets as first argument. The other one
    // leaves its input unread and exits after a short sleep, which breaks the pipe under the
    // writer.
    std::ofstream(script) << "#!/bin/sh\n"
                          << (reads ? "cat > \"$1\"\n" : "sleep 0.2\n") << "exit " << status
                          << "\n";
    std::filesystem::permissions(script, std::filesystem::perms(0755));
    // The result goes into a map line as program and argument. Map lines are split at blanks, so
    // neither path may contain one.
    return script.string() + " " + (dir_.path() / copy).string();
  }
  TempDirectory dir_{/*enter=*/true};
  int scripts_ = 0;
};

TEST_F(PrintingServiceTest, AReportGoesToTheFileOfItsPortWithCounters) {
  write_map("LPT1 file LPT1.PRN\n");
  std::ofstream("LPT1.PRN") << "an older listing that must go";
  PrintingService printing;
  printing.open("", "LPT1", "TITLE\n\rHEAD\n\r");
  EXPECT_EQ(printing.page(), 1);
  // Lines count from 1 and each newline adds one: two in the heading give 3, and the two printed
  // lines then give 5.
  EXPECT_EQ(printing.line(), 3);
  printing.print("one\n\r");
  printing.print("two\n\r");
  EXPECT_EQ(printing.line(), 5);
  printing.print("\r");
  printing.close("\r");
  EXPECT_TRUE(printing.finish()) << printing.error();
  // The bytes arrive unchanged, including the final two carriage returns, one from print and one
  // from close. The older listing is gone because a plain open starts the file anew.
  EXPECT_EQ(read_all("LPT1.PRN"), "TITLE\n\rHEAD\n\rone\n\rtwo\n\r\r\r");
}

TEST_F(PrintingServiceTest, PlusContinuesTheOutputAndPlainStartsItAnew) {
  write_map("LPT2 file OUT.PRN\n");
  struct Case {
    const char* device;
    const char* expected;
  };
  // The reset leaves two carriage returns. With "+" they stay in front, giving "\r\rHEAD\r"; with
  // an empty device they are dropped, giving "HEAD\r". Blanks after the "+" make no difference.
  const Case cases[] = {{"+", "\r\rHEAD\r"}, {"", "HEAD\r"}, {"+  ", "\r\rHEAD\r"}};
  for (const Case& c : cases) {
    PrintingService printing;
    printing.open("", "LPT2", "");  // the reset: anew, one CR, end with a second
    printing.print("\r");
    printing.close("\r");
    printing.open(c.device, "LPT2", "HEAD");
    printing.close("\r");
    EXPECT_TRUE(printing.finish());
    EXPECT_EQ(read_all("OUT.PRN"), c.expected) << "'" << c.device << "'";
    // Closing a report does not write it out: the reset and the report after it share one block,
    // written once.
    EXPECT_EQ(printing.writes(), 1u) << "one job, one block";
  }
}

TEST_F(PrintingServiceTest, PlusWithNothingStartedAppendsToTheFile) {
  std::ofstream("NOTES.TXT") << "kept\n";
  PrintingService printing;
  // A name after the "+" is the destination itself, so LPT1 plays no part. This service has no
  // earlier output to continue, so the existing file is extended rather than emptied.
  printing.open("+NOTES.TXT", "LPT1", "added\n");
  printing.close("");
  EXPECT_TRUE(printing.finish());
  EXPECT_EQ(read_all("NOTES.TXT"), "kept\nadded\n");
}

TEST_F(PrintingServiceTest, ASpoolerGetsTheWholeListingOnItsInputAsOneJob) {
  write_map("LPT3 spool " + spooler("job.txt", 0) + "\n");
  std::string bytes;
  // Every byte value is sent, zero included, so treating the listing as a C string or as text
  // would show up as a difference.
  for (int c = 0; c < 256; ++c) bytes += static_cast<char>(c);
  PrintingService printing;
  printing.open("", "LPT3", "\r");
  printing.close("\r");
  // The script truncates its copy when it starts, so a second spooler started for this open would
  // lose the first two carriage returns.
  printing.open("+", "LPT3", "H\n\r");
  for (int i = 0; i < 1000; ++i) printing.print(bytes);  // several blocks
  printing.close("\f");
  EXPECT_TRUE(printing.finish()) << printing.error();
  std::string expected = "\r\rH\n\r";
  for (int i = 0; i < 1000; ++i) expected += bytes;
  expected += "\f";
  EXPECT_EQ(read_all(dir_.path() / "job.txt"), expected);
  // The listing is 256,006 bytes. The bound allows one write for each full block and one for the
  // rest, which a write per print call would exceed if blocks are larger than the pieces.
  EXPECT_LE(printing.writes(), expected.size() / PrintingService::kBlockBytes + 1);
}

TEST_F(PrintingServiceTest, FailuresAreReportedAtTheEndOfTheJob) {
  struct Case {
    std::string map_line;
    std::string error_part;
  };
  const Case cases[] = {
      {"LPT1 spool " + spooler("x.txt", 3), "exit status 3"},
      {"LPT1 spool " + spooler("y.txt", 0, /*reads=*/false), "Broken pipe"},
      {"LPT1 spool /nonexistent/lp", "No such file"},
      {"LPT1 file no/such/dir/OUT.PRN", "no/such/dir/OUT.PRN"},
      {"LPT1 device /nonexistent/lp0", "/nonexistent/lp0"},
  };
  for (const Case& c : cases) {
    write_map(c.map_line + "\n");
    PrintingService printing;
    printing.open("", "LPT1", "HEAD\n");
    // 200,000 bytes is more than a Linux pipe holds by default, so the spooler that does not read
    // cannot have its input simply vanish into the pipe. The calls report nothing themselves; the
    // failure comes out of finish.
    for (int i = 0; i < 200; ++i) printing.print(std::string(1000, 'x'));
    printing.close("\r");
    EXPECT_FALSE(printing.finish()) << c.map_line;
    EXPECT_NE(printing.error().find(c.error_part), std::string::npos)
        << c.map_line << " -> " << printing.error();
  }
}

TEST_F(PrintingServiceTest, ABlankPortHasNowhereToPrint) {
  PrintingService printing;
  // With a blank port and no device name there is nothing to resolve, and the error is likewise
  // held until finish.
  printing.open("", "    ", "HEAD\n");
  printing.close("\r");
  EXPECT_FALSE(printing.finish());
  EXPECT_EQ(printing.error(), "no printer port chosen");
}

TEST_F(PrintingServiceTest, MalformedMapLinesAreHandedOnAndIgnored) {
  write_map("LPT1 file A.PRN\nLPT1 file B.PRN\nLPT7 file C.PRN\n");
  PrintingService printing;
  printing.open("", "LPT1", "x");
  // The job is finished without a close, and the heading must still reach the file.
  EXPECT_TRUE(printing.finish());
  EXPECT_EQ(printing.map_problems(),
            (std::vector<std::string>{"PORTS.MAP line 2: LPT1 already given",
                                      "PORTS.MAP line 3: unknown port LPT7"}));
  EXPECT_EQ(read_all("A.PRN"), "x");
  // The repeated LPT1 line is ignored entirely: its file is not even created.
  EXPECT_FALSE(std::filesystem::exists("B.PRN"));
}

}  // namespace
}  // namespace zt
