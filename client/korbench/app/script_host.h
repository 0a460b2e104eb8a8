// The host query product played inside the studio's process for a script:
// a window of its own that starts the layout exchange as the host's
// command line would, sends payload files with WM_COPYDATA and writes every
// reply it receives to a file at once (the studio ends after sending it).
//
// Lines (words after "host"):
//   start REPLY     the host window made and named to the studio
//                   (StartHostExchange "joveditlayout HEX"); prints
//                   "host announced" when the registered message came with
//                   the studio's main window ("not announced" fails);
//                   replies are written to REPLY
//   send FILE       the file's bytes sent to the main window from the host
//                   window; prints "answer N" (the message's result)
//   send-stranger FILE  the same from another window of the process
//   stop            the host window goes (the host program ended)
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace korvane::studio::script {

// Runs one host line; false with the reason it failed.
bool RunHostLine(const std::vector<std::string>& words, std::ostream& out, std::string& error);

}  // namespace korvane::studio::script
