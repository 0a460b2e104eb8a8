// The files of a published world: one globals file (".gbl") that describes
// the whole world, one scene file (".scn") per scene, and one stock-image
// file (".img") per global image. KcWorldRes gives the three resource
// classes one way to open files and to turn a failure into a message.
//
// Globals file (little-endian): "KORGLOBAL" (9 bytes, no terminating zero),
// version 514 (512 to 514 read), world name, initial scene name, the scene
// infos, the parameters, the viewer classes, the execution resources, a byte:
// prompt login; from 513 a 32-bit count of identifiers and their records
// (version 512, name, 32-bit kind); from 514 the page setup. A version-512
// file gets one scene identifier per scene info.
// Scene file: "KORSCENE" (8 bytes), version 512, the library list, the scene.
// Stock-image file: the image file's own bytes, at most 32 MiB, from a
// regular file.
//
// A short file, another magic or a version outside the accepted set raises
// the silent user exception: ReadFile is false with an empty error, and the
// caller reports the failure in its own words.
//
// Writing serialises into memory first, then writes a temporary file beside
// the target, flushes it to the disk and renames it over the target: a failed
// write leaves the old file and the object as they were.
#pragma once

#include <functional>

#include "axl/world/scene.h"
#include "axl/world/viewer_class.h"
#include "datapak/string_hash_dictionary.h"
#include "datapak/xml_archive.h"

class CException;
class CFile;
class KcExecResDLP;
class KcPageSetup;
class KcStockData;
class KcVariableDLP;

class KcWorldRes {
 public:
  enum KeFormat : int { binary = 0 };

  virtual ~KcWorldRes() = default;
  // ".gbl", ".scn" or ".img"; false when the resource has no file of its own.
  virtual bool GetFileExtension(CString& extension) const = 0;
  // The bytes its file holds (as WriteFile writes them), for a container
  // that takes them without a file between; false with the message for a
  // caught exception, or without one when there is nothing to write. The
  // path only names the file in the message.
  virtual bool GetFileBytes(const CString& path, CString& bytes, CString* error) = 0;

  // Opens for reading with writers shut out; false with the message.
  static bool OpenFileForRead(CFile& file, const CString& path, CString* error);
  // Asks before replacing an existing file when told to (any answer but Yes
  // is false, the error untouched), then creates the file for writing.
  static bool OpenFileForWrite(CFile& file, const CString& path, bool confirmOverwrite, CString* error);
  // The message for the exception; false when there is none.
  static bool CreateErrorMessage(const CString& path, CException* exception, bool writing, CString& message);
  // Runs a storing archive's Serialize into memory; false with the message
  // (naming the path) for a caught exception.
  static bool ArchiveBytes(const CString& path, CString& bytes, CString* error,
                           void (*serialize)(void* object, CArchive& ar), void* object);
  // Takes bytes where they lie; false when it could not use them.
  using KcBytesTaker = std::function<bool(const void* data, UINT size)>;
  // The same, with the bytes handed to `take` in the memory they were made
  // in, for a container that writes them at once: no copy is made. False as
  // ArchiveBytes, or when `take` is false.
  static bool ArchiveInto(const CString& path, CString* error, void (*serialize)(void* object, CArchive& ar),
                          void* object, const KcBytesTaker& take);

 protected:
  // Asks the question of OpenFileForWrite when the file exists; true to go on.
  static bool ConfirmOverwrite(const CString& path);
  // Writes the bytes to a temporary file beside the path, flushes it and
  // renames it over the path; false with the message.
  static bool ReplaceFile(const CString& path, const CString& bytes, CString* error);
  // Runs the archive's Serialize into memory and replaces the file with the
  // bytes; false with the message for a caught exception.
  static bool WriteArchiveFile(const CString& path, bool confirmOverwrite, CString* error,
                               void (*serialize)(void* object, CArchive& ar), void* object);

  // Opens the file and runs the loading archive's Serialize; false with the
  // message.
  static bool ReadArchiveFile(const CString& path, CString* error, void (*serialize)(void* object, CArchive& ar),
                              void* object);
};

class KcGlobalRes : public KcWorldRes, public KcXMLizer {
 public:
  enum KeGidType : int { scene = 0, query = 1, image = 2 };

  // A canonical name of one of the world's scenes, queries or images.
  class KcIdentifier final : public KcXMLizer {
   public:
    KcIdentifier(const CString& name, KeGidType type) : m_name(name), m_type(type) {}
    const CString& GetName() const { return m_name; }
    KeGidType GetType() const { return m_type; }
    // "m_name", "resourceType" ("SCENE", "QUERY" or "IMAGE").
    void StoreXML(KcXMLArchive& archive) const override;
    // Version 512, name, 32-bit kind; any other version raises the user
    // exception.
    void Serialize(CArchive& ar);

   private:
    CString m_name;
    KeGidType m_type;
  };

  // Empty lists, a default page setup of its own, prompt login off.
  KcGlobalRes();
  // Holds references to the scene infos, variables and resources of the
  // lists (null gives empty ones), copies the viewer classes and borrows the
  // page setup.
  KcGlobalRes(const KcSceneInfoDLP* sceneInfos, const KcVariableDLP* variables, const KcViewerClassHDP* viewers,
              const KcExecResDLP* resources, KcPageSetup* pageSetup);
  KcGlobalRes(const KcGlobalRes&) = delete;
  KcGlobalRes& operator=(const KcGlobalRes&) = delete;
  ~KcGlobalRes() override;

