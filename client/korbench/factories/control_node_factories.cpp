#include "client/korbench/factories/control_node_factories.h"

#include <cstring>
#include <memory>

#include "axl/functions/string_functions.h"
#include "client/korbench/graphwizard/graph_wizard.h"
#include "client/korbench/nodes/groups/group_node.h"
#include "client/korbench/props/property.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/project/project_doc.h"
#include "client/korbench/factories/insert_option_group_dlg.h"
#include "client/korbench/nodes/shapes/control_node.h"
#include "client/korbench/factories/factory_parser.h"
#include "client/korbench/nodes/data/query_link_node.h"
#include "client/korbench/shell/output_sink.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/module_state.h"
#include "platform/user/controls.h"
#include "platform/user/dialog.h"
#include "platform/user/message_box.h"
#include "resources/korbenchres/resource.h"
#include "axl/charts3d/chart_prop_ids.h"
#include "resources/sharedres/winext_services.h"

namespace {

// The data-binding dialog's last choice: a query at first.
bool g_bindToQuery = true;

CString LoadText(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

CString FieldFormula(const CString& query, const CString& column) {
  CString text;
  text.Format("field(\"%s\", \"%s\")", static_cast<LPCSTR>(query), static_cast<LPCSTR>(column));
  return text;
}

CString FieldValueFormula(const CString& query, const CString& column) {
  CString text;
  text.Format("fieldvalue(\"%s\", \"%s\", 0)", static_cast<LPCSTR>(query), static_cast<LPCSTR>(column));
  return text;
}

}  // namespace

// ------------------------------------------------------------------ base

KcControlNodeFactory::KcControlNodeFactory(UINT resourceId, KeControlType type) : KcShapeNodeFactory(resourceId) {
  if (type == OptionButtonObj)
    m_controlFactory = new KcBuiltInCtrlFactory(type);
  else
    SetControlType(type);
}

KcControlNodeFactory::KcControlNodeFactory(const KcControlNodeFactory& other)
    : KcShapeNodeFactory(other), m_controlFactory(other.m_controlFactory) {
  m_controlFactory->AddRef();
  SetName(other.GetName());
}

KcControlNodeFactory::~KcControlNodeFactory() { m_controlFactory->Release(); }

void KcControlNodeFactory::SetControlType(KeControlType type) {
  auto* factory = new KcBuiltInCtrlFactory(type);
  if (m_controlFactory != nullptr) m_controlFactory->Release();
  m_controlFactory = factory;
  CString token;
  if (factory->GetDefaultToken(token)) SetName(token);
}

void KcControlNodeFactory::OnNodeInserted(KcProjectDoc* document, KcDrawingNode* node) {
  auto* control = dynamic_cast<KcControlNode*>(node);
  CString description;
  CString file;
  if (control == nullptr || control->GetFactory() == nullptr ||
      !control->GetFactory()->GetComponentInfo(description, file))
    return;
  CString world = document != nullptr ? document->GetTitle() : CString();
  CString inserted;
  AfxFormatString2(inserted, IDS_COMPONENT_INSERTED, description, world);
  korvane::studio::AddOutputMessage(inserted, 0);
  CString setup;
  setup.Format(LoadText(IDS_COMPONENT_IN_SETUP), static_cast<LPCSTR>(file));
  korvane::studio::AddOutputMessage(setup, 0);
}

KcControlNode* KcControlNodeFactory::CreateControlNode(KcProjectDoc* document, double width, double height) {
  try {
    auto* node = new KcControlNode(m_controlFactory);
    node->SetWidth(KcDimension(width));
    node->SetHeight(KcDimension(height));
    node->SetLocation(KcDimension(0.0), KcDimension(0.0));
    node->SetDocument(document);
    return node;
  } catch (CMemoryException* e) {
    e->Delete();
    KcUtils::KorMessageBox(LoadText(IDS_INSUFFICIENT_MEMORY_CLOSE), AfxGetAppName(), MB_OK | MB_ICONEXCLAMATION);
    return nullptr;
  }
}

KcControlNode* KcControlNodeFactory::CreatePlainNode(KcProjectDoc* document, double width, double height) {
  KcControlNode* node = CreateControlNode(document, width, height);
  if (node != nullptr) node->SetName(GetName());
  return node;
}

KcControlNode* KcControlNodeFactory::CreateStaticListNode(KcProjectDoc* document) {
  KcControlNode* node = CreatePlainNode(document, 1.0, 1.2);
  if (node == nullptr) return nullptr;
  if (m_controlFactory->GetControlType() == ComboBoxObj) {
    node->SetTextProperty(6, LoadText(IDS_COMBO_BOX_SAMPLE_ITEMS));
    node->SetTextProperty(8, LoadText(IDS_COMBO_BOX_SAMPLE_VALUE));
  } else {
    node->SetTextProperty(5, LoadText(IDS_LIST_BOX_SAMPLE_ITEMS));
    node->SetTextProperty(7, LoadText(IDS_LIST_BOX_SAMPLE_VALUE));
  }
  return node;
}

KcDrawingNode* KcControlNodeFactory::RunGraphWizard(KcProjectDoc* document, KcDrawingLevel* level, int b) {
  std::unique_ptr<KiGraphWizard> wizard(KiGraphWizard::Create(nullptr, document, 1, b, 1));
  if (wizard == nullptr) return nullptr;
  wizard->SetFactory(this);
  if (wizard->DoModal() != KiGraphWizard::kFinish) return nullptr;
  KcQueryLinkNode* link = wizard->CreateQueryLinkNode();
  if (link == nullptr) return nullptr;
  KcShapeNodeFactory* factory = wizard->GetFactory() != nullptr ? wizard->GetFactory() : this;
  BindToSceneParameters(link, level);
  KcDrawingNode* node = factory->BuildFromWizard(document, link, level);
  link->Release();
  return node;
}

KcDrawingNode* KcControlNodeFactory::CreateChartNode(KcProjectDoc* document, KcDrawingLevel* level) {
  const int answer = KcUtils::KorMessageBox(LoadText(IDS_CHART_QUERY_QUESTION), AfxGetAppName(),
                                            MB_YESNOCANCEL | MB_ICONQUESTION);
  if (answer == IDCANCEL) return nullptr;
  KcControlNode* unbound = CreateControlNode(document, 3.0, 2.0);
  if (unbound == nullptr) return nullptr;
  const UINT chart = GetResourceId();
  unbound->SetNumberProperty(GetChartPropId(chart, ChartBorderType), 1);
  unbound->SetName(GetName());
  if (answer != IDYES) return unbound;
  KcDrawingNode* built = RunGraphWizard(document, level, 0);
  unbound->Release();
  if (auto* control = dynamic_cast<KcControlNode*>(built)) {
    control->SetNumberProperty(GetChartPropId(chart, ChartBorderType), 1);
    control->SetName(GetName());
  }
  return built;
}

// --------------------------------------------------------- plain controls

KcDrawingNode* KcPlainControlNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  KcControlNode* node = CreatePlainNode(document, m_width, m_height);
  if (node != nullptr) InitNode(node);
  return node;
}

