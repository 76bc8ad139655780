// ncurses' own reading of a compiled terminal description, in a file of its own because
// <term.h> defines a macro for every capability name.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace tarvik::testing {

// Makes `term`, from the database in `folder`, the entry the calls below read; the
// error, or "" when it was found.
std::string loadTerminalEntry(const std::string& folder, const std::string& term);

// The string capability `name` (extended names too) with its parameters put in by
// ncurses' tparm; nothing when the entry does not have it.
std::optional<std::string> expandCapability(const std::string& name,
                                            const std::array<int, 9>& params = {});

}  // namespace tarvik::testing
