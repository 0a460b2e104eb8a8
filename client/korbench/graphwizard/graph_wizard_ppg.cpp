/*
 * Supplies the behaviour shared by the graph wizard's pages. Each page owns heap copies of the
 * query's column names and remembers the query name they were read for. On activation a page calls
 * SyncQueryColumns, which compares that name with the wizard's current one and, on a difference,
 * reloads the names and passes them to the option record. FillColumns and FillColumnCombo then
 * work from the stored names, so they need a sync or refresh first.
 */
#include "client/korbench/graphwizard/graph_wizard_ppg.h"

#include "client/korbench/graphwizard/graph_wizard_dlg.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "datapak/ui_utilities.h"
#include "platform/afx/controls/standard_controls.h"
#include "platform/afx/extension_module.h"
#include "platform/user/bitmap_resources.h"
#include "resources/korbenchres/resource.h"

IMPLEMENT_DYNAMIC(KcGraphWizardPpg, KcDynWizardPpg)

KcGraphWizardPpg::KcGraphWizardPpg(UINT nIDTemplate, UINT nIDCaption) : KcDynWizardPpg(nIDTemplate, nIDCaption) {}

KcGraphWizardPpg::~KcGraphWizardPpg() {
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
}

namespace {
namespace graph_wizard_ppg {

// The side picture of every page, decoded and masked once per process (the
// list lives as long as the process: pages of every wizard run show it).
HIMAGELIST SidePicture() {
  // The static's initializer runs on the first call only; later calls return the same handle, so
  // no page may destroy it.
  static const HIMAGELIST picture = [] {
    LPCTSTR resource = MAKEINTRESOURCE(IDB_GRAPH_WIZARD);
    HBITMAP bitmap = ::LoadBitmap(AfxFindResourceHandle(resource, RT_BITMAP), resource);
    HIMAGELIST list = KcTransparentBitmap::MakeMaskedList(bitmap, RGB(255, 0, 255));
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    return list;
  }();
  return picture;
}

}  // namespace graph_wizard_ppg
}  // namespace

BOOL KcGraphWizardPpg::OnInitDialog() {
  // The sheet makes a page's window when the page is first shown.
  SetSharedPicture(graph_wizard_ppg::SidePicture());
  return KcDynWizardPpg::OnInitDialog();
}

KcGraphWizard* KcGraphWizardPpg::GetGraphWizard() const { return dynamic_cast<KcGraphWizard*>(GetParent()); }

bool KcGraphWizardPpg::RefreshColumns(const CString& queryName) {
  while (!m_columnNames.IsEmpty()) delete m_columnNames.RemoveHead();
  // GetColumnNames appends, so without the emptying above the old query's names would stay in
  // front. With no wizard the list is left empty.
  if (KcGraphWizard* wizard = GetGraphWizard()) wizard->GetColumnNames(&m_columnNames);
  m_filledForQuery = queryName;
  return true;
}

void KcGraphWizardPpg::FillColumns() {
  m_columns.RemoveAll();
  KcGraphWizard::MakeColumns(m_columnNames, m_columns);
}

// Queries are compared by name alone. The filled-for name starts empty, so a first call with a
// named query gives NewQuery. NoQuery returns before anything is touched, keeping the earlier
// names.
KcGraphWizardPpg::KeQuerySync KcGraphWizardPpg::SyncQueryColumns(KcGrWizOption* record) {
  KcGraphWizard* wizard = GetGraphWizard();
  CString name;
  if (wizard == nullptr || !wizard->GetQueryName(name)) return NoQuery;
  if (name == m_filledForQuery) return SameQuery;
  RefreshColumns(name);
  // Must follow RefreshColumns, since the record copies m_columnNames as it stands now.
  if (record != nullptr) record->SetColumns(m_columnNames);
  return NewQuery;
}

void KcGraphWizardPpg::FillColumnCombo(CComboBox& combo) const {
  combo.ResetContent();
  for (POSITION position = m_columnNames.GetHeadPosition(); position != nullptr;)
    if (const CString* name = m_columnNames.GetNext(position)) combo.AddString(*name);
}

void KcGraphWizardPpg::SetUIFont(int id) {
  if (CWnd* control = GetDlgItem(id)) control->SetFont(KcUtils::GetDefaultUIFont());
}

BOOL KcGraphWizardPpg::OnSetActive() {
  if (CPropertySheet* sheet = GetSheet()) sheet->SetTitle(GetTitle());
  return KcDynWizardPpg::OnSetActive();
}
