#include "datapak/xml_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "datapak/crt_number.h"
#include "platform/kernel/ascii.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/files.h"

namespace {

constexpr int kOpenTagBlockSize = 10;

// A new file beside the path for the archive to fill (".~kxml", the process
// and a number: short, so that any name that fits has a temporary that
// fits), made exclusively with the permissions the path has (a new file's
// otherwise); its descriptor, or -1 with errno.
int CreateTemporaryBeside(const CString& path, CString& temporary) {
  static std::atomic<unsigned> serial{0};
  const CString folder = path.Left(path.ReverseFind('/') + 1);
  struct stat existing {};
  const bool exists = ::stat(path, &existing) == 0 && S_ISREG(existing.st_mode);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder + korvane::CrtFormat(".~kxml%d-%u", static_cast<int>(::getpid()), ++serial).c_str();
    const int fd = ::open(temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      if (exists) ::fchmod(fd, existing.st_mode & 07777);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

KcXMLArchive::KcXMLArchive(const CString& fileName, const CString& nameSpace,
                           const CString& rootName, const CString& prefix)
    : m_prefix(prefix),
      m_namespace(nameSpace),
      m_rootName(rootName),
      m_fileName(fileName),
      m_openTags(kOpenTagBlockSize) {
  const int fd = CreateTemporaryBeside(fileName, m_temporary);
  if (fd < 0) CFileException::ThrowErrno(errno, fileName);
  m_stream = ::fdopen(fd, "wb");
  if (m_stream == nullptr) {
    const int error = errno;
    ::close(fd);
    ::unlink(m_temporary);
    CFileException::ThrowErrno(error, fileName);
  }

  Write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
  // An empty prefix has no namespace prefix to bind: the identifier becomes the
  // default namespace, which keeps the document well formed.
  if (prefix.IsEmpty()) {
    Write("<" + rootName + " xmlns=\"" + NamespaceIdentifier(nameSpace) + "\">");
  } else {
    Write("<" + prefix + ":" + rootName + " xmlns:" + prefix + "=\"" +
          NamespaceIdentifier(nameSpace) + "\">");
    m_prefix += ":";
  }
}

KcXMLArchive::~KcXMLArchive() {
  if (m_stream == nullptr) return;
  std::fclose(m_stream);
  ::unlink(m_temporary);
}

void KcXMLArchive::Close() {
  if (m_stream == nullptr) return;
  Write("</" + m_prefix + m_rootName + ">");
  int error = m_writeError;
  if (std::fflush(m_stream) != 0 && error == 0) error = errno;
  if (error == 0 && ::fsync(::fileno(m_stream)) != 0 && errno != EINVAL) error = errno;
  if (std::fclose(m_stream) != 0 && error == 0) error = errno;
  m_stream = nullptr;
  if (error == 0 && ::rename(m_temporary, m_fileName) != 0) error = errno;
  if (error != 0) {
    ::unlink(m_temporary);
    CFileException::ThrowErrno(error, m_fileName);
  }
  korvane::FlushFolderOf(std::string(m_fileName.GetString(), static_cast<size_t>(m_fileName.GetLength())));
}

CString KcXMLArchive::NamespaceIdentifier(const CString& nameSpace) {
  return "http://www.tessaro.com/products/" + nameSpace;
}

void KcXMLArchive::Store(const CString& name, const CString& text) {
  WriteElement(name, text.Find('\n') >= 0 ? wrapToCDATA(text) : HTMLize(text));
}

void KcXMLArchive::Store(const CString& name, const char* text) { Store(name, CString(text)); }

void KcXMLArchive::Store(const CString& name, char value) {
  WriteElement(name, korvane::CrtFormat("%d", static_cast<int>(static_cast<signed char>(value))).c_str());
}

void KcXMLArchive::Store(const CString& name, unsigned short value) {
  WriteElement(name, korvane::CrtFormat("%u", static_cast<unsigned>(value)).c_str());
}

void KcXMLArchive::Store(const CString& name, DWORD value) {
  WriteElement(name, korvane::CrtFormat("%lu", value).c_str());
}

void KcXMLArchive::Store(const CString& name, LONG value) {
  WriteElement(name, korvane::CrtFormat("%ld", value).c_str());
}

void KcXMLArchive::Store(const CString& name, float value) {
  WriteElement(name, korvane::ExactNumberText(value).c_str());
}

void KcXMLArchive::Store(const CString& name, double value) {
  WriteElement(name, korvane::CrtFormat("%18.9e", value).c_str());
}

void KcXMLArchive::Store(const CString& name, bool value) {
  WriteElement(name, value ? "true" : "false");
}

void KcXMLArchive::Store(const CString& name, const KcXMLizer& object) {
  CString element = embellish(name);
  Write("<" + element + ">");
  object.StoreXML(*this);
  Write("</" + element + ">");
}

void KcXMLArchive::Store(const CString& name, const KcXMLizer* object) {
  if (object != nullptr) {
    Store(name, *object);
  } else {
    Write("<" + embellish(name) + "/>");
  }
}

void KcXMLArchive::startTag(const CString& name) {
  CString element = embellish(name);
  Write("<" + element + ">");
  m_openTags.AddTail(element);
}

void KcXMLArchive::endTag() {
  if (m_openTags.IsEmpty()) return;
  Write("</" + m_openTags.RemoveTail() + ">");
}

void KcXMLArchive::comment(const CString&) {}

// The element name of a member: the prefix, then the member name without its
// leading non-letters and then without one leading "m_".
CString KcXMLArchive::embellish(const CString& memberName) const {
  int start = 0;
  while (start < memberName.GetLength() && !korvane::IsAsciiLetter(memberName[start])) ++start;
  CString name = memberName.Mid(start);
  if (name.Left(2) == "m_") name = name.Mid(2);
  return m_prefix + name;
}

CString KcXMLArchive::HTMLize(const CString& text) {
  CString escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    switch (char c = text[i]) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c; break;
    }
  }
  return escaped;
}

// A text with line feeds goes into a CDATA section. Its own "]]>" is split
// across two sections, so it never ends the section early.
CString KcXMLArchive::wrapToCDATA(const CString& text) {
  CString body = text;
  body.Replace("]]>", "]]]]><![CDATA[>");
  body.Replace("\r\n", "\n");
  return "<![CDATA[" + body + "]]>";
}

void KcXMLArchive::WriteElement(const CString& name, const CString& value) {
  CString element = embellish(name);
  Write("<" + element + ">" + value + "</" + element + ">");
}

// Text mode: every line feed reaches the file as a carriage return and a line feed.
// The first write that fails is remembered, and nothing is written after it.
void KcXMLArchive::Write(const CString& text) {
  const auto put = [this](const char* data, size_t size) {
    if (m_writeError != 0 || size == 0) return;
    errno = 0;
    if (std::fwrite(data, 1, size, m_stream) != size) m_writeError = errno != 0 ? errno : EIO;
  };
  const char* data = text.GetString();
  int length = text.GetLength();
  int runStart = 0;
  for (int i = 0; i < length; ++i) {
    if (data[i] != '\n') continue;
    put(data + runStart, static_cast<size_t>(i - runStart));
    put("\r\n", 2);
    runStart = i + 1;
  }
  put(data + runStart, static_cast<size_t>(length - runStart));
}
