// Documents, templates and views: new, open, save and the question about
// unsaved changes; the recent-file list in the profile; the file dialog that
// opens a document; command routing through view, document and application;
// printing a view and its preview; the command line and shell registration.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/afx/dialogs/file_dialog.h"
#include "platform/afx/file.h"
#include "platform/afx/docview/command_line_info.h"
#include "platform/afx/docview/doc_template.h"
#include "platform/afx/docview/document.h"
#include "platform/afx/docview/print_preview.h"
#include "platform/afx/docview/recent_file_list.h"
#include "platform/afx/frames/frame_wnd.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/ole/dispatch_map.h"
#include "platform/afx/ole/template_server.h"
#include "platform/afx/window_library.h"
#include "platform/kernel/crt_format.h"
#include "platform/kernel/errors.h"
#include "platform/kernel/module.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/shell_opener.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/user/modal_responder.h"
#include "platform/user/painting.h"
#include "platform/user/synthetic_input.h"

namespace KORVANE_FILE_NAMESPACE {

using korvane::DialogAnswer;
using korvane::DialogControlValue;
using korvane::DialogQuery;

// SceneTemplate hands this id to its base class but sets its strings itself, so the tests need no
// string resource under it.
constexpr UINT kSceneResource = 300;
// Each of these three commands has a handler in just one of the test classes, so the recorded name
// shows which object a command reached.
constexpr UINT kViewCommand = 40001;
constexpr UINT kDocumentCommand = 40002;
constexpr UINT kAppCommand = 40003;

// Answers message boxes and dialogs through functions and keeps what it saw.
class DocumentResponder : public korvane::ModalResponder {
 public:
  // With no function set, a message box is answered with IDOK and a dialog gets no answer. Tests
  // set a function only where the answer matters to them.
  std::function<std::optional<int>(const korvane::MessageBoxQuery&)> box;
  std::function<std::optional<DialogAnswer>(const DialogQuery&)> dialog;
  std::vector<std::string> boxes;
  std::vector<std::string> dialogs;

  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& query) override {
    // The text is kept before the function runs, so a question counts as asked whatever the answer
    // is.
    boxes.push_back(query.text);
    return box ? box(query) : std::optional<int>(IDOK);
  }
  std::optional<DialogAnswer> AnswerDialog(const DialogQuery& query) override {
    dialogs.push_back(query.title);
    return dialog ? dialog(query) : std::nullopt;
  }
};

// Points to the running fixture's m_calls and owns nothing. The framework creates documents and
// views through their runtime classes, so they can't be handed the list and reach it through this
// global.
std::vector<std::string>* g_calls = nullptr;

void Record(const std::string& call) {
  if (g_calls != nullptr) g_calls->push_back(call);
}

// A document of one text, stored as a string record.
class SceneDoc : public CDocument {
  DECLARE_DYNCREATE(SceneDoc)
 public:
  CString m_text;

