// The parameter commands of a scene or, without a scene, of the whole
// project: insert, delete, rename and edit. A scene parameter marks the
// scene's component document, a global one the project (see
// design/drawing_cmd.h); hints 13 and 14 announce inserted and deleted
// parameters, 15 a renamed or edited one.
#pragma once

#include "client/korbench/design/drawing_cmd.h"

class KcVariable;

// The base of the parameter commands: the parameter (a reference) of a
// scene or of the project.
class KcParameterCmd : public KcDrawingCmd {
 public:
  KcParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter, UINT nameId);
  int GetKind() const override { return 1; }
  KcVariable* GetParameter() const { return m_parameter; }

 protected:
  ~KcParameterCmd() override;
  void SetParameter(KcVariable* parameter);
  // Hint 13 or 14 with the parameter.
  void BroadcastInsertedOrDeleted(int hint) const;
  // Hint 15 with the parameter and its name before the change.
  void BroadcastEdited(const CString& previousName) const;

 private:
  KcVariable* m_parameter = nullptr;
};

class KcInsertParameterCmd : public KcParameterCmd {
 public:
  // A new parameter named uniquely from the name (empty: "Param%d").
  KcInsertParameterCmd(KcProjectDoc* document, KcDrawing* drawing, const CString& name, bool ask);
  KcInsertParameterCmd(KcProjectDoc* document, KcVariable* parameter, KcDrawing* drawing, bool ask);

  bool CanRepeat() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  KcCommand* CreateRepeatCommand() override;

 private:
  CString m_name;
  bool m_ask;
};

class KcDeleteParameterCmd : public KcParameterCmd {
 public:
  KcDeleteParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter);
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};

class KcRenameParameterCmd : public KcParameterCmd {
 public:
  KcRenameParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter, const CString& newName);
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

class KcEditPropertiesParameterCmd : public KcParameterCmd {
 public:
  KcEditPropertiesParameterCmd(KcProjectDoc* document, KcDrawing* drawing, KcVariable* parameter);
  // Copies of the parameter before and after the dialog.
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditPropertiesParameterCmd() override;

 private:
  KcVariable* m_before = nullptr;
  KcVariable* m_after = nullptr;
};
