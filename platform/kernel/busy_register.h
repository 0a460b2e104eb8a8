// The busy register: work that runs out of sight of a message queue (a
// worker thread loading a catalogue or fetching rows, a check of files on
// disk) enters it while it runs, so that whoever waits for the program to
// settle (a script's wait for idleness) waits for that work too. Entries
// are counted per name from any thread; nothing else depends on them.
#pragma once

#include <string>
#include <vector>

namespace korvane {

// Enters the register under the name while it lives.
class BusyScope {
 public:
  explicit BusyScope(std::string name);
  ~BusyScope();
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  std::string name_;
};

// The same without a scope: every enter is matched by one leave.
void EnterBusy(const std::string& name);
void LeaveBusy(const std::string& name);
// How many entries the register holds now.
int BusyCount();
// The names of the entries, each once, in the order they first entered.
std::vector<std::string> BusyNames();

}  // namespace korvane
