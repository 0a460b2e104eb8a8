// korscope hosting the viewer control: a two-tier world made of the sample's
// parts (its data through KorServer in process) opens from its path, is
// saved as a picture of the frame and printed into a PDF file by the
// program; in process, the frame's status bar reads out the control's zoom
// after a key.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "datapak/compound_file.h"
#include "datapak/temp_file.h"
#include "platform/afx/bars/bars.h"
#include "platform/afx/gdi_objects.h"
#include "platform/afx/ole/dispatch_driver.h"
#include "platform/afx/frames/menu.h"
#include "platform/afx/print_dialogs.h"
#include "platform/afx/print_info.h"
#include "platform/afx/window_dcs.h"
#include "platform/gdi/image_files.h"
#include "platform/kernel/tests/scoped_test_folder.h"
#include "platform/afx/docview/command_ids.h"
#include "platform/kernel/shell_opener.h"
#include "platform/user/dialog.h"
#include "platform/user/modal_responder.h"
#include "platform/user/synthetic_input.h"
#include "resources/korscope/korscope.h"
#include "viewer/korscope/browser_doc.h"
#include "viewer/korscope/browser_view.h"
#include "viewer/korscope/internet_open_dlg.h"
#include "viewer/korscope/korscope_app.h"
#include "viewer/korscope/main_frame.h"
#include "viewer/korviewer4/tests/holding_gateway.h"
#include "viewer/korviewer4/tests/loopback_korweb.h"
#include "winext/views/view_tabs.h"

namespace KORVANE_FILE_NAMESPACE {

using korscope_test::Bin;
using korscope_test::FileText;

// A world file at `path` of the named streams, each with its bytes.
bool WriteWorldFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& streams) {
  KcCompoundFile file(path.c_str());
  bool ok = file.OpenForWrite() && file.WriteHeader("RIRIRAVI", 0x0200);
  for (const auto& [name, bytes] : streams)
    ok = ok && file.WriteStream(name.c_str(), CString(bytes.data(), static_cast<int>(bytes.size())));
  return file.Close() && ok;
}

// A part of the sample world (in its world folder).
std::string SamplePart(const std::string& name) {
  return FileText(korscope_test::ProcessSample::Path() + "/worlds/w/demo/" + name);
}

// A two-tier world of the sample's parts: its access file (a SQLite data
// source served by KorServer in process), globals, first scene and query.
std::string TwoTierWorld(const std::string& folder) {
  const std::string path = folder + "/two tier.kor";
  std::vector<std::pair<std::string, std::string>> streams;
  for (const char* part : {"demo.kwa", "demo.gbl", "Scene1.scn", "FirstOrders.qry", "Customers.scn",
                           "CustomerTotals.qry"}) {
    streams.emplace_back(part, SamplePart(part));
    if (streams.back().second.empty()) return std::string();
  }
  return WriteWorldFile(path, streams) ? path : std::string();
}

