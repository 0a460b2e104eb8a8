/*
 * Implements undoable commands that insert, delete, rename and edit three kinds of project
 * resource: colour maps and sequences, stock images, and viewer classes. Do runs the base step,
 * changes the document, broadcasts a hint to the views and ends in EnableRedo; Undo and Redo ask
 * the base class first, then apply the kept state and broadcast again. A command holds its own
 * reference to the resource, so one taken out of the document survives until it is put back.
 * Renames keep two names, edits keep two clones, and viewer class inserts and deletes restore
 * copies of the whole class dictionary. The state before a change has to be kept before Do alters
 * anything, since Undo has no other source for it.
 */
#include "client/korbench/formula/rename_resource_visitor.h"
#include "client/korbench/worldtree/resource_cmds.h"

#include <algorithm>
#include <vector>

#include "axl/functions/exec_res.h"
#include "axl/functions/value_map_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/mem_file.h"
#include "resources/korbenchres/resource.h"

// Run-time class information only: this macro gives no creation by class name and no archive
// reading, so commands are made through their constructors.
IMPLEMENT_DYNAMIC(KcResourceCmd, KcProjectDocCmd)

namespace {

// These free functions wrap document methods so that color maps and color sequences can be handled
// through the same plain function pointers in a kind table.
KcExecRes* CreateColorMapOf(KcProjectDoc* document, const CString& name) { return document->CreateColorMap(name); }
KcExecRes* CreateColorSequenceOf(KcProjectDoc* document, const CString& name) {
  return document->CreateColorSequence(name);
}
// The result decides whether the calling command goes on: on false, its Do stops before it
// broadcasts. isNew is true from the insert command and false from the edit command.
bool EditColorMapOf(KcProjectDoc* document, KcExecRes* resource, bool isNew) {
  return document->EditColorMapProperties(resource, isNew);
}
bool EditColorSequenceOf(KcProjectDoc* document, KcExecRes* resource, bool isNew) {
  return document->EditColorSequenceProperties(resource, isNew);
}

// Copies the whole state of one resource into another of its class through
// the resource's own record, which every kind reads in place.
bool CopyResourceState(KcExecRes* target, KcExecRes* source) {
  // Serialize reports trouble by throwing, so a failure in either direction is turned into false
  // here. MFC exceptions caught by pointer have to be freed with Delete.
  try {
    CMemFile file;
    {
      // The storing archive lives in a scope of its own and is closed before the file is read:
      // Close flushes its buffer, and without that the record could be incomplete.
      CArchive store(&file, CArchive::store);
      source->Serialize(store);
      store.Close();
    }
    // Writing left the file position at the end, so loading would find nothing without going back
    // to the start.
    file.SeekToBegin();
    CArchive load(&file, CArchive::load);
    target->Serialize(load);
    load.Close();
  } catch (CException* e) {
    e->Delete();
    return false;
  }
  return true;
}

}  // namespace

// The entries are positional: the name ids for insert, delete, rename and edit, then the create
// and the edit function. The command constructors pick their own id from the table, so a new kind
// of resource needs only another table and its two functions.
const KsExecResKind kColorMapKind = {IDS_CMD_INSERT_COLOR_MAP, IDS_CMD_DELETE_COLOR_MAP, IDS_CMD_RENAME_COLOR_MAP,
                                     IDS_CMD_EDIT_COLOR_MAP,   &CreateColorMapOf,        &EditColorMapOf};
const KsExecResKind kColorSequenceKind = {IDS_CMD_INSERT_COLOR_SEQUENCE, IDS_CMD_DELETE_COLOR_SEQUENCE,
                                          IDS_CMD_RENAME_COLOR_SEQUENCE, IDS_CMD_EDIT_COLOR_SEQUENCE,
                                          &CreateColorSequenceOf,        &EditColorSequenceOf};

// The hint objects passed in are locals of the calling methods, so a receiver must not keep the
// pointer after the update returns.
void KcResourceCmd::Broadcast(int hint, CObject* hintObject) const {
  GetProjectDoc()->UpdateAllViewsAndFrames(nullptr, hint, hintObject);
}

// ---------------------------------------------------------------- KcExecResCmd

KcExecResCmd::KcExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource, UINT nameId)
    : KcResourceCmd(document, nameId, true), m_kind(kind) {
  SetResource(resource);
}

// Setting null drops the command's reference; a resource that is in no document at that moment may
// be destroyed here.
KcExecResCmd::~KcExecResCmd() { SetResource(nullptr); }

// The new reference is taken before the old one is released, so setting the resource already held
// cannot destroy it in between. The caller keeps its own reference and must release it if it has
// one to give up.
void KcExecResCmd::SetResource(KcExecRes* resource) {
  if (resource != nullptr) resource->AddRef();
  if (m_resource != nullptr) m_resource->Release();
  m_resource = resource;
}

