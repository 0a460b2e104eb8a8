// Links Axl, so that Axl's entry function runs while the program starts; then
// writes what Axl finds for one of its texts.
#include <cstdio>

#include "axl/world/axl_module.h"
#include "resources/sharedres/axl.h"

int main() {
  std::printf("loaded: [%s]\n", LoadAxlString(IDS_ERR_DIVIDE_BY_ZERO).GetString());
  return 0;
}
