/*
 * Sorts a path into a kind from its spelling and the world's names, and offers separate readers
 * for local files and web addresses. The readers do not call Check, so a caller runs Check first
 * and acts on the kind it returns. A path of kind LocalFile goes through LocalPathOf before
 * ReadLocalFile, which takes a plain path and not a file: address. No state is kept between calls,
 * and the readers fill their output only after a complete read.
 */
#include "axl/world/world_path_gate.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "axl/world/axl_module.h"
#include "axl/world/world_app.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"
#include "resources/sharedres/axl_world.h"

namespace {

bool StartsWithNoCase(const CString& text, const char* prefix) {
  const int length = static_cast<int>(std::strlen(prefix));
  return text.GetLength() >= length && text.Left(length).CompareNoCase(prefix) == 0;
}

// "%XX" escapes of a file: address's path decoded.
CString DecodePercent(const CString& text) {
  CString out;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    // An escape that is cut short or lacks two hex digits is copied as it stands. The text is
    // decoded once only: "%2541" gives "%41", not "A".
    if (c == '%' && i + 2 < text.GetLength() && isxdigit(static_cast<unsigned char>(text[i + 1])) &&
        isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      const char hex[3] = {text[i + 1], text[i + 2], 0};
      out += static_cast<char>(std::strtol(hex, nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// Whether the text starts with a scheme of two or more characters and a
// colon ("about:", "javascript:", "data:", "ftp:").
bool HasScheme(const CString& text) {
  int i = 0;
  while (i < text.GetLength() && (isalnum(static_cast<unsigned char>(text[i])) || text[i] == '+' ||
                                  text[i] == '-' || text[i] == '.'))
    ++i;
  // The minimum of two characters keeps "C:/a" a path. A slash ends the scan, so "dir/a:b" is a
  // path as well.
  return i >= 2 && i < text.GetLength() && text[i] == ':' && isalpha(static_cast<unsigned char>(text[0]));
}

using korvane::inet::InternetHandle;

}  // namespace

bool KcWorldPathGate::IsWebAddress(const CString& address) {
  return StartsWithNoCase(address, "http://") || StartsWithNoCase(address, "https://");
}

CString KcWorldPathGate::LocalPathOf(const CString& address) {
  if (StartsWithNoCase(address, "file://")) {
    CString rest = address.Mid(7);
    // file:///path or file://localhost/path; no other host.
    if (StartsWithNoCase(rest, "localhost/")) rest = rest.Mid(9);
    if (rest.IsEmpty() || rest[0] != '/') return CString();
    return DecodePercent(rest);
  }
  // A plain path is returned undecoded, so a '%' in it is an ordinary character.
  if (address.IsEmpty() || HasScheme(address)) return CString();
  return address;
}

KcWorldPathGate::KeKind KcWorldPathGate::Check(const CString& path, KeWorldOrigin origin, const KcWorldApp* world) {
  if (path.CompareNoCase("about:blank") == 0) return Blank;
  if (IsWebAddress(path)) return WebAddress;
  if (world != nullptr && !path.IsEmpty()) {
    // The cast is needed because GetStockImageCookie is not const: it may register the image on
    // first use. These lookups come before the local path test, so a name the world knows wins
    // over a file spelled the same, whatever the origin.
    auto* app = const_cast<KcWorldApp*>(world);
    if (app->GetStockImageCookie(path, nullptr)) return StockImage;
    if (app->GetResource(path) != nullptr) return WorldResource;
  }
  if (LocalPathOf(path).IsEmpty()) return Refused;
  return origin == LocalFileWorld || origin == StudioWorld ? LocalFile : Refused;
}

bool KcWorldPathGate::ReadLocalFile(const CString& path, ULONGLONG cap, CString& bytes, CString* reason) {
  auto fail = [reason](const char* why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  // No final link followed; a pipe or device opens without waiting.
  const int descriptor = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return fail(errno == ELOOP ? "a symbolic link" : std::strerror(errno));
  struct stat status {};
  if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(descriptor);
    return fail("not a regular file");
  }
  // Tested before the size is narrowed to int below, so a cap must itself fit in an int.
  if (static_cast<ULONGLONG>(status.st_size) > cap) {
    ::close(descriptor);
    return fail("too large");
  }
  CString content;
  const int length = static_cast<int>(status.st_size);
  char* buffer = content.GetBuffer(length);
  int done = 0;
  // One read may return less than asked. A file that shrinks meanwhile ends the loop early and
  // fails below; of one that grows, only the first `length` bytes are taken.
  while (done < length) {
    const ssize_t read = ::read(descriptor, buffer + done, static_cast<size_t>(length - done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) break;
    done += static_cast<int>(read);
  }
  content.ReleaseBuffer(done);
  ::close(descriptor);
  if (done != length) return fail("cannot be read");
  bytes = content;
  return true;
}

bool KcWorldPathGate::IsEmptyLocalFile(const CString& path) {
  const int descriptor = ::open(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return false;
  struct stat status {};
  // A failed look counts as not empty, like a failed open.
  const bool empty = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size == 0;
  ::close(descriptor);
  return empty;
}

bool KcWorldPathGate::FetchWebAddress(const CString& url, CString& body, CString* reason) {
  auto fail = [reason](const CString& why) {
    if (reason != nullptr) *reason = why;
    return false;
  };
  if (!IsWebAddress(url)) return fail("not a web address");
  InternetHandle session(InternetOpen(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (session == nullptr) return fail("no Internet session");
  InternetHandle request(InternetOpenUrl(session, url, nullptr, 0, INTERNET_FLAG_TRANSFER_BINARY, 1));
  if (request == nullptr) {
    CString why;
    why.Format("error %lu", static_cast<unsigned long>(GetLastError()));
    return fail(why);
  }
  DWORD status = 0, size = sizeof status;
  // Redirect and error codes that reach this test fail too: 404 gives the reason "status 404".
  if (!HttpQueryInfo(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
      status < 200 || status >= 300) {
    CString why;
    why.Format("status %lu", static_cast<unsigned long>(status));
    return fail(why);
  }
  CString content;
  char buffer[16384];
  DWORD read = 0;
  do {
    // The client stops a body beyond the user's size cap or time limit.
    if (!InternetReadFile(request, buffer, sizeof buffer, &read)) return fail("the download was stopped");
    // The explicit length keeps zero bytes in the body. A read of no bytes marks the end and
    // appends nothing.
    content += CString(buffer, static_cast<int>(read));
  } while (read > 0);
  body = content;
  return true;
}

CString KcWorldPathGate::RefusalText(const CString& path) {
  CString text;
  text.Format(LoadAxlString(IDS_ERR_FAILED_TO_LOAD), static_cast<LPCTSTR>(path));
  return text;
}
