// A procedure as its area registers it: the system name that menus call it by, its function,
// and the screen it opens, so that the registry finds it by name and the check of every screen
// reaches its data.
#pragma once

#include <span>
#include <string_view>

#include "services/screen/fields.h"

namespace zt {

struct BrowseSpec;
struct FormSpec;
struct ScreenLayout;
struct ViewSpec;

using Procedure = void (*)();

// The screen a procedure opens of its own, by the engine that runs it; none for a report or a
// procedure that only calls others.
struct ScreenUse {
  const FormSpec* form = nullptr;
  const BrowseSpec* browse = nullptr;
  const ViewSpec* view = nullptr;
  // A screen the procedure runs itself (a prompt): its layout and the entry fields it puts on it.
  const ScreenLayout* layout = nullptr;
  std::span<const EntryField> entries = {};

  constexpr ScreenUse() = default;
  constexpr ScreenUse(const FormSpec& spec) : form(&spec) {}
  constexpr ScreenUse(const BrowseSpec& spec) : browse(&spec) {}
  constexpr ScreenUse(const ViewSpec& spec) : view(&spec) {}
  constexpr ScreenUse(const ScreenLayout& prompt, std::span<const EntryField> prompt_entries)
      : layout(&prompt), entries(prompt_entries) {}
};

struct ProcedureEntry {
  std::string_view name;
  Procedure run = nullptr;
  ScreenUse screen = {};
};

}  // namespace zt
