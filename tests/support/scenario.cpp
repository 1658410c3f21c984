// The scenario fixture: one temporary working directory per scenario, opened by the start-up code.
#include "tests/support/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "app/procedures.h"
#include "app/startup.h"
#include "data/layouts.h"
#include "engines/work_variables.h"
#include "services/records/record_file.h"
#include "services/screen/help.h"
#include "services/screen/stop_message.h"
#include "services/time/day_number.h"

namespace zt::test {
namespace fs = std::filesystem;

namespace {

// The variables by which the program finds a user's data folder.
constexpr const char* kFolderVariables[] = {"HOME", "ZORVANTE_DIR", "XDG_DATA_HOME"};

// SPECFILE must already be open. A failed add throws, so no scenario starts with the record
// silently missing.
void add_settings_record() {
  RecordFile& settings = data_file(FileId::SPECFILE);
  settings.clear();
  settings.buffer().set_text(SPC::PRINTER, "LPT1");
  if (settings.add() != record_error::kNone) throw std::runtime_error("cannot add settings");
}

}  // namespace

Scenario::Scenario() : Scenario(Options{}) {}

// 3,600,001 is ten hours of 360,000 hundredths of a second, plus one.
Scenario::Scenario(const Options& options)
    : clock_(day_number(2026, 12, 22), 10 * 360'000 + 1),
      console_(clock_),
      screen_(std::make_unique<Screen>(console_, clock_)) {
  // Nothing a scenario runs may reach the folders of the user running the tests.
  for (const char* name : kFolderVariables) {
    // Copied at once, because getenv points into the environment that the calls below change. An
    // unset variable becomes nullopt, which keeps it apart from one set to an empty string.
    const char* value = std::getenv(name);
    outer_environment_[name] = value ? std::optional<std::string>(value) : std::nullopt;
    ::unsetenv(name);
  }
  ::setenv("HOME", dir_.c_str(), 1);
  install_screen(screen_.get());
  reset_work_variables();
  fs::copy_file(ZT_HELP_FILE, dir_ / "ZORVANTE.HLP");
  // Runs once the help file is in place and before the start-up code opens any data file, so it
  // can still change either.
  if (options.prepare) options.prepare(dir_);
  set_help_file((dir_ / "ZORVANTE.HLP").string());
  if (options.open_files) {
    G_OPENFILES(dir_);
    if (options.with_settings) add_settings_record();
  }
}

Scenario::~Scenario() {
  // Files close while their directory still exists: the members, the temporary directory last
  // among them, are destroyed only after this body. The screen is uninstalled before screen_ frees
  // it.
  close_data_files();
  install_screen(nullptr);
  for (const auto& [name, value] : outer_environment_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
}

Scenario& Scenario::keys(std::initializer_list<int> codes) {
  console_.keys(codes);
  return *this;
}

Scenario& Scenario::type(std::string_view text) {
  console_.type(text);
  return *this;
}

Scenario& Scenario::pause(int hundredths) {
  console_.pause(hundredths);
  return *this;
}

bool Scenario::run(const std::function<void()>& procedure) {
  try {
    procedure();
    return true;
  } catch (const ScriptExhausted&) {
    // The exception has unwound the procedure, so a further run starts it afresh instead of
    // resuming. Other exceptions pass through to the test.
    return false;
  }
}

bool Scenario::run(std::string_view procedure_name) {
  Procedure procedure = find_procedure(procedure_name);
  // Throwing keeps an unknown name apart from false, which means the script ran out.
  if (procedure == nullptr) throw std::invalid_argument("no such procedure");
  return run([procedure] { procedure(); });
}

bool Scenario::shows(std::string_view needle) const {
  return console_.text().find(needle) != std::string::npos;
}

}  // namespace zt::test
