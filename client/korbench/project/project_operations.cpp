// The project's operations: those that build an undoable command and run
// it, the basic operations the commands call, the dialogs run for the
// document, and search and traversal.
#include <memory>

#include "axl/functions/exec_res.h"
#include "axl/world/viewer_class.h"
#include "client/korbench/design/drawing_cmd.h"
#include "client/korbench/design/parameter_cmds.h"
#include "client/korbench/design/viewpoint_cmds.h"
#include "client/korbench/props/method_source.h"
#include "client/korbench/scene/all_drawings_visitor.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/project/unique_name.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/factories/insert_image_factories.h"
#include "client/korbench/shell/korbench_app.h"
#include "client/korbench/shell/component_doc.h"
#include "client/korbench/shell/studio_dialogs.h"
#include "client/korbench/worldtree/resource_cmds.h"
#include "client/korbench/worldtree/world_tree.h"
#include "gpk/objects/stock_image.h"
#include "datapak/ui_utilities.h"
#include "gpk/canvas/platform_utils.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "resources/sharedres/axl_world.h"
#include "winext/app/wait_cursor.h"

namespace {

bool ExecuteWaiting(KcProjectDoc* document, KcProjectDocCmd* command) { return document->ExecuteCommandWaiting(command); }

// Runs a command that makes an object and answers the object (which the
// project now holds), or null when the command failed.
template <class Command, class Base, class Object>
Object* ExecuteAndTake(KcProjectDoc* document, Command* command, Object* (Base::*made)() const) {
  command->AddRef();
  Object* object = ExecuteWaiting(document, command) ? (command->*made)() : nullptr;
  command->Release();
  return object;
}

}  // namespace

bool KcProjectDoc::ExecuteCommandWaiting(KcProjectDocCmd* command) {
  KcWaitCursor wait;
  return ExecuteCommand(command);
}

// ------------------------------------------------------------ scene commands

KcDrawing* KcProjectDoc::InsertNewDrawing(const CString& name, bool open) {
  return ExecuteAndTake(this, new KcInsertDrawingCmd(this, name, open), &KcDrawingCmd::GetDrawing);
}

bool KcProjectDoc::InsertDrawing(KcDrawing* drawing, bool open) {
  return ExecuteWaiting(this, new KcInsertDrawingCmd(this, drawing, open));
}

bool KcProjectDoc::DeleteDrawing(KcDrawing* drawing) { return ExecuteWaiting(this, new KcDeleteDrawingCmd(drawing)); }

bool KcProjectDoc::RenameDrawing(KcDrawing* drawing, const CString& newName) {
  return ExecuteWaiting(this, new KcRenameDrawingCmd(drawing, newName));
}

// ----------------------------------------------- parameter and viewpoint commands

KcVariable* KcProjectDoc::InsertParameter(KcDrawing* drawing, const CString& name, bool open) {
  return ExecuteAndTake(this, new KcInsertParameterCmd(this, drawing, name, open), &KcParameterCmd::GetParameter);
}

bool KcProjectDoc::InsertParameter(KcDrawing* drawing, KcVariable* parameter, bool open) {
  return ExecuteWaiting(this, new KcInsertParameterCmd(this, parameter, drawing, open));
}

bool KcProjectDoc::DeleteParameter(KcDrawing* drawing, KcVariable* parameter) {
  return ExecuteWaiting(this, new KcDeleteParameterCmd(this, drawing, parameter));
}

bool KcProjectDoc::EditParameterName(KcDrawing* drawing, KcVariable* parameter, const CString& name) {
  return ExecuteWaiting(this, new KcRenameParameterCmd(this, drawing, parameter, name));
}

bool KcProjectDoc::EditParameter(KcDrawing* drawing, KcVariable* parameter) {
  return ExecuteWaiting(this, new KcEditPropertiesParameterCmd(this, drawing, parameter));
}

KcViewpoint* KcProjectDoc::InsertViewpoint(KcDrawing* drawing, const CString& name, bool open) {
  return ExecuteAndTake(this, new KcInsertViewpointCmd(drawing, name, open), &KcViewpointCmd::GetViewpoint);
}

bool KcProjectDoc::InsertViewpoint(KcDrawing* drawing, KcViewpoint* viewpoint, bool open) {
  return ExecuteWaiting(this, new KcInsertViewpointCmd(drawing, viewpoint, open));
}

bool KcProjectDoc::DeleteViewpoint(KcDrawing* drawing, KcViewpoint* viewpoint) {
  return ExecuteWaiting(this, new KcDeleteViewpointCmd(drawing, viewpoint));
}