int RunKorscope(const std::string& words, const std::string& err) {
  const int status = std::system((Bin() + "korscope " + words + " 2>'" + err + "'").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Closes the application's document and with it the main frame, whose end
// asks the thread to quit: that request is taken out of the queue, so that
// the next test's loops run.
void Close(KcKorscope& app) {
  app.GetDocument()->OnCloseDocument();
  MSG quit;
  while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

class KorscopeHost : public ::testing::Test {
 protected:
  void SetUp() override {
    // Downloads go to this test's temporary folder.
    ASSERT_TRUE(KcTempFile::GetInstance()->SetTempFilePath(KcTempFile::GetSystemTempFilePath()));
    ASSERT_FALSE(korscope_test::ProcessSample::Path().empty());
    const std::string server = Bin() + "korreg register '" + Bin() + "libkorserver.so' >/dev/null";
    ASSERT_EQ(std::system(server.c_str()), 0);
    m_world = TwoTierWorld(m_folder.Path());
    ASSERT_FALSE(m_world.empty());
  }

  korvane::test::ScopedTestFolder m_folder;
  std::string m_world;
};

TEST_F(KorscopeHost, SavesAndPrintsAWorldShownByTheViewerControl) {
  // The first run registers the control from korscope's folder.
  const std::string png = m_folder.Path() + "/frame.png", err = m_folder.Path() + "/korscope.err";
  ASSERT_EQ(RunKorscope("'" + m_world + "' --png '" + png + "' --size 800x600", err), 0) << FileText(err);
  CBitmap picture;
  picture.Attach(korvane::LoadImageFile(png.c_str(), nullptr));
  BITMAP size{};
  ASSERT_NE(picture.GetBitmap(&size), 0);
  EXPECT_EQ(size.bmWidth, 800);
  EXPECT_EQ(size.bmHeight, 600);
  std::filesystem::copy_file(png, std::string(KORVANE_BINARY_DIR) + "/korscope_two_tier.png",
                             std::filesystem::copy_options::overwrite_existing);

  const std::string pdf = m_folder.Path() + "/scene.pdf";
  ASSERT_EQ(RunKorscope("'" + m_world + "' --print '" + pdf + "'", err), 0) << FileText(err);
  ASSERT_EQ(std::system(("pdfinfo '" + pdf + "' >'" + pdf + ".info'").c_str()), 0);
  EXPECT_NE(FileText(pdf + ".info").find("Pages:"), std::string::npos);
  EXPECT_EQ(FileText(pdf).substr(0, 5), "%PDF-");
}

TEST_F(KorscopeHost, TheStatusBarReadsTheZoomOfTheControl) {
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld(m_world.c_str()));
  KcBrowserView& view = *app.GetView();
  for (int i = 0; i < 400 && !view.IsSceneShown(); ++i) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    Sleep(10);
  }
  ASSERT_TRUE(view.IsSceneShown()) << (view.TakeErrors().empty() ? "" : view.TakeErrors()[0]);
  // The control shows no tool bar of its own (told so while still hidden).
  const HWND controlFrame = ::GetWindow(view.GetViewer().GetSafeHwnd(), GW_CHILD);
  const HWND controlBar = ::GetDlgItem(controlFrame, 0xE800);
  ASSERT_NE(controlBar, nullptr);
  EXPECT_FALSE(::IsWindowVisible(controlBar));
  CStatusBar& bar = app.GetFrame()->GetStatusBar();
  const auto zoomText = [&] {
    app.OnIdle(0);
    return std::string(bar.GetPaneText(bar.CommandToIndex(ID_INDICATOR_ZOOM)));
  };
  CString scene;
  double x = 0, y = 0, zoom = 0;
  ASSERT_TRUE(view.GetViewer().GetViewpoint(scene, x, y, zoom));
  // The pointer over the middle of the view: the centre, at the zoom.
  RECT client;
  view.GetClientRect(&client);
  korvane::synthetic::MoveMouse(korvane::synthetic::ScreenPoint(view.GetSafeHwnd(), client.right / 2, client.bottom / 2));
  const auto percent = [](double value) {
    CString text;
    text.Format("%lg%%", 100 * value);
    return std::string(text);
  };
  EXPECT_EQ(zoomText(), percent(zoom));
  // Page Down doubles the zoom.
  view.SendMessage(WM_KEYDOWN, VK_NEXT, 0);
  EXPECT_EQ(zoomText(), percent(zoom * 2));
  double readX = 0, readY = 0, readZoom = 0;
  ASSERT_TRUE(view.ComputePointerReadout(CPoint(client.right / 2, client.bottom / 2), readX, readY, readZoom));
  EXPECT_NEAR(readX, x, 0.01);
  EXPECT_NEAR(readZoom, zoom * 2, 1e-9);
  Close(app);
}

// Types addresses into the open dialog, one per round, and notes the
// dialog's first text and every message box.
class AddressTyping : public korvane::ModalResponder {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    if (query.templateId != IDD_INTERNET_OPEN || query.round >= static_cast<int>(typed.size())) return std::nullopt;
    if (query.round == 0) {
      char text[256] = {};
      ::GetDlgItemText(query.window, IDC_INTERNET_ADDRESS, text, sizeof text);
      shown = text;
    }
    return korvane::DialogAnswer{{korvane::DialogControlValue::Text(IDC_INTERNET_ADDRESS, typed[query.round])}, IDOK};
  }
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> typed;
  std::string shown;
  std::vector<std::string> boxes;
};

