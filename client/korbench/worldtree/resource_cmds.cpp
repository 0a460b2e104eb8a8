#include "client/korbench/worldtree/resource_cmds.h"

#include "axl/functions/exec_res.h"
#include "axl/functions/value_map_res.h"
#include "client/korbench/design/update_hints.h"
#include "client/korbench/project/project_doc.h"
#include "gpk/canvas/picture.h"
#include "gpk/objects/stock_image.h"
#include "platform/afx/mem_file.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcResourceCmd, KcProjectDocCmd)

namespace {

KcExecRes* CreateColorMapOf(KcProjectDoc* document, const CString& name) { return document->CreateColorMap(name); }
KcExecRes* CreateColorSequenceOf(KcProjectDoc* document, const CString& name) {
  return document->CreateColorSequence(name);
}
bool EditColorMapOf(KcProjectDoc* document, KcExecRes* resource, bool isNew) {
  return document->EditColorMapProperties(resource, isNew);
}
bool EditColorSequenceOf(KcProjectDoc* document, KcExecRes* resource, bool isNew) {
  return document->EditColorSequenceProperties(resource, isNew);
}

// Copies the whole state of one resource into another of its class through
// the resource's own record, which every kind reads in place.
bool CopyResourceState(KcExecRes* target, KcExecRes* source) {
  try {
    CMemFile file;
    {
      CArchive store(&file, CArchive::store);
      source->Serialize(store);
      store.Close();
    }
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

const KsExecResKind kColorMapKind = {IDS_CMD_INSERT_COLOR_MAP, IDS_CMD_DELETE_COLOR_MAP, IDS_CMD_RENAME_COLOR_MAP,
                                     IDS_CMD_EDIT_COLOR_MAP,   &CreateColorMapOf,        &EditColorMapOf};
const KsExecResKind kColorSequenceKind = {IDS_CMD_INSERT_COLOR_SEQUENCE, IDS_CMD_DELETE_COLOR_SEQUENCE,
                                          IDS_CMD_RENAME_COLOR_SEQUENCE, IDS_CMD_EDIT_COLOR_SEQUENCE,
                                          &CreateColorSequenceOf,        &EditColorSequenceOf};

void KcResourceCmd::Broadcast(int hint, CObject* hintObject) const {
  GetProjectDoc()->UpdateAllViewsAndFrames(nullptr, hint, hintObject);
}

// ---------------------------------------------------------------- KcExecResCmd

KcExecResCmd::KcExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource, UINT nameId)
    : KcResourceCmd(document, nameId, true), m_kind(kind) {
  SetResource(resource);
}

KcExecResCmd::~KcExecResCmd() { SetResource(nullptr); }

void KcExecResCmd::SetResource(KcExecRes* resource) {
  if (resource != nullptr) resource->AddRef();
  if (m_resource != nullptr) m_resource->Release();
  m_resource = resource;
}

void KcExecResCmd::BroadcastInsertedOrRemoved(bool inserted) const {
  KcHintInsAxlResource hint(GetProjectDoc(), inserted ? m_resource : nullptr, inserted ? nullptr : m_resource);
  Broadcast(HintResourcesInsertedDeleted, &hint);
}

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

bool KcInsertExecResCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (GetResource() == nullptr) {
    KcExecRes* resource = m_kind.create(GetProjectDoc(), m_name);
    if (resource == nullptr) return false;
    SetResource(resource);
    resource->Release();
  }
  if (m_editFirst && !m_kind.edit(GetProjectDoc(), GetResource(), true)) return false;
  if (!GetProjectDoc()->AddExecRes(GetResource())) return false;
  BroadcastInsertedOrRemoved(true);
  return EnableRedo();
}

bool KcInsertExecResCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RemoveExecRes(GetResource());
  BroadcastInsertedOrRemoved(false);
  return true;
}

bool KcInsertExecResCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->AddExecRes(GetResource());
  BroadcastInsertedOrRemoved(true);
  return true;
}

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

bool KcDeleteExecResCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  GetProjectDoc()->RemoveExecRes(GetResource());
  BroadcastInsertedOrRemoved(false);
  return EnableRedo();
}

bool KcDeleteExecResCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->AddExecRes(GetResource());
  BroadcastInsertedOrRemoved(true);
  return true;
}

bool KcDeleteExecResCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RemoveExecRes(GetResource());
  BroadcastInsertedOrRemoved(false);
  return true;
}

// ---------------------------------------------------------- KcRenameExecResCmd

KcRenameExecResCmd::KcRenameExecResCmd(KcProjectDoc* document, const KsExecResKind& kind, KcExecRes* resource,
                                       const CString& name)
    : KcExecResCmd(document, kind, resource, kind.renameNameId), m_newName(name) {}

bool KcRenameExecResCmd::EnableUndo() { return KeepNameState(Undoable, GetResource()->GetName(), m_nameBefore); }

bool KcRenameExecResCmd::EnableRedo() { return KeepNameState(Redoable, GetResource()->GetName(), m_nameAfter); }

bool KcRenameExecResCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (!GetProjectDoc()->CheckExecResName(GetResource(), m_newName, true)) return false;
  if (!GetProjectDoc()->RenameExecRes(GetResource(), m_newName)) return false;
  BroadcastEdited(m_nameBefore);
  return EnableRedo();
}

bool KcRenameExecResCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RenameExecRes(GetResource(), m_nameBefore);
  BroadcastEdited(m_nameAfter);
  return true;
}

bool KcRenameExecResCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RenameExecRes(GetResource(), m_nameAfter);
  BroadcastEdited(m_nameBefore);
  return true;
}

