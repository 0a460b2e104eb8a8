// The world path gate: the one place that decides which paths a world may
// name for its controls to open (a browser's address, a picture's file).
//
// - The world's own stock images and resources, named by name, always.
// - "about:blank", always: it opens nothing.
// - http and https addresses, always, read through the platform's HTTP client
//   with the user's download limits (size and time).
// - A local path or a file: address only for a world that came from a file
//   on this machine or from the studio's own project (no host, no server),
//   and then only a regular file: it is opened without following a final
//   symbolic link and without waiting on a pipe, checked on the open file
//   (fstat), and read only up to a cap per use (32 MiB).
// - Anything else, and every local path of a world from the web, is refused
//   with message 12030 ("Error: Failed to load "%s"") and nothing is read.
#pragma once

#include "axl/world/world_origin.h"
#include "platform/afx/cstring.h"

class KcWorldApp;

class KcWorldPathGate {
 public:
  enum KeKind : int {
    Refused = 0,
    Blank = 1,
    StockImage = 2,
    WorldResource = 3,
    WebAddress = 4,
    LocalFile = 5,
  };

  static constexpr ULONGLONG kMaxLocalFileBytes = 32ull * 1024 * 1024;

  // What the path is for a world of the origin (the world, when given,
  // answers for its stock images and resources).
  static KeKind Check(const CString& path, KeWorldOrigin origin, const KcWorldApp* world = nullptr);
  // The file a local path or a file: address names; empty for anything else.
  static CString LocalPathOf(const CString& address);
  // Whether the address is http or https.
  static bool IsWebAddress(const CString& address);
  // The bytes of a regular file of at most `cap` bytes; false with the
  // reason otherwise (a link, a device, a pipe, a folder, too large, not
  // there). A pipe or a device is never waited on nor read.
  static bool ReadLocalFile(const CString& path, ULONGLONG cap, CString& bytes, CString* reason);
  // A regular file that is there and holds no byte.
  static bool IsEmptyLocalFile(const CString& path);
  // The body of a successful (2xx) response to the address, within the
  // user's limits; false with the reason otherwise.
  static bool FetchWebAddress(const CString& url, CString& body, CString* reason);
  // Message 12030 with the path.
  static CString RefusalText(const CString& path);
};