// The hint has one slot for an inserted and one for a removed resource, and exactly one gets
// m_resource: inserting passes (resource, null), removing passes (null, resource).
void KcExecResCmd::BroadcastInsertedOrRemoved(bool inserted) const {
  KcHintInsAxlResource hint(GetProjectDoc(), inserted ? m_resource : nullptr, inserted ? nullptr : m_resource);
  Broadcast(HintResourcesInsertedDeleted, &hint);
}

// Called after the change, when the resource already carries its new state, so the name the views
// last knew has to travel separately.
void KcExecResCmd::BroadcastEdited(const CString& previousName) const {
  KcHintEditResource hint(GetProjectDoc(), m_resource, previousName);
  Broadcast(HintResourceEdited, &hint);
}

// ---------------------------------------------------------- KcInsertExecResCmd

KcInsertExecResCmd::KcInsertExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, const CString& name,
                                       bool editFirst)
    : KcExecResCmd(document, kind, nullptr, kind.insertNameId), m_name(name), m_editFirst(editFirst) {}

KcInsertExecResCmd::KcInsertExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource,
                                       bool editFirst)
    : KcExecResCmd(document, kind, resource, kind.insertNameId), m_editFirst(editFirst) {}

// The steps run in the order create, edit, add, so a cancelled dialog or a failed creation leaves
// the resource out of the document and sends no hint. A resource given to the constructor skips
// the creation.
bool KcInsertExecResCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (GetResource() == nullptr) {
    KcExecRes* resource = m_kind.create(GetProjectDoc(), m_name);
    if (resource == nullptr) return false;
    SetResource(resource);
    // Creation hands over a reference and SetResource has taken another; releasing the first
    // leaves the command as the holder until the document adds the resource.
    resource->Release();
  }
  if (m_editFirst && !m_kind.edit(GetProjectDoc(), GetResource(), true)) return false;
  if (!GetProjectDoc()->AddExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(true);
  return EnableRedo();
}

// Only the document lets go of the resource. The command's reference keeps the same object alive,
// so Redo adds that object again instead of creating a new one, and later commands that point to
// it stay valid.
bool KcInsertExecResCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  if (!GetProjectDoc()->RemoveExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(false);
  return true;
}

bool KcInsertExecResCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  if (!GetProjectDoc()->AddExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(true);
  return true;
}

// Builds a new command from the current name, so a separate resource is created and no dialog is
// shown. The command returned has already been run; if its Do fails it is released and null is
// returned, as it is when this command has no resource yet.
KcCommand* KcInsertExecResCmd::CreateRepeatCommand() {
  if (GetResource() == nullptr) return nullptr;
  auto* repeat = new KcInsertExecResCmd(GetProjectDoc(), m_kind, GetResource()->GetName(), false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// ---------------------------------------------------------- KcDeleteExecResCmd

KcDeleteExecResCmd::KcDeleteExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource)
    : KcExecResCmd(document, kind, resource, kind.deleteNameId) {}

// The mirror image of the insert command: Do and Redo remove, Undo adds the same object back. The
// reference taken in the constructor is what keeps the deleted resource available for Undo.
bool KcDeleteExecResCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (!GetProjectDoc()->RemoveExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(false);
  return EnableRedo();
}

bool KcDeleteExecResCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  if (!GetProjectDoc()->AddExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(true);
  return true;
}

bool KcDeleteExecResCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  if (!GetProjectDoc()->RemoveExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(false);
  return true;
}

// ---------------------------------------------------------- KcRenameExecResCmd

KcRenameExecResCmd::KcRenameExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource,
                                       const CString& name)
    : KcExecResCmd(document, kind, resource, kind.renameNameId), m_newName(name) {}

// Keeps the name the resource has at the moment of the call, so this must run while the old name
// is still in place.
bool KcRenameExecResCmd::EnableUndo() { return KeepNameState(Undoable, GetResource()->GetName(), m_nameBefore); }

// Do calls this last, after the rename, so the name kept is the new one as the resource really
// carries it.
bool KcRenameExecResCmd::EnableRedo() { return KeepNameState(Redoable, GetResource()->GetName(), m_nameAfter); }

