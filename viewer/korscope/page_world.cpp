/*
 * Turns an address into the world file to open, trying the page's own text first and the naming
 * rule whenever that yields nothing.
 */
#include "viewer/korscope/page_world.h"

#include "axl/world/world_path_gate.h"
#include "viewer/korscope/world_address.h"

namespace korscope {

std::string WorldOfWebAddress(const std::string& address) {
  if (IsWebAddress(address) && IsPageAddress(address)) {
    const std::string page = address.compare(0, 4, "www.") == 0 ? "http://" + address : address;
    CString body;
    if (KcWorldPathGate::FetchWebAddress(page.c_str(), body, nullptr) &&
        static_cast<size_t>(body.GetLength()) <= kMaxPageBytes) {
      const std::string world = WorldAddressInPage(page, std::string(body.GetString(), body.GetLength()));
      if (!world.empty()) return world;
    }
  }
  return WorldFileAddress(address);
}

}  // namespace korscope