KcWebBrowserNodeFactory::KcWebBrowserNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_WEB_BROWSER, WebBrowserObj, 3.0, 2.0) {}
void KcWebBrowserNodeFactory::InitNode(KcControlNode* node) { node->SetNumberProperty(5, 1); }

KcRichTextNodeFactory::KcRichTextNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_RICH_TEXT, RichTextObj, 3.0, 2.0) {}
void KcRichTextNodeFactory::InitNode(KcControlNode* node) { node->SetNumberProperty(5, 1); }

KcActiveMovieNodeFactory::KcActiveMovieNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_MEDIA_PLAYER, ActiveMovieObj, 3.0, 2.0) {}
void KcActiveMovieNodeFactory::InitNode(KcControlNode* node) { node->SetNumberProperty(7, 1); }

KcTextBoxNodeFactory::KcTextBoxNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_TEXT_BOX, TextBoxObj, 1.0, 0.2) {}
void KcTextBoxNodeFactory::InitNode(KcControlNode* node) { node->SetNumberProperty(4, 2); }

KcCheckBoxNodeFactory::KcCheckBoxNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_CHECK_BOX, CheckBoxObj, 1.0, 0.2) {}
void KcCheckBoxNodeFactory::InitNode(KcControlNode* node) { node->SetTextProperty(1, node->GetName()); }

