// KcKorscope: the stand-alone viewer's application: one document, its main
// frame and the view that hosts the viewer control. The control is made by
// its class id; when the class is not registered yet, the control's library
// beside the program is registered first. The frame's texts and menu come
// from korscope's resource library (korscoperes.dll). On the application
// base: its registry settings, the profile "Korscope" (under the suite's
// registry key) that keeps the main window's placement, and the about box.
// Help is korscope's help pages (CKorHTMLHelp "Korscope"): F1 anywhere, the
// Help menu's Help Topics and every help request of the class library.
#pragma once

#include "datapak/html_help.h"
#include "winext/app/about_box.h"
#include "winext/app/application.h"
#include "winext/app/registry_settings.h"

class CDocTemplate;
class KcBrowserDoc;
class KcBrowserView;
class KcMainFrame;

// Korscope's registry settings: the base's.
class KcKorscopeRegistrySettings : public KcRegistrySettings {
 public:
  using KcRegistrySettings::KcRegistrySettings;
};

// Korscope's about box: the base's.
class KcKorscopeAboutBox : public KcAboutBox {
 public:
  using KcAboutBox::KcAboutBox;
};

class KcKorscope : public KcApplication {
 public:
  KcKorscope();
  ~KcKorscope() override;

  // The application base's start-up (settings, the resource library
  // korscoperes.dll, components, splash screen, the registry key and the
  // profile "Korscope", the document template, the command line and the
  // shell command, which makes the document, the frame, its view and the
  // control); then the main window comes to the foreground with the default
  // user-interface font, and the application's name becomes string 57344.
  BOOL InitInstance() override;
  // InitInstance with an empty command line (a new document), the frame
  // shown when bVisible. The frame's outer size is width x height; with 0
  // it keeps the placement the profile saved (the default size without
  // one). False with the reason when any part cannot be made.
  bool Start(int width, int height, bool bVisible, CString& reason);
  // Opens the world (a path or a web address) in the document.
  bool OpenWorld(const CString& world);

  // A key-down of F1 asks for help with the data -1 and the command 3; the
  // key then goes on as usual.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // The application's help: the help pages' DoHtmlHelp with the same data
  // and command.
  void WinHelp(DWORD_PTR dwData, UINT nCmd) override;

  KcBrowserDoc* GetDocument() const { return m_pDocument; }
  KcBrowserView* GetView() const;
  KcMainFrame* GetFrame() const;

  // Registers the viewer control's library from the program's folder;
  // false when it cannot be loaded or refuses.
  static bool RegisterViewerControl();

 protected:
  bool OnNewRegistrySettings() override;
  int GetSplashScreenBitmapID() override { return 131; }
  LPCTSTR GetResourceDLLName() override { return "korscoperes.dll"; }
  LPCTSTR GetRegistryProfileName() override { return "Korscope"; }
  OLE_APPTYPE GetOleAppType() override { return OAT_DOC_OBJECT_SERVER; }
  KcAboutBox* OnNewAboutDlg() override { return new KcKorscopeAboutBox(m_pMainWnd); }
  // One single-document template: resource 128, KcBrowserDoc, KcMainFrame,
  // KcBrowserView. False when the resource library lacks the frame.
  bool CreateDocTemplates() override;
  // No frame (the template makes it); with a user interface that reads
  // right to left the process's default layout becomes right to left.
  bool CreateMainFrame() override;
  // A size given by Start wins over a maximised placement.
  bool preCommandLineOperations() override;

  // Open Web Address: the dialog, then the world of the address it took
  // (the world file of a published page's address).
  afx_msg void OnOpenWebAddress();
  DECLARE_MESSAGE_MAP()

 private:
  CKorHTMLHelp m_help{"Korscope"};
  CDocTemplate* m_pTemplate = nullptr;
  KcBrowserDoc* m_pDocument = nullptr;
  // Why InitInstance failed, when a part of korscope's own said so.
  CString m_failure;
  bool m_bSizeGiven = false;
};