  bool ReadFile(const CString& path, KeFormat* format = nullptr, CString* error = nullptr);
  bool WriteFile(const CString& path, KeFormat format, bool confirmOverwrite, CString* error = nullptr);
  bool GetFileBytes(const CString& path, CString& bytes, CString* error) override;
  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;
  bool GetFileExtension(CString& extension) const override;
  static CString GetHeader() { return "KORGLOBAL"; }
  // Releases the lists' members, drops the identifiers and the page setup.
  void DeleteContents();

  // Appends the identifier; the dictionary entry of its hash name becomes it.
  void AddIdentifier(const CString& name, KeGidType type);
  // The published spelling of the name in `found` (true), or the name as
  // given (false).
  bool GetIdentifier(const CString& name, KeGidType type, CString* found = nullptr) const;
  const TPtrList<KcIdentifier>& GetIdentifiers() const { return m_identifiers; }

  const CString& GetWorldName() const { return m_worldName; }
  void SetWorldName(const CString& name) { m_worldName = name; }
  const CString& GetInitialSceneName() const { return m_initialSceneName; }
  void SetInitialSceneName(const CString& name) { m_initialSceneName = name; }
  KcSceneInfoDLP* GetDirectory() const { return m_directory; }
  KcVariableDLP* GetParameters() const { return m_parameters; }
  KcViewerClassHDP* GetViewerClasses() const { return m_viewerClasses; }
  KcExecResDLP* GetExecResources() const { return m_resources; }
  bool GetPromptLogin() const { return m_promptLogin; }
  void SetPromptLogin(bool prompt) { m_promptLogin = prompt; }
  KcPageSetup* GetPrintProperties() const { return m_pageSetup; }
  // Replaces the pointer; the ownership flag stays as it is.
  void SetPrintProperties(KcPageSetup* pageSetup) { m_pageSetup = pageSetup; }

 protected:
  // The scene-info token name of the name with the kind appended, upper-cased.
  static CString GetHashName(const CString& name, KeGidType type);

 private:
  void DeleteIdentifiers();

  CString m_worldName;
  CString m_initialSceneName;
  KcSceneInfoDLP* m_directory;
  KcVariableDLP* m_parameters;
  KcViewerClassHDP* m_viewerClasses;
  KcExecResDLP* m_resources;
  bool m_promptLogin = false;
  TPtrList<KcIdentifier> m_identifiers;
  TStringHashDictionary<KcIdentifier> m_identifierMap;
  KcPageSetup* m_pageSetup;
  bool m_ownsPageSetup;
};

class KcSceneRes : public KcWorldRes, public KcXMLizer {
 public:
  // Holds a reference to the scene (may be null) and lists its libraries.
  explicit KcSceneRes(KcScene* scene = nullptr);
  KcSceneRes(const KcSceneRes&) = delete;
  KcSceneRes& operator=(const KcSceneRes&) = delete;
  ~KcSceneRes() override;

  // A failed read leaves no scene.
  bool ReadFile(const CString& path, KeFormat* format = nullptr, CString* error = nullptr);
  // False without a scene.
  bool WriteFile(const CString& path, KeFormat format, bool confirmOverwrite, CString* error = nullptr);
  bool GetFileBytes(const CString& path, CString& bytes, CString* error) override;
  // Those bytes handed to `take` where they are made (see ArchiveInto).
  bool PassFileBytes(const CString& path, CString* error, const KcBytesTaker& take);
  void Serialize(CArchive& ar);
  // "m_libList", "m_scene".
  void StoreXML(KcXMLArchive& archive) const override;
  bool GetFileExtension(CString& extension) const override;
  static CString GetHeader() { return "KORSCENE"; }

  // The scene with a reference for the caller, or null.
  KcScene* GetScene() const;
  // Holds the new scene first, then releases the old; the library list is
  // made again from the scene.
  void SetScene(KcScene* scene);
  const KcStringDLP& GetLibList() const { return m_libraries; }

 private:
  void ClearLibraries();

  KcScene* m_scene = nullptr;
  KcStringDLP m_libraries;
};

class KcStockDataRes : public KcWorldRes {
 public:
  // The largest stock-image file read.
  static constexpr ULONGLONG kMaxImageFileSize = 32ull << 20;

  explicit KcStockDataRes(KcStockData* data = nullptr);
  KcStockDataRes(const KcStockDataRes&) = delete;
  KcStockDataRes& operator=(const KcStockDataRes&) = delete;
  ~KcStockDataRes() override;

  // Reads a stock image (type 0) from a regular file of at most 32 MiB; any
  // other type, a file that holds no picture or one refused is false.
  bool ReadFile(const CString& path, int type, KeFormat* format = nullptr, CString* error = nullptr);
  // The bytes the picture was loaded from, or the picture saved; false, and
  // no file, when nothing can be written.
  bool WriteFile(const CString& path, KeFormat format, bool confirmOverwrite, CString* error = nullptr);
  bool GetFileBytes(const CString& path, CString& bytes, CString* error) override;
  // ".img" for an image; false otherwise.
  bool GetFileExtension(CString& extension) const override;

  KcStockData* GetStockData() const;
  void SetStockData(KcStockData* data);

 private:
  KcStockData* m_data = nullptr;
};
