/*
 * Runs a wizard that collects how a project's world is to be published and keeps the answers in
 * the project as a publish profile. The pages share one working copy of a profile, owned by
 * KcPublishWizardDlg: Load fills a page from it on first showing, Shown runs on each showing, and
 * Validate, called from Next and Finish, checks the fields and writes them back. The chain of
 * pages is not fixed: PrepareNextPage reads the answers just stored and appends or replaces the
 * pages that follow, so it has to run after that page's Validate. The copy goes into the project's
 * list in DoModal, after Finish. The closing summary and instructions are built from the same
 * copy.
 */
#include "client/korbench/project/publish_wizard.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/publish_repository.h"
#include "client/korbench/project/publish_services.h"
#include "client/korbench/project/published_world.h"
#include "client/korbench/query/dbms.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/shell/component_info.h"
#include "client/korbench/shell/korbench_app.h"
#include "common/dblink/conn_info.h"
#include "datapak/compound_file.h"
#include "datapak/ui_utilities.h"
#include "common/dblink/db_conn_open_options.h"
#include "platform/afx/dialogs/file_dialog.h"
#include "client/korbench/shell/folder_choice.h"
#include "platform/afx/dialogs/folder_browser.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/afx/docview/library_strings.h"
#include "platform/afx/win_app.h"
#include "platform/ole/oleauto.h"
#include "platform/user/controls.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/winext_services.h"
#include "winext/app/internet_session.h"
#include "winext/app/wait_cursor.h"

namespace {

// Plain decimal digits without grouping, so the text put into a number field can be read back by
// strtol.
CString Number(int value) {
  CString text;
  text.Format("%d", value);
  return text;
}

// A path that cannot be examined counts as no folder, whether it is missing or out of reach.
bool IsFolderPath(const CString& path) {
  struct stat info {};
  return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// True for a folder as well as for a file: it asks whether the name is taken, not what kind of
// thing holds it.
bool FileExists(const CString& path) {
  struct stat info {};
  return ::stat(path, &info) == 0;
}

bool IsWebAddress(const CString& text) {
  return text.Left(7).CompareNoCase("http://") == 0 || text.Left(8).CompareNoCase("https://") == 0;
}

// The item of a "|"-separated list of texts.
CString ListItem(UINT id, int index) {
  // Each turn moves start just behind the next bar. With "a|b|c" and index 1, start goes from 0 to
  // 2, the next bar is at 3, and "b" is returned. Index 2 finds no closing bar and takes the rest,
  // "c". Index 3 runs out of bars, start becomes -1 and the result is empty.
  const CString list = LoadStudioString(id);
  int start = 0;
  for (int i = 0; i < index && start >= 0; ++i) {
    start = list.Find('|', start);
    if (start >= 0) ++start;
  }
  if (start < 0) return CString();
  const int end = list.Find('|', start);
  return end < 0 ? list.Mid(start) : list.Mid(start, end - start);
}

}  // namespace

// ------------------------------------------------------------------- pages

KcPublishWizardPpg::KcPublishWizardPpg(KcPublishWizardDlg* wizard, UINT pageId, UINT captionId)
    : KcDynWizardPpg(pageId), m_wizard(wizard), m_pageId(pageId), m_captionId(captionId) {
  // The full title is composed here once; OnSetActive copies it to the wizard's title bar when the
  // page comes up.
  SetCaption(FormatStudioText(IDS_PUBLISH_PAGE_TITLE, LoadStudioString(captionId)));
}

// The wizard's working copy, handed out for writing even from a const page. Changes made through
// it are seen by the other pages at once, but reach the project's list of profiles when DoModal
// ends with Finish.
KcPublishProfile& KcPublishWizardPpg::Profile() const { return *m_wizard->GetProfile(); }
KcProjectDoc* KcPublishWizardPpg::Project() const { return m_wizard->GetProject(); }

// Reads up to 1023 characters and trims both ends, so a field holding nothing but blanks counts as
// empty in the checks of Validate.
CString KcPublishWizardPpg::GetText(int id) const {
  char buffer[1024] = {};
  const UINT length = ::GetDlgItemText(m_hWnd, id, buffer, sizeof(buffer));
  CString text(buffer, static_cast<int>(length));
  text.Trim();
  return text;
}

void KcPublishWizardPpg::SetText(int id, const CString& text) { ::SetDlgItemText(m_hWnd, id, text); }
bool KcPublishWizardPpg::IsChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id) == BST_CHECKED; }
void KcPublishWizardPpg::Check(int id, bool checked) {
  ::CheckDlgButton(m_hWnd, id, checked ? BST_CHECKED : BST_UNCHECKED);
}
void KcPublishWizardPpg::Enable(int id, bool enabled) {
  // A control that the page's dialog template lacks is passed over.
  if (HWND control = ::GetDlgItem(m_hWnd, id)) ::EnableWindow(control, enabled ? TRUE : FALSE);
}

int KcPublishWizardPpg::Ask(const CString& text, UINT style) const {
  return KcUtils::KorMessageBox(text, AfxGetAppName(), static_cast<int>(style));
}

// Marks the whole text (0 to -1) and moves the focus there, so that after a refusal the user can
// type straight over the bad value. It is called after the message box has closed, since the box
// takes the focus while it is up.
void KcPublishWizardPpg::SelectField(int id) {
  if (HWND control = ::GetDlgItem(m_hWnd, id)) {
    ::SendMessage(control, EM_SETSEL, 0, -1);
    ::SetFocus(control);
  }
}

BOOL KcPublishWizardPpg::OnSetActive() {
  // Load runs once per page object, so text typed earlier survives going back and coming forward
  // again. Values that other pages may change in the meantime belong in Shown, which runs on each
  // activation after Load.
  if (!m_initialised) {
    Load();
    m_initialised = true;
  }
  Shown();
  // The wizard's title bar names the page shown ("Publish World: ...").
  if (m_wizard->GetSafeHwnd() != nullptr) m_wizard->SetWindowText(m_strCaption);
  return KcDynWizardPpg::OnSetActive();
}

LRESULT KcPublishWizardPpg::OnWizardNext() {
  // -1 keeps the wizard on this page. Validate has given its own message by then, so nothing more
  // is said here.
  if (!Validate()) return -1;
  return KcDynWizardPpg::OnWizardNext();
}

BOOL KcPublishWizardPpg::OnWizardFinish() {
  // FALSE keeps the wizard open, just as -1 does for Next, so the last page is checked in the same
  // way before the wizard ends.
  if (!Validate()) return FALSE;
  return KcDynWizardPpg::OnWizardFinish();
}

namespace {

// ---------------------------------------------------------------- the tier

class KcPublishWizardTierConfigPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizardTierConfigPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_TIER, IDS_PAGE_TIER) {}

 protected:
  void Load() override {
    // A local copy: a Jov connection changes what the page shows, while the profile keeps its old
    // value until Validate reads the radio buttons.
    bool threeTier = Profile().threeTier;
    // A world that reads a Jov connection is served by no world server.
    const KcDbConnInfoDLP* connections = Project()->GetConnections();
    for (POSITION position = connections->GetHeadPosition(); position != nullptr;)
      if (connections->GetNext(position)->GetType() == DBCONNINFO_JOV) {
        // The choice is greyed and the local one is marked instead, so Validate will read the
        // local tier. One such connection in the project is enough.
        Enable(IDC_PUBLISH_WEB_SERVER, false);
        threeTier = false;
      }
    ::CheckRadioButton(m_hWnd, IDC_PUBLISH_LOCAL, IDC_PUBLISH_WEB_SERVER,
                       threeTier ? IDC_PUBLISH_WEB_SERVER : IDC_PUBLISH_LOCAL);
  }
  bool Validate() override {
    Profile().threeTier = IsChecked(IDC_PUBLISH_WEB_SERVER);
    // The wizard keeps the choice a second time, and PrepareNextPage branches on this member after
    // the tier page. Both values have to be set together, or the chain of pages and the profile
    // would disagree.
    m_wizard->m_threeTierChosen = Profile().threeTier;
    return true;
  }
};

// The start-scene combo of the name pages.
void LoadStartScenes(HWND page, KcProjectDoc* project, const CString& startScene) {
  // Called from Load, which runs once per page: a second call on the same page would add the names
  // again. The wanted scene is looked for from the top of the list (-1), once the names are in.
  HWND combo = ::GetDlgItem(page, IDC_PUBLISH_START_SCENE);
  const KcDrawingDLP& scenes = project->GetDrawings();
  for (POSITION position = scenes.GetHeadPosition(); position != nullptr;)
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(scenes.GetNext(position)->GetName().GetString()));
  ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(startScene.GetString()));
}

