// Links Gpk, so that Gpk's entry function runs while the program starts;
// then writes what Gpk finds for string 9, which only the test library beside
// Gpk holds, while linked, unlinked and linked again.
#include <cstdio>

#include "gpk/canvas/gpk_module.h"

namespace {

void Show(const char* when) { std::printf("%s: [%s]\n", when, LoadGpkString(9).GetString()); }

}  // namespace

int main() {
  Show("loaded");
  DllUnlinkGpkResources();
  Show("unlinked");
  DllLinkGpkResources();
  Show("linked again");
  return 0;
}
