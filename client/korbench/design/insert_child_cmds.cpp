/*
 * Inserts one child node into a graph and undoes and redoes that step; the shared sequence sits in
 * a base class, while choosing, building and reattaching the child are left to two subclasses.
 * DoInsert checks the graph, lets CreateChild build a child that is already attached, then
 * registers it with the document and the drawing under unique names. From then on m_child holds
 * the node, so Undo detaches it and Redo attaches and registers the same object. The views are
 * told after the graph has changed.
 */
#include "client/korbench/design/insert_child_cmds.h"

#include "client/korbench/design/update_hints.h"
#include "client/korbench/factories/chart_factories.h"
#include "client/korbench/factories/data_set_factory.h"
#include "client/korbench/nodes/data/data_node.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/scene/drawing.h"
#include "client/korbench/scene/drawing_level.h"
#include "client/korbench/shell/choice_dialogs.h"
#include "datapak/ui_utilities.h"
#include "resources/korbenchres/design_view.h"

// ---------------------------------------------------- KcInsertGraphChildCmd

KcInsertGraphChildCmd::KcInsertGraphChildCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                                             KcGraphNode* graph)
    : KcEditSceneCmd(document, drawing, level, IDS_CMD_INSERT), m_graph(graph) {
  if (m_graph != nullptr) m_graph->AddRef();
}

KcInsertGraphChildCmd::~KcInsertGraphChildCmd() {
  // The reference that CreateChild handed over ends here. It is what keeps the node alive while an
  // undo has it out of the graph.
  if (m_child != nullptr) m_child->Release();
  if (m_graph != nullptr) m_graph->Release();
}

void KcInsertGraphChildCmd::BroadcastChild(bool inserted) const {
  // A child that is not a KcShapeNode gives a null shape, and the hint then carries the level
  // alone. For a shape, one of the two node arguments is set and the other is null, which tells an
  // insertion from a deletion.
  auto* shape = dynamic_cast<KcShapeNode*>(m_child);
  KcHintInsAxlShape hint(GetLevel(), inserted ? shape : nullptr, inserted ? nullptr : shape);
  BroadcastHint(HintShapesInsertedDeleted, &hint);
}

void KcInsertGraphChildCmd::Detach() {
  if (m_child == nullptr) return;
  // Removing the child does not destroy it, because m_child still holds a reference. m_child stays
  // set so that Redo can attach the node again.
  if (m_graph != nullptr) m_graph->RemoveChild(m_child);
  m_child->SetDocument(nullptr);
  if (GetLevel() != nullptr) GetLevel()->MarkAffectedDrawings();
}

bool KcInsertGraphChildCmd::RegisterChild() {
  KcDrawingLevel* level = GetLevel();
  m_child->SetDocument(GetProjectDoc());
  m_child->SetOwner(GetDrawing());
  // CreateChild or ReattachChild has already put the child in the graph, so a failure here must
  // detach it again. A null level counts as a failure too.
  if (level != nullptr && level->MakeSubtreeNamesUnique(m_graph, m_child)) {
    level->MarkAffectedDrawings();
    return true;
  }
  Detach();
  return false;
}

bool KcInsertGraphChildCmd::DoInsert(CWnd* parent) {
  // A command inserts once: with m_child set, a second call is refused. This also holds after a
  // failed registration, where the detached child stays in m_child until the destructor releases
  // it.
  if (m_graph == nullptr || m_child != nullptr || !GraphAccepts() || !KcProjectDocCmd::Do()) return false;
  m_child = CreateChild(parent);
  if (m_child == nullptr) return false;
  if (!RegisterChild()) {
    ReportFailure();
    return false;
  }
  // The flag is set and the views are told only once the child is registered, so a cancelled
  // dialog or a name failure reaches neither step.
  FlagOn();
  BroadcastChild(true);
  EnableRedo();
  return true;
}

bool KcInsertGraphChildCmd::Undo() {
  if (m_child == nullptr || !KcEditSceneCmd::Undo()) return false;
  // The child leaves the graph before the broadcast, so views that react to the hint find the
  // graph without it.
  Detach();
  FlagBack();
  BroadcastChild(false);
  return true;
}

bool KcInsertGraphChildCmd::Redo() {
  if (m_child == nullptr || !KcEditSceneCmd::Redo()) return false;
  // Attaching is not enough: Detach cleared the child's document, so RegisterChild has to set it
  // again and recheck the names. No message is shown when this fails.
  if (!ReattachChild(m_child) || !RegisterChild()) return false;
  FlagOn();
  BroadcastChild(true);
  return true;
}

// ------------------------------------------------------- KcInsertDatasetCmd

KcInsertDatasetCmd::KcInsertDatasetCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                                       KcGraphNode* graph)
    : KcInsertGraphChildCmd(document, drawing, level, graph) {}

bool KcInsertDatasetCmd::GraphAccepts() const { return GetGraph()->CanAddDataSet(nullptr); }

KcQueryLinkNode* KcInsertDatasetCmd::ChooseQueryLink(CWnd* parent) {
  KcSelectDataLinkDlg dialog(GetProjectDoc(), parent);
  if (dialog.DoModal() != IDOK) return nullptr;
  KcQueryLinkNode* link = dialog.CreateQueryLinkNode();
  // Cancelling returned above without a message; this one is for a link that could not be made
  // after OK. CreateChild therefore stays silent on a null link, and one failure gives one
  // message.
  if (link == nullptr) ReportFailure();
  return link;
}

KcDrawingNode* KcInsertDatasetCmd::CreateChild(CWnd* parent) {
  KcQueryLinkNode* link = ChooseQueryLink(parent);
  if (link == nullptr) return nullptr;
  const KcDataSetFactory factory;
  KcDataSetNode* dataSet = factory.CreateDataSetNode(GetProjectDoc(), GetGraph(), link);
  // The reference from ChooseQueryLink belongs to this method and is given up whether or not the
  // factory made a data set.
  link->Release();
  if (dataSet == nullptr) ReportFailure();
  return dataSet;
}

bool KcInsertDatasetCmd::ReattachChild(KcDrawingNode* child) { return GetGraph()->AddDataSet(child, nullptr); }

void KcInsertDatasetCmd::ReportFailure() {
  CString text;
  text.LoadString(IDS_DATA_TEMPLATE_FAILED);
  KcUtils::KorMessageBox(text, AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
}

// ---------------------------------------------------------- KcInsertAxisCmd

KcInsertAxisCmd::KcInsertAxisCmd(KcProjectDoc* document, KcDrawing* drawing, KcDrawingLevel* level,
                                 KcGraphNode* graph)
    : KcInsertGraphChildCmd(document, drawing, level, graph) {}

bool KcInsertAxisCmd::GraphAccepts() const { return GetGraph()->CanAddAxis(nullptr); }

KcAxisNodeFactory* KcInsertAxisCmd::ChooseAxisFactory(CWnd* parent) {
  KcSelectAxisDlg dialog(GetGraph(), parent);
  // The factory is used after this dialog has been destroyed, so it has to outlive the dialog.
  return dialog.DoModal() == IDOK ? dialog.GetAxisFactory() : nullptr;
}

KcDrawingNode* KcInsertAxisCmd::CreateChild(CWnd* parent) {
  KcAxisNodeFactory* factory = ChooseAxisFactory(parent);
  return factory != nullptr ? factory->BuildAxis(GetProjectDoc(), GetGraph()) : nullptr;
}

bool KcInsertAxisCmd::ReattachChild(KcDrawingNode* child) { return GetGraph()->AddAxis(child, nullptr); }
