// KcWorkspaceDoc: the companion document of a world project with the
// designer's settings: auto-compile, the data sheet's row limit, the page
// setups, the navigation view's layout, the start scene, the publish
// profiles and the saved window states. It lives beside the project file
// under the project's name with the extension "kwx" and is never shown.
//
// Workspace file: DWORD magic 0x00020408, WORD version 0x100, byte
// auto-compile, byte row limit on, i32 row limit, the page setup list, the
// navigation layout, the start scene, the publish profile list, the window
// state list. Another magic or version, or a format error in a nested
// record, shows 18515 (15310 for an old record) and ends the load.
#pragma once

#include "client/korbench/project/publish_profile.h"
#include "client/korbench/shell/persistent_state.h"
#include "client/korbench/worldtree/nav_tree_info.h"
#include "gpk/canvas/page_setup.h"
#include "platform/afx/docview/document.h"

class KcProjectDoc;

class KcWorkspaceDoc : public CDocument {
  DECLARE_DYNAMIC(KcWorkspaceDoc)
 public:
  static constexpr DWORD kFileMagic = 0x00020408;
  static constexpr WORD kFileVersion = 0x100;

  explicit KcWorkspaceDoc(KcProjectDoc* project);
  KcWorkspaceDoc(const KcWorkspaceDoc&) = delete;
  KcWorkspaceDoc& operator=(const KcWorkspaceDoc&) = delete;
  ~KcWorkspaceDoc() override;

  void Serialize(CArchive& ar) override;
  BOOL IsModified() override { return m_bModified; }
  void SetModifiedFlag(BOOL modified = TRUE) override { m_bModified = modified; }
  // The defaults again; the page setups, layout, profiles and states go.
  void DeleteContents() override;
  // A read-only file shows 30376: false.
  BOOL DoFileSave() override;
  // Empty path: false. Writes the file (new beside the old, renamed over it
  // when complete); with replace on the path becomes its own (no
  // recent-file entry).
  BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE) override;
  // A user exception (whose reason was shown) stays silent.
  void ReportSaveLoadException(LPCTSTR lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault) override;

  bool Save() { return DoFileSave() != FALSE; }
  // The path is set and the workspace saved; on failure the previous path
  // comes back.
  bool SaveAs(const CString& path);
  // Reads the file; the path becomes its own (no recent-file entry).
  bool Open(const CString& path);
  static const char* GetWorkspaceExtension() { return "kwx"; }

  KcProjectDoc* GetProject() const { return m_project; }
  bool IsAutoCompile() const { return m_autoCompile; }
  void SetAutoCompile(bool on) { m_autoCompile = on; }
  bool IsRowLimitOn() const { return m_rowLimitOn; }
  void SetRowLimitOn(bool on) { m_rowLimitOn = on; }
  int32_t GetRowLimit() const { return m_rowLimit; }
  void SetRowLimit(int32_t limit) { m_rowLimit = limit; }
  KcPageSetupDLP* GetPageSetups() const { return m_pageSetups; }
  KcNavTreeInfo* GetNavTreeInfo() const { return m_navTreeInfo; }
  const CString& GetStartScene() const { return m_startScene; }
  void SetStartScene(const CString& name) { m_startScene = name; }
  KcPublishProfileDLP* GetPublishProfiles() const { return m_publishProfiles; }
  KcPersistentStateDLP* GetWindowStates() const { return m_windowStates; }

  // Registers a window whose state is saved with the workspace (once; the
  // holders outlive DeleteContents); false only for null.
  bool AddStateHolder(KiPersistentStateImpl* holder);
  bool RemoveStateHolder(KiPersistentStateImpl* holder);
  const TPtrList<KiPersistentStateImpl>& GetStateHolders() const { return m_stateHolders; }
  // Empties the window states; then each holder, in registration order,
  // makes a state for the project, captures its window into it and
  // appends it. (The navigation view's layout joins with that view.)
  void CollectWindowStates();
  // Every saved state, in list order, is given the project (re-creating
  // its window is the state's, which comes with the studio frames); then
  // the main frame's start-up end (work code 4) is posted with the project.
  void RestoreWindowStates();

 private:
  KcProjectDoc* m_project;
  bool m_autoCompile = true;
  bool m_rowLimitOn = true;
  int32_t m_rowLimit = 1000;
  KcPageSetupDLP* m_pageSetups;
  KcNavTreeInfo* m_navTreeInfo;
  CString m_startScene;
  KcPublishProfileDLP* m_publishProfiles;
  KcPersistentStateDLP* m_windowStates;
  TPtrList<KiPersistentStateImpl> m_stateHolders;
};
