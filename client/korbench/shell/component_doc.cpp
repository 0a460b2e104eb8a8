/*
 * Keeps one scene, query or stock image as a document with its own file, tied to the project that
 * owns it. The held item comes in through a setter or through Serialize, and DeleteContents gives
 * it up again, so at most one item is held at a time. Loading runs from the stored entry to a
 * resolved path, then to the opened file, the kind check and the rename to the entry's name.
 * Saving goes through DoSave, which guards against a file changed on disk. The path, the folder
 * and the item's name together decide the two placement flags, so UpdatePlacementFlags has to
 * follow a change to them.
 */
#include "client/korbench/shell/component_doc.h"

#include <unistd.h>

#include <iterator>
#include <optional>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/query/query.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/korbench_app.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/multi_string.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/file.h"
#include "platform/afx/module_state.h"
#include "platform/afx/win_app.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/resource.h"

IMPLEMENT_DYNCREATE(KcComponentDoc, CDocument)

BEGIN_MESSAGE_MAP(KcComponentDoc, CDocument)
ON_COMMAND(ID_SAVE_COMPONENT, OnSaveComponent)
ON_UPDATE_COMMAND_UI(ID_SAVE_COMPONENT, OnUpdateSaveComponent)
ON_COMMAND(ID_SAVE_COMPONENT_AS, OnSaveComponentAs)
ON_UPDATE_COMMAND_UI(ID_SAVE_COMPONENT_AS, OnUpdateSaveComponentAs)
ON_COMMAND(ID_FILE_CLOSE, OnComponentFileClose)
ON_COMMAND(ID_FILE_SAVE, OnComponentFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, OnComponentFileSaveAs)
END_MESSAGE_MAP()
IMPLEMENT_DYNAMIC(KcComponentDocTemplate, CMultiDocTemplate)

KcComponentDoc::KcComponentDoc() { m_bAutoDelete = FALSE; }

// Inside a destructor the call reaches this class's own DeleteContents, and after Release it finds
// the pointers already null and does nothing more to the items.
KcComponentDoc::~KcComponentDoc() { DeleteContents(); }

// The count starts at 1 for the creator, and m_bAutoDelete is off, so this count and not the class
// library decides when the object goes. The result is kept in a local because no member may be
// read after the delete.
ULONG KcComponentDoc::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) {
    DeleteContents();
    delete this;
  }
  return count;
}

// The project is told on clearing as well as on setting, and also when the flag keeps its value.
void KcComponentDoc::SetModifiedFlag(BOOL modified) {
  m_bModified = modified;
  if (m_project != nullptr) m_project->OnComponentModified(this);
}

// The back pointer is cleared before the reference is dropped, because somebody else may still
// hold the scene or query and it would then point at a dead document. An image is given no back
// pointer, so it is just released. Nulling the members lets this run repeatedly, which the
// setters, Release and the destructor rely on.
void KcComponentDoc::DeleteContents() {
  CDocument::DeleteContents();
  if (m_drawing != nullptr) {
    m_drawing->SetComponentDoc(nullptr);
    m_drawing->Release();
    m_drawing = nullptr;
  }
  if (m_query != nullptr) {
    m_query->SetComponentDoc(nullptr);
    m_query->Release();
    m_query = nullptr;
  }
  if (m_image != nullptr) {
    m_image->Release();
    m_image = nullptr;
  }
  m_componentKind = KindNone;
}

BOOL KcComponentDoc::OnNewDocument() {
  if (!CDocument::OnNewDocument()) return FALSE;
  m_componentKind = KindNone;
  m_namedAfterComponent = true;
  return TRUE;
}

BOOL KcComponentDoc::SaveModified() { return m_project != nullptr ? TRUE : CDocument::SaveModified(); }

// Passes the project on to a scene or query that is already held. SetDrawing and SetQuery do not
// do this for an item put in afterwards.
void KcComponentDoc::SetProject(KcProjectDoc* project) {
  m_project = project;
  if (m_drawing != nullptr) m_drawing->SetDocument(project);
  if (m_query != nullptr) m_query->SetDocument(project);
}