// Offers to make a missing folder; false when it stays missing.
bool EnsureFolder(const CString& folder, int (*ask)(const CString&, UINT)) {
  // An existing folder passes without a question. Otherwise two ways lead to false: the user
  // declines, which needs no further message, or the folder cannot be made, which is reported. The
  // caller then keeps its page open.
  if (IsFolderPath(folder)) return true;
  if (ask(FormatStudioText(IDS_FOLDER_DOES_NOT_EXIST, folder), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  if (CreateFolderPath(folder)) return true;
  ask(FormatStudioText(IDS_FOLDER_NOT_CREATED, folder), MB_OK | MB_ICONEXCLAMATION);
  return false;
}

// The same box as the pages' Ask, but a free function: its address can be handed to EnsureFolder,
// and the helpers outside the page classes can call it.
int AskBox(const CString& text, UINT style) {
  return KcUtils::KorMessageBox(text, AfxGetAppName(), static_cast<int>(style));
}

// A file chosen in the class library's file dialog over the page, starting
// at the path's folder (or `folder` when the path is empty); the path
// stays as it was when the dialog is cancelled.
bool BrowseForFile(CWnd* page, bool open, const CString& title, const CString& filter, const CString& extension,
                   const CString& folder, CString& path) {
  // A path already in the field decides both the starting folder and the suggested name; the
  // folder passed in counts only when the field is empty.
  const CString start = path.IsEmpty() ? folder : GetFolderOfPath(path);
  const CString name = path.IsEmpty() ? CString() : GetPathFileName(path, true);
  // Empty texts are turned into null pointers, which the dialog takes as "not given". An existing
  // file is demanded for opening only, since a file to be saved may be new.
  CFileDialog dialog(open ? TRUE : FALSE, extension.IsEmpty() ? nullptr : LPCTSTR(extension),
                     name.IsEmpty() ? nullptr : LPCTSTR(name),
                     OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | (open ? OFN_FILEMUSTEXIST : 0), filter, page);
  // The dialog's structure holds bare pointers to these texts, so title and start must stay alive
  // and unchanged until DoModal returns.
  dialog.m_ofn.lpstrTitle = title;
  if (!start.IsEmpty()) dialog.m_ofn.lpstrInitialDir = start;
  if (dialog.DoModal() != IDOK) return false;
  path = dialog.GetPathName();
  return true;
}

// A folder chosen in the shell's folder browser over the page (titled by
// 2321), starting at `folder` when that is one; false when cancelled.
bool BrowseForFolder(HWND page, CString& folder) {
  return ChooseFolder(page, LoadStudioString(IDS_BROWSE_FOLDER_TITLE), BIF_RETURNONLYFSDIRS, folder);
}

// The start scene of a name page; false (after the message) when it names
// no scene.
bool ValidateStartScene(KcPublishWizardPpg* page, HWND window, KcProjectDoc* project, CString& scene) {
  char buffer[512] = {};
  ::GetDlgItemText(window, IDC_PUBLISH_START_SCENE, buffer, sizeof(buffer));
  // The caller's scene is filled before the checks, so it holds the typed text even when false is
  // returned. The name pages copy it into the profile only after this and their later checks have
  // passed.
  scene = buffer;
  scene.Trim();
  (void)page;
  if (scene.IsEmpty()) {
    AskBox(LoadStudioString(IDS_SUPPLY_A_VALUE), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The typed text has to name a drawing of the project; the combo's list is a help for the user,
  // not the check.
  if (project->FindDrawing(scene, false) == nullptr) {
    AskBox(FormatStudioText(IDS_UNKNOWN_INITIAL_SCENE, scene), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// ------------------------------------------------------------ the world file

class KcPublishWizard2TierNamePpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizard2TierNamePpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_2TIER_NAME, IDS_PAGE_2TIER_NAME) {}

 protected:
  void Load() override {
    LoadStartScenes(m_hWnd, Project(), Profile().startScene);
    SetText(IDC_PUBLISH_WORLD_FILE, Profile().GetOutputPath());
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_PUBLISH_BROWSE && HIWORD(wParam) == BN_CLICKED) {
      // "Korvane Worlds (*.kor)" with "*.kor", then every file.
      const CString extension = ListItem(IDS_WORLD_FILE_FILTER, 1);
      // Item 1 of the list carries its dot. With ".kor" the pattern becomes "|*.kor|", while the
      // dialog's default extension is given without the dot, as "kor", through Mid(1) below.
      const CString filter = ListItem(IDS_WORLD_FILE_FILTER, 0) + "|*" + extension + "|" +
                             korvane::afx::LibraryString(AFX_IDS_ALLFILTER) + "|*.*||";
      CString path = GetText(IDC_PUBLISH_WORLD_FILE);
      // Used as the starting folder when the field is empty; a path in the field takes precedence
      // in BrowseForFile.
      const CString folder = AfxGetApp()->GetProfileString("Settings", "PathToPublishedLocalWorld");
      if (BrowseForFile(this, false, LoadStudioString(IDS_WORLD_FILE_DIALOG_TITLE), filter, extension.Mid(1), folder,
                        path))
        SetText(IDC_PUBLISH_WORLD_FILE, path);
      // The click is handled even when the dialog was cancelled; the field then keeps its text.
      return TRUE;
    }
    return KcPublishWizardPpg::OnCommand(wParam, lParam);
  }
  // The checks go from cheap to costly: the texts first, then the folder, which may be created,
  // then the file itself. The profile is written after the last of them, so a refusal leaves it as
  // it was.
  bool Validate() override {
    CString scene;
    if (!ValidateStartScene(this, m_hWnd, Project(), scene)) return false;
    CString path = GetText(IDC_PUBLISH_WORLD_FILE);
    if (path.IsEmpty()) {
      Ask(LoadStudioString(IDS_SUPPLY_A_VALUE), MB_OK | MB_ICONEXCLAMATION);
      SelectField(IDC_PUBLISH_WORLD_FILE);
      return false;
    }
    // The slash is not among the refused characters, because the field holds a whole path and not
    // just a name.
    if (path.FindOneOf("*?\"<>|") >= 0) {
      Ask(LoadStudioString(IDS_FILE_NAME_CHARACTERS), MB_OK | MB_ICONEXCLAMATION);
      SelectField(IDC_PUBLISH_WORLD_FILE);
      return false;
    }
    const CString name = GetPathFileName(path, false);
    // The extension is added only to a name without a dot. "Sales" becomes "Sales.kor", whereas
    // "Sales.old" stays as typed and is refused by the extension check further down. The dot is
    // looked for in the file name alone, so one in a folder name does not count.
    if (name.ReverseFind('.') < 0) path += ListItem(IDS_WORLD_FILE_FILTER, 1);
    // A relative path is tied to the current folder before it is compared or stored. getcwd
    // allocates the buffer itself when given null and 0, hence the free; if it fails, "." stands
    // in and free receives null, which it accepts.
    if (path.GetAt(0) != '/') {
      char* current = ::getcwd(nullptr, 0);
      path = CString(current != nullptr ? current : ".") + "/" + path;
      std::free(current);
    }
    // The name holds a dot by now, typed or added above, so ReverseFind gives a valid start and
    // Mid returns the extension with its dot.
    const CString extension = GetPathFileName(path, false).Mid(GetPathFileName(path, false).ReverseFind('.'));
    if (extension.CompareNoCase(".kor") != 0) {
      Ask(LoadStudioString(IDS_ONLY_KOR_EXTENSION), MB_OK | MB_ICONEXCLAMATION);
      SelectField(IDC_PUBLISH_WORLD_FILE);
      return false;
    }
    if (!EnsureFolder(GetFolderOfPath(path), &AskBox)) return false;
    if (FileExists(path)) {
      // No question for the file the profile already names, nor for the path that last passed this
      // page, so going back and forward does not ask twice. The default button is No, and any
      // answer but Yes keeps the page open.
      if (path != Profile().GetOutputPath() && path != m_lastValidated &&
          Ask(FormatStudioText(IDS_OVERWRITE_WORLD, path), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return false;
    } else {
      // The path must take a world file.
      KcCompoundFile probe(path);
      // Opening for writing may create the file, so the probe is closed and then removed again.
      // This is allowed only in this branch, where nothing existed at the path before; run for an
      // existing world, the unlink would delete it.
      const bool writable = probe.OpenForWrite();
      probe.Close();
      ::unlink(path);
      if (!writable) {
        Ask(FormatStudioText(IDS_CANNOT_OPEN_FOR_WRITING, path), MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
    }
    // Reached when the checks have passed: the path is remembered so that the overwrite question
    // is not repeated, and the profile takes both values.
    m_lastValidated = path;
    Profile().startScene = scene;
    Profile().SetOutputPath(path);
    return true;
  }

 private:
  CString m_lastValidated;
};

// ------------------------------------------------- the world name and server

class KcPublishWizard3TierNamePpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizard3TierNamePpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_3TIER_NAME, IDS_PAGE_3TIER_NAME) {}

 protected:
  void Load() override {
    LoadStartScenes(m_hWnd, Project(), Profile().startScene);
    SetText(IDC_PUBLISH_WORLD_NAME, Profile().GetWorldName());
    CString server = Profile().serverURL;
    if (server.IsEmpty()) server = GetFolderOfPath(Profile().GetOutputPath());
    if (server.IsEmpty()) server = "http://";
    SetText(IDC_PUBLISH_SERVER, server);
    ::SendDlgItemMessage(m_hWnd, IDC_PUBLISH_WORLD_NAME, EM_LIMITTEXT, 256, 0);
    ::SendDlgItemMessage(m_hWnd, IDC_PUBLISH_SERVER, EM_LIMITTEXT, 256, 0);
    CString question;
    // The label's own text in the dialog serves as the format, and the result replaces it. That
    // works once per page object, since the placeholder is gone afterwards, so the step belongs in
    // Load and not in Shown.
    char format[512] = {};
    ::GetDlgItemText(m_hWnd, IDC_PUBLISH_COMPONENTS_QUESTION, format, sizeof(format));
    // Item 0 is the wording for components kept in a database, item 1 the one for components kept
    // as files.
    question.Format(format, LPCTSTR(ListItem(IDS_COMPONENTS_QUESTION_ITEMS, Profile().storeInRepository ? 0 : 1)));
    SetText(IDC_PUBLISH_COMPONENTS_QUESTION, question);
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_PUBLISH_BROWSE && HIWORD(wParam) == BN_CLICKED) {
      CString folder = GetText(IDC_PUBLISH_SERVER);
      if (BrowseForFolder(m_hWnd, folder)) SetText(IDC_PUBLISH_SERVER, folder);
      return TRUE;
    }
    return KcPublishWizardPpg::OnCommand(wParam, lParam);
  }
  bool Validate() override {
    CString scene;
    if (!ValidateStartScene(this, m_hWnd, Project(), scene)) return false;
    const CString worldName = GetText(IDC_PUBLISH_WORLD_NAME);
    if (worldName.IsEmpty() || GetText(IDC_PUBLISH_SERVER).IsEmpty()) {
      Ask(LoadStudioString(IDS_SUPPLY_A_VALUE), MB_OK | MB_ICONEXCLAMATION);
      SelectField(worldName.IsEmpty() ? IDC_PUBLISH_WORLD_NAME : IDC_PUBLISH_SERVER);
      return false;
    }
    // Stricter than the check for a file path: slashes, colons and dots are refused too, because
    // the name is joined to the server's folder and given the extension below.
    if (worldName.FindOneOf("\\/:*?\"<>|.") >= 0) {
      Ask(LoadStudioString(IDS_WORLD_NAME_CHARACTERS), MB_OK | MB_ICONEXCLAMATION);
      SelectField(IDC_PUBLISH_WORLD_NAME);
      return false;
    }
    CString server = GetText(IDC_PUBLISH_SERVER);
    // The server text was found not empty above, so there is a last character to look at.
    const char last = server.GetAt(server.GetLength() - 1);
    if (last != '/' && last != '\\') server += server.Find('/') >= 0 ? "/" : "\\";
    Profile().pageTitle = worldName;
    // Stays null for a folder of this machine. The test for an existing world file further down
    // uses that to choose between asking the server and looking at the disk.
    KcInternetSession* session = nullptr;
    bool javaAvailable = false;
    if (IsWebAddress(server)) {
      session = GetStudioInternetSession();
      CString error;
      bool allowed = false;
      {
        // The inner block ends the wait cursor before a message box can appear. A missing session
        // counts as a refusal, so the code after the check can use the session without testing it
        // again.
        KcWaitCursor wait;
        allowed = session != nullptr && session->CanPublishToRemoteFolder(server, true, this, &error);
      }
      if (!allowed) {
        // The server's own text is preferred; the general message fills in when there is none.
        Ask(!error.IsEmpty() ? error : FormatStudioText(IDS_SERVER_REFUSES_PUBLISHING, server), MB_OK | MB_ICONEXCLAMATION);
        SelectField(IDC_PUBLISH_SERVER);
        return false;
      }
      javaAvailable = session->CheckJavaViewerSupport(server, this, nullptr);
      Profile().uploadToServer = true;
      Profile().createPages = true;
      CString compact = worldName;
      // Default page names are made from the world name without its blanks: "Sales World" gives
      // "SalesWorldAx.htm" and "SalesWorldJava.htm". Names the profile already has are kept, even
      // when the world name has changed since.
      compact.Remove(' ');
      if (Profile().activeXPageName.IsEmpty()) Profile().activeXPageName = compact + "Ax.htm";
      if (Profile().javaPageName.IsEmpty()) Profile().javaPageName = compact + "Java.htm";
    } else {
      // A folder of this machine: an absolute path.
      if (server.GetLength() <= 2 || server.GetAt(0) != '/') {
        Ask(FormatStudioText(IDS_INVALID_FOLDER_NAME, server), MB_OK | MB_ICONEXCLAMATION);
        SelectField(IDC_PUBLISH_SERVER);
        return false;
      }
      if (!EnsureFolder(server, &AskBox)) return false;
      // A world written to a folder is not uploaded. BuildPublishInstructions relies on this flag
      // to decide whether the summary page needs instructions for the user.
      Profile().uploadToServer = false;
      Profile().createPages = false;
    }
    Profile().startScene = scene;
    Profile().serverURL = server;
    CString worldFile = server + worldName;
    if (worldFile.Right(4).CompareNoCase(".kor") != 0) worldFile += ".kor";
    const bool exists = session != nullptr ? session->WebFileExists(worldFile, true, this, nullptr) : FileExists(worldFile);
    // Asked once per path: m_lastAsked holds the last one that got through, so Next after Back is
    // quiet unless the name or server changed. Unlike the page for a local world file, the path
    // already in the profile is asked about too on the first pass.
    if (exists && worldFile != m_lastAsked &&
        Ask(FormatStudioText(IDS_OVERWRITE_WORLD, worldFile), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) {
      SelectField(IDC_PUBLISH_WORLD_NAME);
      return false;
    }
    m_lastAsked = worldFile;
    // Kept in a local until here. The web page settings read it to decide whether the Java choice
    // is open.
    Profile().javaAvailable = javaAvailable;
    Profile().SetOutputPath(worldFile);
    return true;
  }

 private:
  CString m_lastAsked;
};

// -------------------------------------------------------- database access

class KcPublishWizardTierAccessPpg : public KcPublishWizardPpg {
 public:
  KcPublishWizardTierAccessPpg(KcPublishWizardDlg* wizard, bool threeTier)
      : KcPublishWizardPpg(wizard, threeTier ? IDD_PUBLISH_3TIER_ACCESS : IDD_PUBLISH_2TIER_ACCESS,
                           threeTier ? IDS_PAGE_3TIER_ACCESS : IDS_PAGE_2TIER_ACCESS) {}

 protected:
  void Load() override {
    ::CheckRadioButton(m_hWnd, IDC_PUBLISH_ANONYMOUS, IDC_PUBLISH_USERS_LOG_IN,
                       Profile().requireLogin ? IDC_PUBLISH_USERS_LOG_IN : IDC_PUBLISH_ANONYMOUS);
  }
  bool Validate() override {
    // PrepareNextPage builds the next stretch from this answer: with users logging in it goes
    // straight to the connection limits, otherwise one login page per connection comes first.
    Profile().requireLogin = IsChecked(IDC_PUBLISH_USERS_LOG_IN);
    return true;
  }
};

// Takes the user and password for one connection of the profile; PrepareNextPage adds one such
// page for each connection when access is anonymous. The user may try the login here, but need
// not.
class KcPublishWizardLoginInfoPpg : public KcPublishWizardPpg {
 public:
  KcPublishWizardLoginInfoPpg(KcPublishWizardDlg* wizard, bool threeTier, int connection)
      : KcPublishWizardPpg(wizard, threeTier ? IDD_PUBLISH_3TIER_LOGIN : IDD_PUBLISH_2TIER_LOGIN,
                           threeTier ? IDS_PAGE_3TIER_LOGIN : IDS_PAGE_2TIER_LOGIN),
        m_threeTier(threeTier),
        m_connection(connection) {}

 protected:
  // Looked up by index on each call instead of keeping a pointer. The result is null when the list
  // has no such entry, and the callers handle that. The index runs over connections of whatever
  // type, not just the ODBC ones.
  KcDbConnInfo* Connection() const {
    KcDbConnInfoDLP* connections = Profile().connections;
    POSITION position = connections->FindIndex(m_connection);
    return position != nullptr ? connections->GetAt(position) : nullptr;
  }
  void Load() override {
    KcDbConnInfo* connection = Connection();
    if (connection == nullptr) return;
    const auto* source = dynamic_cast<const KcDbConnInfoODBC*>(connection);
    char format[512] = {};
    ::GetDlgItemText(m_hWnd, IDC_PUBLISH_LOGIN_QUESTION, format, sizeof(format));
    CString question;
    // The label's text is the pattern, with numbered places: the first takes the data source name,
    // the second the connection's name. A connection that is not ODBC has no data source name here
    // and puts in an empty text.
    question.FormatMessage(format, LPCTSTR(source != nullptr ? source->GetDSN() : CString()),
                           LPCTSTR(connection->GetName()));
    SetText(IDC_PUBLISH_LOGIN_QUESTION, question);
    SetText(IDC_PUBLISH_USER, connection->GetUserNameW());
    SetText(IDC_PUBLISH_PASSWORD, connection->GetPassword());
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_PUBLISH_TEST_LOGIN && HIWORD(wParam) == BN_CLICKED) {
      if (TestLogin()) Ask(LoadStudioString(IDS_CONNECTION_SUCCEEDED), MB_OK | MB_ICONINFORMATION);
      return TRUE;
    }
    // A new user or password makes an earlier test worthless, so Validate will offer the test
    // again.
    if ((LOWORD(wParam) == IDC_PUBLISH_USER || LOWORD(wParam) == IDC_PUBLISH_PASSWORD) && HIWORD(wParam) == EN_CHANGE)
      m_tested = false;
    return KcPublishWizardPpg::OnCommand(wParam, lParam);
  }
  // Through the world web server for a world that goes there; the server's
  // text when it fails.
  bool TestLogin() {
    KcDbConnInfo* connection = Connection();
    if (connection == nullptr) return false;
    // The typed login is stored in the connection before it is tried, and stays there whether or
    // not the test succeeds.
    connection->SetUserName(GetText(IDC_PUBLISH_USER));
    connection->SetPassword(GetText(IDC_PUBLISH_PASSWORD));
    // Means that a test was run with the present text, not that it succeeded. After a failed test
    // from the button, Next goes on without offering another one.
    m_tested = true;
    // The remote way is taken only for a three-tier world bound for a web server.
    // IsWebServerTarget has already made sure that there is a session, so the code below uses it
    // directly.
    if (!m_threeTier || !m_wizard->IsWebServerTarget()) return TestLocally(connection);
    const auto* source = dynamic_cast<const KcDbConnInfoODBC*>(connection);
    CString error;
    KcInternetSession* session = GetStudioInternetSession();
    if (session->TestRemoteDSN(Profile().GetServerURL(true), source != nullptr ? source->GetDSN() : CString(),
                               connection->GetUserNameW(), connection->GetPassword(), this, &error))
      return true;
    Ask(error.IsEmpty() ? LoadStudioString(IDS_REMOTE_LOGIN_FAILED) : FormatStudioText(IDS_REMOTE_LOGIN_FAILED_TEXT, error),
        MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // Opens the data source here with the user and password typed, and
  // closes it again; the connection's error text when it fails.
  bool TestLocally(const KcDbConnInfo* connection) {
    const auto* source = dynamic_cast<const KcDbConnInfoODBC*>(connection);
    // Only ODBC sources are opened here; a connection of another type is reported as passed
    // without being opened.
    if (source == nullptr) return true;
    // Works on a copy, because clearing the connect string must not touch the profile's
    // connection. The options keep the copy's address, so it has to outlive them.
    KcDbConnInfoODBC copy(*source);
    // The typed login goes in place of the one a connect string holds.
    copy.SetConnectionString(CString());
    KcDbConnOpenOptionsODBC options(&copy);
    // These switches keep the attempt from asking the user for a source or a login: the test is
    // about the typed login, so a wrong one should fail and not be corrected in a prompt.
    options.selectDataSource = false;
    options.promptForLogin = false;
    options.useOwnLoginDialog = false;
    options.canCancelConnect = false;
    options.callerFlag2 = true;
    CWnd* main = AfxGetMainWnd();
    options.parentWindow = main != nullptr ? main->GetSafeHwnd() : nullptr;
    CString error;
    // The options point to this local text, which Open can fill with the reason for a failure; it
    // is read after the attempt.
    options.errorText = &error;
    KcDbms database;
    bool opened = false;
    {
      // Limits the wait cursor to the attempt itself, so it is gone before the result is shown.
      KcWaitCursor wait;
      opened = database.Open(&options);
    }
    if (opened) {
      database.CloseDatabase(false);
      return true;
    }
    Ask(error.IsEmpty() ? FormatStudioText(IDS_REMOTE_LOGIN_FAILED_TEXT, source->GetDSN()) : error,
        MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // An untested login may pass: declining the offer to test goes straight on. When the test is run
  // and fails, a second question decides, with No as its default, and only Yes continues. The
  // login is then written to the connection in each case that continues.
  bool Validate() override {
    if (!m_tested && Ask(LoadStudioString(IDS_CONNECTION_NOT_TESTED), MB_YESNO | MB_ICONQUESTION) == IDYES) {
      if (TestLogin())
        Ask(LoadStudioString(IDS_CONNECTION_SUCCEEDED), MB_OK | MB_ICONINFORMATION);
      else if (Ask(LoadStudioString(IDS_CONNECTION_FAILED_CONTINUE), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
        return false;
    }
    if (KcDbConnInfo* connection = Connection()) {
      connection->SetUserName(GetText(IDC_PUBLISH_USER));
      connection->SetPassword(GetText(IDC_PUBLISH_PASSWORD));
    }
    return true;
  }

 private:
  bool m_threeTier;
  // Position in the profile's connection list, fixed when the page is made. A change in the order
  // of that list would make the page edit another connection.
  int m_connection;
  bool m_tested = false;
};

// -------------------------------------------------- the repository pages

class KcPublishWizardWelcomePpg : public KcPublishWizardPpg {
 public:
  // Adds no Load, Shown or Validate of its own: the page asks for nothing, and PrepareNextPage
  // leads from it to the choice of component storage.
  explicit KcPublishWizardWelcomePpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_WELCOME, IDS_PAGE_WELCOME) {}
};

// Files on the server (or in a folder), or a database: storeInRepository.
class KcPublishWizardComponentStoragePpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizardComponentStoragePpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_COMPONENT_STORAGE, IDS_PAGE_COMPONENT_STORAGE) {}

 protected:
  void Load() override {
    ::CheckRadioButton(m_hWnd, IDC_PUBLISH_IN_DATABASE, IDC_PUBLISH_ON_WEB_SERVER,
                       Profile().storeInRepository ? IDC_PUBLISH_IN_DATABASE : IDC_PUBLISH_ON_WEB_SERVER);
  }
  bool Validate() override {
    // PrepareNextPage reads this flag next: with a database the page for choosing the connection
    // follows, otherwise the world's name and server.
    Profile().storeInRepository = IsChecked(IDC_PUBLISH_IN_DATABASE);
    // Components apart from the world file: a three-tier world.
    Profile().threeTier = true;
    // Set along with the profile's flag, as on the tier page. The repository path has no tier
    // page, so this is where it gets the value.
    m_wizard->m_threeTierChosen = true;
    return true;
  }
};

// The connection whose database keeps the components.
class KcPublishWizardComponentDatabasePpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizardComponentDatabasePpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_COMPONENT_DATABASE, IDS_PAGE_COMPONENT_DATABASE) {}

 protected:
  void Load() override {
    HWND combo = ::GetDlgItem(m_hWnd, IDC_PUBLISH_REPOSITORY);
    const KcDbConnInfoDLP* connections = Profile().connections;
    for (POSITION position = connections->GetHeadPosition(); position != nullptr;) {
      const KcDbConnInfo* connection = connections->GetNext(position);
      // The repository pages work with an ODBC database, so other connections are not offered.
      if (connection->GetType() != DBCONNINFO_ODBC) continue;
      ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(connection->GetName().GetString()));
    }
    ::SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                  reinterpret_cast<LPARAM>(Profile().repositoryConnection.GetString()));
  }
  // The name of the selected list entry, or an empty text when nothing is selected, as
  // CB_GETCURSEL then answers with a negative number.
  CString Chosen() const {
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, IDC_PUBLISH_REPOSITORY, CB_GETCURSEL, 0, 0);
    if (index < 0) return CString();
    char name[512] = {};
    ::SendDlgItemMessage(m_hWnd, IDC_PUBLISH_REPOSITORY, CB_GETLBTEXT, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(name));
    return name;
  }
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    if (LOWORD(wParam) == IDC_PUBLISH_CONNECT && HIWORD(wParam) == BN_CLICKED) {
      // Connects now, with the same checks as Next.
      const CString chosen = Chosen();
      // The message comes only on success; on failure this page adds none of its own. Either way
      // the page stays, since connecting early is optional and Next goes through the same
      // function.
      if (PrepareRepositoryDatabase(Profile(), chosen)) {
        CString text;
        text.FormatMessage(LoadStudioString(IDS_REPOSITORY_DATABASE_OPEN), LPCTSTR(chosen));
        Ask(text, MB_OK | MB_ICONINFORMATION);
      }
      return TRUE;
    }
    return KcPublishWizardPpg::OnCommand(wParam, lParam);
  }
  // Checking and storing are both left to PrepareRepositoryDatabase, which receives the profile
  // itself and not a copy.
  bool Validate() override { return PrepareRepositoryDatabase(Profile(), Chosen()); }
};

// ------------------------------------------------ the server's data source

class KcPublishWizard3TierMapDSNPpg : public KcPublishWizardPpg {
 public:
  KcPublishWizard3TierMapDSNPpg(KcPublishWizardDlg* wizard, int connection)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_3TIER_MAP_DSN, IDS_PAGE_3TIER_MAP_DSN), m_connection(connection) {}

 protected:
  // Null also for a connection that is not ODBC. PrepareNextPage makes these pages for ODBC
  // connections only, yet both callers still test the result.
  KcDbConnInfoODBC* Connection() const {
    KcDbConnInfoDLP* connections = Profile().connections;
    POSITION position = connections->FindIndex(m_connection);
    return position != nullptr ? dynamic_cast<KcDbConnInfoODBC*>(connections->GetAt(position)) : nullptr;
  }
  void Load() override {
    const KcDbConnInfoODBC* connection = Connection();
    if (connection == nullptr) return;
    CString explanation;
    explanation.FormatMessage(LoadStudioString(IDS_MAP_DSN_EXPLANATION), LPCTSTR(connection->GetName()),
                              LPCTSTR(connection->GetDSN()));
    SetText(IDC_PUBLISH_MAP_EXPLANATION, explanation);
    HWND combo = ::GetDlgItem(m_hWnd, IDC_PUBLISH_SERVER_DSN);
    // The marker has to stay first in the combo: index 0 stands for "no data source chosen", both
    // as the starting selection and in Validate.
    const CString marker = LoadStudioString(IDS_NO_SERVER_DSN_CHOSEN);
    ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(marker.GetString()));
    int selected = 0;
    // The list was fetched when PrepareNextPage made this page, before the page could be shown.
    // Filling the combo therefore needs no call to the server.
    const CStringList& names = m_wizard->GetServerDataSources();
    for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
      const CString& name = names.GetNext(position);
      const LRESULT index = ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetString()));
      // A server source with the same name as the local one is proposed. With the marker at 0 and
      // the server's "HR" and "Sales" at 1 and 2, a connection using "Sales" starts at 2; without
      // a match the marker stays selected.
      if (name == connection->GetDSN()) selected = static_cast<int>(index);
    }
    ::SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  }
  bool Validate() override {
    KcDbConnInfoODBC* connection = Connection();
    const LRESULT index = ::SendDlgItemMessage(m_hWnd, IDC_PUBLISH_SERVER_DSN, CB_GETCURSEL, 0, 0);
    // Choosing nothing is allowed: the marker (0) or no selection (negative) leaves the
    // connection's data source as it is and lets the user go on.
    if (connection == nullptr || index <= 0) return true;
    char name[512] = {};
    ::SendDlgItemMessage(m_hWnd, IDC_PUBLISH_SERVER_DSN, CB_GETLBTEXT, static_cast<WPARAM>(index),
                         reinterpret_cast<LPARAM>(name));
    connection->SetDSN(name);
    connection->SetSystem(1);
    return true;
  }

 private:
  int m_connection;
};

