// KcDrawingCmd, the base of every command that concerns one scene, and the
// scene commands: insert (new or given), rename and delete.
//
// Two documents carry modified flags for the scene commands: the project,
// through KcDocCommand when a command modifies it, and the component
// document that stores the command's scene. The commands other than insert
// and delete keep the component document's flag of their construction
// (a global parameter command the project's), set it in Do and Redo and
// put it back in Undo. Each command holds its scene (and its viewpoint or
// parameter) for as long as it lives, so an object a command deleted comes
// back unchanged on undo. Hints go through the project's broadcast with no
// sender.
#pragma once

#include "client/korbench/design/project_doc_cmd.h"

class KcDrawing;

class KcDrawingCmd : public KcProjectDocCmd {
  DECLARE_DYNAMIC(KcDrawingCmd)
 public:
  // Holds a reference to the scene (which may be null).
  KcDrawingCmd(KcProjectDoc* document, KcDrawing* drawing, UINT nameId, bool modifies);
  bool IsDrawingCmd() const override { return true; }

  KcDrawing* GetDrawing() const { return m_drawing; }
  // The component document of the scene (for a data set's template, that
  // of the project scene holding it); null without a scene.
  CDocument* GetDocument() const;

 protected:
  ~KcDrawingCmd() override;
  // Holds the scene, the previous one released.
  void SetDrawing(KcDrawing* drawing);
  // The document whose flag the command keeps: the scene's component
  // document, or the project without a scene.
  CDocument* GetFlagDocument() const;
  // Keeps that document's flag as the saved flag.
  void SaveFlagOfFlagDocument();
  void FlagOn() const;
  void FlagBack() const;
  void BroadcastHint(int hint, CObject* hintObject) const;

 private:
  KcDrawing* m_drawing = nullptr;
};

// A new scene (the new-scene dialog proposes a unique name) or a given one.
class KcInsertDrawingCmd : public KcDrawingCmd {
 public:
  KcInsertDrawingCmd(KcProjectDoc* document, const CString& proposedName, bool ask);
  KcInsertDrawingCmd(KcProjectDoc* document, KcDrawing* drawing, bool ask);

  bool CanRepeat() const override { return true; }
  int GetKind() const override { return 0; }
  bool IsInsertDeleteCmd() const override { return true; }
  // The dialog, the new or asked scene added to the project; hint 8.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  // A new scene proposed under the inserted one's name, run at once.
  KcCommand* CreateRepeatCommand() override;

 private:
  CString m_proposedName;
  bool m_ask;
};

class KcRenameDrawingCmd : public KcDrawingCmd {
 public:
  // An empty name asks for one in the rename dialog.
  KcRenameDrawingCmd(KcDrawing* drawing, const CString& newName);

  int GetKind() const override { return 1; }
  // Keeps the current name; fails for an empty one.
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The name checked and set; the component document marked; hint 32.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_newName;
  CString m_nameBefore;
  CString m_nameAfter;
  BOOL m_componentModified;
};

class KcDeleteDrawingCmd : public KcDrawingCmd {
 public:
  explicit KcDeleteDrawingCmd(KcDrawing* drawing);

  int GetKind() const override { return 0; }
  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};
