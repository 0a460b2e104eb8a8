// The world-resource commands: inserting, deleting, renaming and editing the
// colour maps, colour sequences, viewer classes and global (stock) images of
// a world project. Each is an undoable project command of kind 1 built by
// one of the project's operations (project/project_resources.cpp,
// project/project_viewer_classes.cpp) and run through
// KcProjectDoc::ExecuteCommand; it changes the project through the
// project's own resource operations and announces the change: hint 33 for
// inserted or removed colour resources, 34 for a renamed or edited one, 35
// and 36 the same for images, 22 (inserted), 23 (deleted) and 25 (renamed or
// edited) for viewer classes.
//
// The colour-map and colour-sequence families differ only in the project
// operations they call (KsExecResKind); the classes named after them are
// thin. Every command holds a reference to its resource or image for as
// long as it lives, so a deleted one comes back unchanged on undo. An edit
// keeps a copy of the state before and after; undo and redo copy one of
// them back into the resource through the resource's own record. A viewer
// class lives in a graph of classes named as each other's parents, so the
// insert and delete commands keep copies of the whole dictionary before and
// after and undo or redo by restoring the dictionary from them.
#pragma once

#include "client/korbench/design/project_doc_cmd.h"
#include "platform/afx/cstring.h"

class KcExecRes;
class KcPicture;
class KcStockData;
class KcStockImage;
class KcViewerClass;
class KcViewerClassHDP;

// The project operations of one kind of colour resource.
struct KsExecResKind {
  UINT insertNameId;
  UINT deleteNameId;
  UINT renameNameId;
  UINT editNameId;
  // A new resource named uniquely from the name (none: the kind's pattern).
  KcExecRes* (*create)(KcProjectDoc* document, const CString& name);
  // The kind's dialog over the resource; whether OK was chosen.
  bool (*edit)(KcProjectDoc* document, KcExecRes* resource, bool isNew);
};

extern const KsExecResKind kColorMapKind;
extern const KsExecResKind kColorSequenceKind;

class KcResourceCmd : public KcProjectDocCmd {
  DECLARE_DYNAMIC(KcResourceCmd)
 public:
  using KcProjectDocCmd::KcProjectDocCmd;
  bool IsResourceCmd() const override { return true; }
  int GetKind() const override { return 1; }

 protected:
  void Broadcast(int hint, CObject* hintObject) const;
};

// ------------------------------------------------- colour maps and sequences

// The base of the colour-resource commands: the kind and the resource (a
// reference).
class KcExecResCmd : public KcResourceCmd {
 public:
  KcExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource, UINT nameId);
  KcExecRes* GetResource() const { return m_resource; }

 protected:
  ~KcExecResCmd() override;
  void SetResource(KcExecRes* resource);
  // Hint 33 with the resource inserted or removed.
  void BroadcastInsertedOrRemoved(bool inserted) const;
  // Hint 34 with the resource and its name before the step.
  void BroadcastEdited(const CString& previousName) const;

  const KsExecResKind& m_kind;

 private:
  KcExecRes* m_resource = nullptr;
};

class KcInsertExecResCmd : public KcExecResCmd {
 public:
  // A new resource named from the name; with edit-first its dialog shows.
  KcInsertExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, const CString& name, bool editFirst);
  // A given resource (pasted).
  KcInsertExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource, bool editFirst);
  bool CanRepeat() const override { return true; }
  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  // One more resource named after the current one, without a dialog.
  KcCommand* CreateRepeatCommand() override;

 private:
  CString m_name;
  bool m_editFirst;
};

class KcDeleteExecResCmd : public KcExecResCmd {
 public:
  KcDeleteExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource);
  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};

class KcRenameExecResCmd : public KcExecResCmd {
 public:
  KcRenameExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource, const CString& name);
  bool EnableUndo() override;
  bool EnableRedo() override;
  // Refused (the project tells why) when the name is taken.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_newName;
  CString m_nameBefore;
  CString m_nameAfter;
};

class KcEditPropertiesExecResCmd : public KcExecResCmd {
 public:
  KcEditPropertiesExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource);
  // Copies of the resource before and after the dialog.
  bool EnableUndo() override;
  bool EnableRedo() override;
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditPropertiesExecResCmd() override;

 private:
  // Copies the state into the resource; hint 34 with the name it had.
  bool Restore(KcExecRes* state);
  KcExecRes* m_before = nullptr;
  KcExecRes* m_after = nullptr;
};

