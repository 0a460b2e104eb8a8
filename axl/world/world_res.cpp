/*
 * Turns globals, scenes and stock images into file bytes and back, and turns exceptions raised on
 * the way into messages for the user. Globals and scenes share one path: they hand themselves and
 * a plain function to the KcWorldRes helpers, which run Serialize on an archive and catch what it
 * throws. Writing builds all the bytes in memory before ReplaceFile swaps the new file in, so a
 * failure to serialize leaves the old file alone. Stock images bypass the archive and use the
 * picture's own bytes.
 */
#include "axl/world/world_res.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/functions/owned_list.h"
#include "axl/world/axl_module.h"
#include "datapak/archive_bounds.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/page_setup.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "gpk/props/file_format_exception.h"
#include "gpk/props/variable.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/mem_file.h"
#include "platform/kernel/memory.h"
#include "platform/ole/stream.h"
#include "resources/sharedres/axl_world.h"
#include "resources/sharedres/datasources.h"
#include "resources/sharedres/resource.h"

namespace {

// Serialize accepts 0x0200 to 0x0202 and uses this constant both as the newest version and as the
// test for a page setup. Raising it alone would stop the page setup of a 0x0202 file from being
// read, so a new layout also needs a separate constant for that older step.
constexpr WORD kGlobalsVersion = 0x0202;        // 514: identifiers and page setup
constexpr WORD kGlobalsIdentifierVersion = 0x0201;  // 513: identifiers
constexpr WORD kOldestGlobalsVersion = 0x0200;  // 512
constexpr WORD kIdentifierVersion = 0x0200;
constexpr WORD kSceneFileVersion = 0x0200;
constexpr UINT kArchiveBuffer = 4096;

// Raises the silent user exception unless the archive begins with the magic.
void ReadMagic(CArchive& ar, const CString& magic) {
  // The magic may be at most 16 bytes long. A file shorter than the magic is treated like one with
  // the wrong magic.
  char read[16] = {};
  const UINT length = static_cast<UINT>(magic.GetLength());
  if (ar.Read(read, length) != length || std::memcmp(read, magic.GetString(), length) != 0)
    AfxThrowUserException();
}

void WriteMagic(CArchive& ar, const CString& magic) { ar.Write(magic.GetString(), magic.GetLength()); }

CString FormatText(UINT id, const CString& path) {
  CString text;
  text.Format(LoadAxlString(id), path.GetString());
  return text;
}

// The class library's prompt with %1 filled in.
CString Prompt(UINT id, const CString& path) {
  CString text = korvane::afx::LibraryString(id);
  text.Replace("%1", path);
  return text;
}

// Serialize of a resource through a plain function, for the shared read and
// write paths.
template <class Resource>
void SerializeResource(void* object, CArchive& ar) {
  // The cast undoes the conversion to void*, so the pointer handed in must have been a Resource*
  // itself, not a pointer to one of its bases.
  static_cast<Resource*>(object)->Serialize(ar);
}

}  // namespace

// ------------------------------------------------------------- world res

bool KcWorldRes::OpenFileForRead(CFile& file, const CString& path, CString* error) {
  CFileException exception;
  if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &exception)) return true;
  if (error != nullptr) {
    char message[512] = {};
    if (exception.GetErrorMessage(message, sizeof message))
      *error = message;
    else
      *error = FormatText(IDS_ERR_OPEN_FILE, path);
  }
  return false;
}

