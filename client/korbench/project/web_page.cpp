// Web page publishing: a page template (".kht") with its placeholders
// replaced, written as UTF-8 into the pages folder or uploaded to the world
// web server beside the world.
#include "client/korbench/project/web_page.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/project/published_world.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/output_sink.h"
#include "datapak/blob.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/resource.h"
#include "winext/app/internet_session.h"
#include "winext/app/wait_cursor.h"

namespace {

// Builds a new string in one pass, so the "&" of an inserted entity is not escaped again: A&B
// becomes A&amp;B.
CString EscapeHtml(const CString& text) {
  CString escaped;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char ch = text.GetAt(i);
    switch (ch) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&#39;"; break;
      default: escaped += ch; break;
    }
  }
  return escaped;
}

// The world file's path as a page names it: backslashes doubled, blanks
// and "&" percent-encoded, and the characters that would end an attribute
// or a tag encoded too.
CString WorldFileForPage(const CString& path) {
  // For example, C:\My World becomes C:\\My%20World.
  CString text;
  for (int i = 0; i < path.GetLength(); ++i) {
    const char ch = path.GetAt(i);
    switch (ch) {
      case '\\': text += "\\\\"; break;
      case ' ': text += "%20"; break;
      case '&': text += "%26"; break;
      case '"': text += "%22"; break;
      case '<': text += "%3C"; break;
      case '>': text += "%3E"; break;
      case '\'': text += "%27"; break;
      default: text += ch; break;
    }
  }
  return text;
}

bool HasExtension(const CString& name) {
  // A dot counts only after the last separator. In "v1.2/page" the dot is at 2 and the slash at 4,
  // so there is no extension. With neither present both are -1, which also answers false.
  const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
  return name.ReverseFind('.') > slash;
}

}  // namespace

CString ReplacePagePlaceholders(const CString& page, const KcPublishProfile& profile) {
  CString root = profile.GetServerURL(true);
  // Relies on a non-empty URL ending in a separator, since its last character is cut whatever it
  // is. PublishWebPage appends the page name to the same URL directly.
  if (!root.IsEmpty()) root = root.Left(root.GetLength() - 1);
  const struct {
    const char* placeholder;
    CString value;
  } table[] = {
      {"%%WORLDFILE%%", WorldFileForPage(profile.GetOutputPath())},
      {"%%WORLDTITLE%%", EscapeHtml(profile.pageTitle)},
      {"%%IEDOWNLOAD%%", "Downloads/kor2ie.cab"},
      {"%%NNDOWNLOAD%%", "Downloads/kor2nn.exe"},
      {"%%GENDOWNLOAD%%", "Downloads/kor2inst.exe"},
      {"%%ROOTURL%%", root},
      {"%%WORLDNAME%%", EscapeHtml(profile.GetWorldName())},
  };
  CString result;
  const int length = page.GetLength();
  int at = 0;
  while (at < length) {
    bool replaced = false;
    if (at + 1 < length && page.GetAt(at) == '%' && page.GetAt(at + 1) == '%') {
      for (const auto& entry : table) {
        const int size = static_cast<int>(strlen(entry.placeholder));
        // The length test keeps Mid from being cut short at the end of the page. A match moves on
        // by the placeholder's whole length, 13 characters for %%WORLDFILE%%, so the inserted
        // value is never scanned.
        if (at + size <= length && page.Mid(at, size).CompareNoCase(entry.placeholder) == 0) {
          result += entry.value;
          at += size;
          replaced = true;
          break;
        }
      }
    }
    // Only one character is copied when nothing matches, so the next "%" can still start a
    // placeholder: "%%%ROOTURL%%" keeps its first "%" and has the rest replaced.
    if (!replaced) result += page.GetAt(at++);
  }
  return result;
}

CString GetDefaultPageTemplate() { return GetStudioProgramFolder() + "templates/Viewer.kht"; }