// A number field within its range; false (after 18023) when outside.
bool ReadNumber(KcPublishWizardPpg* page, HWND window, int id, int low, int high, int& value) {
  char buffer[64] = {};
  ::GetDlgItemText(window, id, buffer, sizeof(buffer));
  char* end = nullptr;
  // The whole field must be a number. An empty field leaves end at the start of the buffer, and
  // "12a" stops at the "a"; both are refused, as is a value outside low to high. Both bounds are
  // ints, so the cast below loses nothing, and value stays untouched on failure.
  const long number = std::strtol(buffer, &end, 10);
  if (end == buffer || *end != '\0' || number < low || number > high) {
    CString text;
    text.FormatMessage(LoadStudioString(IDS_NUMBER_BETWEEN), LPCTSTR(Number(low)), LPCTSTR(Number(high)));
    AskBox(text, MB_OK | MB_ICONEXCLAMATION);
    (void)page;
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// Sets the two connection limits of a three-tier world, one per database and one per user. Which
// of them is held to a narrow range depends on the answer given on the access page.
class KcPublishWizard3TierConnPoolingPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizard3TierConnPoolingPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_3TIER_POOLING, IDS_PAGE_3TIER_POOLING) {}

 protected:
  void Load() override {
    SetText(IDC_PUBLISH_MAX_CONNECTIONS, Number(Profile().maxConnections));
    SetText(IDC_PUBLISH_MAX_USER_CONNECTIONS, Number(Profile().maxUserConnections));
  }
  bool Validate() override {
    int perDatabase = 0, perUser = 0;
    // With users logging in, the limit per user is held to 1 to 16 and the one per database may be
    // 0 or more. With anonymous access it is the other way round: per database 1 to 256, per user
    // 0 or more. So 17 per user is refused with login and accepted without.
    const bool login = Profile().requireLogin;
    if (!ReadNumber(this, m_hWnd, IDC_PUBLISH_MAX_USER_CONNECTIONS, login ? 1 : 0, login ? 16 : INT_MAX, perUser)) {
      SelectField(IDC_PUBLISH_MAX_USER_CONNECTIONS);
      return false;
    }
    if (!ReadNumber(this, m_hWnd, IDC_PUBLISH_MAX_CONNECTIONS, login ? 0 : 1, login ? INT_MAX : 256, perDatabase)) {
      SelectField(IDC_PUBLISH_MAX_CONNECTIONS);
      return false;
    }
    // Stored together once both numbers have passed, so a refusal of the second does not leave the
    // profile half changed.
    Profile().maxConnections = perDatabase;
    Profile().maxUserConnections = perUser;
    return true;
  }
};

