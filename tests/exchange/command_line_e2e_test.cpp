// The real program's command line: what it does not understand (status 2, on standard error),
// help and version, a round trip of the phone book through files and standard output, an
// output file that a failed export leaves as it was, and the lock: while the program runs in a
// directory, an export or import there says FILE IS ALREADY LOCKED at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/e2e_support.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt {
namespace {

using namespace std::chrono_literals;

using e2e::Ran;

void spill(const std::filesystem::path& path, std::string_view text) {
  // The temporary stream is closed at the end of the statement, so a child started next sees the
  // whole text.
  std::ofstream(path, std::ios::binary) << text;
}

Ran run(const std::filesystem::path& directory, std::vector<std::string> args,
        std::string_view input = "", const char* output = nullptr) {
  return e2e::run_program(ZT_PROGRAM, directory, std::move(args), input, output);
}

TEST(CommandLine, WhatItDoesNotUnderstandIsStatusTwoOnStandardError) {
  TempDirectory directory;
  const struct {
    std::vector<std::string> args;
    std::string_view message;
  } cases[] = {
      {{"frob"}, "unknown command frob"},
      {{"export"}, "export needs an AREA"},
      {{"export", "cities"}, "unknown AREA cities"},
      {{"export", "log", "--format", "vcard"}, "log is not written as vcard"},
      {{"export", "phone", "--format=xml"}, "unknown format xml"},
      {{"export", "phone", "--format"}, "option --format needs a value"},
      {{"export", "phone", "--vcard-version", "3.0"}, "--vcard-version goes with --format vcard"},
      {{"export", "phone", "--format", "vcard", "--vcard-version", "2.1"}, "3.0 or 4.0"},
      {{"export", "phone", "a.csv", "b.csv"}, "export writes one FILE"},
      {{"import", "phone"}, "import needs a FILE"},
      {{"import", "phone", "--format", "csv", "x"}, "unknown option --format"},
      {{"import", "phone", "--priority", "5", "x"}, "--priority goes with import tasks"},
      {{"import", "tasks", "--priority=AB", "x"},
       "--priority AB: Priority is too long for the field (2 characters, at most 1)"},
  };
  for (const auto& c : cases) {
    const Ran result = run(directory.path(), c.args);
    EXPECT_EQ(result.status, 2) << c.message;
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("Try 'zorvante --help'"), std::string::npos);
  }
  EXPECT_TRUE(std::filesystem::is_empty(directory.path())) << "nothing was made";
}

