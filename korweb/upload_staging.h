// KcUploadStaging: the worlds being uploaded, each written beside the
// world it replaces and swapped in only when every part arrived.
//
// A publisher sends a world's parts as "world\item" (scenes, queries,
// images, libraries, the access file), then the world file "world.kor"
// last. The parts go into a staging folder of the world's own beside its
// folder (".korweb-stage-" and six characters, an owned folder of this
// server, datapak/owned_folder.h), which clients never see; the world file
// then makes the staging folder take the world folder's place in one step,
// so the old world is served whole until the new one is. An upload that
// fails (a part that cannot be written) drops its staging folder; one that
// a publisher gave up on goes after it was left idle; one a killed server
// left goes when a server starts on the folder.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "datapak/owned_folder.h"

namespace korweb {

class KcUploadStaging {
 public:
  static constexpr const char* kPrefix = ".korweb-stage-";

  // The path the part `item` of the world in the folder (a real folder of
  // the worlds folder) is written to: in the world's staging folder, made
  // when there is none. None with the system's reason when it cannot be.
  std::optional<std::string> PartPath(const std::string& folder, const std::string& world, const std::string& item,
                                      std::string& error);
  // The world's staging folder takes the world folder's place; false when
  // there is none (nothing to swap), or with the reason when the swap
  // failed (the staging folder then goes).
  bool SwapIn(const std::string& folder, const std::string& world, std::string& error);
  // The world's staging folder goes.
  void Drop(const std::string& folder, const std::string& world);
  // The staging folders untouched for that long go; how many.
  size_t DropIdle(std::chrono::steady_clock::duration idle);

 private:
  struct KsStaging {
    std::unique_ptr<KcOwnedFolder> folder;
    std::chrono::steady_clock::time_point used;
  };

  std::mutex m_lock;
  // By the world folder's path.
  std::map<std::string, KsStaging> m_stagings;
};

}  // namespace korweb
