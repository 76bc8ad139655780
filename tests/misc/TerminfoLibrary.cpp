/*
 * Reads string capabilities through ncurses, which keeps the current terminal as state of the
 * whole process, so loadTerminalEntry has to succeed before expandCapability is called.
 */
#include "TerminfoLibrary.h"

#include <curses.h>
#include <stdlib.h>
#include <term.h>
#include <unistd.h>

namespace tarvik::testing {

std::string loadTerminalEntry(const std::string& folder, const std::string& term) {
    ::setenv("TERMINFO", folder.c_str(), 1);
    // Has to come before setupterm, which otherwise leaves out extended names such as xm while
    // reading the entry.
    use_extended_names(TRUE);
    int error = 0;
    // Given a null error pointer, setupterm would end the process on failure.
    if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) {
        return "setupterm found no entry '" + term + "' in " + folder + " (" +
               std::to_string(error) + ")";
    }
    return {};
}

std::optional<std::string> expandCapability(const std::string& name, const std::array<int, 9>& p) {
    const char* value = tigetstr(name.c_str());
    // curses answers (char*)-1 for a name that is no string capability.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
    const char* expanded = tiparm(value, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7], p[8]);
    if (expanded == nullptr) return std::nullopt;
    // Copied because ncurses reuses its buffer on the next expansion.
    return std::string(expanded);
}

}  // namespace tarvik::testing