TEST(CommandLine, HelpAndVersion) {
  TempDirectory directory;
  const Ran help = run(directory.path(), {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("zorvante export AREA"), std::string::npos);
  EXPECT_EQ(help.err, "");
  const Ran version = run(directory.path(), {"--version"});
  EXPECT_EQ(version.status, 0);
  // The version is compared whole, so a change of version number has to be made here too.
  EXPECT_EQ(version.out, "zorvante (ZORVAN-TELI) 3.3\n");
}

// A report or a text that cannot be written to standard output is a failure, said on standard
// error, whatever the command did.
TEST(CommandLine, AStandardOutputThatTakesNothingIsStatusOne) {
  TempDirectory directory;
  spill(directory / "book.csv", "Name\nPat\n");
  // The book must exist first: without it the export below would also end with status 1, but for a
  // missing file and not for the full device.
  ASSERT_EQ(run(directory.path(), {"import", "phone", "book.csv"}).status, 0);
  struct Case {
    std::vector<std::string> args;
  };
  const Case cases[] = {{{"--help"}},
                        {{"--version"}},
                        {{"import", "phone", "--dry-run", "book.csv"}},
                        {{"export", "phone"}}};
  for (const Case& c : cases) {
    // /dev/full opens normally and fails each write with "no space left on device", so the error
    // appears only once the output is really written.
    const Ran ran = run(directory.path(), c.args, "", "/dev/full");
    EXPECT_EQ(ran.status, 1) << c.args[0];
    EXPECT_NE(ran.err.find("standard output: No space left on device"), std::string::npos)
        << c.args[0] << ": " << ran.err;
  }
}

TEST(CommandLine, ThePhoneBookGoesOutAndComesBackThroughFilesAndPipes) {
  TempDirectory first, second;
  spill(first / "book.csv",
        "Name,Phone,Label 3,Phone 3,Note\r\n"
        "\"Smith, John\",555-0101,Fax,555-0102,\"Says \"\"hi\"\"\"\r\n"
        "Zoë Ångström,+46 8 123,,,\r\n");
  const Ran in = run(first.path(), {"import", "phone", "book.csv"});
  EXPECT_EQ(in.status, 0) << in.err;
  EXPECT_NE(in.out.find("PHONE.DAT: 2 read, 2 added"), std::string::npos) << in.out;

  const Ran csv = run(first.path(), {"export", "phone"});
  EXPECT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(run(first.path(), {"export", "phone", "-"}).out, csv.out);
  const Ran vcf = run(first.path(), {"export", "phone", "--format", "vcard", "book.vcf"});
  EXPECT_EQ(vcf.status, 0) << vcf.err;
  EXPECT_EQ(vcf.out, "");
  EXPECT_NE(read_all(first / "book.vcf").find("FN:Zoë Ångström\r\n"), std::string::npos);

  // The vCards, piped in, make the same book in another directory.
  const Ran back = run(second.path(), {"import", "phone", "-"}, read_all(first / "book.vcf"));
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(run(second.path(), {"export", "phone"}).out, csv.out);
}

TEST(CommandLine, AFailureIsStatusOneAndLeavesTheOutputAsItWas) {
  TempDirectory directory;
  spill(directory / "old.csv", "what was there\n");
  const Ran missing = run(directory.path(), {"export", "phone", "old.csv"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "zorvante: PHONE.DAT: FILE NOT FOUND\n");
  EXPECT_EQ(read_all(directory / "old.csv"), "what was there\n");

  const Ran unread = run(directory.path(), {"import", "phone", "nowhere.csv"});
  EXPECT_EQ(unread.status, 1);
  EXPECT_NE(unread.err.find("nowhere.csv: No such file or directory: nothing was added"),
            std::string::npos)
      << unread.err;

  spill(directory / "one_bad.csv", "Name\nGood\nThis name is longer than thirty characters\n");
  const Ran refused = run(directory.path(), {"import", "phone", "one_bad.csv"});
  EXPECT_EQ(refused.status, 1) << "a refused record fails the import";
  EXPECT_NE(refused.out.find("1 added, 0 skipped as duplicates, 1 refused"), std::string::npos);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PHONE.DAT", "old.csv", "one_bad.csv"}))
      << "no temporary file is left";
}

TEST(CommandLine, AnExportNeverReplacesADataFile) {
  TempDirectory directory;
  ASSERT_EQ(run(directory.path(), {"import", "phone", "-"}, "Name\nKept\n").status, 0);
  const std::string book = read_all(directory / "PHONE.DAT");
  std::filesystem::create_symlink(directory / "PHONE.DAT", directory / "book.link");
  for (const std::string target : {"PHONE.DAT", "./PHONE.DAT", "book.link"}) {
    const Ran over = run(directory.path(), {"export", "phone", target});
    EXPECT_EQ(over.status, 1) << target;
    EXPECT_EQ(over.err,
              "zorvante: " + target + ": is the data file PHONE.DAT: nothing was written\n");
  }
  // Another file than the one read is a data file all the same.
  const Ran other = run(directory.path(), {"export", "log", "PHONE.DAT"});
  EXPECT_EQ(other.status, 1);
  EXPECT_EQ(other.err, "zorvante: PHONE.DAT: is the data file PHONE.DAT: nothing was written\n");
  EXPECT_EQ(read_all(directory / "PHONE.DAT"), book);
  const Ran again = run(directory.path(), {"export", "phone"});
  EXPECT_EQ(again.out,
            "Name,Phone,Label 2,Phone 2,Label 3,Phone 3,Label 4,Phone 4,Address,City,"
            "State,Zip,Country,Note\r\nKept,,,,,,,,,,,,,\r\n");
}

// A data file that is not there yet is refused all the same, by any case of its name and
// through links that lead to it, so that no export leaves a file the next start cannot open.
TEST(CommandLine, AnExportNeverWritesWhereADataFileWouldBe) {
  TempDirectory directory, elsewhere;
  ASSERT_EQ(run(directory.path(), {"import", "phone", "-"}, "Name\nKept\n").status, 0);
  std::filesystem::create_symlink(directory / "LOG.DAT", elsewhere / "to_log");
  std::filesystem::create_symlink(elsewhere / "to_log", directory / "chain.vcf");
  std::filesystem::create_symlink("TSKFILE.DAT", directory / "tasks.ics");
  std::filesystem::create_directory(directory / "sub");
  const struct {
    std::string target, data_file;
  } cases[] = {
      {"LOG.DAT", "LOG.DAT"},
      {"log.dat", "LOG.DAT"},
      {"./Usr_City.Mem", "USR_CITY.MEM"},
      {"sub/../X_REF.DAT", "X_REF.DAT"},
      {(directory / "SPECFILE.DAT").string(), "SPECFILE.DAT"},
      {"chain.vcf", "LOG.DAT"},
      {"tasks.ics", "TSKFILE.DAT"},
  };
  for (const auto& c : cases) {
    const Ran over = run(directory.path(), {"export", "phone", "--format", "vcard", c.target});
    EXPECT_EQ(over.status, 1) << c.target;
    EXPECT_EQ(over.err, "zorvante: " + c.target + ": is the data file " + c.data_file +
                            ": nothing was written\n");
  }
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"PHONE.DAT", "chain.vcf", "sub", "tasks.ics"}));
  // A file of another name beside them is written as ever.
  EXPECT_EQ(run(directory.path(), {"export", "phone", "book.csv"}).status, 0);
}

TEST(CommandLine, WhileTheProgramRunsThereExportAndImportSayTheFileIsLocked) {
  e2e::TmuxSession s(std::string(ZT_PROGRAM) + "; exec sleep 600",
                     {.prepare = [](const std::filesystem::path& dir) {
                       std::filesystem::copy_file(ZT_HELP_FILE, dir / "ZORVANTE.HLP");
                     }});
  ASSERT_TRUE(s.wait_for_text("ZORVAN-TELI", 10s)) << s.screen();
  // The settings form of a first run shows once every file is open.
  ASSERT_TRUE(s.wait_for_text("SPEC FILE MAINTENANCE", 10s) || s.wait_for_text("MAIN MENU", 1s))
      << s.screen();
  spill(s.directory() / "book.csv", "Name\nSmith\n");
  const auto start = std::chrono::steady_clock::now();
  const Ran out = run(s.directory(), {"export", "phone"});
  const Ran in = run(s.directory(), {"import", "phone", "book.csv"});
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(out.status, 1);
  EXPECT_EQ(out.err, "zorvante: PHONE.DAT: FILE IS ALREADY LOCKED\n");
  EXPECT_EQ(in.status, 1);
  EXPECT_EQ(in.err, "zorvante: PHONE.DAT: FILE IS ALREADY LOCKED: nothing was added\n");
  // Told at once: a wait for the lock would last as long as the program runs.
  EXPECT_LT(took, 30s);
  EXPECT_FALSE(s.exited());
}

}  // namespace
}  // namespace zt