TEST_F(KorscopeHost, OpensTheWorldFileOfAWebAddressTypedIntoItsDialog) {
  AddressTyping typing;
  typing.typed = {"ftp://127.0.0.1/w/demo.kor", "http://ftp://example/x.htm", "www.example.invalid",
                  "http://127.0.0.1:9/w/demo.htm"};
  korvane::ScopedModalResponder responder(typing);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(640, 480, true, reason)) << static_cast<LPCTSTR>(reason);
  app.GetFrame()->SendMessage(WM_COMMAND, ID_FILE_OPEN_WEB_ADDRESS, 0);
  EXPECT_EQ(typing.shown, "http://");
  // The first three are refused, each with its reason, and the dialog
  // stays; the last opens the world file beside the page, which no server
  // answers for.
  ASSERT_GE(typing.boxes.size(), 3u);
  EXPECT_NE(typing.boxes[0].find("'ftp://127.0.0.1/w/demo.kor' is not a web address"), std::string::npos)
      << typing.boxes[0];
  EXPECT_NE(typing.boxes[1].find("'http://ftp://example/x.htm' is not a web address"), std::string::npos)
      << typing.boxes[1];
  EXPECT_NE(typing.boxes[2].find("'www.example.invalid' names no world"), std::string::npos) << typing.boxes[2];
  const std::vector<std::string> errors = app.GetView()->TakeErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Error: Failed to load 'http://127.0.0.1:9/w/demo.kor':\n", 0), 0u) << errors[0];
  EXPECT_FALSE(app.GetView()->IsWorldLoaded());
  EXPECT_EQ(std::string(KcInternetOpenDlg::LastAddress()), "http://127.0.0.1:9/w/demo.htm");
  Close(app);
}

// Waits until the view shows a scene (the named one, when given) and the
// control is no longer busy.
bool WaitUntilShown(KcBrowserView& view, const char* scene = nullptr) {
  const auto shown = [&] {
    CString name;
    double x = 0, y = 0, zoom = 0;
    return view.IsSceneShown() &&
           (scene == nullptr || (view.GetViewer().GetViewpoint(name, x, y, zoom) && name == scene));
  };
  for (int i = 0; i < 400 && !shown(); ++i) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&message);
    Sleep(10);
  }
  return shown();
}

// The entries of the drop-down menu the frame fills for the button.
std::vector<std::pair<UINT, std::string>> DropDown(CFrameWnd* frame, UINT button) {
  std::vector<std::pair<UINT, std::string>> entries;
  CMenu menu;
  menu.CreatePopupMenu();
  if (!frame->OnCmdMsg(button, KcNavigationToolBar::kDropDownRequest, &menu, nullptr)) return {{0, "refused"}};
  for (int i = 0; i < static_cast<int>(menu.GetMenuItemCount()); ++i) {
    CString text;
    menu.GetMenuString(i, text, MF_BYPOSITION);
    entries.emplace_back(menu.GetMenuItemID(i), text.GetString());
  }
  menu.DestroyMenu();
  return entries;
}

TEST_F(KorscopeHost, TheNavigationBarShowsAndHidesAndItsDropDownsListHistoryAndViewpoints) {
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld(m_world.c_str()));
  KcBrowserView& view = *app.GetView();
  ASSERT_TRUE(WaitUntilShown(view));
  KcMainFrame* frame = app.GetFrame();
  CControlBar* bar = frame->GetControlBar(ID_VIEW_NAVIGATION_BAR);
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE((bar->GetStyle() & WS_VISIBLE) != 0);
  const CToolBar& buttons = frame->GetNavigationBar();
  for (const UINT dropDown : {30105u, 30221u})
    EXPECT_TRUE((buttons.GetButtonStyle(buttons.CommandToIndex(dropDown)) & TBBS_DROPDOWN) != 0) << dropDown;
  // Command 32771 hides the bar and shows it again.
  frame->SendMessage(WM_COMMAND, ID_VIEW_NAVIGATION_BAR, 0);
  EXPECT_FALSE((bar->GetStyle() & WS_VISIBLE) != 0);
  frame->SendMessage(WM_COMMAND, ID_VIEW_NAVIGATION_BAR, 0);
  EXPECT_TRUE((bar->GetStyle() & WS_VISIBLE) != 0);

  using Entries = std::vector<std::pair<UINT, std::string>>;
  EXPECT_EQ(DropDown(frame, 30221), (Entries{{30220, "&Viewpoints..."}}));
  EXPECT_EQ(DropDown(frame, 30105), Entries{}) << "no history yet";
  EXPECT_EQ(DropDown(frame, 30101), (Entries{{0, "refused"}}));
  // Two moves to the other scene and back: the history names both, newest
  // first.
  COleDispatchDriver control(CWnd::FromHandlePermanent(view.GetViewer().GetSafeHwnd())->GetIDispatch(TRUE), TRUE);
  for (const char* scene : {"Customers", "Scene1"}) {
    BOOL moved = FALSE;
    control.InvokeHelper(10, DISPATCH_METHOD, VT_BOOL, &moved,
                         reinterpret_cast<const BYTE*>(VTS_BSTR VTS_R8 VTS_R8 VTS_R8), scene, 0.0, 0.0, 1.0);
    ASSERT_EQ(moved, TRUE) << scene;
    ASSERT_TRUE(WaitUntilShown(view, scene)) << scene;
  }
  EXPECT_EQ(DropDown(frame, 30105), (Entries{{30230, "&1 Customers"}, {30231, "&2 Scene1"}}));
  Close(app);
}

