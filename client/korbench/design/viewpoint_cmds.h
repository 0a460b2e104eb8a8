// The viewpoint commands of a scene: insert, delete, rename and edit. They
// leave the project's flag alone and mark the scene's component document
// (see design/drawing_cmd.h); hints 26 and 27 announce inserted and deleted
// viewpoints, 28 a renamed or edited one.
#pragma once

#include "client/korbench/design/drawing_cmd.h"

class KcViewpoint;

// The base of the viewpoint commands: the viewpoint (a reference) of a
// scene.
class KcViewpointCmd : public KcDrawingCmd {
 public:
  KcViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint, UINT nameId);
  int GetKind() const override { return 1; }
  KcViewpoint* GetViewpoint() const { return m_viewpoint; }

 protected:
  ~KcViewpointCmd() override;
  void SetViewpoint(KcViewpoint* viewpoint);
  // Hint 26 or 27 with the viewpoint.
  void BroadcastInsertedOrDeleted(int hint) const;
  // Hint 28 with the viewpoint and its name before the change.
  void BroadcastEdited(const CString& previousName) const;

 private:
  KcViewpoint* m_viewpoint = nullptr;
};

class KcInsertViewpointCmd : public KcViewpointCmd {
 public:
  // A new viewpoint named uniquely from the name (empty: "Viewpoint%d").
  KcInsertViewpointCmd(KcDrawing* drawing, const CString& name, bool ask);
  KcInsertViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint, bool ask);

  bool CanRepeat() const override { return true; }
  int GetKind() const override { return 4; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  KcCommand* CreateRepeatCommand() override;

 private:
  CString m_name;
  bool m_ask;
};

class KcDeleteViewpointCmd : public KcViewpointCmd {
 public:
  KcDeleteViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint);
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};

class KcRenameViewpointCmd : public KcViewpointCmd {
 public:
  KcRenameViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint, const CString& newName);
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_newName;
  CString m_nameBefore;
  CString m_nameAfter;
};

class KcEditPropertiesViewpointCmd : public KcViewpointCmd {
 public:
  KcEditPropertiesViewpointCmd(KcDrawing* drawing, KcViewpoint* viewpoint);
  // Copies of the viewpoint before and after the dialog.
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditPropertiesViewpointCmd() override;

 private:
  KcViewpoint* m_before = nullptr;
  KcViewpoint* m_after = nullptr;
};