// DeleteContents drops an item of any kind, so a scene also replaces a query or image. The
// document takes a reference of its own; the caller's stays the caller's to release. The modified
// flag is set last, so the project hears of it once the new item is in place.
void KcComponentDoc::SetDrawing(KcDrawing* drawing) {
  DeleteContents();
  if (drawing != nullptr) {
    drawing->AddRef();
    m_drawing = drawing;
    m_componentKind = KindScene;
    drawing->SetComponentDoc(this);
  }
  SetModifiedFlag(TRUE);
}

void KcComponentDoc::SetQuery(KcQuery* query) {
  DeleteContents();
  if (query != nullptr) {
    query->AddRef();
    m_query = query;
    m_componentKind = KindQuery;
    query->SetComponentDoc(this);
  }
  SetModifiedFlag(TRUE);
}

// A null out pointer makes this a plain test. On false the out pointer is left untouched; on true
// the caller must release what it received.
bool KcComponentDoc::GetQuery(KcQuery** query) const {
  if (m_query == nullptr) return false;
  if (query != nullptr) {
    m_query->AddRef();
    *query = m_query;
  }
  return true;
}

void KcComponentDoc::SetStockData(KcStockImage* image) {
  DeleteContents();
  if (image != nullptr) {
    image->AddRef();
    m_image = image;
    m_componentKind = KindImage;
  }
  SetModifiedFlag(TRUE);
}

bool KcComponentDoc::GetStockData(KcStockImage** image) const {
  if (m_image == nullptr) return false;
  if (image != nullptr) {
    m_image->AddRef();
    *image = m_image;
  }
  return true;
}

bool KcComponentDoc::GetDrawing(KcDrawing** drawing) const {
  if (m_drawing == nullptr) return false;
  if (drawing != nullptr) {
    m_drawing->AddRef();
    *drawing = m_drawing;
  }
  return true;
}

CString KcComponentDoc::GetComponentName() const {
  if (m_componentKind == KindScene && m_drawing != nullptr) return m_drawing->GetName();
  if (m_componentKind == KindQuery && m_query != nullptr) return m_query->GetName();
  if (m_componentKind == KindImage && m_image != nullptr) return m_image->GetName();
  return CString();
}

CString KcComponentDoc::GetKindDisplayName(int kind) {
  // Items of the multi-string in the order of the kinds' display names.
  static constexpr int kItems[] = {-1, 6, 3, 5, 4, 1, 2, -1, 7};
  // Kind 5 gives item 1, kind 6 item 2 and kind 2 item 3. Kinds 0 and 7 map to -1 and, like a kind
  // outside 0 to 8, give an empty name.
  if (kind < 0 || kind >= static_cast<int>(std::size(kItems)) || kItems[kind] < 0) return CString();
  static const KcMultiString names(IDS_COMPONENT_KIND_NAMES);
  const int item = kItems[kind];
  return item < names.GetSize() ? names.GetAt(item) : CString();
}

bool KcComponentDoc::IsInProject() const {
  if (m_project == nullptr) return false;
  if (m_componentKind == KindScene && m_drawing != nullptr) return m_project->GetDrawings().Find(m_drawing) != nullptr;
  if (m_componentKind == KindQuery && m_query != nullptr) return m_project->GetQueries()->Find(m_query) != nullptr;
  if (m_componentKind == KindImage && m_image != nullptr) {
    // The project hands out its images by filling a list, so the search runs on a local copy.
    KcStockDataDLP images;
    m_project->CopyStockDataList(&images);
    return images.Find(m_image) != nullptr;
  }
  return false;
}

// ---------------------------------------------------------------- the file

