// The published world writer: KcProjectDoc::PublishWorld and the parts it
// writes (published_world.h).
#include "client/korbench/project/published_world.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>

#include "axl/functions/function_library.h"
#include "axl/world/scene.h"
#include "axl/world/world_app.h"
#include "axl/world/world_res.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/project/publish_profile.h"
#include "client/korbench/project/publish_upload.h"
#include "client/korbench/query/query.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/data_source_info.h"
#include "common/dblink/ds_info.h"
#include "common/dblink/query_res.h"
#include "common/dblink/world_access_file.h"
#include "datapak/compound_file.h"
#include "datapak/owned_folder.h"
#include "datapak/temp_file.h"
#include "datapak/ui_utilities.h"
#include "datapak/xml_archive.h"
#include "gpk/canvas/global_buffer_mgr.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_data.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/exceptions.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/files.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl.h"

namespace {

void ShowError(const CString& text) {
  if (!text.IsEmpty()) AddOutputMessage(text, OutputError);
}

CString FileNameOf(const CString& path) { return GetPathFileName(path, false); }

CString ExtensionOf(const CString& path) {
  const CString name = FileNameOf(path);
  const int dot = name.ReverseFind('.');
  return dot >= 0 ? name.Mid(dot) : CString();
}

// A blob on a written part; owned parts delete their files when released.
void AppendPart(KcBlobDLP& parts, const CString& path, bool owned) {
  auto* blob = new KcBlob(path, owned);
  parts.AddTail(blob);
  blob->Release();
}

// The message of an exception: the file and the system's reason.
CString ExceptionText(CException* e) {
  char text[1024] = {};
  return e->GetErrorMessage(text, sizeof text) ? CString(text) : CString();
}

// The message of a system error on a file.
CString SystemErrorText(int error, const CString& path) {
  CFileException exception(CFileException::ErrnoToException(error), static_cast<LONG>(korvane::ErrorFromErrno(error)),
                           path);
  return ExceptionText(&exception);
}

// The XML export of one object into its file, whole or not at all; false
// with the file and the system's reason.
bool WriteXmlPart(const CString& path, const char* nameSpace, const char* root, const char* prefix,
                  const std::function<void(KcXMLArchive&)>& store, CString& error) {
  try {
    KcXMLArchive archive(path, nameSpace, root, prefix);
    store(archive);
    archive.Close();
    return true;
  } catch (CException* e) {
    error = ExceptionText(e);
    e->Delete();
    return false;
  }
}

// A string list that deletes its strings.
struct KsStringList : KcStringDLP {
  KsStringList() = default;
  KsStringList(const KsStringList&) = delete;
  KsStringList& operator=(const KsStringList&) = delete;
  ~KsStringList() override {
    for (POSITION position = GetHeadPosition(); position != nullptr;) delete GetNext(position);
    RemoveAll();
  }
};

// The connection's data-source fields, or null for another kind.
const KcDbConnInfoDataSource* AsDataSource(const KcDbConnInfo* connection) {
  return dynamic_cast<const KcDbConnInfoDataSource*>(connection);
}

// The bytes into a new or emptied file, flushed to the disk; false with the
// message.
bool WriteBytesFile(const CString& path, const CString& bytes, CString* error) {
  CFile file;
  if (!KcWorldRes::OpenFileForWrite(file, path, false, error)) return false;
  try {
    file.Write(bytes.GetString(), static_cast<UINT>(bytes.GetLength()));
    file.Flush();
    file.Close();
    return true;
  } catch (CException* e) {
    CString message;
    if (error != nullptr && KcWorldRes::CreateErrorMessage(path, e, true, message)) *error = message;
    e->Delete();
  }
  file.Abort();
  return false;
}

// The bytes of an object's file, from its storing archive.
template <class Object>
bool ArchivedBytes(Object& object, const CString& path, CString& bytes, CString* error) {
  return KcWorldRes::ArchiveBytes(path, bytes, error,
                                  [](void* o, CArchive& ar) { static_cast<Object*>(o)->Serialize(ar); }, &object);
}

// Where the parts of one publish go: files in the part folder, each then
// held by a blob in its list, or, for a two-tier world file, the entries of
// that file, written as each part is made, so that no part goes through a
// file and no more than one is held in memory.
class KsPartWriter {
 public:
  explicit KsPartWriter(KcCompoundFile* worldFile) : m_worldFile(worldFile) {}