bool KcProjectDoc::RenameViewpoint(KcDrawing* drawing, KcViewpoint* viewpoint, const CString& name) {
  return ExecuteWaiting(this, new KcRenameViewpointCmd(drawing, viewpoint, name));
}

bool KcProjectDoc::EditViewpointProperties(KcDrawing* drawing, KcViewpoint* viewpoint) {
  return ExecuteWaiting(this, new KcEditPropertiesViewpointCmd(drawing, viewpoint));
}

// ---------------------------------------------------------- basic operations

KcDrawing* KcProjectDoc::CreateDrawing(const CString& base) {
  auto* drawing = new KcDrawing(MakeUniqueDrawingName(base));
  drawing->AddDefaultViewpoint();
  drawing->SetDocument(this);
  return drawing;
}

bool KcProjectDoc::AddDrawing(KcDrawing* drawing) {
  if (drawing == nullptr || FindDrawing(drawing->GetName(), true, drawing) != nullptr) return false;
  if (RemoveWhiteSpace(drawing->GetName()).IsEmpty()) {
    CString format;
    format.LoadString(IDS_NAME_NOT_IDENTIFIER);
    CString text;
    text.Format(format, LPCTSTR(drawing->GetName()));
    KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (IsTopLevelDrawing(drawing)) return false;
  try {
    AppendTopLevelDrawing(drawing);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return false;
  }
  if (drawing->GetComponentDoc() == nullptr) {
    KcComponentDoc* componentDoc = CreateComponentDoc();
    if (componentDoc == nullptr) {
      RemoveTopLevelDrawing(drawing);
      return false;
    }
    componentDoc->SetDrawing(drawing);
    componentDoc->Release();
  }
  drawing->SetDocument(this);
  return true;
}

bool KcProjectDoc::RemoveDrawing(KcDrawing* drawing) {
  if (drawing == nullptr) return false;
  drawing->AddRef();
  RemoveTopLevelDrawing(drawing);
  drawing->SetDocument(nullptr);
  drawing->Release();
  return true;
}

bool KcProjectDoc::RenameNode(KcDrawing* drawing, const CString& name) {
  if (drawing->GetName() == name) return true;
  if (FindDrawing(name, true, drawing) != nullptr) return false;
  drawing->SetName(name);
  return true;
}

KcDrawingLevel* KcProjectDoc::AddLevel(KcDrawing* drawing, int index) {
  KcDrawingLevel* level = nullptr;
  try {
    level = new KcDrawingLevel(drawing);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return nullptr;
  }
  drawing->InsertLevel(level, drawing->GetLevelAt(index), true);
  level->Release();
  SetModifiedFlag(TRUE);
  return level;
}

bool KcProjectDoc::RemoveLevel(KcDrawing* drawing, KcDrawingLevel* level) {
  if (drawing->GetLevelCount() < 2) return false;
  drawing->RemoveLevel(level, true);
  return true;
}

bool KcProjectDoc::InsertLevel(KcDrawing* drawing, KcDrawingLevel* level, KcDrawingLevel* before) {
  drawing->InsertLevel(level, before, true);
  return true;
}

KcMethodSource* KcProjectDoc::CreateBuiltInMethod(const CString& event, bool builtIn) {
  if (builtIn) return new KcBuiltInMethod(event);
  return new KcUserDefinedMethod(event);
}

bool KcProjectDoc::SetBuiltInMethodActions(KcBuiltInMethod* method, KcParamSettingDLP* settings, KcAction* action) {
  KcParamSettingDLP& held = method->GetSettings();
  held.DeleteAll();
  if (settings != nullptr)
    while (!settings->IsEmpty()) held.AddTail(settings->RemoveHead());
  return method->SetAction(action);
}

KcVariable* KcProjectDoc::NewParameter(KcDrawing* drawing, const CString& name) {
  KcNameSet names;
  if (drawing != nullptr) {
    names = drawing->GetParameterNames();
  } else {
    CSingleLock lock(&m_globalParameters.GetCriticalSection(), TRUE);
    for (POSITION position = m_globalParameters.GetHeadPosition(); position != nullptr;)
      names.Add(m_globalParameters.GetNext(position)->GetName());
  }
  const CString unique = MakeUniqueName(name, IDS_PARAMETER_NAME_BASE, KeNumbering::Restart, names);
  return new KcVariable(unique, false, SFInt);
}

bool KcProjectDoc::AddParameter(KcDrawing* drawing, KcVariable* parameter) {
  if (drawing != nullptr) return drawing->AddParameter(parameter);
  CSingleLock lock(&m_globalParameters.GetCriticalSection(), TRUE);
  if (parameter == nullptr || m_globalParameters.GetVariable(parameter->GetName()) != nullptr) return false;
  try {
    m_globalParameters.AddTail(parameter);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return false;
  }
  return true;
}

bool KcProjectDoc::RemoveParameter(KcDrawing* drawing, KcVariable* parameter) {
  if (drawing != nullptr) {
    drawing->RemoveParameter(parameter);
    return true;
  }
  CSingleLock lock(&m_globalParameters.GetCriticalSection(), TRUE);
  for (POSITION position = m_globalParameters.GetHeadPosition(); position != nullptr;) {
    KcVariable* entry = m_globalParameters.GetNext(position);
    if (entry == parameter || entry->GetName().CompareNoCase(parameter->GetName()) == 0) {
      m_globalParameters.Remove(entry);
      break;
    }
  }
  return true;
}

bool KcProjectDoc::RenameParameter(KcDrawing* drawing, KcVariable* parameter, const CString& name) {
  if (drawing != nullptr) return drawing->RenameParameter(parameter, name);
  CSingleLock lock(&m_globalParameters.GetCriticalSection(), TRUE);
  if (m_globalParameters.Find(parameter) == nullptr) return false;
  const KcVariable* other = m_globalParameters.GetVariable(name);
  if (other != nullptr && other != parameter) return false;
  parameter->SetName(name);
  return true;
}

KcViewpoint* KcProjectDoc::NewViewpoint(KcDrawing* drawing, const CString& name) {
  return drawing->CreateViewpoint(name);
}

KcViewerClass* KcProjectDoc::CreateViewerClass(const CString& name, bool builtIn) {
  CString base = name;
  if (base.IsEmpty()) base.LoadString(IDS_ROOT_VIEWER_CLASS);
  const CString unique = MakeUniqueName(base, KeNumbering::Restart, [this](const CString& candidate) {
    return m_viewerClasses->GetClass(candidate) != nullptr;
  });
  return new KcViewerClass(unique, m_viewerClasses, builtIn);
}

bool KcProjectDoc::AddViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent) {
  if (viewerClass == nullptr) return false;
  if (m_viewerClasses->GetClass(viewerClass->GetName()) != nullptr) {
    if (parent == nullptr) return false;
    viewerClass->AddParentClass(parent->GetName());
    return true;
  }
  try {
    m_viewerClasses->AddClass(viewerClass);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return false;
  }
  if (parent != nullptr) viewerClass->AddParentClass(parent->GetName());
  return true;
}