  // One function serves both directions, and the order of fields must match in both. WriteScene
  // writes the same single string, so a file made there loads here.
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_text;
    } else {
      ar >> m_text;
    }
  }
  // A single-document template uses its document object again for the next file, so the old text
  // has to be emptied here.
  void DeleteContents() override { m_text.Empty(); }

 protected:
  afx_msg void OnDocumentCommand() { Record("document"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(SceneDoc, CDocument)
BEGIN_MESSAGE_MAP(SceneDoc, CDocument)
ON_COMMAND(kDocumentCommand, OnDocumentCommand)
END_MESSAGE_MAP()

// A view that draws its document's text and prints three pages.
class SceneView : public CView {
  DECLARE_DYNCREATE(SceneView)
 public:
  // The cast is unchecked. It holds because SceneTemplate pairs this view with SceneDoc or a class
  // derived from it.
  SceneDoc* GetSceneDoc() const { return static_cast<SceneDoc*>(GetDocument()); }
  // Static because the framework creates the view and a test has no object to ask beforehand. It
  // outlives each test, so SetUp clears it.
  static inline std::vector<std::string> s_printed;

  void OnDraw(CDC* pDC) override {
    const CString text = GetSceneDoc() != nullptr ? GetSceneDoc()->m_text : CString();
    pDC->TextOut(10, 10, text);
  }
  void OnInitialUpdate() override {
    Record("initial update");
    CView::OnInitialUpdate();
  }
  // The page count is set before DoPreparePrinting, which works from the range in pInfo. Without a
  // maximum the print loop would not know to stop after page 3.
  BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
    pInfo->SetMaxPage(3);
    return DoPreparePrinting(pInfo);
  }
  void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
    // "separate" is 1 when output goes to one device context and measurements come from another,
    // as in preview. GetDeviceCaps asks the attribute context, so preview reports the printer's
    // 600 dpi although it draws on the screen.
    s_printed.push_back(korvane::CrtFormat(
        "page %u preview %d separate %d dpi %d", pInfo->m_nCurPage, pInfo->m_bPreview ? 1 : 0,
        pDC->m_hDC != pDC->m_hAttribDC ? 1 : 0, pDC->GetDeviceCaps(LOGPIXELSX)));
    pDC->Rectangle(pInfo->m_rectDraw.left + 100, pInfo->m_rectDraw.top + 100,
                   pInfo->m_rectDraw.right - 100, pInfo->m_rectDraw.bottom - 100);
    // The page gets the same drawing code as the window, on top of the frame rectangle.
    OnDraw(pDC);
  }

 protected:
  afx_msg void OnViewCommand() { Record("view"); }
  DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(SceneView, CView)
BEGIN_MESSAGE_MAP(SceneView, CView)
ON_COMMAND(kViewCommand, OnViewCommand)
END_MESSAGE_MAP()

class SceneFrame : public CFrameWnd {
  DECLARE_DYNCREATE(SceneFrame)
 public:
  // This is the part of the caption behind the dash: with a document titled "Scene" the window
  // reads "Scene - Studio".
  SceneFrame() { m_strTitle = "Studio"; }
};
IMPLEMENT_DYNCREATE(SceneFrame, CFrameWnd)

// A scene that automation clients reach: its text as a property.
class AutomatedSceneDoc : public SceneDoc {
  DECLARE_DYNCREATE(AutomatedSceneDoc)
  DECLARE_DISPATCH_MAP()
 public:
  // Without this call the object offers no IDispatch, and the class factory could not hand it to a
  // client.
  AutomatedSceneDoc() { EnableAutomation(); }
};
// "Text" is the first entry of the map and so gets dispatch id 1, which the template server test
// uses to set it. The entry is bound straight to m_text, so a client's write changes the member
// without calling a handler.
IMPLEMENT_DYNCREATE(AutomatedSceneDoc, SceneDoc)
BEGIN_DISPATCH_MAP(AutomatedSceneDoc, SceneDoc)
DISP_PROPERTY(AutomatedSceneDoc, "Text", m_text, VT_BSTR)
END_DISPATCH_MAP()

// A template whose strings are given, not loaded.
class SceneTemplate : public CSingleDocTemplate {
 public:
  // Frame and view stay the same for each document class. A class passed here must derive from
  // SceneDoc, because the view and ActiveDocument cast to it.
  explicit SceneTemplate(CRuntimeClass* pDocClass = RUNTIME_CLASS(SceneDoc))
      : CSingleDocTemplate(kSceneResource, pDocClass, RUNTIME_CLASS(SceneFrame), RUNTIME_CLASS(SceneView)) {}
  // The parts are split at newlines and known by position: window title, document name, name for
  // File New, filter name, filter extension, registry type id and registry type name. An empty
  // part would still need its newline. The registration tests expect ".ksc", "Korvane.Scene" and
  // "Korvane Scene" from here.
  void LoadTemplate() override {
    m_strDocStrings = "Studio\nScene\nScene\nScenes (*.ksc)\n.ksc\nKorvane.Scene\nKorvane Scene";
  }
};

class SceneApp : public CWinApp {
 public:
  SceneApp() : CWinApp("Scene Studio") {}

 protected:
  afx_msg void OnAppCommand() { Record("application"); }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(SceneApp, CWinApp)
ON_COMMAND(kAppCommand, OnAppCommand)
END_MESSAGE_MAP()

class DocumentView : public ::testing::Test {
 protected:
  // The registry key is set before any test loads or saves profile settings, so that the recent
  // files go under it. The application takes ownership of the added template, so nothing here
  // deletes it.
  void SetUp() override {
    g_calls = &m_calls;
    SceneView::s_printed.clear();
    m_app.SetRegistryKey("Korvane Tests");
    m_app.AddDocTemplate(new SceneTemplate);
  }
  void TearDown() override {
    // Not as the main window, so that no WM_QUIT is left for the next test.
    CWnd* pMainWnd = m_app.m_pMainWnd;
    m_app.m_pMainWnd = nullptr;
    if (pMainWnd != nullptr) pMainWnd->DestroyWindow();
    // Cleared after the window is gone, so that a call recorded during its destruction still finds
    // the list.
    g_calls = nullptr;
  }

  std::string Path(const char* name) const { return m_folder.Path() + "/" + name; }
  // The archive is declared after the file and so is destroyed first: it flushes its buffer while
  // the file is still open. The file is complete once this function returns.
  void WriteScene(const std::string& path, const char* text) {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ar << CString(text);
  }
  // Returns null until a command or an open has made the main frame. The casts rely on the
  // templates here, which use SceneFrame and documents derived from SceneDoc.
  SceneDoc* ActiveDocument() {
    auto* pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
    return pFrame != nullptr ? static_cast<SceneDoc*>(pFrame->GetActiveDocument()) : nullptr;
  }

  // Members are destroyed in reverse order, so the application goes first, while the responder is
  // still in place, and the folder goes last. m_scope must follow m_responder, which it is built
  // from.
  korvane::test::ScopedTestFolder m_folder;
  DocumentResponder m_responder;
  korvane::ScopedModalResponder m_scope{m_responder};
  std::vector<std::string> m_calls;
  SceneApp m_app;
};

TEST_F(DocumentView, NewDocumentMakesTheMainFrameWithAnUpdatedView) {
  // SceneApp's own map has no entry for this command, so it has to be handled by the base class.
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  ASSERT_NE(m_app.m_pMainWnd, nullptr);
  SceneDoc* pDoc = ActiveDocument();
  ASSERT_NE(pDoc, nullptr);
  EXPECT_EQ(pDoc->GetTitle(), CString("Scene"));
  // Exactly one entry: the view is told once, not again when the frame is shown.
  EXPECT_EQ(m_calls, std::vector<std::string>{"initial update"});
  CString title;
  m_app.m_pMainWnd->GetWindowText(title);
  EXPECT_EQ(title, CString("Scene - Studio"));
  EXPECT_TRUE(m_app.m_pMainWnd->IsWindowVisible());
}

TEST_F(DocumentView, CommandsGoToViewDocumentAndApplicationInTurn) {
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  ASSERT_NE(m_app.m_pMainWnd, nullptr);
  // The high word of the parameter is zero and no control is given, so each id arrives as a menu
  // command. A nonzero result means that some object handled it.
  for (UINT nID : {kViewCommand, kDocumentCommand, kAppCommand})
    EXPECT_NE(m_app.m_pMainWnd->SendMessage(WM_COMMAND, nID), 0);
  EXPECT_EQ(m_calls, (std::vector<std::string>{"initial update", "view", "document", "application"}));
}

TEST_F(DocumentView, SaveModifiedFollowsTheAnswer) {
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  SceneDoc* pDoc = ActiveDocument();
  ASSERT_NE(pDoc, nullptr);
  EXPECT_TRUE(pDoc->SaveModified()) << "an unmodified document is not asked about";
  EXPECT_TRUE(m_responder.boxes.empty());

  pDoc->m_text = "changed";
  // SaveModified goes by this flag and not by the text, so assigning m_text alone would bring no
  // question.
  pDoc->SetModifiedFlag();
  m_responder.box = [](const korvane::MessageBoxQuery&) { return IDNO; };
  // No lets the caller go on but leaves the document modified, which is why the next call asks
  // again.
  EXPECT_TRUE(pDoc->SaveModified());
  ASSERT_EQ(m_responder.boxes.size(), 1u);
  EXPECT_EQ(m_responder.boxes[0], "Save changes to Scene?");
  EXPECT_TRUE(std::filesystem::is_empty(m_folder.Path())) << "No writes nothing";

  m_responder.box = [](const korvane::MessageBoxQuery&) { return IDCANCEL; };
  // FALSE tells the caller to give up what it was about to do, such as closing or opening another
  // file.
  EXPECT_FALSE(pDoc->SaveModified());

  // Yes without a file asks for one in the save dialog.
  const std::string path = Path("saved.ksc");
  m_responder.box = [](const korvane::MessageBoxQuery&) { return IDYES; };
  // Only the save dialog gets an answer. edt1 is the file name field of the common dialog, and
  // IDOK closes it as if the user had pressed Save.
  m_responder.dialog = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    if (query.title != "Save As") return std::nullopt;
    return DialogAnswer{{DialogControlValue::Text(edt1, path)}, IDOK};
  };
  EXPECT_TRUE(pDoc->SaveModified());
  EXPECT_FALSE(pDoc->IsModified());
  EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str()));
  EXPECT_EQ(pDoc->GetTitle(), CString("saved.ksc"));
  std::ifstream saved(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  // The file holds one length byte and then the characters: 7 and "changed". The literal is split
  // because 'c' is a hex digit and would otherwise be read as part of the escape.
  EXPECT_EQ(bytes, std::string("\x07" "changed"));

  // Saving again replaces the file that is there.
  pDoc->m_text = "again";
  // Called directly, so neither the question nor the dialog appears. The new content is shorter, 6
  // bytes after 8, so leftovers of the old file would show in the comparison below.
  ASSERT_TRUE(pDoc->OnSaveDocument(CString(path.c_str())));
  std::ifstream again(path, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()),
            std::string("\x05" "again"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), std::filesystem::directory_iterator()), 1)
      << "no temporary file stays behind";
}