// The name is checked before anything changes. After the rename the formulas are rewritten, then
// the views are told; a refused name or a failed rename returns before either of these.
bool KcRenameExecResCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (!GetProjectDoc()->CheckExecResName(GetResource(), m_newName, true)) return false;
  // Copied now because GetName gives the new name once the rename is done, and the visitor needs
  // both.
  const CString oldName = GetResource()->GetName();
  if (!GetProjectDoc()->RenameExecRes(GetResource(), m_newName)) return false;
  KcRenameResourceVisitor::Rename(GetProjectDoc(), KcRenameResourceVisitor::UserFunction, oldName,
                                  GetResource()->GetName());
  BroadcastEdited(m_nameBefore);
  return EnableRedo();
}

// Runs the rename backwards, formulas included. After a rename from "A" to "B", the resource goes
// back to "A", the visitor turns "B" into "A", and the hint names "B" as the previous name.
bool KcRenameExecResCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  if (!GetProjectDoc()->RenameExecRes(GetResource(), m_nameBefore)) return false;
  KcRenameResourceVisitor::Rename(GetProjectDoc(), KcRenameResourceVisitor::UserFunction, m_nameAfter, m_nameBefore);
  BroadcastEdited(m_nameAfter);
  return true;
}

// Uses the kept m_nameAfter and does not repeat the name check made in Do.
bool KcRenameExecResCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  if (!GetProjectDoc()->RenameExecRes(GetResource(), m_nameAfter)) return false;
  KcRenameResourceVisitor::Rename(GetProjectDoc(), KcRenameResourceVisitor::UserFunction, m_nameBefore, m_nameAfter);
  BroadcastEdited(m_nameBefore);
  return true;
}

// -------------------------------------------------- KcEditPropertiesExecResCmd

KcEditPropertiesExecResCmd::KcEditPropertiesExecResCmd(KcProjectDoc* document, const KsExecResKind& kind,
                                                       KcExecRes* resource)
    : KcExecResCmd(document, kind, resource, kind.editNameId) {}

// The two clones belong to the command alone; the edited resource itself is released by the base
// destructor.
KcEditPropertiesExecResCmd::~KcEditPropertiesExecResCmd() {
  if (m_before != nullptr) m_before->Release();
  if (m_after != nullptr) m_after->Release();
}

// Takes the clone once only: when the flag or the clone is already there, a second call leaves the
// first state untouched. If cloning gives null the flag stays clear and the result is false.
bool KcEditPropertiesExecResCmd::EnableUndo() {
  if (!IsUndoable() && m_before == nullptr) {
    m_before = GetResource()->Clone();
    if (m_before != nullptr) SetFlag(Undoable);
  }
  return IsUndoable();
}

// The counterpart for the state after the edit, taken at the end of Do. Calling it before the
// dialog has closed would keep the old state as the new one.
bool KcEditPropertiesExecResCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && m_after == nullptr) {
    m_after = GetResource()->Clone();
    if (m_after != nullptr) SetFlag(Redoable);
  }
  return (GetFlags() & Redoable) != 0;
}

// The dialog changes the resource in place. A cancelled dialog ends the command without a hint.
// The previous name comes from the clone, because the resource may have been renamed in the
// dialog; without a clone it is empty.
bool KcEditPropertiesExecResCmd::Do() {
  if (!KcProjectDocCmd::Do() || !m_kind.edit(GetProjectDoc(), GetResource(), false)) return false;
  BroadcastEdited(m_before != nullptr ? m_before->GetName() : CString());
  return EnableRedo();
}

// Shared by Undo and Redo. The state is copied into the existing resource instead of replacing it,
// so pointers held by the document and by other commands stay good. The name is read first because
// the copy overwrites it.
bool KcEditPropertiesExecResCmd::Restore(KcExecRes* state) {
  const CString previousName = GetResource()->GetName();
  if (state == nullptr || !CopyResourceState(GetResource(), state)) return false;
  BroadcastEdited(previousName);
  return true;
}

// The base class is asked first; when it refuses, the resource is not touched.
bool KcEditPropertiesExecResCmd::Undo() { return KcDocCommand::Undo() && Restore(m_before); }

bool KcEditPropertiesExecResCmd::Redo() { return KcDocCommand::Redo() && Restore(m_after); }

// -------------------------------------------------------------- KcStockDataCmd

KcStockDataCmd::KcStockDataCmd(KcProjectDoc* document, KcStockData* image, UINT nameId)
    : KcResourceCmd(document, nameId, true) {
  SetStockData(image);
}

KcStockDataCmd::~KcStockDataCmd() { SetStockData(nullptr); }

// Takes the new reference before dropping the old one, for the same reason as SetResource.
void KcStockDataCmd::SetStockData(KcStockData* image) {
  if (image != nullptr) image->AddRef();
  if (m_image != nullptr) m_image->Release();
  m_image = image;
}

// Null when there is no stock data or when it is of another class, so callers that need an image
// must test the result.
KcStockImage* KcStockDataCmd::GetImage() const { return dynamic_cast<KcStockImage*>(m_image); }