// Sets the connection limit of a local world, which has no server to share connections, with a
// single field.
class KcPublishWizard2TierConnLimitPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizard2TierConnLimitPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_2TIER_CONN_LIMIT, IDS_PAGE_2TIER_CONN_LIMIT) {}

 protected:
  void Load() override { SetText(IDC_PUBLISH_MAX_USER_CONNECTIONS, Number(Profile().maxUserConnections)); }
  bool Validate() override {
    int limit = 0;
    if (!ReadNumber(this, m_hWnd, IDC_PUBLISH_MAX_USER_CONNECTIONS, 1, 16, limit)) {
      SelectField(IDC_PUBLISH_MAX_USER_CONNECTIONS);
      return false;
    }
    // One number for both limits: the summary shows the one per user when a login is required and
    // the other when it is not, so both must hold what was typed.
    Profile().maxConnections = limit;
    Profile().maxUserConnections = limit;
    return true;
  }
};

// Lets the user cap the number of rows or leave it open. The radio button decides; the number
// counts only when the limit is chosen.
class KcPublishWizardRowLimitPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizardRowLimitPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_ROW_LIMIT, IDS_PAGE_ROW_LIMIT) {}

 protected:
  void Load() override {
    ::CheckRadioButton(m_hWnd, IDC_PUBLISH_NO_ROW_LIMIT, IDC_PUBLISH_ROW_LIMIT,
                       Profile().limitRows ? IDC_PUBLISH_ROW_LIMIT : IDC_PUBLISH_NO_ROW_LIMIT);
    SetText(IDC_PUBLISH_ROWS, Number(Profile().rowLimit));
  }
  // Filling the field in Load sends the same change notice as typing. The focus test tells the two
  // apart; without it, showing the page would switch a profile without a limit over to the limit.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    // Typing a number chooses the limit.
    if (LOWORD(wParam) == IDC_PUBLISH_ROWS && HIWORD(wParam) == EN_CHANGE && m_hWnd != nullptr &&
        ::GetFocus() == ::GetDlgItem(m_hWnd, IDC_PUBLISH_ROWS))
      ::CheckRadioButton(m_hWnd, IDC_PUBLISH_NO_ROW_LIMIT, IDC_PUBLISH_ROW_LIMIT, IDC_PUBLISH_ROW_LIMIT);
    return KcPublishWizardPpg::OnCommand(wParam, lParam);
  }
  bool Validate() override {
    const bool limit = IsChecked(IDC_PUBLISH_ROW_LIMIT);
    // Reads the leading digits and ignores what follows them; text without digits gives 0. A value
    // of 0 or less is refused only when the limit is chosen, so an empty field does not hold up a
    // world without a limit.
    const long rows = std::strtol(GetText(IDC_PUBLISH_ROWS), nullptr, 10);
    if (limit && rows <= 0) {
      Ask(LoadStudioString(IDS_ROW_LIMIT_ABOVE_ZERO), MB_OK | MB_ICONEXCLAMATION);
      SelectField(IDC_PUBLISH_ROWS);
      return false;
    }
    Profile().limitRows = limit;
    // Without a limit the stored number stays as it was and can be offered again later. Larger
    // numbers are cut to INT_MAX before the cast: where long has 64 bits, 3000000000 becomes
    // 2147483647.
    if (limit) Profile().rowLimit = static_cast<int32_t>(std::min<long>(rows, INT_MAX));
    return true;
  }
};