// Every dialog answered with OK, its template noted.
class DialogIds : public korvane::ModalResponder {
 public:
  std::optional<korvane::DialogAnswer> AnswerDialog(const korvane::DialogQuery& query) override {
    ids.push_back(query.templateId);
    return korvane::DialogAnswer{{}, IDOK};
  }
  std::vector<int> ids;
};

std::string Text(const CRect& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " + std::to_string(rect.Width()) + "x" +
         std::to_string(rect.Height());
}

TEST_F(KorscopeHost, OpensWhereItWasLastClosedAndShowsItsAboutBox) {
  DialogIds dialogs;
  korvane::ScopedModalResponder responder(dialogs);
  // A place of this run's own, so that a placement an earlier run saved in
  // the test's profile cannot pass for this one.
  const int offset = static_cast<int>(getpid() % 97);
  const CRect placed(40 + offset, 30, 940 + offset, 730);
  {
    KcKorscope app;
    CString reason;
    ASSERT_TRUE(app.Start(0, 0, true, reason)) << static_cast<LPCTSTR>(reason);
    app.GetFrame()->MoveWindow(placed);
    // Help, About: the about box of the shared resource library.
    app.GetFrame()->SendMessage(WM_COMMAND, ID_APP_ABOUT, 0);
    EXPECT_EQ(dialogs.ids, std::vector<int>{11003});
    // Closed by its window: the placement is saved.
    app.GetFrame()->SendMessage(WM_CLOSE, 0, 0);
    MSG quit;
    while (PeekMessage(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
  }
  {
    KcKorscope again;
    CString reason;
    ASSERT_TRUE(again.Start(0, 0, true, reason)) << static_cast<LPCTSTR>(reason);
    CRect shown;
    again.GetFrame()->GetWindowRect(&shown);
    EXPECT_EQ(Text(shown), Text(placed));
    Close(again);
  }
  // A size given (the command line's --size) wins over the saved one.
  KcKorscope sized;
  CString reason;
  ASSERT_TRUE(sized.Start(640, 480, true, reason)) << static_cast<LPCTSTR>(reason);
  CRect shown;
  sized.GetFrame()->GetWindowRect(&shown);
  EXPECT_EQ(shown.Width(), 640);
  EXPECT_EQ(shown.Height(), 480);
  Close(sized);
}

// Notes what the desktop would have opened.
class OpenedPages : public korvane::ShellOpener {
 public:
  bool Open(const std::string& target, const std::string&) override {
    opened.push_back(target);
    return true;
  }
  std::vector<std::string> opened;
};

TEST_F(KorscopeHost, F1AndHelpTopicsShowItsHelpPages) {
  // korscope's help pages beside the running program, for this test only.
  const std::filesystem::path help = std::filesystem::path(Bin()) / "Help" / "Korscope";
  std::filesystem::create_directories(help);
  struct RemoveHelp {
    std::filesystem::path folder;
    ~RemoveHelp() { std::filesystem::remove_all(folder.parent_path()); }
  } remove{help};
  std::ofstream(help / "hookup.txt") << "start.htm,0\r\n";
  std::ofstream(help / "start.htm") << "<p>Korscope</p>";
  std::ofstream(help / "intro.htm") << "<p>Introduction</p>";
  OpenedPages pages;
  korvane::ShellOpener* before = korvane::SetShellOpener(&pages);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(640, 480, true, reason)) << static_cast<LPCTSTR>(reason);
  // F1 over the view: the pages' introduction (no topic for -1), and the key
  // goes on.
  MSG f1{app.GetView()->GetSafeHwnd(), WM_KEYDOWN, VK_F1, 0, 0, {}};
  EXPECT_FALSE(app.PreTranslateMessage(&f1));
  // Help, Help Topics: the class library's help request (its context is the
  // class library's choice) reaches the same pages.
  app.GetFrame()->SendMessage(WM_COMMAND, ID_HELP, 0);
  korvane::SetShellOpener(before);
  ASSERT_EQ(pages.opened.size(), 2u);
  EXPECT_NE(pages.opened[0].find("/Help/Korscope/intro.htm"), std::string::npos) << pages.opened[0];
  EXPECT_NE(pages.opened[1].find("/Help/Korscope/"), std::string::npos) << pages.opened[1];
  Close(app);
}

// The page's pixels in rows [top, bottom): those that are not white, and
// those of the dark blue of a table's header.
struct PagePixels {
  int inked = 0;
  int header = 0;
};
PagePixels CountPage(CDC& page, int width, int top, int bottom) {
  PagePixels counted;
  for (int y = top; y < bottom; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF pixel = page.GetPixel(x, y);
      counted.inked += pixel != RGB(255, 255, 255) ? 1 : 0;
      counted.header += GetBValue(pixel) > 100 && GetRValue(pixel) < 80 && GetGValue(pixel) < 100 ? 1 : 0;
    }
  }
  return counted;
}