void KcStockDataCmd::BroadcastInsertedOrRemoved(bool inserted) const {
  KcHintInsAxlStockData hint(GetProjectDoc(), inserted ? m_image : nullptr, inserted ? nullptr : m_image);
  Broadcast(HintStockDataInsertedDeleted, &hint);
}

void KcStockDataCmd::BroadcastEdited(const CString& previousName) const {
  KcHintEditStockData hint(GetProjectDoc(), m_image, previousName);
  Broadcast(HintStockDataEdited, &hint);
}

// ------------------------------------------------------- KcInsertStockImageCmd

KcInsertStockImageCmd::KcInsertStockImageCmd(KcProjectDoc* document, KcPicture* picture, const CString& name)
    : KcStockDataCmd(document, nullptr, IDS_CMD_INSERT_IMAGE), m_name(name), m_picture(picture) {
  // The picture is held until the command is destroyed, because the image is made from it only
  // when Do runs.
  if (m_picture != nullptr) m_picture->AddRef();
}

KcInsertStockImageCmd::KcInsertStockImageCmd(KcProjectDoc* document, KcStockData* image)
    : KcStockDataCmd(document, image, IDS_CMD_INSERT_IMAGE) {}

KcInsertStockImageCmd::~KcInsertStockImageCmd() {
  if (m_picture != nullptr) m_picture->Release();
}

// Makes the image from the picture only when the constructor got none. Stock data that is not an
// image fails the GetImage test and is not added.
bool KcInsertStockImageCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (GetStockData() == nullptr) {
    KcStockImage* image = GetProjectDoc()->ImportStockImage(m_picture, m_name);
    if (image == nullptr) return false;
    SetStockData(image);
    // SetStockData holds its own reference, so the one that came with the import is given up.
    image->Release();
  }
  if (GetImage() == nullptr || !GetProjectDoc()->AddStockData(GetImage())) return false;
  BroadcastInsertedOrRemoved(true);
  return EnableRedo();
}

// The image leaves the document but stays with the command, so Redo needs neither the picture nor
// a second import.
bool KcInsertStockImageCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  if (!GetProjectDoc()->RemoveStockData(GetStockData())) return false;
  BroadcastInsertedOrRemoved(false);
  return true;
}

bool KcInsertStockImageCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  if (!GetProjectDoc()->AddStockData(GetImage())) return false;
  BroadcastInsertedOrRemoved(true);
  return true;
}

// ------------------------------------------------------- KcDeleteStockImageCmd

KcDeleteStockImageCmd::KcDeleteStockImageCmd(KcProjectDoc* document, KcStockData* image)
    : KcStockDataCmd(document, image, IDS_CMD_DELETE_IMAGE) {}

bool KcDeleteStockImageCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (!GetProjectDoc()->RemoveStockData(GetStockData())) return false;
  BroadcastInsertedOrRemoved(false);
  return EnableRedo();
}

// Puts back the very object that was removed, kept alive by the command's reference.
bool KcDeleteStockImageCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  if (!GetProjectDoc()->AddStockData(GetImage())) return false;
  BroadcastInsertedOrRemoved(true);
  return true;
}

bool KcDeleteStockImageCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  if (!GetProjectDoc()->RemoveStockData(GetStockData())) return false;
  BroadcastInsertedOrRemoved(false);
  return true;
}

// ------------------------------------------------------- KcRenameStockImageCmd

KcRenameStockImageCmd::KcRenameStockImageCmd(KcProjectDoc* document, KcStockData* image, const CString& name)
    : KcStockDataCmd(document, image, IDS_CMD_RENAME_IMAGE), m_newName(name) {}

// Like the resource rename, the old name must be kept before Do sets the new one; EnableRedo keeps
// the new one afterwards.
bool KcRenameStockImageCmd::EnableUndo() {
  return KeepNameState(Undoable, GetStockData()->GetName(), m_nameBefore);
}

bool KcRenameStockImageCmd::EnableRedo() {
  return KeepNameState(Redoable, GetStockData()->GetName(), m_nameAfter);
}

bool KcRenameStockImageCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (!GetProjectDoc()->CheckStockDataName(GetStockData(), m_newName, true)) return false;
  if (!GetProjectDoc()->RenameStockData(GetStockData(), m_newName)) return false;
  BroadcastEdited(m_nameBefore);
  return EnableRedo();
}

// The hint carries the name being left: Undo reports m_nameAfter as the previous name, Redo
// reports m_nameBefore.
bool KcRenameStockImageCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  if (!GetProjectDoc()->RenameStockData(GetStockData(), m_nameBefore)) return false;
  BroadcastEdited(m_nameAfter);
  return true;
}