  bool IntoWorldFile() const { return m_worldFile != nullptr; }

  // Bytes held elsewhere as the entry at the path of the world file, written
  // from where they are.
  bool PutHeld(const CString& path, const void* data, UINT size, CString& error) {
    error.Empty();
    if (m_worldFile->WriteStream(FileNameOf(path), data, size)) return true;
    error = m_worldFile->GetLastError();
    return false;
  }

  // The part that `make` hands, where it lies in memory, to the entry at
  // the path of the world file; false with the error text (empty when there
  // is none to give).
  bool PutMade(const CString& path,
               const std::function<bool(const KcWorldRes::KcBytesTaker& take, CString* error)>& make,
               CString& error) {
    error.Empty();
    CString writeError;
    const bool made =
        make([&](const void* data, UINT size) { return PutHeld(path, data, size, writeError); }, &error);
    if (!writeError.IsEmpty()) error = writeError;
    return made;
  }

  // The part made by `make` at the path; false with the error text (empty
  // when there is none to give).
  bool Put(const CString& path, const std::function<bool(CString& bytes, CString* error)>& make, KcBlobDLP* list,
           bool owned, CString& error) {
    error.Empty();
    CString bytes;
    if (!make(bytes, &error)) return false;
    if (m_worldFile != nullptr) {
      if (m_worldFile->WriteStream(FileNameOf(path), bytes)) return true;
      error = m_worldFile->GetLastError();
      return false;
    }
    if (!WriteBytesFile(path, bytes, &error)) return false;
    if (list != nullptr) AppendPart(*list, path, owned);
    return true;
  }

 private:
  KcCompoundFile* m_worldFile;
};

}  // namespace

// ------------------------------------------------------------------ helpers