TEST_F(KorscopeHost, PrintsThePictureOfItsViewWhenAContainerPrintsTheDocument) {
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  KcBrowserView& view = *app.GetView();
  CClientDC screen(nullptr);
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 400, 600));
  CDC page;
  ASSERT_TRUE(page.CreateCompatibleDC(&screen));
  CGdiObject* previous = page.SelectObject(&bitmap);
  CPrintInfo info;
  info.m_rectDraw = CRect(0, 0, 400, 600);
  // Without a world a page stays blank.
  page.FillSolidRect(0, 0, 400, 600, RGB(255, 255, 255));
  view.OnPrint(&page, &info);
  EXPECT_EQ(CountPage(page, 400, 0, 600).inked, 0);
  // Previewing offers no Selection.
  CPrintInfo preview;
  preview.m_bPreview = TRUE;
  preview.m_pPD->m_pd.Flags &= ~static_cast<DWORD>(PD_NOSELECTION);
  view.OnPreparePrinting(&preview);
  EXPECT_EQ(preview.m_pPD->m_pd.Flags & (PD_NOSELECTION | PD_SELECTION), static_cast<DWORD>(PD_NOSELECTION));

  ASSERT_TRUE(app.OpenWorld(m_world.c_str()));
  ASSERT_TRUE(WaitUntilShown(view));
  const CString description = view.GetPictureDescription();
  EXPECT_EQ(std::string(description.GetString(), static_cast<size_t>(description.GetLength())),
            std::string("Korscope\0two tier - Scene1\0\0", 28));
  const HENHMETAFILE picture = view.MakeViewPicture();
  ASSERT_NE(picture, nullptr);
  // (The graphics library keeps a description's first part only.)
  char stored[64] = {};
  ASSERT_GT(::GetEnhMetaFileDescription(picture, sizeof stored, stored), 0u);
  EXPECT_STREQ(stored, "Korscope");
  ::DeleteEnhMetaFile(picture);
  // A page 400 wide: the picture fills its width and, keeping the view's
  // proportions less the scroll bars, only the top of its height; Scene1's
  // table header shows in it.
  CRect client;
  view.GetClientRect(&client);
  const int height = static_cast<int>(std::lround(400.0 * (client.Height() - ::GetSystemMetrics(SM_CYHSCROLL)) /
                                                  (client.Width() - ::GetSystemMetrics(SM_CXVSCROLL))));
  ASSERT_LT(height, 590);
  page.FillSolidRect(0, 0, 400, 600, RGB(255, 255, 255));
  view.OnPrint(&page, &info);
  EXPECT_GT(CountPage(page, 400, 0, height).header, 50);
  EXPECT_EQ(CountPage(page, 400, height + 1, 600).inked, 0) << "below the picture";
  page.SelectObject(previous);
  Close(app);
}

}  // namespace KORVANE_FILE_NAMESPACE