TEST_F(DocumentView, FileDialogOpensADocumentIntoTheFrame) {
  const std::string path = Path("sales.ksc");
  WriteScene(path, "sales figures");
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  CWnd* pFrame = m_app.m_pMainWnd;
  m_responder.dialog = [&](const DialogQuery& query) -> std::optional<DialogAnswer> {
    if (query.title != "Open") return std::nullopt;
    // The name has no folder, so it must be resolved against the current one. The full path
    // expected from GetPathName below proves that this happened.
    return DialogAnswer{{DialogControlValue::Text(edt1, "sales.ksc")}, IDOK};
  };
  // The dialog starts in the current folder.
  const std::filesystem::path previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is changed just for this command and
  // put back at once.
  std::filesystem::current_path(m_folder.Path());
  pFrame->SendMessage(WM_COMMAND, ID_FILE_OPEN);
  std::filesystem::current_path(previous);

  // The new document is unmodified, so no save dialog comes before the open dialog.
  EXPECT_EQ(m_responder.dialogs, std::vector<std::string>{"Open"});
  EXPECT_EQ(m_app.m_pMainWnd, pFrame) << "one document, one frame";
  SceneDoc* pDoc = ActiveDocument();
  ASSERT_NE(pDoc, nullptr);
  EXPECT_EQ(pDoc->m_text, CString("sales figures"));
  EXPECT_EQ(pDoc->GetPathName(), CString(path.c_str()));
  CString title;
  pFrame->GetWindowText(title);
  EXPECT_EQ(title, CString("sales.ksc - Studio"));
}