// ------------------------------------------------------------ the web pages

class KcPublishWizard3TierTestPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizard3TierTestPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_3TIER_TEST, IDS_PAGE_3TIER_TEST) {}

 protected:
  // The template browse buttons: an HTML file for the page's template.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
    const int id = LOWORD(wParam);
    if ((id == IDC_PUBLISH_BROWSE_ACTIVEX || id == IDC_PUBLISH_BROWSE_JAVA) && HIWORD(wParam) == BN_CLICKED) {
      // Both browse buttons share this code; the button's id decides which template field is read
      // and filled.
      const int field = id == IDC_PUBLISH_BROWSE_ACTIVEX ? IDC_PUBLISH_ACTIVEX_TEMPLATE : IDC_PUBLISH_JAVA_TEMPLATE;
      CString path = GetText(field);
      const CString filter = "HTML (*.htm;*.html;*.kht)|*.htm;*.html;*.kht|" + korvane::afx::LibraryString(AFX_IDS_ALLFILTER) +
                             "|*.*||";
      // An existing file is demanded, and an empty field starts the dialog in the studio's
      // templates folder. Empty title and extension are passed because the dialog's own title will
      // do and nothing has to be completed.
      if (BrowseForFile(this, true, CString(), filter, CString(), GetStudioProgramFolder() + "templates", path))
        SetText(field, path);
      return TRUE;
    }
    return KcPublishWizardPpg::OnCommand(wParam, lParam);
  }
  // Filled on each showing and not in Load, because the page for the world's name and server sets
  // the page title, the default page names and the Java support anew when the user goes back to
  // it.
  void Shown() override {
    const KcPublishProfile& profile = Profile();
    Check(IDC_PUBLISH_CREATE_PAGES, profile.createPages);
    SetText(IDC_PUBLISH_PAGE_TITLE, profile.pageTitle);
    Check(IDC_PUBLISH_ACTIVEX_PAGE, profile.activeXPage);
    SetText(IDC_PUBLISH_ACTIVEX_NAME, profile.activeXPageName);
    SetText(IDC_PUBLISH_ACTIVEX_TEMPLATE, profile.activeXTemplate);
    // The box is ticked only if the server can serve the Java viewer. Validate reads the box, so a
    // profile that wanted the Java page loses that wish on a server without the support.
    Check(IDC_PUBLISH_JAVA_PAGE, profile.javaPage && profile.javaAvailable);
    Enable(IDC_PUBLISH_JAVA_PAGE, profile.javaAvailable);
    SetText(IDC_PUBLISH_JAVA_NAME, profile.javaPageName);
    SetText(IDC_PUBLISH_JAVA_TEMPLATE, profile.javaTemplate);
    // Value 1 stands for the browser test, which needs an uploaded world; for a world in a folder
    // the box is cleared and greyed.
    Check(IDC_PUBLISH_TEST_IN_BROWSER, profile.testAction == 1 && profile.uploadToServer);
    Enable(IDC_PUBLISH_TEST_IN_BROWSER, profile.uploadToServer);
  }
  bool Validate() override {
    const bool create = IsChecked(IDC_PUBLISH_CREATE_PAGES);
    const bool activeX = IsChecked(IDC_PUBLISH_ACTIVEX_PAGE);
    const bool java = IsChecked(IDC_PUBLISH_JAVA_PAGE);
    CString activeXName = GetText(IDC_PUBLISH_ACTIVEX_NAME);
    CString javaName = GetText(IDC_PUBLISH_JAVA_NAME);
    const CString activeXTemplate = GetText(IDC_PUBLISH_ACTIVEX_TEMPLATE);
    const CString javaTemplate = GetText(IDC_PUBLISH_JAVA_TEMPLATE);
    // Names and templates are checked only when pages are to be made. Without them the entries are
    // stored as typed, so they are there if the user turns the pages on later.
    if (create) {
      if (!activeX && !java) {
        Ask(LoadStudioString(IDS_NO_VIEWER_PAGE_CHOSEN), MB_OK | MB_ICONEXCLAMATION);
        return false;
      }
      // The entries point at the local names instead of copying them, so the extension added in
      // the loop below reaches the variables that are stored in the profile at the end.
      const struct {
        bool chosen;
        CString* name;
        const CString* pageTemplate;
        int nameField, templateField;
      } pages[] = {{java, &javaName, &javaTemplate, IDC_PUBLISH_JAVA_NAME, IDC_PUBLISH_JAVA_TEMPLATE},
                   {activeX, &activeXName, &activeXTemplate, IDC_PUBLISH_ACTIVEX_NAME, IDC_PUBLISH_ACTIVEX_TEMPLATE}};
      for (const auto& page : pages) {
        if (!page.chosen) continue;
        // An empty name and a forbidden character share the refusal and the field to go to, and
        // differ in the message.
        if (page.name->IsEmpty() || page.name->FindOneOf("\\/:*?\"<>|") >= 0) {
          Ask(LoadStudioString(page.name->IsEmpty() ? IDS_SUPPLY_A_VALUE : IDS_PAGE_NAME_CHARACTERS),
              MB_OK | MB_ICONEXCLAMATION);
          SelectField(page.nameField);
          return false;
        }
        // An empty template is the one the studio ships.
        if (!page.pageTemplate->IsEmpty() && !FileExists(*page.pageTemplate)) {
          Ask(FormatStudioText(IDS_TEMPLATE_NOT_FOUND, *page.pageTemplate), MB_OK | MB_ICONEXCLAMATION);
          SelectField(page.templateField);
          return false;
        }
        // A name without a dot gets the extension: "index" becomes "index.htm", while "index.html"
        // stays. This has to happen before the next loop, which looks for existing pages under
        // their final names.
        if (page.name->ReverseFind('.') < 0) *page.name += ".htm";
      }
      const CString server = Profile().GetServerURL(true);
      if (server.IsEmpty()) return false;
      KcInternetSession* session = Profile().uploadToServer ? GetStudioInternetSession() : nullptr;
      // Runs after both pages have passed the first loop, so no overwrite question comes up for a
      // set that would still be refused. The entries are copied here in the opposite order, but
      // their pointers still lead to the same names.
      for (const auto& page : {pages[1], pages[0]}) {
        if (!page.chosen) continue;
        const CString path = server + *page.name;
        const bool exists =
            session != nullptr ? session->WebFileExists(path, true, this, nullptr) : FileExists(path);
        if (exists && Ask(FormatStudioText(IDS_OVERWRITE_WORLD, path), MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES) {
          SelectField(page.nameField);
          return false;
        }
      }
    }
    // From here on nothing can fail, and the fields go into the profile together.
    KcPublishProfile& profile = Profile();
    profile.activeXTemplate = activeXTemplate;
    profile.javaTemplate = javaTemplate;
    profile.createPages = create;
    profile.activeXPage = activeX;
    profile.javaPage = java;
    profile.activeXPageName = activeXName;
    profile.javaPageName = javaName;
    profile.pageTitle = GetText(IDC_PUBLISH_PAGE_TITLE);
    // 1 asks for the test in the browser, 0 for none; the page for a local world uses 2 for the
    // viewer. The summary tells the tests apart by these numbers.
    profile.testAction = IsChecked(IDC_PUBLISH_TEST_IN_BROWSER) ? 1 : 0;
    return true;
  }
};