class KcInsertColorMapCmd : public KcInsertExecResCmd {
 public:
  KcInsertColorMapCmd(KcProjectDoc* document, const CString& name, bool editFirst)
      : KcInsertExecResCmd(document, kColorMapKind, name, editFirst) {}
  KcInsertColorMapCmd(KcProjectDoc* document, KcExecRes* resource, bool editFirst)
      : KcInsertExecResCmd(document, kColorMapKind, resource, editFirst) {}
};
class KcDeleteColorMapCmd : public KcDeleteExecResCmd {
 public:
  KcDeleteColorMapCmd(KcProjectDoc* document, KcExecRes* resource)
      : KcDeleteExecResCmd(document, kColorMapKind, resource) {}
};
class KcRenameColorMapCmd : public KcRenameExecResCmd {
 public:
  KcRenameColorMapCmd(KcProjectDoc* document, KcExecRes* resource, const CString& name)
      : KcRenameExecResCmd(document, kColorMapKind, resource, name) {}
};
class KcEditPropertiesColorMapCmd : public KcEditPropertiesExecResCmd {
 public:
  KcEditPropertiesColorMapCmd(KcProjectDoc* document, KcExecRes* resource)
      : KcEditPropertiesExecResCmd(document, kColorMapKind, resource) {}
};
class KcInsertColorSequenceCmd : public KcInsertExecResCmd {
 public:
  KcInsertColorSequenceCmd(KcProjectDoc* document, const CString& name, bool editFirst)
      : KcInsertExecResCmd(document, kColorSequenceKind, name, editFirst) {}
  KcInsertColorSequenceCmd(KcProjectDoc* document, KcExecRes* resource, bool editFirst)
      : KcInsertExecResCmd(document, kColorSequenceKind, resource, editFirst) {}
};
class KcDeleteColorSequenceCmd : public KcDeleteExecResCmd {
 public:
  KcDeleteColorSequenceCmd(KcProjectDoc* document, KcExecRes* resource)
      : KcDeleteExecResCmd(document, kColorSequenceKind, resource) {}
};
class KcRenameColorSequenceCmd : public KcRenameExecResCmd {
 public:
  KcRenameColorSequenceCmd(KcProjectDoc* document, KcExecRes* resource, const CString& name)
      : KcRenameExecResCmd(document, kColorSequenceKind, resource, name) {}
};
class KcEditPropertiesColorSequenceCmd : public KcEditPropertiesExecResCmd {
 public:
  KcEditPropertiesColorSequenceCmd(KcProjectDoc* document, KcExecRes* resource)
      : KcEditPropertiesExecResCmd(document, kColorSequenceKind, resource) {}
};

// ------------------------------------------------------------------ images

// The base of the image commands: the image (a reference).
class KcStockDataCmd : public KcResourceCmd {
 public:
  KcStockDataCmd(KcProjectDoc* document, KcStockData* image, UINT nameId);
  KcStockData* GetStockData() const { return m_image; }

 protected:
  ~KcStockDataCmd() override;
  void SetStockData(KcStockData* image);
  KcStockImage* GetImage() const;
  // Hint 35 with the image inserted or removed.
  void BroadcastInsertedOrRemoved(bool inserted) const;
  // Hint 36 with the image and its name before the step.
  void BroadcastEdited(const CString& previousName) const;

 private:
  KcStockData* m_image = nullptr;
};

class KcInsertStockImageCmd : public KcStockDataCmd {
 public:
  // An image imported from the picture (none: the import dialog) under the
  // name (none: the picture's file name).
  KcInsertStockImageCmd(KcProjectDoc* document, KcPicture* picture, const CString& name);
  // A given image (pasted, or read from a component file).
  KcInsertStockImageCmd(KcProjectDoc* document, KcStockData* image);
  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcInsertStockImageCmd() override;

 private:
  CString m_name;
  KcPicture* m_picture = nullptr;
};

class KcDeleteStockImageCmd : public KcStockDataCmd {
 public:
  KcDeleteStockImageCmd(KcProjectDoc* document, KcStockData* image);
  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
};

class KcRenameStockImageCmd : public KcStockDataCmd {
 public:
  KcRenameStockImageCmd(KcProjectDoc* document, KcStockData* image, const CString& name);
  bool EnableUndo() override;
  bool EnableRedo() override;
  // Refused (the project tells why) when the name is taken; the scenes'
  // formulas that name the image follow as the user chooses.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_newName;
  CString m_nameBefore;
  CString m_nameAfter;
};

