// Scene definitions. A world describes each scene twice: the scene info in
// its globals (name, hidden flag, viewpoints), enough to offer the scene and
// jump into it before it is loaded, and the scene itself, read from its own
// scene file: the init method that sets the scene object's properties, the
// create method that builds the drawing, the event methods, the parameters,
// the viewpoints, the data refresh interval and whether ad hoc jumps are
// allowed. A scene makes the scene object that runs it.
//
// Names compare without regard to case. A scene's token name is its name
// trimmed, without tabs and line feeds (inner spaces stay); a scene info's
// token name drops every space, tab and newline.
//
// Archive forms (little-endian):
//   scene        version 258 (256 to 259 read), name, from 257 the init
//                method (16-bit type, -1 none, then its record), the create
//                method, event methods, parameters, viewpoints, from 258 a
//                byte: allow ad hoc jumps, the 32-bit refresh interval (0
//                when the archive ends before it); any other version raises
//                KcUnsupportedSchemaException, a user exception that the
//                file readers turn into the error "Unsupported Schema" (no
//                box is shown while a file is read, which may be on a fetch
//                thread)
//   scene list   version 256, 32-bit count, the scene records
//   scene info   version 256, name, a byte: hidden, viewpoint list
//   info list    version 256, 32-bit count, the scene-info records
#pragma once

#include <atomic>

#include "axl/functions/function_visitor.h"
#include "axl/world/ref_count.h"
#include "axl/world/viewpoint.h"
#include "datapak/string_list.h"
#include "platform/afx/maps.h"
#include "platform/afx/sync_objects.h"

class KcCGMethod;
class KcEventMethodDLP;
class KcGraphicCanvas;
class KcSceneObj;
class KcVariableDLP;

// The scene record's version is not one this reader knows.
class KcUnsupportedSchemaException : public CUserException {
  DECLARE_DYNAMIC(KcUnsupportedSchemaException)
 public:
  KcUnsupportedSchemaException() : CUserException(TRUE) {}
};

class KcScene : public KcXMLizer {
 public:
  // No methods, empty lists, interval 0, ad hoc jumps allowed.
  KcScene();
  // Counts the methods; takes over the three lists (null gives empty ones).
  KcScene(const CString& name, bool allowAdHocJumps, KcCGMethod* initMethod, KcCGMethod* createMethod,
          KcEventMethodDLP* eventMethods, KcVariableDLP* parameters, KcViewpointDLP* viewpoints);
  KcScene(const KcScene&) = delete;
  KcScene& operator=(const KcScene&) = delete;
  virtual ~KcScene();

  ULONG AddRef() { return ++m_refCount; }
  // OnFinalRelease, then the scene goes, at zero.
  ULONG Release();

  static CString CreateTokenName(const CString& name);
  void SetName(const CString& name);
  CString GetName() const;
  CString GetTokenName() const;

  KcCGMethod* GetInitMethod() const { return m_initMethod; }
  KcCGMethod* GetCreateMethod() const { return m_createMethod; }
  KcEventMethodDLP* GetEventMethods() const { return m_eventMethods; }
  KcVariableDLP* GetParamList() const { return m_parameters; }
  KcViewpointDLP* GetViewpointList() const { return m_viewpoints; }
  KcViewpoint* GetViewpoint(const CString& name) const { return m_viewpoints->GetViewpoint(name); }
  int GetDataRefreshInterval() const { return m_dataRefreshInterval; }
  void SetDataRefreshInterval(int seconds) { m_dataRefreshInterval = seconds; }
  bool GetAllowAdHocJumps() const { return m_allowAdHocJumps; }

  // A new scene object on the canvas (one reference for the caller), or null
  // without a create method.
  KcSceneObj* CreateSceneObj(KcGraphicCanvas* canvas);
  // The init method, the create method and each event method in turn.
  bool Traverse(KcFunctionVisitor* visitor) const;
  // Appends the extension libraries the scene calls, in the order of first
  // use, each once (without regard to case); the second form also maps each
  // library to its version. True.
  bool GetRequiredLibraries(KcStringDLP& libraries) const;
  bool GetRequiredLibrariesEx(KcStringDLP& libraries, CMapStringToString* versions) const;

  void Serialize(CArchive& ar);
  void StoreXML(KcXMLArchive& archive) const override;