// -------------------------------------------------- KcEditPropertiesExecResCmd

KcEditPropertiesExecResCmd::KcEditPropertiesExecResCmd(KcProjectDoc* document, const KsExecResKind& kind,
                                                       KcExecRes* resource)
    : KcExecResCmd(document, kind, resource, kind.editNameId) {}

KcEditPropertiesExecResCmd::~KcEditPropertiesExecResCmd() {
  if (m_before != nullptr) m_before->Release();
  if (m_after != nullptr) m_after->Release();
}

bool KcEditPropertiesExecResCmd::EnableUndo() {
  if (!IsUndoable() && m_before == nullptr) {
    m_before = GetResource()->Clone();
    if (m_before != nullptr) SetFlag(Undoable);
  }
  return IsUndoable();
}

bool KcEditPropertiesExecResCmd::EnableRedo() {
  if ((GetFlags() & Redoable) == 0 && m_after == nullptr) {
    m_after = GetResource()->Clone();
    if (m_after != nullptr) SetFlag(Redoable);
  }
  return (GetFlags() & Redoable) != 0;
}

bool KcEditPropertiesExecResCmd::Do() {
  if (!KcProjectDocCmd::Do() || !m_kind.edit(GetProjectDoc(), GetResource(), false)) return false;
  BroadcastEdited(m_before != nullptr ? m_before->GetName() : CString());
  return EnableRedo();
}

bool KcEditPropertiesExecResCmd::Restore(KcExecRes* state) {
  const CString previousName = GetResource()->GetName();
  if (state == nullptr || !CopyResourceState(GetResource(), state)) return false;
  BroadcastEdited(previousName);
  return true;
}

bool KcEditPropertiesExecResCmd::Undo() { return KcDocCommand::Undo() && Restore(m_before); }

bool KcEditPropertiesExecResCmd::Redo() { return KcDocCommand::Redo() && Restore(m_after); }

// -------------------------------------------------------------- KcStockDataCmd

KcStockDataCmd::KcStockDataCmd(KcProjectDoc* document, KcStockData* image, UINT nameId)
    : KcResourceCmd(document, nameId, true) {
  SetStockData(image);
}

KcStockDataCmd::~KcStockDataCmd() { SetStockData(nullptr); }

void KcStockDataCmd::SetStockData(KcStockData* image) {
  if (image != nullptr) image->AddRef();
  if (m_image != nullptr) m_image->Release();
  m_image = image;
}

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
  if (m_picture != nullptr) m_picture->AddRef();
}

KcInsertStockImageCmd::KcInsertStockImageCmd(KcProjectDoc* document, KcStockData* image)
    : KcStockDataCmd(document, image, IDS_CMD_INSERT_IMAGE) {}

KcInsertStockImageCmd::~KcInsertStockImageCmd() {
  if (m_picture != nullptr) m_picture->Release();
}

bool KcInsertStockImageCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  if (GetStockData() == nullptr) {
    KcStockImage* image = GetProjectDoc()->ImportStockImage(m_picture, m_name);
    if (image == nullptr) return false;
    SetStockData(image);
    image->Release();
  }
  if (GetImage() == nullptr || !GetProjectDoc()->AddStockData(GetImage())) return false;
  BroadcastInsertedOrRemoved(true);
  return EnableRedo();
}

bool KcInsertStockImageCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RemoveStockData(GetStockData());
  BroadcastInsertedOrRemoved(false);
  return true;
}

bool KcInsertStockImageCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->AddStockData(GetImage());
  BroadcastInsertedOrRemoved(true);
  return true;
}

// ------------------------------------------------------- KcDeleteStockImageCmd

KcDeleteStockImageCmd::KcDeleteStockImageCmd(KcProjectDoc* document, KcStockData* image)
    : KcStockDataCmd(document, image, IDS_CMD_DELETE_IMAGE) {}

bool KcDeleteStockImageCmd::Do() {
  if (!KcProjectDocCmd::Do()) return false;
  GetProjectDoc()->RemoveStockData(GetStockData());
  BroadcastInsertedOrRemoved(false);
  return EnableRedo();
}

bool KcDeleteStockImageCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->AddStockData(GetImage());
  BroadcastInsertedOrRemoved(true);
  return true;
}

bool KcDeleteStockImageCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RemoveStockData(GetStockData());
  BroadcastInsertedOrRemoved(false);
  return true;
}

// ------------------------------------------------------- KcRenameStockImageCmd

KcRenameStockImageCmd::KcRenameStockImageCmd(KcProjectDoc* document, KcStockData* image, const CString& name)
    : KcStockDataCmd(document, image, IDS_CMD_RENAME_IMAGE), m_newName(name) {}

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

bool KcRenameStockImageCmd::Undo() {
  if (!KcDocCommand::Undo()) return false;
  GetProjectDoc()->RenameStockData(GetStockData(), m_nameBefore);
  BroadcastEdited(m_nameAfter);
  return true;
}

bool KcRenameStockImageCmd::Redo() {
  if (!KcDocCommand::Redo()) return false;
  GetProjectDoc()->RenameStockData(GetStockData(), m_nameAfter);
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

bool KcEditPropertiesStockImageCmd::Restore(KcStockImage* state) {
  const CString previousName = GetStockData()->GetName();
  if (state == nullptr || GetImage() == nullptr || !GetImage()->Copy(*state)) return false;
  BroadcastEdited(previousName);
  return true;
}

bool KcEditPropertiesStockImageCmd::Undo() { return KcDocCommand::Undo() && Restore(m_before); }

bool KcEditPropertiesStockImageCmd::Redo() { return KcDocCommand::Redo() && Restore(m_after); }