bool KcRenameStockImageCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  if (!GetProjectDoc()->RenameStockData(GetStockData(), m_nameAfter)) return false;
  BroadcastEdited(m_nameBefore);
  return true;
}

// ----------------------------------------------- KcEditPropertiesStockImageCmd

KcEditPropertiesStockImageCmd::KcEditPropertiesStockImageCmd(KcProjectDoc* document, KcStockData* image)
    : KcStockDataCmd(document, image, IDS_CMD_EDIT_IMAGE) {}

KcEditPropertiesStockImageCmd::~KcEditPropertiesStockImageCmd() {
  if (m_before != nullptr) m_before->Release();
  if (m_after != nullptr) m_after->Release();
}

// The state is kept as a copy-constructed image, which cannot be null since new throws on failure,
// so the flag is set without a further test. Stock data that is not an image gets no copy and the
// command is not undoable.
bool KcEditPropertiesStockImageCmd::EnableUndo() {
  if (!IsUndoable() && m_before == nullptr && GetImage() != nullptr) {
    m_before = new KcStockImage(*GetImage());
    SetFlag(Undoable);
  }
  return IsUndoable();
}

bool KcEditPropertiesStockImageCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && m_after == nullptr && GetImage() != nullptr) {
    m_after = new KcStockImage(*GetImage());
    SetFlag(Redoable);
  }
  return (GetFlags() & Redoable) != 0;
}

bool KcEditPropertiesStockImageCmd::Do() {
  if (!KcProjectDocCmd::Do() || !GetProjectDoc()->EditStockImageProperties(GetStockData(), false)) return false;
  BroadcastEdited(m_before != nullptr ? m_before->GetName() : CString());
  return EnableRedo();
}

// Copies the kept state into the live image, so the document goes on holding the same object. The
// name is read before the copy, which may change it.
bool KcEditPropertiesStockImageCmd::Restore(KcStockImage* state) {
  const CString previousName = GetStockData()->GetName();
  if (state == nullptr || GetImage() == nullptr || !GetImage()->Copy(*state)) return false;
  BroadcastEdited(previousName);
  return true;
}

bool KcEditPropertiesStockImageCmd::Undo() { return KcDocCommand::Undo() && Restore(m_before); }

bool KcEditPropertiesStockImageCmd::Redo() { return KcDocCommand::Redo() && Restore(m_after); }

// ------------------------------------------------------------ KcViewerClassCmd

KcViewerClassCmd::KcViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass, KcViewerClass* parent,
                                   UINT nameId)
    : KcResourceCmd(document, nameId, true) {
  SetViewerClass(viewerClass);
  // The parent is set once and has no setter, so the reference taken here is simply matched by the
  // release in the destructor. It is null for a class without a parent.
  if (parent != nullptr) parent->AddRef();
  m_parent = parent;
}

KcViewerClassCmd::~KcViewerClassCmd() {
  SetViewerClass(nullptr);
  if (m_parent != nullptr) m_parent->Release();
  if (m_dictionaryBefore != nullptr) m_dictionaryBefore->Release();
  if (m_dictionaryAfter != nullptr) m_dictionaryAfter->Release();
}

void KcViewerClassCmd::SetViewerClass(KcViewerClass* viewerClass) {
  if (viewerClass != nullptr) viewerClass->AddRef();
  if (m_class != nullptr) m_class->Release();
  m_class = viewerClass;
}

// Unlike the other hints this one names only the document, not the class, so it also fits a
// restore that may touch many classes at once.
void KcViewerClassCmd::BroadcastHint(int hint) const {
  KcHintViewerClass hintObject(GetProjectDoc());
  Broadcast(hint, &hintObject);
}

// Clones the whole class dictionary into the member passed as copy and sets the flag that goes
// with it. The first clone is kept on later calls. Running out of memory is caught and leaves copy
// null and the flag clear, so the caller gets false.
bool KcViewerClassCmd::KeepDictionary(WORD flag, KcViewerClassHDP*& copy) {
  const KcViewerClassHDP* dictionary = GetProjectDoc()->GetViewerClasses();
  if ((GetFlags() & flag) == 0 && copy == nullptr && dictionary != nullptr) {
    try {
      copy = dictionary->Clone();
    } catch (CMemoryException* e) {
      e->Delete();
    }
    if (copy != nullptr) SetFlag(flag);
  }
  return (GetFlags() & flag) != 0;
}