class KcEditPropertiesStockImageCmd : public KcStockDataCmd {
 public:
  KcEditPropertiesStockImageCmd(KcProjectDoc* document, KcStockData* image);
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The project declines to edit an image's properties: never completes.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditPropertiesStockImageCmd() override;

 private:
  bool Restore(KcStockImage* state);
  KcStockImage* m_before = nullptr;
  KcStockImage* m_after = nullptr;
};

// ----------------------------------------------------------- viewer classes

// The base of the viewer-class commands: the class and the parent class it
// is placed under (none for a root class), both referenced, and the copies
// of the project's dictionary taken before and after (insert and delete).
class KcViewerClassCmd : public KcResourceCmd {
 public:
  KcViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass, KcViewerClass* parent, UINT nameId);
  KcViewerClass* GetViewerClass() const { return m_class; }
  KcViewerClass* GetParentClass() const { return m_parent; }

 protected:
  ~KcViewerClassCmd() override;
  void SetViewerClass(KcViewerClass* viewerClass);
  // Hint 22, 23 or 25 (the hint names the project).
  void BroadcastHint(int hint) const;
  // A copy of the project's dictionary into the before or after field,
  // setting the flag when it was made.
  bool KeepDictionary(WORD flag, KcViewerClassHDP*& copy);
  // The project's dictionary made like the copy: classes of the copy's
  // names take its state, missing ones are added, classes the copy does
  // not hold are removed. Nothing without a copy.
  void RestoreDictionary(const KcViewerClassHDP* copy);
  bool EnableUndo() override { return KeepDictionary(Undoable, m_dictionaryBefore); }
  bool EnableRedo() override { return KeepDictionary(Redoable, m_dictionaryAfter); }

  KcViewerClassHDP* m_dictionaryBefore = nullptr;
  KcViewerClassHDP* m_dictionaryAfter = nullptr;

 private:
  KcViewerClass* m_class = nullptr;
  KcViewerClass* m_parent = nullptr;
};

class KcInsertViewerClassCmd : public KcViewerClassCmd {
 public:
  // A new class named uniquely from the name (none: 17202) under the
  // parent; with show-dialog the viewer-class dialog names it first.
  KcInsertViewerClassCmd(KcProjectDoc* document, const CString& name, KcViewerClass* parent, bool showDialog);
  // A given class (pasted).
  KcInsertViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass, KcViewerClass* parent,
                         bool showDialog);
  bool CanRepeat() const override { return true; }
  bool IsInsertDeleteCmd() const override { return true; }
  // A class of the (possibly edited) name that the dictionary already holds
  // is the one placed under the parent.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;
  // One more class named after the current one, under the same parent,
  // without the dialog.
  KcCommand* CreateRepeatCommand() override;

 private:
  CString m_name;
  bool m_showDialog;
};

class KcDeleteViewerClassCmd : public KcViewerClassCmd {
 public:
  // Under the parent only, or (none) under every parent.
  KcDeleteViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass, KcViewerClass* parent);
  bool IsInsertDeleteCmd() const override { return true; }
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  // The class leaves the parent (none: every parent): first, unless it has
  // several base classes under a given parent, each of its subclasses the
  // dictionary still holds leaves it the same way.
  void DeleteRecursively(KcViewerClass* viewerClass, KcViewerClass* parent);
};

class KcRenameViewerClassCmd : public KcViewerClassCmd {
 public:
  KcRenameViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass, const CString& name,
                         KcViewerClass* parent);
  bool EnableUndo() override;
  bool EnableRedo() override;
  // Refused (the project tells why) when the name is not acceptable.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 private:
  CString m_newName;
  CString m_nameBefore;
  CString m_nameAfter;
};

class KcEditPropertiesViewerClassCmd : public KcViewerClassCmd {
 public:
  KcEditPropertiesViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass, KcViewerClass* parent);
  // Copies of the class before and after the dialog.
  bool EnableUndo() override;
  bool EnableRedo() override;
  // The viewer-class dialog; Cancel fails the command.
  bool Do() override;
  bool Undo() override;
  bool Redo() override;

 protected:
  ~KcEditPropertiesViewerClassCmd() override;

 private:
  bool Restore(const KcViewerClass* state);
  KcViewerClass* m_classBefore = nullptr;
  KcViewerClass* m_classAfter = nullptr;
};
