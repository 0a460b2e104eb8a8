// The level-of-detail commands: KcLODCmd, the base of every command that
// edits something inside one level of a scene (levels, shapes, properties,
// event methods), and the commands on the levels themselves: edit the
// bounds (through the level-of-detail editor), insert a level and delete
// one.
//
// A KcLODCmd keeps the modified flag of the scene's own document (its
// component document, else the project) and marks that document; the
// project's flag is left alone. The bounds state a command keeps is the
// whole of it: the first bound, the selector formula and the transition
// list, copied before (EnableUndo) and after (EnableRedo) the change.
// Inserted and deleted levels stay alive in the command, so undo and redo
// put back the same level objects.
#pragma once

#include "client/korbench/design/drawing_cmd.h"

class KcDrawingLevel;
class KcNftn;
class KcNftnDLP;

class KcLODCmd : public KcDrawingCmd {
  DECLARE_DYNAMIC(KcLODCmd)
 public:
  // Holds the scene and the level (either may be null) and keeps the flag
  // of the scene's document.
  KcLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, UINT nameId);
  KcLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, const CString& name);

  bool Do() override;
  bool Undo() override;
  bool Redo() override;

  KcDrawingLevel* GetLevel() const { return m_level; }

 protected:
  ~KcLODCmd() override;
  void SetLevel(KcDrawingLevel* level);

 private:
  KcDrawingLevel* m_level = nullptr;
};

// The bounds of a scene as a command keeps them: owned copies of the first
// bound, the selector and the transition list.
class KcLODBounds {
 public:
  KcLODBounds() = default;
  KcLODBounds(const KcLODBounds&) = delete;
  KcLODBounds& operator=(const KcLODBounds&) = delete;
  ~KcLODBounds();

  bool IsTaken() const { return m_transitions != nullptr; }
  // Copies of the scene's bounds in place of those held.
  void Take(const KcDrawing* drawing);
  // Fresh copies of the held bounds go to the scene.
  void Give(KcDrawing* drawing) const;

 private:
  void Clear();

  KcNftn* m_firstBound = nullptr;
  KcNftn* m_selector = nullptr;
  KcNftnDLP* m_transitions = nullptr;
};

class KcLODTransitionsCmd : public KcLODCmd {
 public:
  using KcLODCmd::KcLODCmd;
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The bounds before (after) back on the scene; fails without a scene.
  bool Undo() override;
  bool Redo() override;

 protected:
  KcLODBounds m_before;
  KcLODBounds m_after;
};

class KcEditLODTransitionsCmd : public KcLODTransitionsCmd {
 public:
  KcEditLODTransitionsCmd(KcProjectDoc* document, KcDrawing* drawing, bool showEditor);
  // With the flag, the level-of-detail editor on the scene; anything but OK
  // fails and nothing is recorded.
  bool Do() override;

 private:
  bool m_showEditor;
};

// The level moves that insert and delete share.
class KcEditLODListCmd : public KcLODTransitionsCmd {
 public:
  using KcLODTransitionsCmd::KcLODTransitionsCmd;
  bool EnableUndo() override;
  bool EnableRedo() override;

  // The level after the command's level in its scene (a reference the
  // caller releases), null when it is the last or not in the scene.
  KcDrawingLevel* GetNextLevel() const;
  // Hint 6, the level out of the scene, hint 9. With no next level the
  // scene's last level is named as the one to show in its place.
  bool RemoveLevel(KcDrawingLevel* nextLevel);
  // The level back in front of the next level (at the end without one);
  // hint 9.
  bool ReinsertLevel(KcDrawingLevel* nextLevel);

 protected:
  ~KcEditLODListCmd() override;

  KcDrawingLevel* m_nextBefore = nullptr;
  KcDrawingLevel* m_nextAfter = nullptr;

 private:
  static void Hold(KcDrawingLevel*& held, KcDrawingLevel* level);
};

class KcInsertLODCmd : public KcEditLODListCmd {
 public:
  // A given level goes in front of insertBefore (at the end without it); no
  // level: a new one is appended, after question 17252 when asked.
  KcInsertLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* insertBefore,
                 bool ask);

  bool CanRepeat() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  // One more new level, copied from the last one without asking.
  KcCommand* CreateRepeatCommand() override;

 protected:
  ~KcInsertLODCmd() override;

 private:
  bool m_ask;
  KcDrawingLevel* m_insertBefore = nullptr;
};

class KcDeleteLODCmd : public KcEditLODListCmd {
 public:
  KcDeleteLODCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level);
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};