 protected:
  virtual void OnFinalRelease() {}

 private:
  std::atomic<ULONG> m_refCount{1};
  CString m_name;
  CString m_tokenName;
  KcCGMethod* m_initMethod = nullptr;
  KcCGMethod* m_createMethod = nullptr;
  KcEventMethodDLP* m_eventMethods;
  KcVariableDLP* m_parameters;
  KcViewpointDLP* m_viewpoints;
  int m_dataRefreshInterval = 0;
  bool m_allowAdHocJumps = true;
  mutable CCriticalSection m_lock;
};

class KcSceneInfo : public KcXMLizer, public TAxlRefCounted<KcSceneInfo> {
 public:
  // Holds a reference to each viewpoint of the list (none for null).
  KcSceneInfo(const CString& name, bool hidden, const KcViewpointDLP* viewpoints);
  KcSceneInfo(const KcSceneInfo&) = delete;
  KcSceneInfo& operator=(const KcSceneInfo&) = delete;
  virtual ~KcSceneInfo() = default;

  static CString CreateTokenName(const CString& name);
  const CString& GetName() const { return m_name; }
  // Whether the name is ASCII without white space (so its own token).
  bool IsPlainAsciiName() const { return m_plainAsciiName; }
  bool IsHidden() const { return m_hidden; }
  CString GetTokenName() const { return CreateTokenName(m_name); }
  KcViewpointDLP* GetViewpointList() { return &m_viewpoints; }
  KcViewpoint* GetViewpoint(const CString& name) const { return m_viewpoints.GetViewpoint(name); }
  // Releases the viewpoints held and holds those of the list.
  void UpdateViewpointList(const KcViewpointDLP* viewpoints);

  void Serialize(CArchive& ar);
  // "m_name", "m_hidden", "viewpoints".
  void StoreXML(KcXMLArchive& archive) const override;

 protected:
  friend class KcSceneInfoDLP;
  KcSceneInfo() = default;

 private:
  // Notes whether the name just set is plain ASCII.
  void NoteName();

  CString m_name;
  bool m_plainAsciiName = true;
  bool m_hidden = false;
  KcViewpointDLP m_viewpoints;
};

class KcSceneDLP : public TRefPtrList<KcScene> {
 public:
  KcSceneDLP() = default;
  KcSceneDLP(const KcSceneDLP&) = default;
  KcSceneDLP& operator=(const KcSceneDLP&) = default;

  // The first scene whose token name (byToken) or name equals the name
  // without regard to case; no reference is added.
  KcScene* GetScene(const CString& name, bool byToken) const;
  // Its zero-based position, or -2 when there is none.
  int GetSceneIndex(const CString& name, bool byToken) const;
  // Reading appends a new scene per record.
  void Serialize(CArchive& ar) override;
};

class KcSceneInfoDLP : public TRefPtrList<KcSceneInfo>, public KcXMLizer {
 public:
  KcSceneInfoDLP() = default;
  KcSceneInfoDLP(const KcSceneInfoDLP&) = default;
  KcSceneInfoDLP& operator=(const KcSceneInfoDLP&) = default;

  // As KcSceneDLP::GetScene, by scene-info token name: the given text is
  // compared as it stands.
  KcSceneInfo* GetScene(const CString& name, bool byToken) const;
  // Appends every scene info that is not hidden, with a reference.
  void GetVisibleScenes(KcSceneInfoDLP& visible) const;
  void Serialize(CArchive& ar) override;
  // One "sceneInfo" per scene info.
  void StoreXML(KcXMLArchive& archive) const override;
};

using KcSceneDLPiter = TRefPtrListIterator<KcScene>;
using KcSceneInfoDLPiter = TRefPtrListIterator<KcSceneInfo>;

// Collects the libraries of the extension-library calls a traversal meets.
class KcScanForLibrariesVisitor : public KcFunctionVisitor {
 public:
  KcScanForLibrariesVisitor(KcStringDLP& libraries, CMapStringToString* versions)
      : m_libraries(libraries), m_versions(versions) {}
  bool VisitAddInFunction(const KcFunction* node, const KcAddInCore* core) override;

 private:
  KcStringDLP& m_libraries;
  CMapStringToString* m_versions;
};