TEST_F(DocumentView, MissingOrDamagedFilesAreReportedAndOpenNothing) {
  const std::string damaged = Path("damaged.ksc");
  std::ofstream(damaged, std::ios::binary) << "\xFF\xFF";  // a length with no text behind it
  EXPECT_EQ(m_app.OpenDocumentFile(Path("missing.ksc").c_str()), nullptr);
  EXPECT_EQ(m_app.OpenDocumentFile(damaged.c_str()), nullptr);
  // One message for each file. The damaged one exists but the archive runs out of bytes while
  // reading the string, so loading fails after the open succeeded.
  EXPECT_EQ(m_responder.boxes.size(), 2u);
  // A document that failed to load must not stay behind in its template.
  EXPECT_EQ(m_app.GetOpenDocumentCount(), 0);
}

TEST_F(DocumentView, FourRecentFilesGoToTheProfileNewestFirst) {
  // Makes the list with four places. It has to exist before the first file is opened, or those
  // files would not be remembered.
  m_app.LoadStdProfileSettings(4);
  // Each file holds its own name as text, so the check at the end can tell which file was opened.
  for (const char* name : {"a.ksc", "b.ksc", "c.ksc", "d.ksc", "e.ksc"}) {
    WriteScene(Path(name), name);
    ASSERT_NE(m_app.OpenDocumentFile(Path(name).c_str()), nullptr) << name;
  }
  // Opening a listed file again moves it to the top.
  ASSERT_NE(m_app.OpenDocumentFile(Path("c.ksc").c_str()), nullptr);
  // After five opens the list is e, d, c, b, since a fell out of the fourth place. Opening c again
  // gives c, e, d, b: it moves up and is not listed twice.
  m_app.SaveStdProfileSettings();
  std::vector<std::string> entries;
  // File5 is read as well, to show that nothing is written past the fourth place; a missing entry
  // reads as an empty string.
  for (const char* entry : {"File1", "File2", "File3", "File4", "File5"})
    entries.push_back(m_app.GetProfileString("Recent File List", entry).GetString());
  EXPECT_EQ(entries, (std::vector<std::string>{Path("c.ksc"), Path("e.ksc"), Path("d.ksc"),
                                                Path("b.ksc"), ""}));

  // A new application reads them back, and the recent-file command opens one.
  CWnd* pMainWnd = m_app.m_pMainWnd;
  // Cleared before the window is destroyed, as in TearDown, so that no quit message is posted. The
  // same application object then reads the profile again, and the open below gives it a new main
  // window for TearDown.
  m_app.m_pMainWnd = nullptr;
  pMainWnd->DestroyWindow();
  m_app.LoadStdProfileSettings(4);
  EXPECT_EQ((*m_app.m_pRecentFileList)[1], CString(Path("e.ksc").c_str()));
  // The commands count from the top of the list, so FILE1 + 3 is index 3, the fourth entry, b.ksc.
  EXPECT_TRUE(m_app.OnCmdMsg(ID_FILE_MRU_FILE1 + 3, CN_COMMAND, nullptr, nullptr));
  ASSERT_NE(ActiveDocument(), nullptr);
  EXPECT_EQ(ActiveDocument()->m_text, CString("b.ksc"));
}