class KcPublishWizard2TierTestPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizard2TierTestPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_2TIER_TEST, IDS_PAGE_2TIER_TEST) {}

 protected:
  void Load() override {
    ::CheckRadioButton(m_hWnd, IDC_PUBLISH_TEST_NO, IDC_PUBLISH_TEST_YES,
                       Profile().testAction != 0 ? IDC_PUBLISH_TEST_YES : IDC_PUBLISH_TEST_NO);
  }
  bool Validate() override {
    // 2 is the viewer test, kept apart from the 1 that stands for the browser. A profile carrying
    // a 1 shows as "yes" in Load and is turned into 2 here.
    Profile().testAction = IsChecked(IDC_PUBLISH_TEST_YES) ? 2 : 0;
    return true;
  }
};

// ------------------------------------------------------------- the summary

class KcPublishWizardFinishPpg : public KcPublishWizardPpg {
 public:
  explicit KcPublishWizardFinishPpg(KcPublishWizardDlg* wizard)
      : KcPublishWizardPpg(wizard, IDD_PUBLISH_FINISH, IDS_PAGE_FINISH) {}

 protected:
  void Shown() override {
    // Rebuilt on each showing, because the user can go back, change an answer and return to this
    // same page object.
    SetText(IDC_PUBLISH_SUMMARY, BuildPublishSummary(Profile()));
    SetText(IDC_PUBLISH_INSTRUCTIONS, BuildPublishInstructions(Profile()));
  }
};

}  // namespace