namespace KORVANE_FILE_NAMESPACE {

// The control's strip of scene tabs (a window of the control's own).
KcViewTabs* SceneTabs(KcBrowserView& view) {
  std::vector<HWND> windows{view.GetViewer().GetSafeHwnd()};
  for (size_t i = 0; i < windows.size(); ++i) {
    if (auto* tabs = dynamic_cast<KcViewTabs*>(CWnd::FromHandlePermanent(windows[i]))) return tabs;
    for (HWND child = ::GetWindow(windows[i], GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT))
      windows.push_back(child);
  }
  return nullptr;
}

// The scene names of the tabs, in their order.
std::vector<std::string> TabNames(KcBrowserView& view) {
  std::vector<std::string> names;
  if (KcViewTabs* tabs = SceneTabs(view)) {
    for (int i = 0; i < tabs->GetTabCount(); ++i) {
      const KcViewTabCtrl* entry = tabs->GetEntry(tabs->GetFirstTabOffset() + i);
      if (entry != nullptr) names.emplace_back(entry->text.GetString());
    }
  }
  return names;
}

// A click on the scene's tab, as a person gives it.
bool ClickTab(KcBrowserView& view, const char* scene) {
  KcViewTabs* tabs = SceneTabs(view);
  if (tabs == nullptr) return false;
  for (int i = 0; i < tabs->GetTabCount(); ++i) {
    const KcViewTabCtrl* entry = tabs->GetEntry(tabs->GetFirstTabOffset() + i);
    if (entry == nullptr || entry->text != scene) continue;
    const CRect rect(entry->rect);
    korvane::synthetic::Click(korvane::synthetic::ScreenPoint(tabs->GetSafeHwnd(), rect.CenterPoint().x,
                                                              rect.CenterPoint().y));
    korvane::DispatchPendingMessages();
    return true;
  }
  return false;
}

// Chooses one command in every popup menu that opens, and notes the menus.
class MenuChoice : public korscope_test::LoginAnswer {
 public:
  std::optional<UINT> AnswerPopupMenu(const korvane::PopupMenuQuery& query) override {
    ++menus;
    fromMenuBar = query.fromMenuBar;
    return command;
  }
  UINT command = 0;
  int menus = 0;
  bool fromMenuBar = false;
};

// Whether the tool bar shows the command's button enabled, after the idle
// update of the frame's bars.
bool ButtonEnabled(KcKorscope& app, CToolBar& bar, UINT command) {
  app.OnIdle(0);
  const int index = bar.CommandToIndex(command);
  return index >= 0 && (bar.GetButtonStyle(index) & TBBS_DISABLED) == 0;
}

// The centre of a button of the bar, or (with `arrow`) of its drop-down
// arrow, on the screen.
POINT ButtonPoint(CToolBar& bar, UINT command, bool arrow = false) {
  CRect rect;
  bar.GetItemRect(bar.CommandToIndex(command), &rect);
  const int x = arrow ? rect.right - 4 : rect.left + 8;
  return korvane::synthetic::ScreenPoint(bar.GetSafeHwnd(), x, rect.CenterPoint().y);
}

// The scene the control shows, empty for none.
std::string ShownScene(KcBrowserView& view) {
  CString scene;
  double x = 0, y = 0, zoom = 0;
  return view.GetViewer().GetViewpoint(scene, x, y, zoom) ? std::string(scene.GetString()) : std::string();
}

TEST_F(KorscopeHost, BackGoesBackFromTheNavigateMenuTheBarsButtonAndItsDropDown) {
  MenuChoice choice;
  korvane::ScopedModalResponder responder(choice);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld(m_world.c_str()));
  KcBrowserView& view = *app.GetView();
  ASSERT_TRUE(WaitUntilShown(view, "Scene1"));
  KcMainFrame* frame = app.GetFrame();
  CToolBar& bar = frame->GetNavigationBar();
  EXPECT_FALSE(ButtonEnabled(app, bar, 30105)) << "no history yet";
  EXPECT_TRUE(ButtonEnabled(app, bar, 30107)) << "Reload, with the scene shown";
  EXPECT_FALSE(ButtonEnabled(app, bar, 30108)) << "Stop, with nothing under way";
  // The scene tabs: Customers, then Scene1 again.
  ASSERT_EQ(TabNames(view), (std::vector<std::string>{"Customers", "Scene1"}));
  ASSERT_TRUE(ClickTab(view, "Customers"));
  ASSERT_TRUE(WaitUntilShown(view, "Customers"));
  ASSERT_TRUE(ClickTab(view, "Scene1"));
  ASSERT_TRUE(WaitUntilShown(view, "Scene1"));
  EXPECT_TRUE(ButtonEnabled(app, bar, 30105));

  // Navigate > Back: the menu bar's popup, its update and the command.
  const HMENU menuBar = ::GetMenu(frame->GetSafeHwnd());
  RECT navigate{};
  ASSERT_TRUE(::GetMenuItemRect(frame->GetSafeHwnd(), menuBar, 3, &navigate));
  choice.command = 30105;
  korvane::synthetic::Click({navigate.left + 5, navigate.top + 5});
  korvane::DispatchPendingMessages();
  EXPECT_EQ(choice.menus, 1);
  EXPECT_TRUE(choice.fromMenuBar);
  EXPECT_TRUE(WaitUntilShown(view, "Customers")) << ShownScene(view);