// Brings the live dictionary to the kept state without replacing it or the classes that are in
// both. With A and B live and A and C in the copy, A is overwritten in place, C is cloned in and B
// is removed. Does nothing when either dictionary is missing.
void KcViewerClassCmd::RestoreDictionary(const KcViewerClassHDP* copy) {
  KcViewerClassHDP* dictionary = GetProjectDoc()->GetViewerClasses();
  if (copy == nullptr || dictionary == nullptr) return;
  TRefPtrList<KcViewerClass> held;
  // Listed before any class is added, so the second loop looks only at the classes that were there
  // at the start, and removing one does not disturb the walk.
  dictionary->GetClasses(held);
  TRefPtrList<KcViewerClass> kept;
  copy->GetClassesInKeyOrder(kept);
  for (POSITION position = kept.GetHeadPosition(); position != nullptr;) {
    const KcViewerClass* state = kept.GetNext(position);
    if (KcViewerClass* present = dictionary->GetClass(state->GetName())) {
      // The built-in mark and the class list are set again after Copy, so they are right whatever
      // Copy does with them: the class must belong to the live dictionary, not to the kept one.
      const bool builtIn = state->IsBuiltIn();
      present->Copy(*state);
      present->SetBuiltIn(builtIn);
      present->SetClassList(dictionary);
    } else {
      // A clone goes in, not the kept class itself, so later edits cannot change the copy and it
      // can be restored again.
      KcViewerClass* added = state->Clone(dictionary);
      dictionary->AddClass(added);
      added->Release();
    }
  }
  // Classes are matched by name, so one renamed since the copy was taken is removed here under its
  // new name, after the first loop has added it under the old one.
  for (POSITION position = held.GetHeadPosition(); position != nullptr;) {
    KcViewerClass* viewerClass = held.GetNext(position);
    if (copy->GetClass(viewerClass->GetName()) == nullptr) dictionary->RemoveClass(viewerClass);
  }
}

// ------------------------------------------------------ KcInsertViewerClassCmd

KcInsertViewerClassCmd::KcInsertViewerClassCmd(KcProjectDoc* document, const CString& name, KcViewerClass* parent,
                                               bool showDialog)
    : KcViewerClassCmd(document, nullptr, parent,
                       parent != nullptr ? IDS_CMD_INSERT_VIEWER_SUBCLASS : IDS_CMD_INSERT_VIEWER_CLASS),
      m_name(name),
      m_showDialog(showDialog) {}

KcInsertViewerClassCmd::KcInsertViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass,
                                               KcViewerClass* parent, bool showDialog)
    : KcViewerClassCmd(document, viewerClass, parent,
                       parent != nullptr ? IDS_CMD_INSERT_VIEWER_SUBCLASS : IDS_CMD_INSERT_VIEWER_CLASS),
      m_showDialog(showDialog) {}

// Creates the class if none was given, shows the dialog if asked, and only then adds it under the
// parent. Cancelling the dialog leaves the class out of the world.
bool KcInsertViewerClassCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  KcProjectDoc* document = GetProjectDoc();
  if (GetViewerClass() == nullptr) {
    KcViewerClass* made = document->CreateViewerClass(m_name, false);
    if (made == nullptr) return false;
    SetViewerClass(made);
    made->Release();
    // Reads the name back so that m_name is the one the class really has. The pointer is still
    // good after the release because SetViewerClass took a reference.
    m_name = made->GetName();
  }
  if (m_showDialog) {
    CString chosen;
    if (!document->EditViewerClassProperties(GetViewerClass(), chosen, GetParentClass(), true)) return false;
  }
  // A class of that name already in the world is the one placed under the
  // parent.
  KcViewerClass* present = document->GetViewerClasses()->GetClass(GetViewerClass()->GetName());
  // From here on the command holds the class already present and lets go of the one it made or was
  // given, so the add works on the dictionary's own object.
  if (present != nullptr && present != GetViewerClass()) SetViewerClass(present);
  if (!document->AddViewerClass(GetViewerClass(), GetParentClass())) return false;
  BroadcastHint(HintViewerClassesInserted);
  return EnableRedo();
}

// Restores the kept dictionary instead of removing the class: the insert may only have placed an
// existing class under another parent, and removing that class would undo too much.
bool KcInsertViewerClassCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  RestoreDictionary(m_dictionaryBefore);
  BroadcastHint(HintViewerClassesDeleted);
  return true;
}

bool KcInsertViewerClassCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  RestoreDictionary(m_dictionaryAfter);
  BroadcastHint(HintViewerClassesInserted);
  return true;
}

// Goes by name, parent and no dialog, so it creates a class afresh before Do looks for one of that
// name. The command returned has already been run.
KcCommand* KcInsertViewerClassCmd::CreateRepeatCommand() {
  if (GetViewerClass() == nullptr) return nullptr;
  auto* repeat = new KcInsertViewerClassCmd(GetProjectDoc(), GetViewerClass()->GetName(), GetParentClass(), false);
  if (repeat->Do()) return repeat;
  repeat->Release();
  return nullptr;
}

