// Links Dockui, so that Dockui's entry function runs while the program
// starts; then writes the more-colours entry's text as Dockui finds it.
#include <cstdio>

#include "dockui/dockui_module.h"
#include "resources/sharedres/dockui.h"

int main() {
  std::printf("[%s]\n", LoadDockuiString(IDS_DOCKUI_MORE_COLORS).GetString());
  return 0;
}
