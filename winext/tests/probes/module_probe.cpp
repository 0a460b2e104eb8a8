// Links Winext, so that Winext's entry function runs while the program
// starts; then writes the about box's caption string as Winext finds it.
#include <cstdio>

#include "resources/sharedres/winext.h"
#include "winext/app/winext_module.h"

int main() {
  std::printf("[%s]\n", LoadWinextString(IDS_ABOUT_TITLE).GetString());
  return 0;
}