// ------------------------------------------------------ KcDeleteViewerClassCmd

KcDeleteViewerClassCmd::KcDeleteViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass,
                                               KcViewerClass* parent)
    : KcViewerClassCmd(document, viewerClass, parent, IDS_CMD_DELETE_VIEWER_CLASS) {}

// Walked with a stack of its own, so a long chain of subclasses cannot
// exhaust the thread's; a class already on the way down (a cycle of parent
// names) is not entered twice.
void KcDeleteViewerClassCmd::DeleteRecursively(KcViewerClass* viewerClass, KcViewerClass* parent) {
  // Subclasses are removed before their parent. For A with subclasses B and C, A is expanded and B
  // and C are pushed on top; C is removed first, then B, then A.
  KcProjectDoc* document = GetProjectDoc();
  KcViewerClassHDP* dictionary = document->GetViewerClasses();
  // One visit still to be made. A step is met twice: with expanded false its subclasses are
  // pushed, with expanded true everything above it is done and the class itself is removed.
  struct Step {
    KcViewerClass* viewerClass;
    KcViewerClass* parent;
    bool expanded;
  };
  std::vector<Step> steps{{viewerClass, parent, false}};
  // The steps hold plain pointers, and removing a class may drop the dictionary's reference to it,
  // so this list keeps every class met alive until the walk ends.
  TRefPtrList<KcViewerClass> held;
  held.AddTail(viewerClass);
  if (parent != nullptr) held.AddTail(parent);
  // The classes expanded but not yet removed, from the start down to the current one. With A over
  // B over A again, A is found here while B is expanded and is not pushed a second time.
  std::vector<const KcViewerClass*> path;
  while (!steps.empty()) {
    Step& step = steps.back();
    if (step.expanded) {
      document->RemoveViewerClass(step.viewerClass, step.parent);
      path.pop_back();
      steps.pop_back();
      continue;
    }
    step.expanded = true;
    path.push_back(step.viewerClass);
    // A class reached through a parent that also has other bases keeps its subclasses: none are
    // pushed, so the next turn goes straight to its own removal from this parent. The class the
    // walk starts with is expanded regardless when no parent is given.
    if (step.parent != nullptr && step.viewerClass->HasMultipleBaseClasses()) continue;
    // Copied out of the step because push_back below may move the vector's storage, after which
    // the step reference is no longer valid.
    KcViewerClass* current = step.viewerClass;
    KcStringDLP names;
    current->GetSubclasses(names);
    for (POSITION position = names.GetHeadPosition(); position != nullptr;) {
      const CString* name = names.GetNext(position);
      KcViewerClass* subclass = dictionary->GetClass(*name);
      // A name without a class in the dictionary is skipped.
      if (subclass != nullptr && std::find(path.begin(), path.end(), subclass) == path.end()) {
        held.AddTail(subclass);
        steps.push_back({subclass, current, false});
      }
    }
    // The list holds allocated strings that this method has to free itself.
    korvane::DeleteStrings(names);
  }
}

bool KcDeleteViewerClassCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  DeleteRecursively(GetViewerClass(), GetParentClass());
  BroadcastHint(HintViewerClassesDeleted);
  return EnableRedo();
}

// A delete can take out a whole branch and its parent links, so the kept dictionary is restored as
// a whole, and the views get the hint for inserted classes.
bool KcDeleteViewerClassCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  RestoreDictionary(m_dictionaryBefore);
  BroadcastHint(HintViewerClassesInserted);
  return true;
}

bool KcDeleteViewerClassCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  RestoreDictionary(m_dictionaryAfter);
  BroadcastHint(HintViewerClassesDeleted);
  return true;
}

// ------------------------------------------------------ KcRenameViewerClassCmd

KcRenameViewerClassCmd::KcRenameViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass,
                                               const CString& name, KcViewerClass* parent)
    : KcViewerClassCmd(document, viewerClass, parent, IDS_CMD_RENAME_VIEWER_CLASS), m_newName(name) {}

// Replaces the dictionary copies used for insert and delete: a rename needs only the two names.
bool KcRenameViewerClassCmd::EnableUndo() {
  return KeepNameState(Undoable, GetViewerClass()->GetName(), m_nameBefore);
}

bool KcRenameViewerClassCmd::EnableRedo() {
  return KeepNameState(Redoable, GetViewerClass()->GetName(), m_nameAfter);
}