namespace {

void ShowComponentMessage(const CString& text) {
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

CString LoadFormatted(UINT id, const CString& first, const CString& second = CString(),
                      const CString& third = CString()) {
  CString format;
  format.LoadString(id);
  CString text;
  // The text uses numbered inserts, so a translation may reorder them. The casts are needed
  // because the arguments are variadic; inserts that are not supplied come out empty.
  text.FormatMessage(format, LPCTSTR(first), LPCTSTR(second), LPCTSTR(third));
  return text;
}

// The silent end of a load whose reason was shown.
[[noreturn]] void EndLoadSilently() { AfxThrowUserException(); }

}  // namespace

void KcComponentDoc::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    // The kind is an int in memory and is narrowed to a WORD, since the reader expects two bytes
    // there.
    ar << kFileMagic << kFileVersion << static_cast<WORD>(m_componentKind);
    if (m_componentKind == KindImage && m_image != nullptr) m_image->Serialize(ar);
    if (m_componentKind == KindScene && m_drawing != nullptr) m_drawing->Serialize(ar);
    if (m_componentKind == KindQuery && m_query != nullptr) m_query->Serialize(ar);
    return;
  }
  try {
    CFile* file = ar.GetFile();
    // Magic and version take 4 + 2 = 6 bytes, so a file that ends right after them is refused
    // before anything is read.
    if (file == nullptr || file->GetLength() <= 6) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
    DWORD magic = 0;
    WORD version = 0;
    ar >> magic >> version;
    if (magic != kFileMagic || version != kFileVersion) KcFileFormatException::Throw(KcFileFormatException::unknownFormat);
    // This time is what ConfirmOverwrite later compares with the file on disk to notice a change
    // made by somebody else.
    GetFileWriteTime(file->GetFilePath(), m_fileTime);
    WORD kind = 0;
    ar >> kind;
    // Kinds 1, 3 and 4 pass this test but match no branch below, so the document loads with a kind
    // and no item.
    if (kind < 1 || kind > 6) {
      CString text;
      text.LoadString(IDS_COMPONENT_UNKNOWN_ELEMENT);
      ShowComponentMessage(text);
      // The user exception leaves through the class library's load, and ReportSaveLoadException
      // swallows it, so the message above is not followed by a second one.
      EndLoadSilently();
    }
    m_componentKind = kind;
    if (kind == KindImage) {
      auto* image = new KcStockImage;
      // The pointer is stored before the record is read. If the reading throws, the half-read item
      // is still held by the document, and the next DeleteContents releases it. The same holds for
      // the scene and the query.
      m_image = image;
      image->Serialize(ar);
    } else if (kind == KindScene) {
      auto* drawing = new KcDrawing;
      m_drawing = drawing;
      drawing->Serialize(ar);
      drawing->SetDocument(m_project);
      drawing->SetComponentDoc(this);
    } else if (kind == KindQuery) {
      auto* query = new KcQuery;
      m_query = query;
      query->Serialize(ar);
      query->SetDocument(m_project);
      query->SetComponentDoc(this);
    }
  } catch (KcFileFormatException* e) {
    // Lands here for the checks above and also for the same exception thrown by an item's own
    // record. Other exception types pass through to the caller.
    CString text;
    text.LoadString(e->GetCause() == KcFileFormatException::oldVersion ? IDS_ERR_OLD_FILE_VERSION
                                                                       : IDS_ERR_UNKNOWN_FILE_FORMAT);
    ShowComponentMessage(text);
    EndLoadSilently();
  }
}

bool KcComponentDoc::ConfirmOverwrite(const CString& target) const {
  CTime onDisk;
  // Nothing is asked when there is no name yet, when the target is another file, when no file time
  // was ever taken, when the file is gone, or when it is no newer. With a noted time of 10:00, a
  // file time of 10:00 passes and 10:05 brings up the question.
  if (target.IsEmpty() || target.CompareNoCase(m_strPathName) != 0 || m_fileTime.GetTime() == 0 ||
      !GetFileWriteTime(target, onDisk) || onDisk <= m_fileTime)
    return true;
  return KcUtils::KorMessageBox(LoadFormatted(IDS_FILE_CHANGED_ON_DISK, target), AfxGetAppName(),
                                MB_YESNO | MB_ICONQUESTION) == IDYES;
}