bool KcWorldRes::ConfirmOverwrite(const CString& path) {
  CFile existing;
  // A path that cannot be opened for reading raises no question; a new file takes this way.
  if (!existing.Open(path, CFile::modeRead | CFile::shareDenyNone)) return true;
  existing.Close();
  return KcUtils::KorMessageBox(FormatText(IDS_CONFIRM_OVERWRITE_FILE, path), AfxGetAppName(),
                                MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool KcWorldRes::OpenFileForWrite(CFile& file, const CString& path, bool confirmOverwrite, CString* error) {
  // The question must come before the opening, because modeCreate empties an existing file. A
  // refusal returns false and leaves the error text as it was.
  if (confirmOverwrite && !ConfirmOverwrite(path)) return false;
  CFileException exception;
  if (file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &exception)) return true;
  if (error != nullptr) {
    char message[512] = {};
    if (exception.GetErrorMessage(message, sizeof message))
      *error = message;
    else
      *error = FormatText(IDS_ERR_OPEN_FILE, path);
  }
  return false;
}

// Returns false and leaves the message untouched when there is no text for the exception, as with
// the silent user exception raised by ReadMagic. The exception still belongs to the caller, who
// deletes it.
bool KcWorldRes::CreateErrorMessage(const CString& path, CException* exception, bool writing, CString& message) {
  if (exception == nullptr) return false;
  CString text;
  if (auto* archive = dynamic_cast<CArchiveException*>(exception)) {
    // These four causes mean that the contents are not a valid archive. Any other archive cause is
    // reported without a text.
    switch (archive->m_cause) {
      case CArchiveException::endOfFile:
      case CArchiveException::badIndex:
      case CArchiveException::badClass:
      case CArchiveException::badSchema:
        text = korvane::afx::LibraryString(AFX_IDP_FAILED_INVALID_FORMAT);
        break;
      default:
        return false;
    }
  } else if (auto* file = dynamic_cast<CFileException*>(exception)) {
    // The copy puts the path into the message when the exception carries no file name of its own.
    // The prompts chosen by cause below are used only when the copy yields no message.
    CFileException named(file->m_cause, file->m_lOsError, file->m_strFileName.IsEmpty() ? path : file->m_strFileName);
    char buffer[512] = {};
    if (named.GetErrorMessage(buffer, sizeof buffer)) {
      text = buffer;
    } else if (file->m_cause == CFileException::fileNotFound || file->m_cause == CFileException::badPath) {
      text = Prompt(AFX_IDP_FAILED_INVALID_PATH, path);
    } else if (file->m_cause == CFileException::accessDenied) {
      text = Prompt(writing ? AFX_IDP_FAILED_ACCESS_WRITE : AFX_IDP_FAILED_ACCESS_READ, path);
    } else if (file->m_cause == CFileException::diskFull) {
      text = Prompt(AFX_IDP_FAILED_DISK_FULL, path);
    }
  } else if (auto* format = dynamic_cast<KcFileFormatException*>(exception)) {
    text = LoadAxlString(format->GetCause() == KcFileFormatException::oldVersion ? IDS_ERR_OLD_FILE_VERSION
                                                                                   : IDS_ERR_UNKNOWN_FILE_FORMAT);
  } else if (dynamic_cast<KcUnsupportedSchemaException*>(exception) != nullptr) {
    text = LoadAxlString(IDS_UNSUPPORTED_SCHEMA);
  } else if (dynamic_cast<CMemoryException*>(exception) != nullptr) {
    text = LoadAxlString(IDS_ERR_OUT_OF_MEMORY);
  }
  if (text.IsEmpty()) return false;
  message = text;
  return true;
}

bool KcWorldRes::ReplaceFile(const CString& path, const CString& bytes, CString* error) {
  // The temporary file is made in the target's folder because rename cannot cross file systems.
  // "/w/a.gbl" gives the pattern "/w/~ka.gblXXXXXX"; a path without a slash gives one in the
  // current folder.
  const int slash = path.ReverseFind('/');
  const CString folder = slash >= 0 ? path.Left(slash + 1) : CString();
  CString pattern = folder + "~k" + path.Mid(slash + 1) + "XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable copy. The same string then
  // serves rename and unlink.
  std::string name(pattern.GetString(), pattern.GetLength());
  const int fd = mkstemp(name.data());
  bool ok = fd >= 0;
  if (ok) {
    // The new file keeps the mode of the one it replaces.
    struct stat existing {};
    // mkstemp creates a file that only its owner can use, so the mode has to be set. The mask
    // 07777 drops the file type bits that stat returns, and a path that does not exist yet gets
    // 0644.
    fchmod(fd, stat(path, &existing) == 0 ? existing.st_mode & 07777 : 0644);
    // A write may take only part of the bytes, so each round goes on from `written`. A count of
    // zero is a failure; otherwise the loop could run forever.
    for (size_t written = 0; ok && written < static_cast<size_t>(bytes.GetLength());) {
      const ssize_t count = write(fd, bytes.GetString() + written, bytes.GetLength() - written);
      if (count < 0 && errno == EINTR) continue;
      ok = count > 0;
      if (ok) written += static_cast<size_t>(count);
    }
    // The data is flushed before the rename, so the path is not switched to a file whose contents
    // are still unwritten. close stands left of the && so that it runs even after an earlier step
    // has failed.
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(name.c_str(), path) == 0;
    if (!ok) unlink(name.c_str());
  }
  if (!ok && error != nullptr) {
    CFileException exception(CFileException::ErrnoToException(errno), errno, path);
    char message[512] = {};
    *error = exception.GetErrorMessage(message, sizeof message) ? CString(message) : FormatText(IDS_ERR_OPEN_FILE, path);
  }
  return ok;
}

bool KcWorldRes::WriteArchiveFile(const CString& path, bool confirmOverwrite, CString* error,
                                  void (*serialize)(void* object, CArchive& ar), void* object) {
  // Asked before anything is serialized, so a refusal costs no work. It returns false without
  // setting an error text.
  if (confirmOverwrite && !ConfirmOverwrite(path)) return false;
  CString bytes;
  return ArchiveBytes(path, bytes, error, serialize, object) && ReplaceFile(path, bytes, error);
}

bool KcWorldRes::ArchiveBytes(const CString& path, CString& bytes, CString* error,
                              void (*serialize)(void* object, CArchive& ar), void* object) {
  // The bytes are replaced only once serialization has succeeded. The explicit size keeps zero
  // bytes.
  return ArchiveInto(path, error, serialize, object, [&](const void* data, UINT size) {
    bytes = CString(static_cast<const char*>(data), static_cast<int>(size));
    return true;
  });
}

// The path serves only to name the file in an error text; nothing is opened here. `take` runs
// outside the try block, so an exception it raises goes on to the caller, and its result becomes
// the result of the call.
bool KcWorldRes::ArchiveInto(const CString& path, CString* error, void (*serialize)(void* object, CArchive& ar),
                             void* object, const KcBytesTaker& take) {
  CMemFile memory;
  try {
    CArchive ar(&memory, CArchive::store, kArchiveBuffer);
    serialize(object, ar);
    // Close moves what is still in the archive's buffer to the memory file; without it the length
    // taken below could miss the tail. It stays inside the try block because this last write can
    // fail too.
    ar.Close();
  } catch (CException* e) {
    CString message;
    if (error != nullptr && CreateErrorMessage(path, e, true, message)) *error = message;
    e->Delete();
    return false;
  }
  const auto length = static_cast<UINT>(memory.GetLength());
  // Detach hands the block over, so the memory file no longer frees it. It is freed when this
  // function returns, and `take` must copy whatever it wants to keep.
  std::unique_ptr<BYTE, decltype(&free)> data(memory.Detach(), &free);
  return take(data.get(), length);
}

// After an exception the object keeps whatever was read before it. KcSceneRes::ReadFile therefore
// drops its scene on failure, while KcGlobalRes::ReadFile leaves the partly read globals to its
// caller.
bool KcWorldRes::ReadArchiveFile(const CString& path, CString* error, void (*serialize)(void* object, CArchive& ar),
                                 void* object) {
  CFile file;
  if (!OpenFileForRead(file, path, error)) return false;
  bool ok = true;
  try {
    CArchive ar(&file, CArchive::load, kArchiveBuffer);
    serialize(object, ar);
    ar.Close();
  } catch (CException* e) {
    CString message;
    if (error != nullptr && CreateErrorMessage(path, e, false, message)) *error = message;
    e->Delete();
    ok = false;
  }
  file.Close();
  return ok;
}

// ------------------------------------------------------------ identifier

void KcGlobalRes::KcIdentifier::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_name", m_name);
  // The names are indexed by the type, so their order must follow the enum. Serialize accepts any
  // 32-bit number as a type, and the range test keeps such a value from indexing outside the
  // table.
  static const char* const kTypes[] = {"SCENE", "QUERY", "IMAGE"};
  archive.Store("resourceType", m_type >= scene && m_type <= image
                                    ? kTypes[m_type]
                                    : "!!! error !!! Invalid KcGlobalRes::KcIdentifier::KeGidType value");
}