TEST_F(DocumentView, UpdateAllViewsSkipsTheSender) {
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  SceneDoc* pDoc = ActiveDocument();
  ASSERT_NE(pDoc, nullptr);
  POSITION pos = pDoc->GetFirstViewPosition();
  CView* pView = pDoc->GetNextView(pos);
  ASSERT_NE(pView, nullptr);
  // Empties the update region first. Otherwise an area still waiting to be painted would look like
  // the effect of UpdateAllViews.
  pView->ValidateRect(nullptr);
  pDoc->UpdateAllViews(pView);
  CRect update;
  EXPECT_FALSE(pView->GetUpdateRect(&update)) << "the sender is not told";
  // With no sender no view is skipped, and the default update invalidates the view's client area.
  pDoc->UpdateAllViews(nullptr);
  EXPECT_TRUE(pView->GetUpdateRect(&update));
}

// The pages of a PDF file.
int PdfPageCount(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  int count = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    // The page tree node "/Type /Pages" begins with the same 11 characters, so the twelfth
    // decides. One such node and three page objects give 3, not 4.
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++count;
  }
  return count;
}

TEST_F(DocumentView, PrintingTheViewWritesThreePages) {
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  ActiveDocument()->m_text = "printed scene";
  // The direct command prints without showing the print dialog, so the responder needs no answer
  // for it.
  m_app.m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
  EXPECT_EQ(SceneView::s_printed, (std::vector<std::string>{"page 1 preview 0 separate 0 dpi 600",
                                                             "page 2 preview 0 separate 0 dpi 600",
                                                             "page 3 preview 0 separate 0 dpi 600"}));
  std::vector<std::string> pdfs;
  // The test doesn't depend on the name given to the output. It looks for PDF files in the folder
  // and expects one for the whole job, not one for each page.
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
    if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path().string());
  }
  ASSERT_EQ(pdfs.size(), 1u);
  EXPECT_EQ(PdfPageCount(pdfs[0]), 3);
}