BOOL KcComponentDoc::DoSave(LPCTSTR lpszPathName, BOOL bReplace) {
  // A null name makes the base class ask for one. The check below then runs on the present path,
  // before that dialog appears.
  const CString target = lpszPathName != nullptr ? CString(lpszPathName) : m_strPathName;
  if (!ConfirmOverwrite(target)) return FALSE;
  if (!CDocument::DoSave(lpszPathName, bReplace)) return FALSE;
  // With bReplace the base class has put the final name, perhaps one chosen in the dialog, into
  // m_strPathName. Without it the document keeps its old path, so the time is read from the
  // target.
  GetFileWriteTime(bReplace ? m_strPathName : target, m_fileTime);
  return TRUE;
}

BOOL KcComponentDoc::DoFileSave() {
  CFileStatus status;
  // Both a read-only file and a document without a path end in DoSave with null, which asks for a
  // name.
  if (!m_strPathName.IsEmpty() && CFile::GetStatus(m_strPathName, status) &&
      (status.m_attribute & CFile::readOnly) != 0)
    return DoSave(nullptr);
  return DoSave(m_strPathName.IsEmpty() ? nullptr : LPCTSTR(m_strPathName));
}

bool KcComponentDoc::SaveUnderProjectLock(bool ask) {
  // The lock is optional because a document without a project has nothing to lock. It is held
  // until the function returns, so it also covers the changes to the project below.
  std::optional<CSingleLock> lock;
  if (m_project != nullptr) lock.emplace(&m_project->GetComponentLock(), TRUE);
  const CString before = m_strPathName;
  const bool saved = (ask ? DoSave(nullptr, TRUE) : DoFileSave()) != FALSE;
  // A failed or cancelled save, or one under the same path, leaves the project alone. The path is
  // part of what FillComponentInfo hands over, so a new one concerns the project too.
  if (saved && m_strPathName != before) {
    UpdatePlacementFlags();
    if (m_project != nullptr) {
      m_project->ClearUndoHistory();
      m_project->SetModifiedFlag(TRUE);
    }
  }
  return saved;
}

void KcComponentDoc::OnSaveComponent() { SaveUnderProjectLock(false); }

void KcComponentDoc::OnSaveComponentAs() { SaveUnderProjectLock(true); }

void KcComponentDoc::OnUpdateSaveComponent(CCmdUI* pCmdUI) {
  CString text;
  // This string is a printf-style format, unlike the numbered inserts that LoadFormatted fills.
  text.Format(LoadStudioString(IDS_SAVE_COMPONENT_MENU), LPCTSTR(GetComponentName()));
  pCmdUI->SetText(text);
}

void KcComponentDoc::OnUpdateSaveComponentAs(CCmdUI* pCmdUI) {
  CString text;
  text.Format(LoadStudioString(IDS_SAVE_COMPONENT_AS_MENU), LPCTSTR(GetComponentName()));
  pCmdUI->SetText(text);
}

void KcComponentDoc::OnComponentFileClose() {
  // The command goes through the project's own routing, so whatever handler the project maps to it
  // runs. Save and save as below work the same way.
  if (m_project != nullptr)
    m_project->OnCmdMsg(ID_FILE_CLOSE, CN_COMMAND, nullptr, nullptr);
  else
    OnFileClose();
}

void KcComponentDoc::OnComponentFileSave() {
  if (m_project != nullptr)
    m_project->OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr);
  else
    OnFileSave();
}

void KcComponentDoc::OnComponentFileSaveAs() {
  if (m_project != nullptr)
    m_project->OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr);
  else
    OnFileSaveAs();
}

void KcComponentDoc::ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) {
  // This is the other half of EndLoadSilently: the reason was already shown where the exception
  // was raised.
  if (e != nullptr && e->IsKindOf(RUNTIME_CLASS(CUserException))) return;
  CDocument::ReportSaveLoadException(lpszPathName, e, bSaving, nIDPDefault);
}

bool KcComponentDoc::WriteFile(const CString& path, const CString& reportedName) {
  return korvane::afx::WriteDocumentFile(*this, path, reportedName) != FALSE;
}

void KcComponentDoc::TakeWrittenPath(const CString& path) {
  // The path comes first because UpdatePlacementFlags reads it. The modified flag comes last, so
  // the project is notified when path, time and flags already agree.
  m_strPathName = path;
  GetFileWriteTime(path, m_fileTime);
  UpdatePlacementFlags();
  SetModifiedFlag(FALSE);
}