void KcGlobalRes::KcIdentifier::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    korvane::WriteArchiveWord(ar, kIdentifierVersion);
    ar << m_name << static_cast<int32_t>(m_type);
    return;
  }
  korvane::ExpectArchiveVersion(ar, kIdentifierVersion);
  korvane::ReadArchiveString(ar, m_name);
  int32_t type = 0;
  ar >> type;
  m_type = static_cast<KeGidType>(type);
}

// --------------------------------------------------------------- globals

KcGlobalRes::KcGlobalRes()
    : m_directory(new KcSceneInfoDLP),
      m_parameters(new KcVariableDLP),
      m_viewerClasses(new KcViewerClassHDP),
      m_resources(new KcExecResDLP),
      m_pageSetup(new KcPageSetup(KcPageSetup::DEFAULT)),
      m_ownsPageSetup(true) {}

// A null list gives an empty one. The page setup is borrowed: no reference is taken here and none
// is released later, so it must outlive these globals or their DeleteContents.
KcGlobalRes::KcGlobalRes(const KcSceneInfoDLP* sceneInfos, const KcVariableDLP* variables,
                         const KcViewerClassHDP* viewers, const KcExecResDLP* resources, KcPageSetup* pageSetup)
    : m_directory(sceneInfos != nullptr ? new KcSceneInfoDLP(*sceneInfos) : new KcSceneInfoDLP),
      m_parameters(new KcVariableDLP),
      m_viewerClasses(viewers != nullptr ? new KcViewerClassHDP(*viewers) : new KcViewerClassHDP),
      m_resources(resources != nullptr ? new KcExecResDLP(*resources) : new KcExecResDLP),
      m_pageSetup(pageSetup),
      m_ownsPageSetup(false) {
  if (variables != nullptr)
    for (POSITION position = variables->GetHeadPosition(); position != nullptr;)
      m_parameters->AddTail(variables->GetNext(position));
}