  // The bar's Back button.
  ASSERT_TRUE(ClickTab(view, "Scene1"));
  ASSERT_TRUE(WaitUntilShown(view, "Scene1"));
  korvane::synthetic::Click(ButtonPoint(bar, 30105));
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(WaitUntilShown(view, "Customers")) << ShownScene(view);

  // Its drop-down: the history's first entry.
  ASSERT_TRUE(ClickTab(view, "Scene1"));
  ASSERT_TRUE(WaitUntilShown(view, "Scene1"));
  choice.command = 30230;
  korvane::synthetic::Click(ButtonPoint(bar, 30105, true));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(choice.menus, 2);
  EXPECT_TRUE(WaitUntilShown(view, "Customers")) << ShownScene(view);

  // Reload from the bar shows the scene anew.
  korvane::synthetic::Click(ButtonPoint(bar, 30107));
  korvane::DispatchPendingMessages();
  EXPECT_TRUE(WaitUntilShown(view, "Customers")) << ShownScene(view);
  Close(app);
}

TEST_F(KorscopeHost, StopEndsAFetchUnderWayAndReloadComesBackAfterIt) {
  korscope_test::LoopbackKorweb korweb(korscope_test::ProcessSample::Path());
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  // The query's reply waits in the relay: the control stays busy.
  korviewer4_test::HoldingGateway gateway(korweb.Origin(), "ReqType=Query", 1);
  ASSERT_FALSE(gateway.Origin().empty());
  MenuChoice choice;
  korvane::ScopedModalResponder responder(choice);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld((gateway.Origin() + "/w/demo.kor").c_str()));
  KcBrowserView& view = *app.GetView();
  for (int i = 0; i < 1000 && !gateway.Holding(); ++i) {
    korvane::DispatchPendingMessages();
    Sleep(10);
  }
  ASSERT_TRUE(gateway.Holding());
  CToolBar& bar = app.GetFrame()->GetNavigationBar();
  EXPECT_TRUE(view.GetViewer().Busy());
  EXPECT_TRUE(ButtonEnabled(app, bar, 30108)) << "Stop, with a fetch under way";
  EXPECT_FALSE(ButtonEnabled(app, bar, 30107)) << "Reload, while busy";
  // Navigate > Stop.
  const HMENU menuBar = ::GetMenu(app.GetFrame()->GetSafeHwnd());
  RECT navigate{};
  ASSERT_TRUE(::GetMenuItemRect(app.GetFrame()->GetSafeHwnd(), menuBar, 3, &navigate));
  choice.command = 30108;
  korvane::synthetic::Click({navigate.left + 5, navigate.top + 5});
  korvane::DispatchPendingMessages();
  for (int i = 0; i < 500 && view.GetViewer().Busy(); ++i) {
    korvane::DispatchPendingMessages();
    Sleep(10);
  }
  EXPECT_FALSE(view.GetViewer().Busy());
  EXPECT_FALSE(ButtonEnabled(app, bar, 30108));
  EXPECT_TRUE(ButtonEnabled(app, bar, 30107));
  gateway.Release();
  Close(app);
}

TEST_F(KorscopeHost, AWorldThatFailsToOpenLeavesNoScenesOfTheOneBefore) {
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
  ASSERT_TRUE(app.OpenWorld(m_world.c_str()));
  KcBrowserView& view = *app.GetView();
  ASSERT_TRUE(WaitUntilShown(view));
  EXPECT_EQ(TabNames(view).size(), 2u);
  EXPECT_FALSE(app.OpenWorld((m_folder.Path() + "/missing.kor").c_str()));
  korvane::DispatchPendingMessages();
  EXPECT_EQ(TabNames(view), std::vector<std::string>{});
  EXPECT_EQ(ShownScene(view), "");
  EXPECT_EQ(std::string(app.GetDocument()->GetTitle()), "Untitled");
  Close(app);
}

// Answers every message box with OK and notes its text.
class BoxNotes : public korvane::ModalResponder {
 public:
  std::optional<int> AnswerMessageBox(const korvane::MessageBoxQuery& box) override {
    boxes.push_back(box.text);
    return IDOK;
  }
  std::vector<std::string> boxes;
};