// ------------------------------------------------------- folder and paths

void KcComponentDoc::SetFolder(const CString& folder) {
  m_folder = NormalizeSeparators(folder);
  m_folder.Trim();
  // The closing slash lets paths be built by plain joining and keeps the prefix test in IsInFolder
  // exact: "/w/ab/" does not match a file in "/w/abc/".
  if (!m_folder.IsEmpty() && m_folder.Right(1) != "/") m_folder += "/";
}

void KcComponentDoc::SetFolderFromPath(const CString& path) { SetFolder(GetFolderOfPath(path)); }

CString KcComponentDoc::GetComponentPath() const {
  return m_folder + MakeSafeFileName(GetComponentName()) + "." + kExtension;
}

namespace {

// Whether the path lies in the folder (case ignored); never for an empty
// folder.
bool IsInFolder(const CString& path, const CString& folder) {
  // Only the start of the path's folder is compared, so subfolders count as inside: for
  // "/w/sub/a.kcx" and the folder "/w/" the first three characters match.
  return !folder.IsEmpty() && GetFolderOfPath(path).Left(folder.GetLength()).CompareNoCase(folder) == 0;
}

}  // namespace

CString KcComponentDoc::GetRelativePath(const CString& path) const {
  // With the folder "/w/", "/w/sub/a.kcx" becomes "sub/a.kcx", which ResolvePath turns back by
  // putting the folder in front. This lets a project folder be moved as a whole.
  if (m_insideProjectFolder && IsInFolder(path, m_folder)) return NormalizeSeparators(path).Mid(m_folder.GetLength());
  return path;
}

void KcComponentDoc::FillComponentInfo(KcComponentInfo& info) const {
  info.m_name = GetComponentName();
  info.m_path = GetRelativePath();
  info.m_namedAfterComponent = m_namedAfterComponent;
}

void KcComponentDoc::UpdatePlacementFlags() {
  if (!IsInFolder(m_strPathName, m_folder)) {
    m_insideProjectFolder = false;
    m_namedAfterComponent = false;
    return;
  }
  m_insideProjectFolder = true;
  // For a component Scene1, "Scene1.kcx" and "Scene1(2).kcx" both count as named after it, while
  // "scene1.kcx" does not.
  m_namedAfterComponent = StripCopyNumber(m_strPathName, nullptr) == MakeSafeFileName(GetComponentName());
}

CString KcComponentDoc::BuildUniquePath(const CStringList& claimed, const CStringList* freed) const {
  // A path outside the folder is dropped too: the component is copied into
  // the project folder and the file elsewhere is kept.
  CString path = m_strPathName;
  if (!path.IsEmpty() && !IsInFolder(path, m_folder)) path.Empty();
  const CString name = MakeSafeFileName(GetComponentName());
  // The flag dates from the last UpdatePlacementFlags, so the component may have been renamed
  // since. A file that followed the name then must follow it now; a file with a name of its own
  // keeps it.
  if (!path.IsEmpty() && m_namedAfterComponent) {
    int number = -1;
    const CString title = StripCopyNumber(path, &number);
    if (title.CompareNoCase(name) != 0) {
      path.Empty();
    } else if (title != name) {
      // Here the names differ in case alone, so the copy number and extension are kept:
      // "/w/scene1(2).kcx" for Scene1 becomes "/w/Scene1(2).kcx". A number of -1 means there was
      // none.
      const CString extension = path.Mid(path.ReverseFind('.'));
      path = GetFolderOfPath(path) + name;
      if (number >= 0) path += korvane::CrtFormat("(%d)", number).c_str();
      path += extension;
    }
  }
  // A path kept from before is still refused when another component of
  // this save claimed it.
  for (POSITION position = claimed.GetHeadPosition(); position != nullptr && !path.IsEmpty();)
    if (claimed.GetNext(position).CompareNoCase(path) == 0) path.Empty();
  // Skipped when a path survived the steps above. Otherwise, with "Scene1.kcx" on disk and
  // "Scene1(2).kcx" claimed, the third attempt gives "Scene1(3).kcx".
  for (int attempt = 1; path.IsEmpty(); ++attempt) {
    CString candidate = m_folder + name;
    if (attempt > 1) candidate += korvane::CrtFormat("(%d)", attempt).c_str();
    candidate += CString(".") + kExtension;
    bool taken = KcTempFile::FileExists(candidate);
    // A file on disk stops counting as soon as it is found in the freed list. The claimed list is
    // searched after this, so a freed name that another component has already taken is still
    // refused.
    for (POSITION position = freed != nullptr ? freed->GetHeadPosition() : nullptr; position != nullptr && taken;)
      taken = freed->GetNext(position) != candidate;
    for (POSITION position = claimed.GetHeadPosition(); position != nullptr && !taken;)
      taken = claimed.GetNext(position).CompareNoCase(candidate) == 0;
    if (!taken) path = candidate;
  }
  return path;
}