bool KcProjectDoc::RemoveViewerClass(KcViewerClass* viewerClass, KcViewerClass* parent) {
  if (parent != nullptr) {
    viewerClass->RemoveParentClass(parent->GetName());
    if (!viewerClass->IsRootClass()) return true;
  }
  m_viewerClasses->RemoveClass(viewerClass);
  return true;
}

bool KcProjectDoc::SetViewerClassName(KcViewerClass* viewerClass, const CString& name) {
  return viewerClass->SetName(name);
}

KcResColorSequence* KcProjectDoc::CreateColorSequence(const CString& name) {
  const CString unique = MakeUniqueExecResName(name, IDS_COLOR_SEQUENCE_NAME_BASE);
  try {
    auto* sequence = new KcResColorSequence(unique);
    sequence->InitDefault();
    return sequence;
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return nullptr;
  }
}

CString KcProjectDoc::MakeUniqueExecResName(const CString& name, UINT patternId, const KcNameSet* chosen) const {
  KcNameSet names;
  if (chosen != nullptr) names.AddAll(*chosen);
  for (POSITION position = m_execResources->GetHeadPosition(); position != nullptr;)
    names.Add(m_execResources->GetNext(position)->GetName());
  return MakeUniqueName(name, patternId, KeNumbering::Restart, names);
}

KcExecRes* KcProjectDoc::FindExecRes(const CString& name) const {
  for (POSITION position = m_execResources->GetHeadPosition(); position != nullptr;) {
    KcExecRes* resource = m_execResources->GetNext(position);
    if (resource->GetName().CompareNoCase(name) == 0) return resource;
  }
  return nullptr;
}

