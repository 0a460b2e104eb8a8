// korviewer4_tlb: writes the viewer control's type library file, which the
// control's module carries as its resource TYPELIB 1.
//
//   korviewer4_tlb OUTPUT
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/ole/type_library.h"
#include "viewer/korviewer4/type_library_tables.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korviewer4_tlb OUTPUT\n");
    return 2;
  }
  const std::vector<BYTE> bytes = korvane::ole::WriteTypeLibrary(korviewer::DescribeTypeLibrary());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? 0 : 1;
}
