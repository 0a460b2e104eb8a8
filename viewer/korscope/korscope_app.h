// KcKorscope: the stand-alone viewer's application: one document, its main
// frame and the view that hosts the viewer control. The control is made by
// its class id; when the class is not registered yet, the control's library
// beside the program is registered first. The frame's texts and menu come
// from korscope's resource library (korscoperes.dll).
#pragma once

#include "platform/afx/win_app.h"

class KcBrowserDoc;
class KcBrowserView;
class KcMainFrame;

class KcKorscope : public CWinApp {
 public:
  KcKorscope();
  ~KcKorscope() override;

  // Loads the resource library and makes the frame, its view and the
  // control, the frame's outer size width x height, shown when bVisible.
  // False with the reason when any of them cannot be made.
  bool Start(int width, int height, bool bVisible, CString& reason);
  // Opens the world (a path or a web address) in the document.
  bool OpenWorld(const CString& world);

  KcBrowserDoc* GetDocument() const { return m_pDocument; }
  KcBrowserView* GetView() const;
  KcMainFrame* GetFrame() const;

  // Registers the viewer control's library from the program's folder;
  // false when it cannot be loaded or refuses.
  static bool RegisterViewerControl();

 protected:
  // Open Web Address: the dialog, then the world of the address it took
  // (the world file of a published page's address).
  afx_msg void OnOpenWebAddress();
  DECLARE_MESSAGE_MAP()

 private:
  HINSTANCE m_hResources = nullptr;
  KcBrowserDoc* m_pDocument = nullptr;
};