bool KcProjectDoc::AddExecRes(KcExecRes* resource) {
  if (resource == nullptr || FindExecRes(resource->GetName()) != nullptr) return false;
  try {
    m_execResources->AddTail(resource);
  } catch (CMemoryException* e) {
    e->Delete();
    ShowOutOfMemoryMessage();
    return false;
  }
  SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::AddConnInfo(KcDbConnInfo* info) {
  if (info == nullptr || GetConnInfo(info->GetName()) != nullptr) return false;
  m_connections.AddTail(info);
  return true;
}

// ----------------------------------------------- image and resource commands

KcStockImage* KcProjectDoc::InsertStockImage(const CString& name) {
  KcStockData* image =
      ExecuteAndTake(this, new KcInsertStockImageCmd(this, nullptr, name), &KcStockDataCmd::GetStockData);
  return dynamic_cast<KcStockImage*>(image);
}

// The image commands for a given image run without the wait cursor.
bool KcProjectDoc::InsertStockImage(KcStockImage* image) {
  return ExecuteCommand(new KcInsertStockImageCmd(this, image));
}

bool KcProjectDoc::DeleteStockImage(KcStockData* image) { return ExecuteCommand(new KcDeleteStockImageCmd(this, image)); }

bool KcProjectDoc::RenameStockImage(KcStockData* image, const CString& name) {
  return ExecuteCommand(new KcRenameStockImageCmd(this, image, name));
}

bool KcProjectDoc::EditStockImage(KcStockData* image) {
  return ExecuteCommand(new KcEditPropertiesStockImageCmd(this, image));
}

KcExecRes* KcProjectDoc::InsertColorMap(const CString& name, bool open) {
  return ExecuteAndTake(this, new KcInsertColorMapCmd(this, name, open), &KcExecResCmd::GetResource);
}

bool KcProjectDoc::InsertColorMap(KcExecRes* resource, bool open) {
  return ExecuteWaiting(this, new KcInsertColorMapCmd(this, resource, open));
}

bool KcProjectDoc::DeleteColorMap(KcExecRes* resource) {
  return ExecuteWaiting(this, new KcDeleteColorMapCmd(this, resource));
}

bool KcProjectDoc::RenameColorMap(KcExecRes* resource, const CString& name) {
  return ExecuteWaiting(this, new KcRenameColorMapCmd(this, resource, name));
}

bool KcProjectDoc::EditColorMap(KcExecRes* resource) {
  return ExecuteWaiting(this, new KcEditPropertiesColorMapCmd(this, resource));
}

KcExecRes* KcProjectDoc::InsertColorSequence(const CString& name, bool open) {
  return ExecuteAndTake(this, new KcInsertColorSequenceCmd(this, name, open), &KcExecResCmd::GetResource);
}

bool KcProjectDoc::InsertColorSequence(KcExecRes* resource, bool open) {
  return ExecuteWaiting(this, new KcInsertColorSequenceCmd(this, resource, open));
}

bool KcProjectDoc::DeleteColorSequence(KcExecRes* resource) {
  return ExecuteWaiting(this, new KcDeleteColorSequenceCmd(this, resource));
}

bool KcProjectDoc::RenameColorSequence(KcExecRes* resource, const CString& name) {
  return ExecuteWaiting(this, new KcRenameColorSequenceCmd(this, resource, name));
}

bool KcProjectDoc::EditColorSequence(KcExecRes* resource) {
  return ExecuteWaiting(this, new KcEditPropertiesColorSequenceCmd(this, resource));
}

void KcProjectDoc::OnInsertColorMap() { InsertColorMap(CString(), true); }

void KcProjectDoc::OnInsertColorSequence() { InsertColorSequence(CString(), true); }

KcStockImage* KcProjectDoc::InsertStockImageForView(KcDrawingLevel* level, KcDrawingNode* xAxis,
                                                    KcDrawingNode* yAxis) {
  KcStockImage* image = InsertStockImage(CString());
  if (image == nullptr || level == nullptr || level->GetDrawing() == nullptr) return image;
  const KcProjectDoc* viewDocument = level->GetDocument();
  const KcWorldTree* tree = GetStudioWorldTree();
  const KcProjectDoc* selected = tree != nullptr ? tree->GetSelectedDocument() : nullptr;
  if (viewDocument == nullptr || selected == nullptr || viewDocument->GetProjectName() != selected->GetProjectName())
    return image;
  CString format;
  format.LoadString(IDS_ADD_IMAGE_TO_SCENE);
  CString question;
  question.FormatMessage(format, LPCTSTR(image->GetName()), LPCTSTR(level->GetDrawing()->GetName()));
  if (KcUtils::KorMessageBox(question, AfxGetAppName(), MB_YESNO | MB_ICONQUESTION) != IDYES) return image;
  std::unique_ptr<KcShapeNodeFactory> factory(CreateInsertImageFactory(image));
  InsertShapeFromFactory(level, factory.get(), nullptr, nullptr, xAxis, yAxis);
  return image;
}

// No design view is active until the studio has its scene frames.
void KcProjectDoc::OnInsertStockImage() { InsertStockImageForView(nullptr, nullptr, nullptr); }

// ------------------------------------------------------------------- dialogs

bool KcProjectDoc::RenameDrawingDialog(KcDrawing* drawing, bool isNew) {
  KcRenameDrawingDlg dialog(nullptr, drawing);
  if (dialog.DoModal() != IDOK) return false;
  if (dialog.m_name != drawing->GetName() && !RenameNode(drawing, dialog.m_name)) return false;
  if (!isNew) SetModifiedFlag(TRUE);
  return true;
}

bool KcProjectDoc::EditParameterProperties(KcDrawing* drawing, KcVariable* parameter, bool isNew) {
  CWnd* focus = CWnd::GetFocus();
  KcVariableDlg dialog(nullptr, this, drawing, parameter, drawing == nullptr, isNew);
  const INT_PTR answer = dialog.DoModal();
  if (focus != nullptr && ::IsWindow(focus->GetSafeHwnd())) focus->SetFocus();
  if (answer != IDOK) return false;
  if (!isNew) SetModifiedFlag(TRUE);
  return true;
}

// ------------------------------------------------------- search and traversal

namespace {

// The index's key: the name less white space, in lower case.
std::string DrawingKey(const CString& name) { return KcNameSet::Key(MakeObjectName(name)); }

}  // namespace

void KcProjectDoc::IndexDrawing(KcDrawing* drawing, const CString& name) {
  m_drawingIndex.emplace(DrawingKey(name), drawing);
}

void KcProjectDoc::UnindexDrawing(KcDrawing* drawing, const CString& name) {
  auto [first, last] = m_drawingIndex.equal_range(DrawingKey(name));
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second != drawing) continue;
    m_drawingIndex.erase(entry);
    return;
  }
}