KcButtonNodeFactory::KcButtonNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_BUTTON, ButtonObj, 1.0, 0.3) {}
void KcButtonNodeFactory::InitNode(KcControlNode* node) { node->SetTextProperty(1, node->GetName()); }

KcHorzSliderNodeFactory::KcHorzSliderNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_HORZ_SLIDER, HorzSliderObj, 1.0, 0.4) {}
void KcHorzSliderNodeFactory::InitNode(KcControlNode*) {}

KcVertSliderNodeFactory::KcVertSliderNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_VERT_SLIDER, VertSliderObj, 0.4, 1.0) {}
void KcVertSliderNodeFactory::InitNode(KcControlNode*) {}

KcAnimatedGIFNodeFactory::KcAnimatedGIFNodeFactory()
    : KcPlainControlNodeFactory(IDS_CONTROL_NAME_ANIMATED_GIF, AnimatedGIFObj, 1.2, 0.6) {}

KcDrawingNode* KcAnimatedGIFNodeFactory::CreateNodeFromImage(KcProjectDoc* document, KcDrawingLevel* level,
                                                             const CString& imageName) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  KcControlNode* node = CreatePlainNode(document, 1.2, 0.6);
  if (node == nullptr) return nullptr;
  KcProperty* source = node->SetStringFormula(node->FindPropertyInfo(1),
                                              new KcSftnStockImage(new KcSftnConstant(imageName)));
  if (source != nullptr && source->GetValue() != nullptr) source->SetDefaultValue(source->GetValue()->Clone());
  return node;
}

bool IsGIF89Image(const BYTE* data, size_t size) {
  return data != nullptr && size >= 6 && std::memcmp(data, "GIF89a", 6) == 0;
}

// ------------------------------------------------------ combo, list box

KcComboBoxNodeFactory::KcComboBoxNodeFactory() : KcListControlNodeFactory(IDS_CONTROL_NAME_COMBO_BOX, ComboBoxObj) {}
KcListBoxNodeFactory::KcListBoxNodeFactory() : KcListControlNodeFactory(IDS_CONTROL_NAME_LIST_BOX, ListBoxObj) {}

KcDrawingNode* KcListControlNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  KcInsertCtrlDataBinding dialog;
  if (dialog.DoModal() != IDOK) return nullptr;
  if (!KcInsertCtrlDataBinding::UsesDatabaseQuery()) return CreateStaticListNode(document);
  return RunGraphWizard(document, level, 1);
}

bool KcListControlNodeFactory::CreateOptions(KcGrWizOptionDLP* list) {
  if (GetControlFactory()->GetControlType() == ComboBoxObj) return GetOptionsOf<KcComboBoxOption1>(list);
  return GetOptionsOf<KcListBoxOption1>(list);
}