// The viewer class list is given up through Release, unlike the other lists, which are deleted. A
// page setup is released only if it was made here.
KcGlobalRes::~KcGlobalRes() {
  DeleteIdentifiers();
  delete m_directory;
  delete m_parameters;
  m_viewerClasses->Release();
  delete m_resources;
  if (m_ownsPageSetup && m_pageSetup != nullptr) m_pageSetup->Release();
}

// The list owns the identifiers and the map points to the same objects, so both are emptied
// together; a map left filled would hold dangling pointers.
void KcGlobalRes::DeleteIdentifiers() {
  for (POSITION position = m_identifiers.GetHeadPosition(); position != nullptr;)
    delete m_identifiers.GetNext(position);
  m_identifiers.RemoveAll();
  m_identifierMap.RemoveAll();
}

// The page setup pointer is cleared so that the destructor does not release it again. The world
// name, the initial scene name and the login flag keep their values.
void KcGlobalRes::DeleteContents() {
  m_directory->RemoveAll();
  m_parameters->RemoveAll();
  m_viewerClasses->RemoveAll();
  m_resources->RemoveAll();
  DeleteIdentifiers();
  if (m_ownsPageSetup && m_pageSetup != nullptr) m_pageSetup->Release();
  m_pageSetup = nullptr;
}

// The type number at the end lets one name stand for identifiers of several kinds, and the upper
// case makes lookups ignore case. A token name "Main" with type 2 gives the key "MAIN2".
CString KcGlobalRes::GetHashName(const CString& name, KeGidType type) {
  CString hash;
  hash.Format("%s%d", KcSceneInfo::CreateTokenName(name).GetString(), static_cast<int>(type));
  hash.MakeUpper();
  return hash;
}

// Adding the same name and type twice keeps both objects in the list, while the map finds the
// later one.
void KcGlobalRes::AddIdentifier(const CString& name, KeGidType type) {
  auto* identifier = new KcIdentifier(name, type);
  m_identifiers.AddTail(identifier);
  m_identifierMap.SetAt(GetHashName(name, type), identifier);
}

// `found` receives the spelling under which the identifier was added, or the name as asked when
// there is none, so it is usable either way.
bool KcGlobalRes::GetIdentifier(const CString& name, KeGidType type, CString* found) const {
  KcIdentifier* identifier = nullptr;
  const bool known = m_identifierMap.Lookup(GetHashName(name, type), identifier) && identifier != nullptr;
  if (found != nullptr) *found = known ? identifier->GetName() : name;
  return known;
}

bool KcGlobalRes::GetFileExtension(CString& extension) const {
  extension = ".gbl";
  return true;
}