// Reads the template, fills it in, writes it to a file and, for a server profile, uploads that
// file. pageName goes in as a bare name and comes out as the full path or the URL of the page. It
// is changed along the way, so a caller should use it only after true.
bool KcProjectDoc::PublishWebPage(KcPublishProfile* profile, CString templatePath, CString& pageName) {
  if (templatePath.IsEmpty()) templatePath = GetDefaultPageTemplate();
  CString page;
  if (!ReadTemplateFile(templatePath, page)) {
    CString text;
    text.Format(LoadStudioString(IDS_TEMPLATE_NOT_FOUND), LPCTSTR(templatePath));
    AddOutputMessage(text, OutputError);
    return false;
  }
  if (!HasExtension(pageName)) pageName += ".htm";

  const bool upload = profile->uploadToServer;
  CString pagePath;
  // A local page goes to the profile's URL taken as a folder, or to the studio's worlds folder
  // when that is empty.
  if (!upload) {
    CString folder = profile->GetServerURL(true);
    if (folder.IsEmpty()) folder = GetStudioWorldsFolder();
    folder.Replace('\\', '/');
    if (folder.Right(1) != "/") folder += "/";
    pagePath = folder + pageName;
    // Only the folder is resolved, because the page itself need not exist yet. The folder must
    // exist, or realpath returns null and the name is reported as invalid. The buffer comes from
    // malloc, so both ways out free it; freeing null does nothing.
    char* absolute = ::realpath(GetFolderOfPath(pagePath), nullptr);
    if (absolute == nullptr || !IsPublishableName(pageName)) {
      std::free(absolute);
      CString text;
      text.Format(LoadStudioString(IDS_TEST_PAGE_NAME_INVALID), LPCTSTR(pagePath));
      AddOutputMessage(text, OutputError);
      return false;
    }
    pagePath = CString(absolute) + "/" + GetPathFileName(pagePath, false);
    std::free(absolute);
    pageName = pagePath;
  }
  // Converted after the replacement, so the profile's values are encoded together with the
  // template's text.
  const CString text = KcUtils::T2UTFEIGHT(ReplacePagePlaceholders(page, *profile));

  KcWaitCursor wait;
  const CString outputFile = upload ? KcTempFile::GetInstance()->CreateTempFileName("~ktmp") : pagePath;
  // Written beside its place and renamed over it, so a page that cannot be
  // written leaves the old one whole.
  const CString written = upload ? outputFile : GetFolderOfPath(outputFile) + ".~k" + GetPathFileName(outputFile, false);
  const int file = ::open(written, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  bool ok = file >= 0;
  // write may take fewer bytes than asked, so the loop goes on from where it stopped: with 5000
  // bytes and 4096 taken, the next call starts at 4096 with 904 left. A count of zero or less ends
  // it as a failure.
  for (int done = 0; ok && done < text.GetLength();) {
    const ssize_t count = ::write(file, text.GetString() + done, static_cast<size_t>(text.GetLength() - done));
    ok = count > 0;
    done += ok ? static_cast<int>(count) : 0;
  }
  // close can report a write error that was delayed until then, so its result counts before the
  // rename.
  if (file >= 0 && ::close(file) != 0) ok = false;
  // The temporary file sits in the page's own folder, hence on the same file system, which rename
  // requires.
  if (ok && !upload) ok = ::rename(written, outputFile) == 0;
  if (!ok) {
    ::unlink(written);
    AddOutputMessage(LoadStudioString(IDS_SAVE_PUBLISHED_FAILED), OutputError);
    return false;
  }
  if (!upload) return true;

  KcInternetSession* session = GetStudioInternetSession();
  auto* blob = new KcBlob(outputFile, true);
  CString error;
  const CString server = profile->GetServerURL(true);
  // Without a session error stays empty, so the method returns false with no message.
  const bool sent = session != nullptr && session->UploadFile(server, blob, pageName, GetStudioMainWnd(), &error);
  // This reference is given up whether or not the upload succeeded, so it comes before both
  // returns.
  blob->Release();
  if (!sent) {
    if (!error.IsEmpty()) AddOutputMessage(error, OutputError);
    return false;
  }
  pageName = server + pageName;
  return true;
}