KcDrawingNode* KcListControlNodeFactory::BuildFromWizard(KcProjectDoc* document, KcQueryLinkNode* link, KcDrawingLevel*) {
  auto* options = GetChartOptions<KcComboBoxOption1>();
  if (options == nullptr) return nullptr;
  KcControlNode* node = CreateStaticListNode(document);
  if (node == nullptr || options->m_displayColumn.IsEmpty() || link == nullptr) return node;
  const bool combo = GetControlFactory()->GetControlType() == ComboBoxObj;
  KcFactoryParser parser(document, link);
  node->SetDataLink(link);
  link->SetDocument(document);
  const CString query = link->GetQueryName();
  parser.SetPropertyFormulaById(node, combo ? 6 : 5, FieldFormula(query, options->m_displayColumn));
  if (options->m_severalValues) {
    static constexpr LONG kComboPairs[6][2] = {{7, 8}, {12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21}};
    static constexpr LONG kListPairs[6][2] = {{6, 7}, {12, 13}, {14, 15}, {16, 17}, {18, 19}, {20, 21}};
    for (int k = 0; k < 6; ++k) {
      const CString& column = options->m_valueColumns[k];
      if (column.IsEmpty()) continue;
      const LONG* pair = combo ? kComboPairs[k] : kListPairs[k];
      parser.SetPropertyFormulaById(node, pair[0], FieldFormula(query, column));
      parser.SetPropertyFormulaById(node, pair[1], FieldValueFormula(query, column));
    }
  } else {
    parser.SetPropertyFormulaById(node, combo ? 8 : 7, FieldValueFormula(query, options->m_displayColumn));
  }
  return node;
}

// ------------------------------------------------------------ option group

KcOptionButtonNodeFactory::KcOptionButtonNodeFactory() : KcControlNodeFactory(IDS_OPTION_GROUP_NODE_NAME, OptionButtonObj) {}

KcDrawingNode* KcOptionButtonNodeFactory::CreateNode(KcProjectDoc* document, KcDrawingLevel* level) {
  if (GetTemplateNode() != nullptr) return KcShapeNodeFactory::CreateNode(document, level);
  KcInsertOptionButtonGroupDlg dialog;
  if (dialog.DoModal() != IDOK || dialog.m_count < 1) return nullptr;
  return CreateGroup(document, dialog.m_count);
}

KcDrawingNode* KcOptionButtonNodeFactory::CreateGroup(KcProjectDoc* document, int count) {
  auto* group = new KcOptionGroupNode;
  const double top = (count * 0.25 - 0.05) * 0.5;
  const CString captionFormat = LoadText(IDS_OPTION_BUTTON_CAPTION);
  for (int i = 0; i < count; ++i) {
    KcControlNode* button = CreateControlNode(document, 1.0, 0.2);
    if (button == nullptr) {
      group->Release();
      return nullptr;
    }
    button->SetLocation(KcDimension(0.0), KcDimension(top - i * 0.25));
    CString name;
    name.Format("%s%d", static_cast<LPCSTR>(button->GetName()), i + 1);
    button->SetName(name);
    CString caption;
    caption.Format(captionFormat, i + 1);
    button->SetTextProperty(1, caption);
    const bool added = group->AddChild(button);
    button->Release();
    if (!added) {
      group->Release();
      return nullptr;
    }
  }
  group->SetName(GetName());
  group->SetDocument(document);
  return group;
}

// --------------------------------------------------- data-binding dialog

KcInsertCtrlDataBinding::KcInsertCtrlDataBinding(CWnd* parent) : CDialog(IDD_INSERT_CTRL_DATA_BINDING, parent) {}

BOOL KcInsertCtrlDataBinding::OnInitDialog() {
  CDialog::OnInitDialog();
  if (KcUtils::IsAppBiDiEnabled()) ModifyStyleEx(0, WS_EX_LAYOUTRTL);
  ::CheckRadioButton(m_hWnd, IDC_BINDING_STATIC_LIST, IDC_BINDING_DATABASE_QUERY,
                   g_bindToQuery ? IDC_BINDING_DATABASE_QUERY : IDC_BINDING_STATIC_LIST);
  return TRUE;
}

void KcInsertCtrlDataBinding::OnOK() {
  g_bindToQuery = ::IsDlgButtonChecked(m_hWnd, IDC_BINDING_DATABASE_QUERY) == BST_CHECKED;
  CDialog::OnOK();
}

bool KcInsertCtrlDataBinding::UsesDatabaseQuery() { return g_bindToQuery; }