TEST_F(KorscopeHost, ADamagedWorldFileSaysWhyItDoesNotOpen) {
  const std::string whole = FileText(m_world);
  const std::string globals = SamplePart("demo.gbl"), scene = SamplePart("Scene1.scn"), access = SamplePart("demo.kwa");
  std::string garbage(3000, '\0');
  std::srand(89);
  for (char& c : garbage) c = static_cast<char>(std::rand() & 0xFF);
  const std::string folder = m_folder.Path() + "/damaged/";
  std::filesystem::create_directories(folder + "folder.kor");
  using Streams = std::vector<std::pair<std::string, std::string>>;
  struct Damaged {
    const char* name;
    std::string bytes;  // the file's bytes, when it is not a world file of streams
    Streams streams;
  };
  const std::vector<Damaged> files = {
      {"empty.kor", "", {}},
      {"garbage.kor", garbage, {}},
      {"text.kor", "a world\nof words\n", {}},
      {"picture.kor", SamplePart("logo.png"), {}},
      {"cut.kor", whole.substr(0, whole.size() * 2 / 5), {}},
      {"end cut.kor", whole.substr(0, whole.size() - 7), {}},
      {"header only.kor", whole.substr(0, 10), {}},
      {"no globals.kor", "", {{"demo.kwa", access}, {"Scene1.scn", scene}}},
      {"garbage globals.kor", "", {{"demo.kwa", access}, {"demo.gbl", garbage}}},
      {"cut globals.kor", "", {{"demo.kwa", access}, {"demo.gbl", globals.substr(0, globals.size() / 2)}}},
      {"garbage scene.kor", "", {{"demo.kwa", access}, {"demo.gbl", globals}, {"Scene1.scn", garbage}}},
      {"garbage image.kor", "", {{"demo.kwa", access}, {"demo.gbl", globals}, {"logo.img", garbage}}},
      {"folder.kor", "", {}},
  };
  BoxNotes notes;
  korvane::ScopedModalResponder responder(notes);
  KcKorscope app;
  CString reason;
  ASSERT_TRUE(app.Start(640, 480, true, reason)) << static_cast<LPCTSTR>(reason);
  for (const Damaged& file : files) {
    const std::string path = folder + file.name;
    if (!file.streams.empty()) {
      ASSERT_TRUE(WriteWorldFile(path, file.streams)) << file.name;
    } else if (std::string(file.name) != "folder.kor") {
      std::ofstream(path, std::ios::binary) << file.bytes;
    }
    notes.boxes.clear();
    EXPECT_FALSE(app.OpenWorld(path.c_str())) << file.name;
    const std::vector<std::string> errors = app.GetView()->TakeErrors();
    EXPECT_EQ(errors, std::vector<std::string>{"Error: Failed to load '" + path + "'"}) << file.name;
    // A box before the control's own report says why.
    std::string why;
    for (const std::string& box : notes.boxes)
      if (box.rfind("Error: Failed to load", 0) != 0) why += box + "; ";
    EXPECT_FALSE(why.empty()) << file.name;
    std::printf("%s: %s\n", file.name, why.c_str());
  }
  Close(app);
}

TEST_F(KorscopeHost, WorldsWhoseNamesNeedEncodingOpenFromKorweb) {
  korscope_test::LoginAnswer login;
  korvane::ScopedModalResponder responder(login);
  korscope_test::LoopbackKorweb korweb(korscope_test::ProcessSample::Path(), true);
  ASSERT_FALSE(korweb.Origin().empty()) << korweb.Log();
  struct Named {
    const char* name;
    const char* typed;  // as a person types the address
  };
  for (const Named& world : {Named{"café", "café"}, Named{"世界", "%E4%B8%96%E7%95%8C"},
                             Named{"two words", "two%20words"}}) {
    ASSERT_TRUE(korscope_test::CopySampleWorld(korscope_test::ProcessSample::Path() + "/worlds/w/", world.name))
        << world.name;
    KcKorscope app;
    CString reason;
    ASSERT_TRUE(app.Start(800, 600, true, reason)) << static_cast<LPCTSTR>(reason);
    ASSERT_TRUE(app.OpenWorld((korweb.Origin() + "/w/" + world.typed + ".kor").c_str()))
        << world.name << "\n" << korweb.Log();
    KcBrowserView& view = *app.GetView();
    EXPECT_TRUE(WaitUntilShown(view, "Scene1")) << world.name << ": "
                                                << (view.TakeErrors().empty() ? "" : view.TakeErrors()[0]);
    EXPECT_EQ(std::string(app.GetDocument()->GetTitle()), std::string(world.name) + ".kor");
    Close(app);
  }
  // Each Scene request named its world once encoded.
  const std::string log = korweb.Log();
  EXPECT_EQ(log.find("Scene 404"), std::string::npos) << log;
}

}  // namespace KORVANE_FILE_NAMESPACE