// The archive holds no field names, so both branches must handle the parts in the same order. The
// parts that came with later versions, identifiers and then page setup, stand at the end, where an
// older file simply stops.
void KcGlobalRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteMagic(ar, GetHeader());
    korvane::WriteArchiveWord(ar, kGlobalsVersion);
    ar << m_worldName << m_initialSceneName;
    m_directory->Serialize(ar);
    m_parameters->Serialize(ar);
    m_viewerClasses->Serialize(ar);
    m_resources->Serialize(ar);
    ar << static_cast<BYTE>(m_promptLogin ? 1 : 0) << static_cast<int32_t>(m_identifiers.GetCount());
    for (POSITION position = m_identifiers.GetHeadPosition(); position != nullptr;)
      m_identifiers.GetNext(position)->Serialize(ar);
    // A page setup was set by the caller; none (after DeleteContents) is
    // written as a default one.
    KcPageSetup defaults;
    (m_pageSetup != nullptr ? m_pageSetup : &defaults)->Serialize(ar);
    return;
  }
  ReadMagic(ar, GetHeader());
  const WORD version = korvane::ReadArchiveWord(ar);
  // A version outside the range, such as 0x0203, is turned away before any member has been
  // changed.
  if (version < kOldestGlobalsVersion || version > kGlobalsVersion) AfxThrowUserException();
  korvane::ReadArchiveString(ar, m_worldName);
  korvane::ReadArchiveString(ar, m_initialSceneName);
  m_directory->Serialize(ar);
  m_parameters->Serialize(ar);
  m_viewerClasses->Serialize(ar);
  m_resources->Serialize(ar);
  BYTE prompt = 0;
  ar >> prompt;
  m_promptLogin = prompt != 0;
  if (version >= kGlobalsIdentifierVersion) {
    // The count comes from the file, so the bytes it implies are demanded before the loop starts:
    // 1000 records need at least 7000, each with 2 for the version, 1 or more for the name and 4
    // for the kind. A zero or negative count reads nothing.
    int32_t count = 0;
    ar >> count;
    // An identifier record takes at least its version, a name and a kind.
    if (count > 0) korvane::RequireArchiveBytes(ar, static_cast<ULONGLONG>(count) * 7);
    for (int32_t i = 0; i < count; ++i) {
      // The smart pointer frees the record if its Serialize throws. The map entry is set first
      // because release() leaves the smart pointer empty. Records are added to the identifiers
      // already held.
      std::unique_ptr<KcIdentifier> identifier(new KcIdentifier(CString(), scene));
      identifier->Serialize(ar);
      m_identifierMap.SetAt(GetHashName(identifier->GetName(), identifier->GetType()), identifier.get());
      m_identifiers.AddTail(identifier.release());
    }
  } else {
    // A file of version 0x0200 has no identifier records, so the names of its scene infos become
    // scene identifiers. Such a file supplies no query or image identifiers.
    for (POSITION position = m_directory->GetHeadPosition(); position != nullptr;) {
      const KcSceneInfo* info = m_directory->GetNext(position);
      if (info != nullptr) AddIdentifier(info->GetName(), scene);
    }
  }
  if (version >= kGlobalsVersion) {
    // There is no page setup after DeleteContents, so one is made and owned from then on.
    // Otherwise the file's values go into the present object, even when it is borrowed from the
    // caller.
    if (m_pageSetup == nullptr) {
      m_pageSetup = new KcPageSetup(KcPageSetup::DEFAULT);
      m_ownsPageSetup = true;
    }
    m_pageSetup->Serialize(ar);
  }
}

void KcGlobalRes::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_worldName", m_worldName);
  archive.Store("m_initialScene", m_initialSceneName);
  archive.Store("scenesInfo", m_directory);
  archive.Store("parameters", m_parameters);
  archive.Store("viewers", m_viewerClasses);
  archive.Store("resources", m_resources);
  archive.Store("m_promptLogin", m_promptLogin);
  archive.startTag("identifiers");
  for (POSITION position = m_identifiers.GetHeadPosition(); position != nullptr;)
    archive.Store("identifier", *m_identifiers.GetNext(position));
  archive.endTag();
  archive.Store("m_pageSetupInfo", m_pageSetup);
}

bool KcGlobalRes::ReadFile(const CString& path, KeFormat* format, CString* error) {
  if (error != nullptr) error->Empty();
  if (!ReadArchiveFile(path, error, &SerializeResource<KcGlobalRes>, this)) return false;
  // Binary is the one format read here, so every success reports it.
  if (format != nullptr) *format = binary;
  return true;
}

bool KcGlobalRes::WriteFile(const CString& path, KeFormat format, bool confirmOverwrite, CString* error) {
  if (error != nullptr) error->Empty();
  // An empty path or another format fails with an empty error text.
  if (path.IsEmpty() || format != binary) return false;
  return WriteArchiveFile(path, confirmOverwrite, error, &SerializeResource<KcGlobalRes>, this);
}