bool CreateFolderPath(const CString& folder) {
  CString path = folder;
  path.Replace('\\', '/');
  if (path.IsEmpty()) return false;
  if (path.Right(1) != "/") path += "/";
  for (int at = path.Find('/', 1); at >= 0; at = path.Find('/', at + 1)) {
    const CString prefix = path.Left(at);
    struct stat info {};
    if (::stat(prefix, &info) == 0) {
      if (!S_ISDIR(info.st_mode)) return false;
      continue;
    }
    if (::mkdir(prefix, 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool CanOpenFileForReading(const CString& path) {
  const int file = ::open(path, O_RDONLY | O_CLOEXEC);
  if (file < 0) return false;
  struct stat info {};
  const bool regular = ::fstat(file, &info) == 0 && S_ISREG(info.st_mode);
  ::close(file);
  return regular;
}

void ShowStatus(UINT id, const CString& text) { AddOutputMessage(FormatStudioText(id, text), OutputInformation); }

bool IsPublishableName(const CString& name) {
  // One pass: no separator or zero byte, and something besides the white
  // space that trimming would take (one-byte characters all).
  bool printable = false;
  for (const char ch : std::string_view(name.GetString(), static_cast<size_t>(name.GetLength()))) {
    if (ch == '/' || ch == '\\' || ch == '\0') return false;
    printable = printable || std::string_view(" \t\n\v\f\r").find(ch) == std::string_view::npos;
  }
  return printable && name.GetAt(0) != '.';
}

KcPublishScratchFolder::KcPublishScratchFolder() {
  CString pattern = KcTempFile::GetInstance()->GetTempFilePath() + "~kpubXXXXXX";
  std::string buffer(pattern.GetString(), static_cast<size_t>(pattern.GetLength()));
  if (::mkdtemp(buffer.data()) != nullptr) m_path = CString(buffer.c_str()) + "/";
}

KcPublishScratchFolder::~KcPublishScratchFolder() {
  if (!m_path.IsEmpty()) ::rmdir(m_path.Left(m_path.GetLength() - 1));
}

// ------------------------------------------------------------ the writer

bool KcProjectDoc::PublishWorld(KcPublishProfile* profile, KcWorldApp* world) {
  const CString outputPath = profile->GetOutputPath();
  if (outputPath.IsEmpty() || world == nullptr) return false;
  if (!profile->threeTier) {
    profile->uploadToServer = false;
    profile->storeInRepository = false;
  }
  const int target = !profile->threeTier ? PublishTwoTier
                     : profile->storeInRepository ? PublishRepository
                                                  : PublishWorldFolder;
  const bool upload = profile->uploadToServer;
  profile->writeXmlParts = profile->threeTier;

  const CString folder = GetFolderOfPath(outputPath);
  const CString worldName = GetPathFileName(outputPath, true);
  const CString extension = ExtensionOf(outputPath);
  const CString worldFolder = folder + worldName + "/";

  // Every name that becomes a file name is checked before anything is
  // written: a part must stay in its folder.
  CStringList names;
  names.AddTail(worldName);
  for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;)
    names.AddTail(m_drawings.GetNext(position)->GetName());
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;)
    names.AddTail(m_queries.GetNext(position)->GetName());
  for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;)
    names.AddTail(m_stockData->GetNext(position)->GetName());
  const KcSceneDLP& scenes = world->GetAllSceneList();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;) {
    KsStringList libraries;
    scenes.GetNext(position)->GetRequiredLibraries(libraries);
    for (POSITION at = libraries.GetHeadPosition(); at != nullptr;) names.AddTail(*libraries.GetNext(at));
  }
  for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
    const CString& name = names.GetNext(position);
    if (IsPublishableName(name)) continue;
    CString text;
    text.FormatMessage(LoadStudioString(IDS_NAME_LEAVES_WORLD_FOLDER), LPCTSTR(name));
    ShowError(text);
    return false;
  }

  // A two-tier world file holds the logins of its connections: the
  // designer agrees before a password goes into it.
  if (target == PublishTwoTier) {
    for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
      const KcDbConnInfo* connection = m_connections.GetNext(position);
      const KcDbConnInfo* copy = profile->GetConnection(connection->GetName());
      const KcDbConnInfo* used = copy != nullptr ? copy : connection;
      if (used->GetPassword().IsEmpty()) continue;
      CString text;
      text.FormatMessage(LoadStudioString(IDS_PASSWORD_IN_WORLD_FILE), LPCTSTR(connection->GetName()));
      if (KcUtils::KorMessageBox(text, AfxGetAppName(), MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION) != IDYES)
        return false;
    }
  }

  // A two-tier world file takes its parts as they are made; other worlds'
  // parts are files (in the world folder, or in a scratch folder until they
  // are uploaded or stored), and their world file holds the globals only.
  if (target == PublishTwoTier) return PublishTwoTierWorld(profile, world, outputPath, worldName);

  // A world folder is written whole into a staging folder beside it, which
  // takes its place only when every part and the world file are written: a
  // server serves the old world until then, and a failed publish leaves it
  // as it was.
  KcPublishScratchFolder scratch;
  KcOwnedFolder staging;
  const bool scratchParts = upload || profile->storeInRepository;
  if (scratchParts && scratch.GetPath().IsEmpty()) {
    ShowError(LoadStudioString(IDS_COMPONENTS_FAILED));
    return false;
  }
  if (!scratchParts) {
    int error = 0;
    if (!CreateFolderPath(folder) || !staging.Create(folder, ".~kpub-", &error)) {
      ShowError(error != 0 ? SystemErrorText(error, worldFolder) : FormatStudioText(IDS_FOLDER_NOT_CREATED, worldFolder));
      return false;
    }
  }
  KcBlob* access = nullptr;
  KcBlob* globals = nullptr;
  KcBlobDLP queryParts, sceneParts, libraryParts, otherParts;
  const auto releaseSingles = [&] {
    if (access != nullptr) access->Release();
    if (globals != nullptr) globals->Release();
    access = globals = nullptr;
  };
  const CString partFolder = scratchParts ? scratch.GetPath() : staging.GetPath();
  if (!WritePublishedParts(profile, world, target, upload, partFolder, scratchParts ? partFolder : worldFolder,
                           worldName, access, globals, queryParts, sceneParts, libraryParts, otherParts)) {
    releaseSingles();
    ShowError(LoadStudioString(IDS_COMPONENTS_FAILED));
    return false;
  }
  AddOutputMessage(upload ? worldName + extension : outputPath, OutputInformation);

  // The world file, the globals only, is written beside its place and
  // replaces it when whole.
  const CString targetFile = upload ? scratch.GetPath() + worldName + extension : outputPath;
  const CString newFile = upload ? targetFile : GetFolderOfPath(targetFile) + ".~k" + FileNameOf(targetFile);
  bool written = false;
  {
    KcCompoundFile worldFile(newFile);
    if (!worldFile.OpenForWrite() || !worldFile.WriteHeader("RIRIRAVI", 0x0200)) {
      ShowError(FormatStudioText(IDS_CANNOT_OPEN_FOR_WRITING, targetFile));
      worldFile.Close();
      ::unlink(newFile);
      releaseSingles();
      return false;
    }
    CString bytes, error;
    if (!globals->GetFileContents(bytes, &error)) {
      worldFile.Close();
      ::unlink(newFile);
      ShowError(error);
      releaseSingles();
      return false;
    }
    const bool streamWritten = worldFile.WriteStream(FileNameOf(globals->GetFileName()), bytes);
    written = FinishWorldFile(worldFile, streamWritten, newFile, upload || !scratchParts ? CString() : targetFile);
  }
  if (!written) {
    releaseSingles();
    return false;
  }
  if (!scratchParts) {
    // The globals live in the world file only; then the staged folder takes
    // the world folder's place and the world file the old one's.
    releaseSingles();
    int error = 0;
    if (!staging.TakePlaceOf(worldFolder, &error)) {
      ::unlink(newFile);
      ShowError(SystemErrorText(error, worldFolder));
      return false;
    }
    if (!::MoveFileExA(newFile, targetFile, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD failure = ::GetLastError();
      ::unlink(newFile);
      CFileException exception(CFileException::OsErrorToException(static_cast<LONG>(failure)),
                               static_cast<LONG>(failure), targetFile);
      ShowError(ExceptionText(&exception));
      return false;
    }
  }

  bool result = true;
  if (target == PublishRepository || upload) {
    auto* worldBlob = new KcBlob(targetFile, upload);
    auto* thread = new KcPublishUploadThread(*profile, m_projectName);
    thread->SetParts(worldBlob, access, sceneParts, libraryParts, queryParts, otherParts);
    worldBlob->Release();
    KcUploadStatusDlg status(thread, GetStudioMainWnd());
    status.DoModal();
    result = status.IsDone();
    ShowError(thread->GetErrorText());
    thread->Release();
  }
  profile->repositoryDbms = nullptr;
  releaseSingles();
  return result;
}