bool KcComponentDoc::Rename(const CString& newPath, bool deleteOld) {
  const CString oldPath = m_strPathName;
  // Worked out before the path and the flags change, since afterwards they describe the new file.
  const bool oldInside = m_insideProjectFolder && IsInFolder(oldPath, m_folder);
  // DoFileSave writes to m_strPathName, so the new path must be in place first; it is put back
  // when the save fails.
  m_strPathName = newPath;
  if (!DoFileSave()) {
    m_strPathName = oldPath;
    return false;
  }
  // The old file goes only after the new one was written. Case is ignored because on some file
  // systems two spellings name the same file, and deleting the old one would remove what was just
  // saved.
  if (deleteOld && oldInside && !oldPath.IsEmpty() && oldPath.CompareNoCase(newPath) != 0) ::unlink(oldPath);
  // Compares with the path the save ended with, which may be a name chosen in the dialog instead
  // of newPath.
  if (oldPath != m_strPathName) {
    UpdatePlacementFlags();
    if (m_project != nullptr) m_project->SetModifiedFlag(TRUE);
  }
  return true;
}

bool KcComponentDoc::ResolvePath(const CString& stored, CString& resolved) const {
  const CString path = NormalizeSeparators(stored);
  // The cast keeps isalpha defined for characters above 127, which may be negative as plain char.
  const bool drive = path.GetLength() >= 2 && isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
  // With the folder "/w/", "sub\a.kcx" gives "/w/sub/a.kcx", while "C:\x\a.kcx" gives "C:/x/a.kcx"
  // without the folder. A UNC path starts with "/" once its separators are turned.
  resolved = path.Left(1) == "/" || drive ? path : m_folder + path;
  return resolved.FindOneOf("*?\"<>|\r\n\t") < 0;
}

bool KcComponentDoc::OpenAsOwnFile(const CString& path) {
  if (!OnOpenDocument(path)) return false;
  SetPathName(path, FALSE);
  // Must come last: it needs both the new path and the name of the item just loaded.
  UpdatePlacementFlags();
  return true;
}

bool KcComponentDoc::OpenComponentFile(const KcComponentInfo& info) {
  CString path;
  if (ResolvePath(info.m_path, path)) {
    // Testing for the file first sends a missing one straight to the dialog, without a failed open
    // and its message.
    if (KcTempFile::FileExists(path) && OpenAsOwnFile(path)) return true;
  } else {
    ShowComponentMessage(LoadFormatted(IDS_COMPONENT_BAD_FILE_NAME, info.m_name, info.m_path));
  }
  // Done before the user chooses, so the mark stays even when the dialog is cancelled.
  if (m_project != nullptr) m_project->MarkComponentsRelocated();
  for (;;) {
    CString chosen;
    if (!BrowseForComponentFile(IDS_BROWSE_FOR_COMPONENT, chosen)) return false;
    // A file that does not open brings the dialog back. The kind is not looked at here; the
    // callers check it after this returns.
    if (OpenAsOwnFile(chosen)) return true;
  }
}

bool KcComponentDoc::CheckLoadedKind(int kind, const KcComponentInfo& info) {
  if (m_componentKind == kind) return true;
  ShowComponentMessage(LoadFormatted(IDS_COMPONENT_UNEXPECTED_KIND, GetComponentTypeName(), info.m_name, m_strPathName));
  return false;
}