// Same order as the resource rename: check, keep the old name, rename through the document,
// rewrite the references to the class, then tell the views.
bool KcRenameViewerClassCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  KcProjectDoc* document = GetProjectDoc();
  if (!document->CheckViewerClassName(GetViewerClass(), m_newName, GetParentClass(), true)) return false;
  const CString oldName = GetViewerClass()->GetName();
  if (!document->SetViewerClassName(GetViewerClass(), m_newName)) return false;
  KcRenameResourceVisitor::Rename(document, KcRenameResourceVisitor::ViewerClass, oldName,
                                  GetViewerClass()->GetName());
  BroadcastHint(HintViewerClassEdited);
  return EnableRedo();
}

// The visitor gets the names in reverse, so references changed to the new name by Do go back to
// the old one.
bool KcRenameViewerClassCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->SetViewerClassName(GetViewerClass(), m_nameBefore);
  KcRenameResourceVisitor::Rename(GetProjectDoc(), KcRenameResourceVisitor::ViewerClass, m_nameAfter, m_nameBefore);
  BroadcastHint(HintViewerClassEdited);
  return true;
}

bool KcRenameViewerClassCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->SetViewerClassName(GetViewerClass(), m_nameAfter);
  KcRenameResourceVisitor::Rename(GetProjectDoc(), KcRenameResourceVisitor::ViewerClass, m_nameBefore, m_nameAfter);
  BroadcastHint(HintViewerClassEdited);
  return true;
}

// ---------------------------------------------- KcEditPropertiesViewerClassCmd

KcEditPropertiesViewerClassCmd::KcEditPropertiesViewerClassCmd(KcProjectDoc* document, KcViewerClass* viewerClass,
                                                               KcViewerClass* parent)
    : KcViewerClassCmd(document, viewerClass, parent, IDS_CMD_EDIT_VIEWER_CLASS) {}

KcEditPropertiesViewerClassCmd::~KcEditPropertiesViewerClassCmd() {
  if (m_classBefore != nullptr) m_classBefore->Release();
  if (m_classAfter != nullptr) m_classAfter->Release();
}

// The clone is tied to the same class list as the class itself but is not added to it, so it stays
// a private copy of the state before the dialog.
bool KcEditPropertiesViewerClassCmd::EnableUndo() {
  if (!IsUndoable() && m_classBefore == nullptr) {
    m_classBefore = GetViewerClass()->Clone(GetViewerClass()->GetClassList());
    if (m_classBefore != nullptr) SetFlag(Undoable);
  }
  return IsUndoable();
}

bool KcEditPropertiesViewerClassCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && m_classAfter == nullptr) {
    m_classAfter = GetViewerClass()->Clone(GetViewerClass()->GetClassList());
    if (m_classAfter != nullptr) SetFlag(Redoable);
  }
  return (GetFlags() & Redoable) != 0;
}

bool KcEditPropertiesViewerClassCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  KcProjectDoc* document = GetProjectDoc();
  CString chosen;
  if (!document->EditViewerClassProperties(GetViewerClass(), chosen, GetParentClass(), false)) return false;
  // The dialog gives back a name in chosen. If the dictionary has a different class under it, the
  // command goes on with that one, and EnableRedo then clones that class; an unknown name changes
  // nothing.
  KcViewerClass* present = document->GetViewerClasses()->GetClass(chosen);
  if (present != nullptr && present != GetViewerClass()) SetViewerClass(present);
  BroadcastHint(HintViewerClassEdited);
  return EnableRedo();
}

// The name goes through the dictionary, which renames the parent entries
// too; the rest is copied.
bool KcEditPropertiesViewerClassCmd::Restore(const KcViewerClass* state) {
  KcViewerClass* viewerClass = GetViewerClass();
  if (state == nullptr) return false;
  // Done before the copy, while the dictionary still knows the class by its current name. If the
  // rename is refused, nothing has been copied yet.
  if (viewerClass->GetName() != state->GetName() &&
      !GetProjectDoc()->SetViewerClassName(viewerClass, state->GetName()))
    return false;
  // Read before Copy and set again after it, so the class stays with the dictionary it belongs to
  // even if Copy brings over the list of the kept state.
  KcViewerClassHDP* dictionary = viewerClass->GetClassList();
  const bool builtIn = state->IsBuiltIn();
  viewerClass->Copy(*state);
  viewerClass->SetBuiltIn(builtIn);
  viewerClass->SetClassList(dictionary);
  BroadcastHint(HintViewerClassEdited);
  return true;
}

// Restore runs only when the base class agrees, and its failure becomes the result of the command.
bool KcEditPropertiesViewerClassCmd::Undo() { return KcDocCommand::Undo() && Restore(m_classBefore); }

bool KcEditPropertiesViewerClassCmd::Redo() { return KcDocCommand::Redo() && Restore(m_classAfter); }