bool KcProjectDoc::PublishTwoTierWorld(KcPublishProfile* profile, KcWorldApp* world, const CString& outputPath,
                                       const CString& worldName) {
  // Written beside its place, and renamed over it when whole.
  const CString newFile = GetFolderOfPath(outputPath) + ".~k" + FileNameOf(outputPath);
  KcCompoundFile worldFile(newFile);
  if (!worldFile.OpenForStreaming() || !worldFile.WriteHeader("RIRIRAVI", 0x0200)) {
    ShowError(FormatStudioText(IDS_CANNOT_OPEN_FOR_WRITING, outputPath));
    worldFile.Close();
    ::unlink(newFile);
    return false;
  }
  ShowStatus(IDS_CREATING_WORLD_FILE, outputPath);
  KcBlob* access = nullptr;
  KcBlob* globals = nullptr;
  KcBlobDLP queryParts, sceneParts, libraryParts, otherParts;
  const bool partsWritten = WritePublishedParts(profile, world, PublishTwoTier, false, CString(), CString(), worldName,
                                                access, globals, queryParts, sceneParts, libraryParts, otherParts,
                                                &worldFile);
  if (!partsWritten) {
    worldFile.Close();
    ::unlink(newFile);
    ShowError(LoadStudioString(IDS_COMPONENTS_FAILED));
    return false;
  }
  return FinishWorldFile(worldFile, true, newFile, outputPath);
}

bool KcProjectDoc::FinishWorldFile(KcCompoundFile& worldFile, bool streamsWritten, const CString& newFile,
                                   const CString& targetFile) {
  const bool closed = worldFile.Close();
  if (closed && streamsWritten && (targetFile.IsEmpty() || ::rename(newFile, targetFile) == 0)) return true;
  ::unlink(newFile);
  const CString& named = targetFile.IsEmpty() ? newFile : targetFile;
  CString error = worldFile.GetLastError();
  // The message names the file the world is written for.
  if (!targetFile.IsEmpty()) error.Replace(newFile, targetFile);
  ShowError(error.IsEmpty() ? FormatStudioText(IDS_CANNOT_OPEN_FOR_WRITING, named) : error);
  return false;
}

