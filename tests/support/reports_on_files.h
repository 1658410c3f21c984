// Reports and the settings form on real data files: PHONE.DAT, LOG.DAT and SPECFILE.DAT created
// empty in a temporary working folder whose PORTS.MAP sends LPT1 to LPT1.PRN, a headless screen
// and a fixed clock.
#pragma once

#include <gtest/gtest.h>

#include <fstream>

#include "data/layouts.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/screen.h"
#include "services/terminal/headless_console.h"
#include "services/time/clock.h"
#include "services/time/day_number.h"
#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt::test {

class ReportsOnFilesTest : public ::testing::Test {
 protected:
  ReportsOnFilesTest() {
    install_screen(&screen);
    for (FileId id : {FileId::PHONE, FileId::LOG, FileId::SPECFILE}) {
      EXPECT_EQ(data_file(id).create(dir.path()), 0) << data_file(id).error_text();
    }
    std::ofstream("PORTS.MAP") << "LPT1 file LPT1.PRN\n";
    ACTION = 0;
    RPT_DEVICE.clear();
  }
  ~ReportsOnFilesTest() override {
    close_all_data_files();
    install_screen(nullptr);
  }

  void add_phone(const char* name, const char* zip) {
    RecordFile& phone = data_file(FileId::PHONE);
    phone.clear();
    phone.buffer().set_text(PHO::NAME, name);
    phone.buffer().set_text(PHO::ZIP, zip);
    ASSERT_EQ(phone.add(), 0) << phone.error_text();
  }
  void save_settings(const char* port) {
    RecordFile& settings = data_file(FileId::SPECFILE);
    settings.clear();
    settings.buffer().set_text(SPC::PRINTER, port);
    ASSERT_EQ(settings.add(), 0);
  }

  TempDirectory dir{/*enter=*/true};
  FakeClock clock{day_number(2026, 3, 15), 1};
  HeadlessConsole console{clock};
  Screen screen{console, clock};
};

}  // namespace zt::test