// Turns the profile into one line of text per fact, leaving out lines that do not apply, such as
// connection limits for a world without connections. It reads the profile and changes nothing, so
// it can be called as often as the last page is shown.
CString BuildPublishSummary(const KcPublishProfile& profile) {
  CStringList lines;
  const auto add = [&](UINT id, const CString& argument = CString()) { lines.AddTail(FormatStudioText(id, argument)); };
  const bool hasConnections = !profile.connections->IsEmpty();
  const KcDbConnInfo* repository = profile.GetRepositoryConnection();
  // Null when there is no repository connection or when it is not ODBC; the database lines below
  // are left out then.
  const auto* repositorySource = dynamic_cast<const KcDbConnInfoODBC*>(repository);
  // Three-tier worlds fall into three cases: uploaded, in a folder with the components in a
  // database, and in a folder with the components as files. A two-tier world just names its file
  // and start scene.
  if (profile.threeTier) {
    add(IDS_SUMMARY_WORLD_NAME, profile.GetWorldName());
    add(IDS_SUMMARY_START_SCENE, profile.startScene);
    add(IDS_SUMMARY_ON_THE_WEB);
    if (profile.uploadToServer) {
      add(IDS_SUMMARY_REMOTE_PUBLISHING);
      add(IDS_SUMMARY_WEB_FOLDER, profile.GetServerURL(true));
      if (profile.storeInRepository && repositorySource != nullptr)
        add(IDS_SUMMARY_IN_DATABASE, repositorySource->GetDSN());
    } else if (profile.storeInRepository) {
      add(IDS_SUMMARY_WORLD_BY_HAND);
      add(IDS_SUMMARY_LOCAL_FOLDER, profile.GetServerURL(true));
      if (repositorySource != nullptr) add(IDS_SUMMARY_IN_DATABASE, repositorySource->GetDSN());
    } else {
      add(IDS_SUMMARY_BY_HAND);
      add(IDS_SUMMARY_LOCAL_COMPONENTS, profile.GetServerURL(true));
    }
  } else {
    add(IDS_SUMMARY_PUBLISHED_TO, profile.GetOutputPath());
    add(IDS_SUMMARY_START_SCENE, profile.startScene);
  }
  // The limit shown follows the kind of access, matching what the limit pages hold to a narrow
  // range: per user when users log in, per database otherwise. With anonymous access a three-tier
  // world is described as sharing a pool.
  if (profile.requireLogin) {
    add(IDS_SUMMARY_LOGIN_REQUIRED);
    if (hasConnections) {
      add(IDS_SUMMARY_NOT_POOLED);
      add(IDS_SUMMARY_MAX_CONNECTIONS, Number(profile.maxUserConnections));
    }
  } else {
    add(IDS_SUMMARY_ANONYMOUS);
    if (hasConnections && profile.threeTier) {
      add(IDS_SUMMARY_SHARED);
      add(IDS_SUMMARY_MAX_PER_POOL, Number(profile.maxConnections));
    } else if (hasConnections) {
      add(IDS_SUMMARY_MAX_CONNECTIONS, Number(profile.maxConnections));
    }
  }
  if (hasConnections) {
    if (profile.limitRows)
      add(IDS_SUMMARY_ROW_LIMIT, Number(profile.rowLimit));
    else
      add(IDS_SUMMARY_NO_ROW_LIMIT);
  }
  // The page lines need all three flags, as createPages alone says nothing about a world that is
  // not uploaded.
  if (profile.threeTier && profile.uploadToServer && profile.createPages) {
    if (profile.activeXPage) add(IDS_SUMMARY_PAGE_NAME, profile.activeXPageName);
    if (profile.javaPage) add(IDS_SUMMARY_PAGE_NAME, profile.javaPageName);
    add(IDS_SUMMARY_PAGE_TITLE, profile.pageTitle);
    if (profile.testAction == 1) add(IDS_SUMMARY_TEST_IN_BROWSER);
    if (profile.testAction == 2) add(IDS_SUMMARY_TEST_IN_VIEWER);
  }
  if (!profile.threeTier && profile.testAction == 2) add(IDS_SUMMARY_TEST_IN_VIEWER);
  CString summary;
  for (POSITION position = lines.GetHeadPosition(); position != nullptr;) {
    // The line break goes before each line but the first, so the text does not end with one. The
    // pair of characters is what a Windows edit control needs to start a new line.
    if (!summary.IsEmpty()) summary += "\r\n";
    summary += lines.GetNext(position);
  }
  return summary;
}

// Empty unless a three-tier world was written to a folder of this machine; in that case the user
// has to move the result to the server by hand.
CString BuildPublishInstructions(const KcPublishProfile& profile) {
  if (!profile.threeTier || profile.uploadToServer) return CString();
  const CString worldName = profile.GetWorldName();
  // For the world "Sales" written to "/srv/Sales.kor" this is "/srv/Sales/". With components in a
  // database the text names the file "/srv/Sales/Sales.kwa" inside it, otherwise the folder
  // itself.
  const CString worldFolder = GetFolderOfPath(profile.GetOutputPath()) + worldName + "/";
  CString text;
  if (profile.storeInRepository)
    text.FormatMessage(LoadStudioString(IDS_WRITTEN_ACCESS_FILE), LPCTSTR(profile.GetOutputPath()), LPCTSTR(worldName),
                       LPCTSTR(worldFolder + worldName + ".kwa"));
  else
    text.FormatMessage(LoadStudioString(IDS_WRITTEN_COMPONENTS), LPCTSTR(profile.GetOutputPath()), LPCTSTR(worldName),
                       LPCTSTR(worldFolder));
  return text;
}

// ------------------------------------------------------------------ wizard

KcPublishWizardDlg::KcPublishWizardDlg(KcProjectDoc* project, CWnd* parent)
    : KcDynWizardDlg(IDS_PUBLISH_WIZARD_TITLE, parent), m_project(project) {
  SetWizardMode();
  KcPublishProfileDLP* profiles = project->GetPublishProfiles();
  if (!profiles->IsEmpty()) {
    // The wizard edits a clone of the project's first profile, so leaving it without Finish does
    // not alter the stored one. A project without profiles starts with a fresh one under the
    // default name.
    m_profile.reset(profiles->GetHead()->Clone());
  } else {
    m_profile = std::make_unique<KcPublishProfile>();
    m_profile->name = KcPublishProfile::GetDefaultProfileName();
  }
  project->PreparePublishProfile(m_profile.get());
  // Read after the project has prepared the profile, so that the wizard starts from the prepared
  // value.
  m_threeTierChosen = m_profile->threeTier;
  // Just the first and the last page exist at the start; the ones between are made as the answers
  // come in.
  AppendPage(CreatePage(IDD_PUBLISH_TIER));
  AppendPage(CreatePage(IDD_PUBLISH_FINISH));
}

KcPublishWizardDlg::~KcPublishWizardDlg() = default;

// Swaps the opening pages for those of the repository path. The old page objects are deleted, so a
// pointer taken to one before this call must not be used after it.
void KcPublishWizardDlg::StartWithRepositoryPages() {
  while (!m_pPages->IsEmpty()) {
    KcDynWizardPpg* page = m_pPages->RemoveTail();
    // A page may be in the wizard's own list without being in the property sheet, so it is taken
    // out of the sheet only if it is found there. It must be out of both before it is deleted.
    if (GetPageIndex(page) >= 0) RemovePage(page);
    delete page;
  }
  AppendPage(CreatePage(IDD_PUBLISH_WELCOME));
  AppendPage(CreatePage(IDD_PUBLISH_FINISH));
}

INT_PTR KcPublishWizardDlg::DoModal() {
  // Anything but Finish gives 0 and drops the working copy's answers.
  if (KcDynWizardDlg::DoModal() != ID_WIZFINISH) return 0;
  KcPublishProfileDLP* profiles = m_project->GetPublishProfiles();
  // The name is the key: a stored profile of that name is overwritten in place and keeps its
  // position in the list, and a new name is added at the end as a clone. The wizard keeps its own
  // copy in both cases.
  if (KcPublishProfile* kept = profiles->FindByName(m_profile->name))
    kept->CopyFrom(*m_profile);
  else
    profiles->AddTail(m_profile->Clone());
  return ID_WIZFINISH;
}

// Hands a new page to the caller, who passes it to AppendPage; from then on the wizard's list
// holds it until it is removed and deleted. The connection index matters only to the login and
// data source pages. The summary page has no case of its own: it is the default, so an unknown id
// yields it too.
KcPublishWizardPpg* KcPublishWizardDlg::CreatePage(UINT type, int connection) {
  switch (type) {
    case IDD_PUBLISH_TIER: return new KcPublishWizardTierConfigPpg(this);
    case IDD_PUBLISH_2TIER_NAME: return new KcPublishWizard2TierNamePpg(this);
    case IDD_PUBLISH_3TIER_NAME: return new KcPublishWizard3TierNamePpg(this);
    case IDD_PUBLISH_3TIER_ACCESS: return new KcPublishWizardTierAccessPpg(this, true);
    case IDD_PUBLISH_2TIER_ACCESS: return new KcPublishWizardTierAccessPpg(this, false);
    case IDD_PUBLISH_3TIER_LOGIN: return new KcPublishWizardLoginInfoPpg(this, true, connection);
    case IDD_PUBLISH_2TIER_LOGIN: return new KcPublishWizardLoginInfoPpg(this, false, connection);
    case IDD_PUBLISH_3TIER_MAP_DSN: return new KcPublishWizard3TierMapDSNPpg(this, connection);
    case IDD_PUBLISH_3TIER_POOLING: return new KcPublishWizard3TierConnPoolingPpg(this);
    case IDD_PUBLISH_2TIER_CONN_LIMIT: return new KcPublishWizard2TierConnLimitPpg(this);
    case IDD_PUBLISH_ROW_LIMIT: return new KcPublishWizardRowLimitPpg(this);
    case IDD_PUBLISH_3TIER_TEST: return new KcPublishWizard3TierTestPpg(this);
    case IDD_PUBLISH_2TIER_TEST: return new KcPublishWizard2TierTestPpg(this);
    case IDD_PUBLISH_WELCOME: return new KcPublishWizardWelcomePpg(this);
    case IDD_PUBLISH_COMPONENT_STORAGE: return new KcPublishWizardComponentStoragePpg(this);
    case IDD_PUBLISH_COMPONENT_DATABASE: return new KcPublishWizardComponentDatabasePpg(this);
    default: return new KcPublishWizardFinishPpg(this);
  }
}