bool KcComponentDoc::LoadDrawing(const KcComponentInfo& info, KcDrawing** drawing) {
  if (!OpenComponentFile(info) || !CheckLoadedKind(KindScene, info) || m_drawing == nullptr) return false;
  if (m_drawing->GetName() != info.m_name) m_drawing->SetName(info.m_name);
  // The flags set on opening were based on the name stored in the file. After the rename to the
  // entry's name they may differ, so they are worked out again.
  UpdatePlacementFlags();
  if (drawing != nullptr) GetDrawing(drawing);
  return true;
}

bool KcComponentDoc::LoadQuery(const KcComponentInfo& info, KcQuery** query) {
  if (!OpenComponentFile(info) || !CheckLoadedKind(KindQuery, info) || m_query == nullptr) return false;
  if (m_query->GetName() != info.m_name) m_query->SetName(info.m_name);
  UpdatePlacementFlags();
  if (query != nullptr) GetQuery(query);
  return true;
}

bool KcComponentDoc::LoadStockData(const KcComponentInfo& info, KcStockImage** image) {
  if (!OpenComponentFile(info) || !CheckLoadedKind(KindImage, info) || m_image == nullptr) return false;
  // The image keeps the name from its file, so the flags set on opening still hold.
  if (image != nullptr) GetStockData(image);
  return true;
}

bool KcComponentDoc::BrowseForComponentFile(UINT titleId, CString& path) {
  CString filter;
  filter.LoadString(IDS_COMPONENT_FILE_FILTER);
  CFileDialog dialog(TRUE, korvane::CrtFormat("*.%s", kExtension).c_str(), nullptr,
                     OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_EXPLORER, filter, AfxGetMainWnd());
  CString title;
  title.LoadString(titleId);
  // The dialog structure keeps bare pointers, so the title and the start folder must live until
  // DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  CWinApp* app = AfxGetApp();
  const CString start = !m_folder.IsEmpty() || app == nullptr ? m_folder
                                                              : app->GetProfileString("Settings", "PathToWorlds");
  if (!start.IsEmpty()) dialog.m_ofn.lpstrInitialDir = start;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  if (app != nullptr) app->WriteProfileString("Settings", "PathToWorlds", GetFolderOfPath(path));
  return true;
}

bool KcComponentDoc::BrowseAndOpen(UINT titleId) {
  CString path;
  return BrowseForComponentFile(titleId, path) && OpenAsOwnFile(path);
}

KcComponentDoc* FindComponentDocByPath(const TPtrList<KcComponentDoc>& docs, const CString& path) {
  for (POSITION position = docs.GetHeadPosition(); position != nullptr;) {
    KcComponentDoc* doc = docs.GetNext(position);
    // An empty path matches the first document that has no path yet.
    if (doc->GetPathName().CompareNoCase(path) == 0) return doc;
  }
  return nullptr;
}

// With no frame and no view class, the template has nothing to build a window from.
KcComponentDocTemplate::KcComponentDocTemplate()
    : CMultiDocTemplate(IDR_COMPONENT_DOC_TEMPLATE, RUNTIME_CLASS(KcComponentDoc), nullptr, nullptr) {}

void KcComponentDocTemplate::AddDocument(CDocument* document) {
  CMultiDocTemplate::AddDocument(document);
  // The cast holds because this template's runtime class is KcComponentDoc.
  m_lastDocument = static_cast<KcComponentDoc*>(document);
}

void KcComponentDocTemplate::RemoveDocument(CDocument* document) {
  CMultiDocTemplate::RemoveDocument(document);
  // Clearing the pointer keeps it from outliving the document. It does not fall back to the one
  // added before, so null is a normal answer afterwards.
  if (document == m_lastDocument) m_lastDocument = nullptr;
}

KcComponentDocTemplate* GetComponentDocTemplate() {
  // Lives as long as the process: documents still open at its end are not
  // closed behind their projects' backs.
  static auto* const processTemplate = new KcComponentDocTemplate;
  return processTemplate;
}
