// korserver_tlb: writes the type library file made from KorServer's tables,
// which the module then carries as its resource TYPELIB 1.
//
//   korserver_tlb OUTPUT
#include <cstdio>
#include <fstream>
#include <vector>

#include "korserver/type_library_tables.h"
#include "platform/ole/type_library.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: korserver_tlb OUTPUT\n");
    return 2;
  }
  const std::vector<BYTE> bytes = korvane::ole::WriteTypeLibrary(korserver::DescribeTypeLibrary());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return out ? 0 : 1;
}