// Enters the page in the wizard's list and in the property sheet. Both are needed, as the code
// that removes pages takes them from the tail of the list and then out of the sheet.
void KcPublishWizardDlg::AppendPage(KcPublishWizardPpg* page) {
  m_pPages->AddTail(page);
  AddPage(page);
}

void KcPublishWizardDlg::RemoveFollowingPages(KcDynWizardPpg* page) {
  // Steps count from 0, so step + 1 pages remain. With five pages and the given one at step 1, the
  // pages at 4, 3 and 2 go, from the end backwards. The given page itself is never deleted, which
  // matters because it is the active one.
  const int step = GetStepNumber(page);
  while (GetStepCount() > step + 1) {
    KcDynWizardPpg* last = m_pPages->RemoveTail();
    if (GetPageIndex(last) >= 0) RemovePage(last);
    delete last;
  }
}

UINT KcPublishWizardDlg::NextPageType(KcDynWizardPpg* page) const {
  // 0 when the given page is the last one; the callers compare the result with real page ids, so
  // it reads as "not the page wanted".
  auto* next = dynamic_cast<KcPublishWizardPpg*>(GetPage(GetStepNumber(page) + 1));
  return next != nullptr ? next->GetPageId() : 0;
}

void KcPublishWizardDlg::ReplaceFollowingPages(KcDynWizardPpg* page, UINT type) {
  // If the right page already follows, it and the pages behind it are left alone, so what was
  // typed there survives going back and forward. Otherwise the rest of the chain is thrown away,
  // along with its entries.
  if (NextPageType(page) == type) return;
  RemoveFollowingPages(page);
  AppendPage(CreatePage(type));
  // The summary ends every way through: the new page leads on with Next.
  if (type != IDD_PUBLISH_FINISH) AppendPage(CreatePage(IDD_PUBLISH_FINISH));
}

void KcPublishWizardDlg::FetchServerDataSources() {
  KcInternetSession* session = GetStudioInternetSession();
  const CString server = m_profile->GetServerURL(true);
  // Without a session or an address the names fetched earlier stay, and they stay too when the
  // request fails: the list is cleared only once a new one has arrived.
  if (session == nullptr || server.IsEmpty()) return;
  KcWaitCursor wait;
  CStringList names;
  if (session->GetRemoteDSNs(server, &names, this, nullptr)) {
    m_serverDataSources.RemoveAll();
    m_serverDataSources.AddTail(&names);
  }
}

bool KcPublishWizardDlg::IsWebServerTarget() const {
  // Asks for a usable session as well as a web address, so code behind a true answer may use the
  // session without a test of its own.
  return GetStudioInternetSession() != nullptr && IsWebAddress(m_profile->GetServerURL(true));
}

bool KcPublishWizardDlg::PrepareNextPage(KcDynWizardPpg* active) {
  // A page of another class gets no followers from here and does not hold up the wizard.
  auto* page = dynamic_cast<KcPublishWizardPpg*>(active);
  if (page == nullptr) return true;
  const bool hasConnections = !m_profile->connections->IsEmpty();
  const int connectionCount = static_cast<int>(m_profile->connections->GetCount());
  switch (page->GetPageId()) {
    case IDD_PUBLISH_TIER:
      ReplaceFollowingPages(page, m_threeTierChosen ? IDD_PUBLISH_3TIER_NAME : IDD_PUBLISH_2TIER_NAME);
      break;
    case IDD_PUBLISH_3TIER_NAME:
      if (!hasConnections) {
        // Without connections the access and limit pages are skipped. The web page settings matter
        // only for a world that goes to a server; for a folder the summary comes next.
        ReplaceFollowingPages(page, IsWebServerTarget() ? IDD_PUBLISH_3TIER_TEST : IDD_PUBLISH_FINISH);
      } else if (IsWebServerTarget()) {
        // Each ODBC connection may take a data source of the server's.
        RemoveFollowingPages(page);
        // The chain is rebuilt on each pass instead of being kept, because the server may have
        // changed and with it the data sources to offer. The server is asked once at most, before
        // the first of these pages, and not at all when no connection is ODBC.
        bool fetched = false;
        int index = 0;
        // The index goes up for skipped connections as well, since the page looks its connection
        // up by position in the full list. With a Jov connection first and two ODBC ones after it,
        // the pages get 1 and 2.
        for (POSITION position = m_profile->connections->GetHeadPosition(); position != nullptr; ++index) {
          if (m_profile->connections->GetNext(position)->GetType() != DBCONNINFO_ODBC) continue;
          if (!fetched) FetchServerDataSources();
          fetched = true;
          AppendPage(CreatePage(IDD_PUBLISH_3TIER_MAP_DSN, index));
        }
        AppendPage(CreatePage(IDD_PUBLISH_3TIER_ACCESS));
        AppendPage(CreatePage(IDD_PUBLISH_FINISH));
      } else {
        ReplaceFollowingPages(page, IDD_PUBLISH_3TIER_ACCESS);
      }
      break;
    case IDD_PUBLISH_2TIER_NAME:
      // A world without connections needs no access page; the offer to test it then depends on
      // whether the viewer is installed here.
      if (hasConnections)
        ReplaceFollowingPages(page, IDD_PUBLISH_2TIER_ACCESS);
      else
        ReplaceFollowingPages(page, StandaloneViewerInstalled() ? IDD_PUBLISH_2TIER_TEST : IDD_PUBLISH_FINISH);
      break;
    case IDD_PUBLISH_3TIER_ACCESS:
    case IDD_PUBLISH_2TIER_ACCESS: {
      const bool threeTier = page->GetPageId() == IDD_PUBLISH_3TIER_ACCESS;
      const UINT login = threeTier ? IDD_PUBLISH_3TIER_LOGIN : IDD_PUBLISH_2TIER_LOGIN;
      const UINT limit = threeTier ? IDD_PUBLISH_3TIER_POOLING : IDD_PUBLISH_2TIER_CONN_LIMIT;
      if (!hasConnections) {
        ReplaceFollowingPages(page, threeTier && IsWebServerTarget() ? IDD_PUBLISH_3TIER_TEST : IDD_PUBLISH_FINISH);
        break;
      }
      // The type that should come first tells whether the present chain fits the answer: the limit
      // page when users log in, a login page otherwise. If it is already there, the whole stretch
      // stays, with its entries.
      const UINT mark = m_profile->requireLogin ? limit : login;
      if (NextPageType(page) == mark) break;
      RemoveFollowingPages(page);
      if (!m_profile->requireLogin)
        for (int i = 0; i < connectionCount; ++i) AppendPage(CreatePage(login, i));
      // The rest of the stretch is made at once. For an anonymous world on a web server with two
      // connections the order is login 0, login 1, limits, rows, web pages, summary; with users
      // logging in the two login pages are missing.
      AppendPage(CreatePage(limit));
      AppendPage(CreatePage(IDD_PUBLISH_ROW_LIMIT));
      if (threeTier && IsWebServerTarget()) AppendPage(CreatePage(IDD_PUBLISH_3TIER_TEST));
      if (!threeTier && StandaloneViewerInstalled()) AppendPage(CreatePage(IDD_PUBLISH_2TIER_TEST));
      AppendPage(CreatePage(IDD_PUBLISH_FINISH));
      break;
    }
    case IDD_PUBLISH_3TIER_TEST:
    case IDD_PUBLISH_2TIER_TEST:
      ReplaceFollowingPages(page, IDD_PUBLISH_FINISH);
      break;
    case IDD_PUBLISH_WELCOME:
      ReplaceFollowingPages(page, IDD_PUBLISH_COMPONENT_STORAGE);
      break;
    case IDD_PUBLISH_COMPONENT_STORAGE:
      // Relies on the storage page having stored its choice. The database page leads on to the
      // same name and server page, so both ways meet there.
      ReplaceFollowingPages(page, m_profile->storeInRepository ? IDD_PUBLISH_COMPONENT_DATABASE : IDD_PUBLISH_3TIER_NAME);
      break;
    case IDD_PUBLISH_COMPONENT_DATABASE:
      ReplaceFollowingPages(page, IDD_PUBLISH_3TIER_NAME);
      break;
    // Login, data source, limit and row pages need nothing here: their successors were appended
    // together with them.
    default:
      break;
  }
  // Never holds the wizard back; refusing to move on is the task of the page's Validate.
  return true;
}