bool KcProjectDoc::WritePublishedParts(KcPublishProfile* profile, KcWorldApp* world, int target, bool upload,
                                       const CString& partFolder, const CString& placeFolder,
                                       const CString& worldName, KcBlob*& access, KcBlob*& globals,
                                       KcBlobDLP& queries, KcBlobDLP& scenes, KcBlobDLP& libraries,
                                       KcBlobDLP& others, KcCompoundFile* worldFile) {
  if (target < PublishTwoTier || target > PublishRepository) return false;
  const bool inScratch = target == PublishTwoTier || upload || profile->storeInRepository;
  const bool xml = profile->writeXmlParts;
  KsPartWriter writer(worldFile);
  // Status lines name the object for scratch parts, else the file where it
  // will lie.
  const auto status = [&](UINT id, const CString& name, const CString& path) {
    if (inScratch)
      ShowStatus(id, name);
    else
      AddOutputMessage(placeFolder + path.Mid(partFolder.GetLength()), OutputInformation);
  };
  const auto failed = [&](const CString& error, const CString& path) {
    CString text = error.IsEmpty() ? FormatStudioText(IDS_CREATE_FILE_FAILED, path) : error;
    // A staged part is named where it would have lain.
    if (!inScratch) text.Replace(partFolder, placeFolder);
    ShowError(text);
    return false;
  };
  ShowStatus(IDS_CREATING_COMPONENTS, CString());

  // The globals: their XML export, then the file, which the world file
  // holds (so it is owned in every case).
  KcGlobalRes* globalRes = world->GetGlobalRes();
  if (xml) {
    const CString path = partFolder + worldName + ".gbl.xml";
    CString error;
    if (!WriteXmlPart(path, "Korvane", "Korvane", "TSK", [&](KcXMLArchive& archive) { globalRes->StoreXML(archive); },
                      error))
      return failed(error, path);
    AppendPart(others, path, upload);
  }
  {
    const CString path = partFolder + worldName + ".gbl";
    CString error;
    if (!writer.Put(
            path, [&](CString& bytes, CString* text) { return globalRes->GetFileBytes(path, bytes, text); },
            nullptr, true, error))
      return failed(error, path);
    if (!writer.IntoWorldFile()) globals = new KcBlob(path, true);
    ShowStatus(IDS_GLOBALS_WRITTEN, CString());
  }

  // The world access file: one entry per connection. A world file holds it
  // second, the others after their parts.
  const CString accessPath = partFolder + worldName + ".kwa";
  KcWorldAccessFile accessFile;
  FillWorldAccessFile(profile, target, accessFile);
  const auto writeAccess = [&] {
    status(IDS_COMPILING_ACCESS, CString(), accessPath);
    CString error;
    if (xml) {
      if (!WriteXmlPart(accessPath + ".xml", "KorvaneAccessInfo", "AccessInfo", "TSKA",
                        [&](KcXMLArchive& archive) { accessFile.StoreXML(archive); }, error))
        return failed(error, accessPath + ".xml");
      AppendPart(others, accessPath + ".xml", inScratch);
    }
    if (!writer.Put(
            accessPath,
            [&](CString& bytes, CString* text) { return ArchivedBytes(accessFile, accessPath, bytes, text); },
            nullptr, inScratch, error))
      return failed(error, accessPath);
    if (!writer.IntoWorldFile()) access = new KcBlob(accessPath, inScratch);
    return true;
  };
  if (writer.IntoWorldFile() && !writeAccess()) return false;

  // Queries, in project order; one whose stored form cannot be made is left
  // out (its old file, if any, stays).
  for (POSITION position = m_queries.GetHeadPosition(); position != nullptr;) {
    KcQuery* query = m_queries.GetNext(position);
    const CString path = partFolder + query->GetName() + ".qry";
    status(IDS_COMPILING_QUERY, query->GetName(), path);
    KcQueryRes* stored = nullptr;
    CString error;
    if (!query->CreateQueryRes(profile, &stored, &error) || stored == nullptr) {
      ShowError(FormatStudioText(IDS_QUERY_LEFT_OUT, query->GetName()));
      // The world folder keeps the query's old files.
      if (!inScratch) {
        const CString name = query->GetName() + ".qry";
        for (const CString& file : {name, name + ".xml"})
          if (CanOpenFileForReading(placeFolder + file) && ::link(placeFolder + file, partFolder + file) != 0)
            ::CopyFileA(placeFolder + file, partFolder + file, TRUE);
      }
      continue;
    }
    bool done = true;
    if (xml) {
      done = WriteXmlPart(path + ".xml", "KorvaneQuery", "Query", "TSKQ",
                          [&](KcXMLArchive& archive) { stored->StoreXML(archive); }, error);
      if (done) AppendPart(queries, path + ".xml", inScratch);
    }
    if (done)
      done = writer.Put(
          path, [&](CString& bytes, CString* text) { return ArchivedBytes(*stored, path, bytes, text); }, &queries,
          inScratch, error);
    stored->Release();
    if (!done) return failed(error, path);
  }

  // The scenes' designs, in the order of their names.
  if (xml) {
    TPtrList<KcDrawing> ordered;
    for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;) {
      KcDrawing* drawing = m_drawings.GetNext(position);
      POSITION before = ordered.GetHeadPosition();
      while (before != nullptr && ordered.GetAt(before)->GetName().CompareNoCase(drawing->GetName()) <= 0)
        ordered.GetNext(before);
      if (before != nullptr)
        ordered.InsertBefore(before, drawing);
      else
        ordered.AddTail(drawing);
    }
    for (POSITION position = ordered.GetHeadPosition(); position != nullptr;) {
      KcDrawing* drawing = ordered.GetNext(position);
      const CString path = partFolder + drawing->GetName() + ".scene.xml";
      CString error;
      if (!WriteXmlPart(path, "KorvaneScene", "KorvaneScene", "TSKS",
                        [&](KcXMLArchive& archive) { StoreSceneXML(drawing, archive); }, error))
        return failed(error, path);
      AppendPart(scenes, path, inScratch);
    }
  }

  // The compiled scenes, in the world's order, and the libraries they call.
  KsStringList required;
  const KcSceneDLP& compiled = world->GetAllSceneList();
  for (POSITION position = compiled.GetHeadPosition(); position != nullptr;) {
    KcScene* scene = compiled.GetNext(position);
    KcSceneRes resource(scene);
    CString extension;
    resource.GetFileExtension(extension);
    const CString path = partFolder + scene->GetName() + extension;
    status(IDS_COMPILING_SCENE, scene->GetName(), path);
    CString error;
    // A world file takes the scene's bytes from the memory they are made in.
    const bool put =
        writer.IntoWorldFile()
            ? writer.PutMade(
                  path,
                  [&](const KcWorldRes::KcBytesTaker& take, CString* text) {
                    return resource.PassFileBytes(path, text, take);
                  },
                  error)
            : writer.Put(
                  path, [&](CString& bytes, CString* text) { return resource.GetFileBytes(path, bytes, text); },
                  &scenes, inScratch, error);
    if (!put) return failed(error, path);
    // The scene's resource listed its libraries when it took the scene.
    const KcStringDLP& sceneLibraries = resource.GetLibList();
    for (POSITION at = sceneLibraries.GetHeadPosition(); at != nullptr;) {
      const CString& name = *sceneLibraries.GetNext(at);
      bool known = false;
      for (POSITION seen = required.GetHeadPosition(); seen != nullptr && !known;)
        known = required.GetNext(seen)->CompareNoCase(name) == 0;
      if (!known) required.AddTail(new CString(name));
    }
  }

  // Each library once, under the name the scenes call it by, as the viewer
  // and the world data server look it up.
  KcFunctionLibraryDLP* loaded = KcFunctionLibraryMgr::GetFunctionLibraries();
  for (POSITION position = required.GetHeadPosition(); position != nullptr;) {
    const CString name = *required.GetNext(position);
    KcFunctionLibrary* library = loaded != nullptr ? loaded->GetLibrary(name, false) : nullptr;
    if (library == nullptr) {
      CString text;
      text.Format(LoadStudioString(IDS_ERR_LIBRARY_NOT_FOUND), LPCTSTR(name));
      ShowError(text);
      return false;
    }
    const CString path = partFolder + name + ".xfl";
    AddOutputMessage(inScratch ? name + ".xfl" : placeFolder + name + ".xfl", OutputInformation);
    CString error;
    const auto read = [&](CString& bytes, CString* text) {
      if (KcBlob::FileToBinaryString(library->GetFileName(), bytes, text)) return true;
      if (text->IsEmpty()) text->Format(LoadStudioString(IDS_ERR_LIBRARY_NOT_FOUND), LPCTSTR(name));
      return false;
    };
    if (!writer.Put(path, read, &libraries, inScratch, error)) return failed(error, path);
  }

  // The stock images, in project order, under their lower-case names.
  for (POSITION position = m_stockData->GetHeadPosition(); position != nullptr;) {
    KcStockData* image = m_stockData->GetNext(position);
    KcStockDataRes resource(image);
    CString extension, name = image->GetName();
    resource.GetFileExtension(extension);
    name.MakeLower();
    const CString path = partFolder + name + extension;
    status(IDS_COMPILING_IMAGE, image->GetName(), path);
    CString error;
    // A picture that holds its file's bytes goes into the world file from
    // them: a megabyte image is not copied first.
    const auto* stock = dynamic_cast<const KcStockImage*>(image);
    const KcPicture* picture = stock != nullptr ? stock->GetImage() : nullptr;
    if (writer.IntoWorldFile() && picture != nullptr && picture->GetDataBuffer() != nullptr &&
        picture->GetGlobalBufferMgr() != nullptr && picture->GetGlobalBufferMgr()->GetSize() > 0) {
      if (!writer.PutHeld(path, picture->GetDataBuffer(), picture->GetGlobalBufferMgr()->GetSize(), error))
        return failed(error, path);
      continue;
    }
    if (!writer.Put(
            path, [&](CString& bytes, CString* text) { return resource.GetFileBytes(path, bytes, text); }, &others,
            inScratch, error))
      return failed(error, path);
  }

  return writer.IntoWorldFile() || writeAccess();
}