bool KcGlobalRes::GetFileBytes(const CString& path, CString& bytes, CString* error) {
  if (error != nullptr) error->Empty();
  return ArchiveBytes(path, bytes, error, &SerializeResource<KcGlobalRes>, this);
}

// ----------------------------------------------------------------- scene

KcSceneRes::KcSceneRes(KcScene* scene) { SetScene(scene); }

KcSceneRes::~KcSceneRes() {
  if (m_scene != nullptr) m_scene->Release();
  ClearLibraries();
}

void KcSceneRes::ClearLibraries() {
  for (POSITION position = m_libraries.GetHeadPosition(); position != nullptr;) delete m_libraries.GetNext(position);
  m_libraries.RemoveAll();
}

// The reference added here is the caller's to release.
KcScene* KcSceneRes::GetScene() const {
  if (m_scene != nullptr) m_scene->AddRef();
  return m_scene;
}

// The new scene gets its reference before the old one is released, so setting the scene already
// held cannot destroy it. The library list is rebuilt each time to match the scene, and is empty
// for null.
void KcSceneRes::SetScene(KcScene* scene) {
  if (scene != nullptr) scene->AddRef();
  if (m_scene != nullptr) m_scene->Release();
  m_scene = scene;
  ClearLibraries();
  if (m_scene != nullptr) m_scene->GetRequiredLibraries(m_libraries);
}

bool KcSceneRes::GetFileExtension(CString& extension) const {
  extension = ".scn";
  return true;
}

void KcSceneRes::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteMagic(ar, GetHeader());
    korvane::WriteArchiveWord(ar, kSceneFileVersion);
    m_libraries.Serialize(ar);
    // Without a scene the file would end after the library list, yet loading expects one.
    // WriteFile, GetFileBytes and PassFileBytes therefore refuse when no scene is set.
    if (m_scene != nullptr) m_scene->Serialize(ar);
    return;
  }
  ReadMagic(ar, GetHeader());
  korvane::ExpectArchiveVersion(ar, kSceneFileVersion);
  // Loading fills a fresh scene instead of the one held, so whoever else has a reference to the
  // old scene sees no change. The libraries come from the file here, not from GetRequiredLibraries
  // as in SetScene.
  if (m_scene != nullptr) m_scene->Release();
  m_scene = new KcScene;
  ClearLibraries();
  m_libraries.Serialize(ar);
  m_scene->Serialize(ar);
}

void KcSceneRes::StoreXML(KcXMLArchive& archive) const {
  archive.Store("m_libList", m_libraries);
  archive.Store("m_scene", m_scene);
}

bool KcSceneRes::ReadFile(const CString& path, KeFormat* format, CString* error) {
  if (error != nullptr) error->Empty();
  if (!ReadArchiveFile(path, error, &SerializeResource<KcSceneRes>, this)) {
    // Drops a half-read scene and its libraries. A scene held before the call is gone as well,
    // even if the file could not be opened.
    SetScene(nullptr);
    return false;
  }
  if (format != nullptr) *format = binary;
  return true;
}

bool KcSceneRes::WriteFile(const CString& path, KeFormat format, bool confirmOverwrite, CString* error) {
  if (error != nullptr) error->Empty();
  if (path.IsEmpty() || format != binary || m_scene == nullptr) return false;
  return WriteArchiveFile(path, confirmOverwrite, error, &SerializeResource<KcSceneRes>, this);
}

bool KcSceneRes::GetFileBytes(const CString& path, CString& bytes, CString* error) {
  if (error != nullptr) error->Empty();
  if (m_scene == nullptr) return false;
  return ArchiveBytes(path, bytes, error, &SerializeResource<KcSceneRes>, this);
}

// Hands the serialized bytes straight to `take`, without the extra copy into a string that
// GetFileBytes makes. The buffer is valid only during that call.
bool KcSceneRes::PassFileBytes(const CString& path, CString* error, const KcBytesTaker& take) {
  if (error != nullptr) error->Empty();
  if (m_scene == nullptr) return false;
  return ArchiveInto(path, error, &SerializeResource<KcSceneRes>, this, take);
}

// ------------------------------------------------------------ stock data

KcStockDataRes::KcStockDataRes(KcStockData* data) { SetStockData(data); }

KcStockDataRes::~KcStockDataRes() {
  if (m_data != nullptr) m_data->Release();
}