void KcProjectDoc::AppendTopLevelDrawing(KcDrawing* drawing) {
  m_drawings.AddTail(drawing);
  m_topLevelDrawings.insert(drawing);
}

void KcProjectDoc::RemoveTopLevelDrawing(KcDrawing* drawing) {
  m_topLevelDrawings.erase(drawing);
  m_drawings.Remove(drawing);
}

// Every scene the walk can reach has this document, so a name the index
// does not hold is no scene's. A top-level holder answers at once; a name
// held by another scene (a data template, or a scene made but not yet
// added) is confirmed by the walk, which also keeps the walk's order.
KcDrawing* KcProjectDoc::FindDrawing(const CString& name, bool nested) { return FindDrawing(name, nested, nullptr); }

KcDrawing* KcProjectDoc::FindDrawing(const CString& name, bool nested, const KcDrawing* other) {
  const CString searched = RemoveWhiteSpace(name);
  auto [first, last] = m_drawingIndex.equal_range(DrawingKey(searched));
  bool onlyTopLevel = true;
  bool any = false;
  KcDrawing* topLevel = nullptr;
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second == other) continue;
    any = true;
    if (IsTopLevelDrawing(entry->second))
      topLevel = entry->second;
    else
      onlyTopLevel = false;
  }
  if (!nested || (onlyTopLevel && topLevel != nullptr)) return topLevel;
  if (!any) return nullptr;
  KcDrawingDLP all;
  GetAllDrawings(&all);
  const CString objectName = MakeObjectName(searched);
  for (POSITION position = all.GetHeadPosition(); position != nullptr;) {
    KcDrawing* drawing = all.GetNext(position);
    if (drawing != other && drawing->GetObjectName().CompareNoCase(objectName) == 0) return drawing;
  }
  return nullptr;
}

bool KcProjectDoc::ForEachDrawing(KcDrawingVisitor* visitor) {
  for (POSITION position = m_drawings.GetHeadPosition(); position != nullptr;)
    if (!m_drawings.GetNext(position)->Accept(visitor)) return false;
  return true;
}

void KcProjectDoc::GetAllDrawings(KcDrawingDLP* drawings) {
  KcGetAllDrawingsVisitor visitor(drawings);
  ForEachDrawing(&visitor);
}

bool KcProjectDoc::ForEachViewerClass(KcViewerClassVisitor* visitor) {
  return m_viewerClasses != nullptr && m_viewerClasses->TraverseViewerClass(visitor);
}
