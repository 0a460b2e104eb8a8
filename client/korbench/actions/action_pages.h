// The pages that each edit one kind of event action inside the
// perform-action page.
#pragma once

#include "client/korbench/actions/embedded_page.h"

class KcDrawing;

// A jump: the scene to show (any scene of the project, or a formula giving
// its name) and the viewpoint to show it at.
class KcActionJumpPpg : public KcActionPpg {
 public:
  KcActionJumpPpg(CWnd* owner, KcEventActionPpg* actionPage);

  BOOL OnInitDialog() override;
  // The scene being edited and the default viewpoint.
  void ResetPage() override;
  bool LoadAction(const KcAction* action) override;
  // 15312 for an empty scene or viewpoint; a text that does not parse as a
  // string is reported by the parser.
  bool SaveAction() override;

  // The scene of the selected item, else the project's scene named by the
  // combo's text, else null.
  KcDrawing* GetTargetScene() const;
  // Lists the scene's viewpoints (none for null).
  bool FillViewpoints(KcDrawing* scene);
  const CString& GetSceneText() const { return m_sceneText; }
  const CString& GetViewpointText() const { return m_viewpointText; }

 protected:
  afx_msg void OnSceneChange();
  afx_msg void OnViewpointChange();
  afx_msg LRESULT OnPostAction(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_sceneText;
  CString m_viewpointText;
  KcDrawing* m_viewpointsScene = nullptr;
};
