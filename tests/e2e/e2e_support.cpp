// The end-to-end tests' shared helpers: shell command lines, processes found through /proc and
// one command-line run with its standard streams in files.
#include "tests/e2e/e2e_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "tests/support/file_contents.h"
#include "tests/support/temp_directory.h"

namespace zt::e2e {
namespace fs = std::filesystem;

// The semicolons make the echo run whatever the program returned, so a failure prints `exit=3` as
// readily as a success prints `exit=0`. The `exec` puts sleep in the shell's place, which holds
// the pane for 600 seconds. `prefix` is joined without a blank, so it must bring its own.
std::string shell_command(std::string_view program, std::string_view prefix) {
  return std::string(prefix) + std::string(program) + "; echo exit=$?; exec sleep 600";
}

pid_t program_pid(std::string_view program, const fs::path& directory) {
  const std::string binary = fs::path(program).filename().string();
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string pid = entry.path().filename().string();
    // Folders in /proc named by digits alone are processes; the rest is skipped.
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code error;
    const fs::path exe = fs::read_symlink(entry.path() / "exe", error);
    // A process that has ended, or whose link may not be read, sets the error and is passed over.
    if (error || exe.filename() != binary) continue;
    // The kernel gives this link as an absolute, resolved path, and the comparison is by text, so
    // `directory` must be in that form too.
    if (fs::read_symlink(entry.path() / "cwd", error) == directory) return std::stoi(pid);
  }
  return 0;
}

Ran run_program(std::string_view program, const fs::path& directory, std::vector<std::string> args,
                std::string_view input, const char* output) {
  TempDirectory home;
  return run_program_with(program, directory, std::move(args),
                          {{"HOME", home.path().string()}, {"ZORVANTE_DIR", directory.string()}},
                          input, output);
}

Ran run_program_with(std::string_view program, const fs::path& directory,
                     std::vector<std::string> args, const FolderVariables& variables,
                     std::string_view input, const char* output) {
  TempDirectory streams;
  // The temporary stream closes at the end of the statement, so the whole input is on disk before
  // the child opens it.
  std::ofstream(streams / "in", std::ios::binary) << input;
  const std::string path(program);
  const pid_t child = ::fork();
  if (child == 0) {
    // Unset first, so that a value in the tests' own environment cannot reach the program unless
    // `variables` names it.
    for (const char* name : {"HOME", "ZORVANTE_DIR", "XDG_DATA_HOME"}) ::unsetenv(name);
    for (const auto& [name, value] : variables) ::setenv(name.c_str(), value.c_str(), 1);
    const int in = ::open((streams / "in").c_str(), O_RDONLY);
    const int out = output ? ::open(output, O_WRONLY)
                           : ::open((streams / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = ::open((streams / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(in, 0), ::dup2(out, 1), ::dup2(err, 2);
    // The change of folder comes before `execv`, so a relative `program` is looked up from
    // `directory`. Failure here or in `execv` is reported as status 127.
    if (::chdir(directory.c_str()) != 0) ::_exit(127);
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(path.c_str(), argv.data());
    ::_exit(127);
  }
  Ran result;
  int status = 0;
  ::waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_all(streams / "out");
  result.err = read_all(streams / "err");
  return result;
}

}  // namespace zt::e2e