TEST_F(DocumentView, PreviewMeasuresOnThePrinterAndDrawsOnTheScreen) {
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  auto* pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
  pFrame->MoveWindow(0, 0, 400, 500);
  // Kept now, because during preview the first pane's id belongs to the preview window and the
  // view can't be found by it.
  CView* pView = pFrame->GetActiveView();
  pFrame->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
  CWnd* pPreview = pFrame->GetDlgItem(AFX_IDW_PANE_FIRST);
  ASSERT_NE(pPreview, nullptr);
  EXPECT_NE(pPreview->m_hWnd, pView->m_hWnd) << "the preview takes the view's place";
  EXPECT_FALSE(pView->IsWindowVisible());
  // Pages are recorded while they are painted. UpdateWindow paints at once, so page 1 is recorded
  // before the next command moves on to page 2.
  pPreview->UpdateWindow();
  pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
  pPreview->UpdateWindow();
  EXPECT_EQ(SceneView::s_printed, (std::vector<std::string>{"page 1 preview 1 separate 1 dpi 600",
                                                             "page 2 preview 1 separate 1 dpi 600"}));
  EXPECT_TRUE(korvane::SaveWindowAsPng(pFrame->m_hWnd, (m_folder.Path() + "/preview.png").c_str()));

  pFrame->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
  // Closing gives the pane id back to the very same view, which was hidden and not destroyed.
  EXPECT_EQ(pFrame->GetDlgItem(AFX_IDW_PANE_FIRST)->m_hWnd, pView->m_hWnd);
  EXPECT_TRUE(pView->IsWindowVisible());
  EXPECT_EQ(pFrame->GetActiveView(), pView);
}

// One command line and what parsing must make of it. The file is empty where no name is expected.
struct CommandLineCase {
  const char* line;
  int command;
  const char* file;
  bool embedded;
};

TEST(CommandLine, ArgumentsBecomeTheShellCommand) {
  // Both '/' and '-' start a switch, and quotes keep a name with spaces in one piece. After "pt"
  // come file, printer, driver and port, of which the file is compared here. Embedding sets the
  // embedded flag, while Automation leaves it unset.
  const CommandLineCase cases[] = {
      {"", CCommandLineInfo::FileNew, "", false},
      {"/data/worlds/sales.kpx", CCommandLineInfo::FileOpen, "/data/worlds/sales.kpx", false},
      {"\"/data/my worlds/a.kpx\"", CCommandLineInfo::FileOpen, "/data/my worlds/a.kpx", false},
      {"/p /data/a.kpx", CCommandLineInfo::FilePrint, "/data/a.kpx", false},
      {"-pt a.kpx printer driver port", CCommandLineInfo::FilePrintTo, "a.kpx", false},
      {"/dde", CCommandLineInfo::FileDDE, "", false},
      {"/Unregister", CCommandLineInfo::AppUnregister, "", false},
      {"/Embedding", CCommandLineInfo::FileNothing, "", true},
      {"-Automation", CCommandLineInfo::FileNothing, "", false},
  };
  for (const CommandLineCase& c : cases) {
    SCOPED_TRACE(c.line);
    // A new application and a new info for each case, so no switch carries over to the next one.
    CWinApp app("Line");
    app.m_lpCmdLine = const_cast<LPTSTR>(c.line);
    CCommandLineInfo info;
    app.ParseCommandLine(info);
    EXPECT_EQ(static_cast<int>(info.m_nShellCommand), c.command);
    EXPECT_EQ(info.m_strFileName, CString(c.file));
    EXPECT_EQ(info.m_bRunEmbedded != FALSE, c.embedded);
    // The expected value is worked out from the line: no splash screen when a client starts the
    // program. "/Embedding" contains "mbedding" and expects FALSE, "/dde" contains neither word
    // and expects TRUE.
    EXPECT_EQ(info.m_bShowSplash != FALSE, std::string(c.line).find("mbedding") == std::string::npos &&
                                               std::string(c.line).find("utomation") == std::string::npos);
  }
}

