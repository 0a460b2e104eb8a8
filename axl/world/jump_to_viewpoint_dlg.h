// Jump To: the user picks a scene and one of its viewpoints, or types a
// location and a zoom, and confirms with Jump; the caller performs the
// jump. Opened over a world (its scene list, hidden scenes left out but for
// the preset one) or over a viewpoint list of the caller's own (the scene
// box then shows only the preset scene, disabled). The caller sets the
// scene name, viewpoint name, x, y (inches) and zoom (percent) before
// DoModal and reads them after OK.
#pragma once

#include "axl/world/viewpoint.h"
#include "gpk/objects/dimension.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/dialog.h"

class KcWorldApp;

class KcJumpToViewpointDlg : public CDialog {
 public:
  // The private message a selection change posts (wParam: the control).
  static constexpr UINT kUserNotify = WM_USER + 0x1000;

  KcJumpToViewpointDlg(KcWorldApp* world, bool help, CWnd* parent = nullptr);
  // The dialog keeps its own list, with a reference to each viewpoint.
  KcJumpToViewpointDlg(const KcViewpointDLP* viewpoints, bool help, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;
  virtual LRESULT OnUserNotify(WPARAM wParam, LPARAM lParam);

  CString m_sceneName;
  CString m_viewpointName;
  KcDimension m_x;
  KcDimension m_y;
  double m_zoom = 100.0;

 protected:
  afx_msg void OnChangeEditX();
  afx_msg void OnChangeEditY();
  afx_msg void OnChangeEditZ();
  afx_msg void OnSelChangeSceneCombo();
  afx_msg void OnSelChangeViewpointList();
  afx_msg void OnDblClkViewpointList();
  afx_msg LRESULT OnUserNotifyMessage(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

  // The scene's viewpoints into the list box, each item carrying its
  // viewpoint.
  void PopulateViewpoints();
  // The edits from the viewpoint (or from the members without one).
  void SelectViewpoint(const KcViewpoint* viewpoint);
  // The zoom edit's number: blanks and at most one "%" may follow it; it
  // must be finite and above 0.
  bool GetZValue(double& zoom) const;

 private:
  // Typing in an edit that has the focus clears the viewpoint selection.
  void OnEditChange(int id);
  CWnd* Item(int id) const { return GetDlgItem(id); }

  KcWorldApp* m_world = nullptr;
  KcViewpointDLP m_viewpoints;
};