KcStockData* KcStockDataRes::GetStockData() const {
  if (m_data != nullptr) m_data->AddRef();
  return m_data;
}

// Takes the new reference before giving up the old one, so passing the data already held is
// harmless.
void KcStockDataRes::SetStockData(KcStockData* data) {
  if (data != nullptr) data->AddRef();
  if (m_data != nullptr) m_data->Release();
  m_data = data;
}

bool KcStockDataRes::GetFileExtension(CString& extension) const {
  // Only an image has a file extension; for other data, or none, the argument stays unchanged.
  if (m_data == nullptr || m_data->GetType() != KcStockData::image) return false;
  extension = ".img";
  return true;
}

bool KcStockDataRes::ReadFile(const CString& path, int type, KeFormat* format, CString* error) {
  if (error != nullptr) error->Empty();
  if (type != KcStockData::image) return false;
  struct stat info {};
  // Looking before opening turns away folders, pipes and devices without touching them, since
  // opening a pipe could wait for its other end.
  if (stat(path, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<ULONGLONG>(info.st_size) > kMaxImageFileSize) {
    if (error != nullptr) *error = FormatText(IDS_ERR_FILE_READ, path);
    return false;
  }
  CFile file;
  if (!OpenFileForRead(file, path, error)) return false;
  // The file may have changed between the look and the opening.
  if (file.GetLength() > kMaxImageFileSize) {
    if (error != nullptr) *error = FormatText(IDS_ERR_FILE_READ, path);
    return false;
  }
  KcPicture* picture = new KcPicture;
  bool ok = false;
  // If this throws, ok stays false and the stock data held before the call is kept.
  try {
    ok = picture->CreateFromFile(&file, error) != FALSE;
  } catch (CException* e) {
    CString message;
    if (error != nullptr && CreateErrorMessage(path, e, false, message)) *error = message;
    e->Delete();
  }
  if (ok) {
    // SetStockData takes its own reference, so the one from new is released straight after. The
    // picture's first reference is given up at the end, on success and failure alike. The image
    // starts with an empty name.
    auto* image = new KcStockImage(CString(), picture);
    SetStockData(image);
    image->Release();
    if (format != nullptr) *format = binary;
  }
  picture->Release();
  return ok;
}

bool KcStockDataRes::WriteFile(const CString& path, KeFormat format, bool confirmOverwrite, CString* error) {
  if (error != nullptr) error->Empty();
  if (path.IsEmpty() || format != binary) return false;
  CString bytes;
  // The bytes are made before the overwrite question, so the user is not asked about a file when
  // there is nothing to write.
  if (!GetFileBytes(path, bytes, error)) return false;
  if (confirmOverwrite && !ConfirmOverwrite(path)) return false;
  return ReplaceFile(path, bytes, error);
}

bool KcStockDataRes::GetFileBytes(const CString& /*path*/, CString& bytes, CString* error) {
  if (error != nullptr) error->Empty();
  bytes.Empty();
  // The cast gives null both for no data and for data that is not an image, and either ends in
  // false with an empty error text.
  auto* image = dynamic_cast<KcStockImage*>(m_data);
  if (image == nullptr || image->GetImage() == nullptr) return false;
  KcPicture* picture = image->GetImage();
  // A picture that still has its data buffer is written from it byte for byte. Only one without a
  // buffer is encoded anew by SavePicture.
  if (picture->GetDataBuffer() != nullptr && picture->GetGlobalBufferMgr() != nullptr) {
    bytes = CString(static_cast<const char*>(picture->GetDataBuffer()),
                    static_cast<int>(picture->GetGlobalBufferMgr()->GetSize()));
  } else {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 0);
    IStream* stream = nullptr;
    // FALSE keeps the memory from being freed with the stream, so it can still be locked after the
    // stream's release and must be freed at the end.
    if (memory != nullptr && SUCCEEDED(CreateStreamOnHGlobal(memory, FALSE, &stream))) {
      const LONG written = picture->SavePicture(stream);
      stream->Release();
      if (written > 0) {
        // The length is the count SavePicture returned, since the memory block may be larger than
        // what was written to it.
        bytes = CString(static_cast<const char*>(GlobalLock(memory)), static_cast<int>(written));
        GlobalUnlock(memory);
      }
    }
    if (memory != nullptr) GlobalFree(memory);
  }
  return !bytes.IsEmpty();
}