std::string ClassesValue(const char* key) {
  char value[512] = {};
  LONG size = sizeof value;
  if (::RegQueryValueA(HKEY_CLASSES_ROOT, key, value, &size) != ERROR_SUCCESS) return "<none>";
  return value;
}

TEST_F(DocumentView, ShellRegistrationWritesKeysAndTheCommandLineOpensTheFile) {
  m_app.EnableShellOpen();
  // TRUE asks for the print commands in addition to the open command.
  m_app.RegisterShellFileTypes(TRUE);
  // The extension's key names the file type, and the file type's key holds the readable name. Both
  // come from the template's strings.
  EXPECT_EQ(ClassesValue(".ksc"), "Korvane.Scene");
  EXPECT_EQ(ClassesValue("Korvane.Scene"), "Korvane Scene");
  const std::string open = ClassesValue("Korvane.Scene\\shell\\open\\command");
  EXPECT_EQ(open.substr(open.size() - 5), " \"%1\"");
  EXPECT_NE(ClassesValue("Korvane.Scene\\shell\\print\\command").find(" /p \"%1\""), std::string::npos);
  EXPECT_EQ(ClassesValue("Korvane.Scene\\shell\\open\\ddeexec"), "<none>") << "no DDE";

  const std::string path = Path("shell.ksc");
  WriteScene(path, "from the shell");
  // Quoted as the registered command would pass it. The string must stay alive while m_lpCmdLine
  // points into it.
  const std::string line = "\"" + path + "\"";
  m_app.m_lpCmdLine = const_cast<LPTSTR>(line.c_str());
  CCommandLineInfo info;
  m_app.ParseCommandLine(info);
  // No window exists yet; carrying out the parsed open command creates the frame as well as
  // loading the file.
  EXPECT_TRUE(m_app.ProcessShellCommand(info));
  ASSERT_NE(ActiveDocument(), nullptr);
  EXPECT_EQ(ActiveDocument()->m_text, CString("from the shell"));

  m_app.UnregisterShellFileTypes();
  EXPECT_EQ(ClassesValue(".ksc"), "<none>");
  EXPECT_EQ(ClassesValue("Korvane.Scene"), "<none>");
}

// Records what the help opener would have shown.
class RecordingOpener : public korvane::ShellOpener {
 public:
  std::vector<std::string> opened;
  bool Open(const std::string& target, const std::string&) override {
    opened.push_back(target);
    return true;
  }
};

TEST_F(DocumentView, HelpCommandsOpenTheHelpFileAtTheirContext) {
  RecordingOpener opener;
  // The opener is shared by the whole process. The previous one is put back below, before the
  // local object goes out of scope.
  korvane::ShellOpener* previous = korvane::SetShellOpener(&opener);
  // The application frees this path itself, so the replacement must come from the C heap too,
  // hence strdup and not a literal.
  std::free(const_cast<LPTSTR>(m_app.m_pszHelpFilePath));
  // The part from '>' on is not in the addresses expected below: it must be cut off before the
  // context is added.
  m_app.m_pszHelpFilePath = strdup("/opt/korvane/help/studio.html>Tessaro");
  m_app.OnCmdMsg(ID_FILE_NEW, CN_COMMAND, nullptr, nullptr);
  auto* pFrame = static_cast<CFrameWnd*>(m_app.m_pMainWnd);
  pFrame->m_nIDHelp = 0x20;
  // Without a context the frame uses its own help id, added to the resource base: 0x20000 + 0x20
  // is 131104. The second message brings context 1234, which is used unchanged.
  pFrame->SendMessage(WM_COMMANDHELP, 0, 0);
  pFrame->SendMessage(WM_COMMANDHELP, 0, 1234);
  EXPECT_EQ(pFrame->SendMessage(WM_HELPHITTEST), static_cast<LRESULT>(HID_BASE_RESOURCE + 0x20));
  korvane::SetShellOpener(previous);
  EXPECT_EQ(opener.opened, (std::vector<std::string>{
                               "file:///opt/korvane/help/studio.html#131104",
                               "file:///opt/korvane/help/studio.html#1234"}));
}

