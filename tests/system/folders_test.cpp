// The data folder's own folders and files on a real file system: folders made with the ones
// above them or not at all, a folder's writability asked without leaving anything, and copies
// that never replace what is there and never show half a file.
#include "services/system/folders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/temp_directory.h"

namespace zt {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Paths of everything below the folder, relative to it. They are sorted because directory
// iteration has no fixed order, and the tests compare whole lists.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    names.push_back(fs::relative(entry.path(), folder).string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Folders, WhatStandsAtAPath) {
  TempDirectory root;
  std::ofstream(root / "file") << "x";
  fs::create_directory(root / "folder");
  fs::create_directory_symlink(root / "folder", root / "link");
  // State and existence are asked separately because they can differ: "file/below" does not exist,
  // yet its state is kNotFolder and not kMissing, since a plain file stands where a folder would
  // be needed.
  const struct {
    const char* path;
    FolderState state;
    bool exists;
  } cases[] = {
      {"folder", FolderState::kFolder, true},    {"link", FolderState::kFolder, true},
      {"file", FolderState::kNotFolder, true},   {"file/below", FolderState::kNotFolder, false},
      {"missing", FolderState::kMissing, false}, {"missing/below", FolderState::kMissing, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(look_at_folder(root / c.path).state, c.state) << c.path;
    EXPECT_EQ(entry_exists(root / c.path), c.exists) << c.path;
  }
  fs::create_symlink(root / "nowhere", root / "dangling");
  EXPECT_TRUE(entry_exists(root / "dangling")) << "a link counts even when it leads nowhere";
}

TEST(Folders, AFolderIsMadeWithTheFoldersAboveItEachPrivate) {
  TempDirectory root;
  ASSERT_EQ(make_folders(root / "a/b/c"), "");
  EXPECT_EQ(names_in(root.path()), (std::vector<std::string>{"a", "a/b", "a/b/c"}));
  // The folders made on the way are checked as well as the last one. Masking with perms::all
  // leaves only the nine rwx bits, so a set-group-ID bit inherited from the parent does not
  // matter; each must then be exactly 0700.
  for (const char* made : {"a", "a/b", "a/b/c"})
    EXPECT_EQ(fs::status(root / made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
  EXPECT_EQ(make_folders(root / "a/b/c"), "") << "a folder that is there is no failure";
  // A trailing slash gives the path an empty last component, which must not count as another
  // folder to make.
  EXPECT_EQ(make_folders(root / "a/b/c/"), "");
}

TEST(Folders, AFolderThatCannotBeMadeLeavesNothingMade) {
  TempDirectory root;
  std::ofstream(root / "file") << "x";
  // The reasons are the system's own error texts. The cases share one root, so each must leave
  // just "file" behind; a leftover "new" from the third would fail the fourth as well.
  const struct {
    fs::path path;
    std::string reason;
  } cases[] = {
      {root / "file", "Not a directory"},
      {root / "file/below", "Not a directory"},
      // "new" is made, then the name below it is refused: "new" goes again.
      {root / "new" / std::string(300, 'n'), "File name too long"},
      {"/proc/zt-no-such-process/data", "No such file or directory"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(make_folders(c.path), c.reason) << c.path;
    EXPECT_EQ(names_in(root.path()), std::vector<std::string>{"file"}) << c.path;
  }
}

TEST(Folders, WritingIsAskedWithoutLeavingAFile) {
  TempDirectory root;
  EXPECT_EQ(folder_write_problem(root.path()), "");
  EXPECT_TRUE(fs::is_empty(root.path()));
  // Only the presence of a reason is checked here, not its wording.
  EXPECT_NE(folder_write_problem("/proc/self"), "") << "the kernel's own folder takes no file";
  EXPECT_EQ(folder_write_problem(root / "missing"), "No such file or directory");
  // Root passes permission checks, so as root this case would find the folder writable.
  if (::geteuid() != 0) {  // the owner of a folder without write permission cannot write there
    fs::create_directory(root / "read-only");
    fs::permissions(root / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(folder_write_problem(root / "read-only"), "Permission denied");
  }
}

TEST(Folders, ACopyIsMadeOnceAndWhole) {
  TempDirectory root;
  const std::string contents(300'000, 'c');  // larger than one buffer of the plain copy
  std::ofstream(root / "source", std::ios::binary) << contents;
  fs::create_directory(root / "to");
  ASSERT_EQ(copy_file_once(root / "source", root / "to/copy"), "");
  EXPECT_EQ(slurp(root / "to/copy"), contents);
  EXPECT_EQ(names_in(root / "to"), std::vector<std::string>{"copy"}) << "no temporary is left";
  // The mask can only be read by setting it, so it is set to 0 and put back at once. With a mask
  // of 022 the copy must have mode 0644, as any newly created file would, and not the tighter mode
  // of a private temporary.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(root / "to/copy").permissions()), 0666 & ~mask);

  // What stands there already stays, a link leading nowhere too.
  std::ofstream(root / "to/mine") << "mine";
  fs::create_symlink(root / "nowhere", root / "to/link");
  // An existing target is reported as success, so the empty result alone does not say that a copy
  // was made; the checks below look at what stands there.
  for (const char* kept : {"mine", "link"})
    EXPECT_EQ(copy_file_once(root / "source", root / "to" / kept), "") << kept;
  EXPECT_EQ(slurp(root / "to/mine"), "mine");
  EXPECT_TRUE(fs::is_symlink(root / "to/link"));

  EXPECT_EQ(copy_file_once(root / "missing", root / "to/none"), "No such file or directory");
  EXPECT_EQ(copy_file_once(root / "to", root / "to/none"), "Is a directory");
  EXPECT_EQ(copy_file_once(root / "source", root / "no-folder/copy"), "No such file or directory");
  // Neither a missing source nor a folder as source may leave an empty or partial target behind.
  EXPECT_FALSE(entry_exists(root / "to/none"));
}

TEST(Folders, TheProgramsOwnFileAndTheWorkingDirectory) {
  EXPECT_EQ(executable_file(), fs::canonical("/proc/self/exe"));
  TempDirectory root;
  // Kept because the working directory belongs to the whole process: it is restored at the end,
  // before root is destroyed and its folder removed.
  const fs::path before = fs::current_path();
  ASSERT_EQ(change_working_directory(root.path()), "");
  EXPECT_EQ(fs::current_path(), root.path());
  EXPECT_EQ(change_working_directory(root / "missing"), "No such file or directory");
  // The failed change must leave the process in the folder it had already entered.
  EXPECT_EQ(fs::current_path(), root.path());
  fs::current_path(before);
}

TEST(Folders, TheEnvironment) {
  ::setenv("ZT_FOLDERS_TEST", "value", 1);
  EXPECT_EQ(environment_variable("ZT_FOLDERS_TEST"), "value");
  ::setenv("ZT_FOLDERS_TEST", "", 1);
  // An empty optional does not compare equal to "", so this fails if a variable set to nothing is
  // reported as unset.
  EXPECT_EQ(environment_variable("ZT_FOLDERS_TEST"), "") << "set, though empty";
  ::unsetenv("ZT_FOLDERS_TEST");
  EXPECT_EQ(environment_variable("ZT_FOLDERS_TEST"), std::nullopt);
}

}  // namespace
}  // namespace zt
