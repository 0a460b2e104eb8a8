// The saved window states of a project's frames and world-tree branch,
// written as the last member of the workspace file. Each state records one
// window: a query frame (kind 0), a scene frame (1), the world frame (2) or
// the world tree (3). A state is captured from its window before a save
// (Capture) and, after an open, re-creates its window and gives it the
// recorded look (Restore, then Apply through the frame's queue); those
// steps are in persistent_state_windows.cpp.
//
// List: WORD version (written 0x101; 0x100 read), i32 count, then per entry
// in 0x101 an i16 kind (-1 an empty entry) and the state's record, in 0x100
// an archived object of the older family, converted to the current one.
// Child-frame record: WORD 0x200, the window placement (i32 length, u32
// flags, i32 show command, minimised and maximised x, y, the normal
// rectangle's top, bottom, left, right), u8 was-active; then the kind's
// part with its own WORD 0x200. Another record version raises the format
// exception (cause 1); an unknown list version the archive exception; an
// unknown kind the user exception.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/archive.h"
#include "platform/afx/arrays.h"
#include "platform/afx/object.h"

class CDocument;
class CWnd;
class KcDrawing;
class KcProjectDoc;
class KcWorldTree;

// The Windows placement record of a frame.
struct KsWindowPlacement {
  int32_t length = 44;
  uint32_t flags = 0;
  int32_t showCommand = 1;
  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  int32_t top = 0, bottom = 0, left = 0, right = 0;

  // The fields in the record's order.
  void Serialize(CArchive& ar);
};

class KcPersistentStateEx {
 public:
  enum KeKind : int16_t { QueryFrame = 0, SceneFrame = 1, WorldFrame = 2, WorldTree = 3 };
  static constexpr WORD kRecordVersion = 0x200;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();
  virtual int GetKind() const = 0;
  // The base part takes the archive's document as the state's document.
  virtual void Serialize(CArchive& ar);
  CDocument* GetDocument() const { return m_document; }
  void SetDocument(CDocument* document) { m_document = document; }
  // The window the state describes (none while no window exists).
  CWnd* GetWindow() const { return m_window; }
  void SetWindow(CWnd* window) { m_window = window; }
  // Reads the window's state; whether it could.
  virtual bool Capture() { return false; }
  // Makes the window exist for the state and arranges for the state to be
  // applied; whether it could.
  virtual bool Restore() { return false; }

  // A new empty state of the kind; null for any other.
  static KcPersistentStateEx* CreateByKind(int kind);
  // The i16 kind (-1 for none) and the record.
  static void Write(CArchive& ar, KcPersistentStateEx* state);
  // Null for -1; the user exception for an unknown kind.
  static KcPersistentStateEx* Read(CArchive& ar);

 protected:
  KcPersistentStateEx() = default;
  virtual ~KcPersistentStateEx() = default;

 private:
  CDocument* m_document = nullptr;
  CWnd* m_window = nullptr;
  ULONG m_refCount = 1;
};

// A new state of the type (0 query frame, 1 scene frame, 2 world frame, 3
// world tree), unattached to a window or document; none for any other
// number.
KcPersistentStateEx* CreatePersistentState(int type);

class KcChildFrameStateEx : public KcPersistentStateEx {
 public:
  void Serialize(CArchive& ar) override;
  // The frame's placement and whether it is the active MDI child.
  bool Capture() override;
  // A state with a window answers true. Otherwise the frame is opened
  // (CreateWindow, invisible) with the lowest free child id from 0xFF00,
  // bound to the state and sent the state (message 0xA91, a reference
  // held); false when no frame opens.
  bool Restore() override;
  // Opens the frame for the state through the main frame, invisible.
  virtual CWnd* CreateWindow() { return nullptr; }
  // Gives the frame the recorded placement and its first update; the frame
  // that was active when the world was saved ends up active.
  virtual bool Apply(CWnd* window);
  KsWindowPlacement m_placement;
  bool m_wasActive = false;
};

class KcDataFrameStateEx : public KcChildFrameStateEx {
 public:
  int GetKind() const override { return QueryFrame; }
  void Serialize(CArchive& ar) override;
  bool Capture() override;
  bool Restore() override;
  CWnd* CreateWindow() override;
  // The recorded view; a data sheet opens as the diagram when the query's
  // diagram is valid, else as the SQL text.
  bool Apply(CWnd* window) override;
  CString m_queryName;
  int32_t m_viewMode = 0;
};

