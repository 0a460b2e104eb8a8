// The "dump KIND [ARGUMENTS]" lines of a studio script: one writer per kind,
// kept in one table by name. A writer prints its lines and answers true,
// or answers false with the reason the line fails.
//
// The kinds of the shell are in script_dumps.cpp (windows, menus, buttons,
// caption, world, tree, items, selection, undo, properties, formula-bar,
// output). A later part of the studio adds its kind with RegisterDump,
// from a function that the script runner calls before the first line (see
// RegisterStudioDumps in script_dumps.cpp: one more line there), so that
// every kind is listed in one place.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace korvane::studio::script {

using DumpWriter =
    std::function<bool(const std::vector<std::string>& arguments, std::ostream& out, std::string& error)>;

// Adds (or replaces) the kind.
void RegisterDump(const std::string& kind, DumpWriter writer);
// The writer of the kind, or null.
const DumpWriter* FindDump(const std::string& kind);
// The kinds known, in alphabetical order.
std::vector<std::string> DumpKinds();
// Registers every kind of the studio (once).
void RegisterStudioDumps();

}  // namespace korvane::studio::script