TEST_F(DocumentView, TheTemplateServerMakesDocumentsForClientsAndRegistersTheClass) {
  // COM has to be started before any class is registered or created, and is shut down at the end
  // once the object is released and the factories are revoked.
  ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
  const CLSID clsid = {0x5A17C0DE, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};
  SceneTemplate* pTemplate = new SceneTemplate(RUNTIME_CLASS(AutomatedSceneDoc));
  m_app.AddDocTemplate(pTemplate);
  COleTemplateServer server;
  // The server takes its ProgID from the template's registry type id, so the template must have
  // its strings by now. FALSE lets one running program serve many objects.
  server.ConnectTemplate(clsid, pTemplate, FALSE);
  EXPECT_STREQ(server.GetProgID(), "Korvane.Scene");

  // Registered: the ProgID names the class, the program serves it.
  ASSERT_TRUE(server.UpdateRegistry(OAT_DISPATCH_OBJECT));
  CLSID found{};
  ASSERT_EQ(CLSIDFromProgID(u"Korvane.Scene", &found), S_OK);
  EXPECT_TRUE(IsEqualGUID(found, clsid));
  char value[512];
  LONG size = sizeof value;
  const std::string classKey = "CLSID\\" + korvane::ole::StringFromGuid(clsid);
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, (classKey + "\\LocalServer32").c_str(), value, &size), 0);
  char program[512];
  // A null module means the running program, here the test itself, and that is what must be
  // registered as the local server.
  const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
  EXPECT_EQ(std::string(value), std::string(program, length));
  // The call before replaced the size with the length it returned, so it is set to the full buffer
  // again.
  size = sizeof value;
  ASSERT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, classKey.c_str(), value, &size), 0);
  EXPECT_STREQ(value, "Korvane Scene");

  // Served in the process: each object is a new document of the template.
  ASSERT_TRUE(COleObjectFactory::RegisterAll());
  IDispatch* pDispatch = nullptr;
  ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                             reinterpret_cast<void**>(&pDispatch)),
            S_OK);
  // Goes from the interface back to the C++ object behind it. The dynamic cast gives null if the
  // factory made a document of another class.
  auto* pDoc = dynamic_cast<AutomatedSceneDoc*>(CCmdTarget::FromIDispatch(pDispatch));
  ASSERT_NE(pDoc, nullptr);
  EXPECT_EQ(ActiveDocument(), pDoc);
  // The driver takes over the reference from CoCreateInstance, and ReleaseDispatch gives it up.
  // Releasing pDispatch as well would be one release too many.
  COleDispatchDriver driver(pDispatch);
  // Id 1 is "Text", the first entry of the dispatch map.
  driver.SetProperty(1, VT_BSTR, "From a client");
  EXPECT_EQ(pDoc->m_text, CString("From a client"));
  driver.ReleaseDispatch();
  // The document stays the template's after the client lets it go.
  EXPECT_EQ(ActiveDocument(), pDoc);

  COleObjectFactory::RevokeAll();
  // FALSE removes the entries again, so the ProgID no longer leads to a class and later tests
  // don't find it.
  ASSERT_TRUE(server.UpdateRegistry(OAT_DISPATCH_OBJECT, FALSE));
  EXPECT_EQ(CLSIDFromProgID(u"Korvane.Scene", &found), CO_E_CLASSSTRING);
  CoUninitialize();
}

}  // namespace