void KcProjectDoc::FillWorldAccessFile(const KcPublishProfile* profile, int target,
                                       KcWorldAccessFile& accessFile) const {
  accessFile.SetStorageType(target == PublishTwoTier ? STORAGE_KORFILE
                            : target == PublishRepository ? STORAGE_DATABASE
                                                          : STORAGE_FILE);
  // From the profile's copy of each connection (with the login entered in
  // the wizard) when it has one.
  for (POSITION position = m_connections.GetHeadPosition(); position != nullptr;) {
    const KcDbConnInfo* own = m_connections.GetNext(position);
    const KcDbConnInfo* copy = profile->GetConnection(own->GetName());
    const KcDbConnInfo* connection = copy != nullptr ? copy : own;
    auto* entry = new KcDataSourceInfo;
    entry->SetConnName(connection->GetName());
    entry->SetAnonymousAccess(!profile->requireLogin);
    entry->SetLimitRows(profile->limitRows);
    entry->SetRowLimit(static_cast<DWORD>(profile->rowLimit));
    entry->SetAnonymousUserName(connection->GetUserNameW());
    entry->SetAnonymousPassword(connection->GetPassword());
    const KcDbConnInfoDataSource* source = AsDataSource(connection);
    if (source != nullptr) {
      entry->SetType(connection->GetType() == DBCONNINFO_JOV ? DBCONN_JOV : DBCONN_ODBC);
      entry->SetName(source->GetDSN());
      entry->SetSupportSpatialQueries(source->GetSupportSpatialQueries());
      entry->SetSpatialCriteriaSignature(source->GetSpatialCriteriaSignature());
      entry->SetSystem(target != PublishTwoTier && source->GetSystem() == 0);
      const KcDsInfo* description = source->GetDsInfo();
      if (description != nullptr && (target == PublishTwoTier || description->GetSystem()))
        entry->SetDsInfo(description->Clone());
      entry->SetSupportsDirtyReads(connection->GetSupportDirtyReads());
      entry->AllowLocalFormatting(connection->AllowLocalFormatting());
    }
    accessFile.AddDataSourceInfo(entry);
  }
  accessFile.SetResourceConnName(!profile->repositoryConnection.IsEmpty() ? profile->repositoryConnection
                                 : m_connections.IsEmpty()                ? CString()
                                                                          : m_connections.GetHead()->GetName());
  accessFile.SetMaxAnonymousConnections(profile->maxConnections);
  accessFile.SetMaxNamedUserConnections(profile->maxUserConnections);
}