class KcGraphicsFrameStateEx : public KcChildFrameStateEx {
 public:
  int GetKind() const override { return SceneFrame; }
  void Serialize(CArchive& ar) override;
  // The scene's dotted object path, the level's index and the mode.
  bool Capture() override;
  // The scene of the recorded path (case ignored) at the level of the
  // index (the first level when there is none), in design mode whatever
  // was recorded.
  bool Restore() override;
  CWnd* CreateWindow() override;
  // The scene of the document whose dotted object path is the one given
  // (case ignored), nested scenes included; null when there is none.
  static KcDrawing* FindDrawing(KcProjectDoc* document, const CString& path);
  CString m_drawingPath;
  int32_t m_levelIndex = -1;
  int32_t m_mode = 0;
};

class KcWorldFrameStateEx : public KcChildFrameStateEx {
 public:
  int GetKind() const override { return WorldFrame; }
  void Serialize(CArchive& ar) override;
  bool Capture() override;
  bool Restore() override;
  CWnd* CreateWindow() override;
  int32_t m_view = 0;
};

class KcWorldTreeStateEx : public KcPersistentStateEx {
 public:
  int GetKind() const override { return WorldTree; }
  void Serialize(CArchive& ar) override;
  // The states of the document's branch in pre-order, masked to selected,
  // bold and expanded. Always true.
  bool Capture() override;
  // Selects and expands the branch's items as recorded, in pre-order, as
  // long as recorded states remain; false when the branch has no item.
  bool Restore() override;
  // The tree (the state's window, else the main frame's world tree).
  KcWorldTree* GetTree() const;
  // One per item of the branch in pre-order: selected 0x2, bold 0x10,
  // expanded 0x20.
  CDWordArray m_itemStates;
  int m_readPosition = 0;
};

// A window whose state the workspace keeps (a frame or view), registered
// with its project as a state holder. CreatePersistentState gives a new
// state of the window's kind for the document (null: none to keep);
// SaveState captures the window into a state, RestoreState applies one;
// both answer false for a state of another kind.
class KiPersistentStateImpl {
 public:
  virtual ~KiPersistentStateImpl() = default;
  virtual KcPersistentStateEx* CreatePersistentState(CDocument* document) = 0;
  virtual bool SaveState(KcPersistentStateEx* state) = 0;
  virtual bool RestoreState(KcPersistentStateEx* state) = 0;
};

class KcPersistentStateDLP : public TRefPtrList<KcPersistentStateEx> {
 public:
  static constexpr WORD kListVersion = 0x101;
  static constexpr WORD kOlderListVersion = 0x100;
  void Serialize(CArchive& ar);
};

// ------------------------------------------------ the older family (read)
// Class-library objects of serial schema 1 found in lists of version 0x100;
// each converts to its current counterpart.
class KcPersistentState : public CObject {
  DECLARE_SERIAL(KcPersistentState)
 public:
  void Serialize(CArchive&) override {}
  // The current state with the same fields; null for the bases.
  virtual KcPersistentStateEx* CreateStateEx() const { return nullptr; }
};

class KcChildFrameState : public KcPersistentState {
  DECLARE_SERIAL(KcChildFrameState)
 public:
  static constexpr WORD kOlderVersion = 0x101;
  void Serialize(CArchive& ar) override;

 protected:
  void CopyInto(KcChildFrameStateEx* state) const;
  KsWindowPlacement m_placement;
  int32_t m_wasActive = 0;
};

class KcDataFrameState : public KcChildFrameState {
  DECLARE_SERIAL(KcDataFrameState)
 public:
  void Serialize(CArchive& ar) override;
  KcPersistentStateEx* CreateStateEx() const override;

 private:
  CString m_queryName;
  int32_t m_viewMode = 0;
};

class KcGraphicsFrameState : public KcChildFrameState {
  DECLARE_SERIAL(KcGraphicsFrameState)
 public:
  void Serialize(CArchive& ar) override;
  KcPersistentStateEx* CreateStateEx() const override;

 private:
  CString m_drawingPath;
  int32_t m_levelIndex = -1;
  int32_t m_mode = 0;
};

class KcWorldFrameState : public KcChildFrameState {
  DECLARE_SERIAL(KcWorldFrameState)
 public:
  void Serialize(CArchive& ar) override;
  KcPersistentStateEx* CreateStateEx() const override;

 private:
  int32_t m_view = 0;
};

class KcProjectTreeCtrlState : public KcPersistentState {
  DECLARE_SERIAL(KcProjectTreeCtrlState)
 public:
  void Serialize(CArchive& ar) override;
  KcPersistentStateEx* CreateStateEx() const override;

 private:
  CDWordArray m_itemStates;
};
