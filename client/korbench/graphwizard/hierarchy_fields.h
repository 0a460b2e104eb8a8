// What the cluster graph and the organisation and inheritance trees share:
// a record's parent and child column (and, for the trees, a label column
// with its add-labels flag), the page that edits them, and the build steps
// that read the records and make the items' labels.
//
// The page refuses an empty parent or child (message 15312, focus on the
// field) and a child equal to the parent without regard to case (17753,
// focus on the child with its text selected); fields are stored trimmed.
// With a label field, checking add labels moves the focus to the label
// field, and typing or choosing in the label field checks add labels.
#pragma once

#include "client/korbench/graphwizard/graph_wizard_ppg.h"
#include "client/korbench/graphwizard/grwiz_options.h"

class CComboBox;
class KcConnectionPointNode;
class KcDrawingLevel;
class KcFactoryParser;
class KcTextNode;

// The parent and child columns of a hierarchy's rows, and optionally the
// column that labels each node.
class KcHierarchyOption : public KcGrWizOption {
 public:
  // Unless every field the record uses (parent, child and, with a label,
  // the label) is among the new names, all of them are emptied and add
  // labels is cleared. An empty label counts as found: a tree without
  // labels keeps its parent and child.
  void SetColumns(const KcStringDLP& columns) override;
  // --values PARENT,CHILD[,LABEL]; a label sets add labels.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;

  CString m_parentField;
  CString m_childField;
  CString m_labelField;
  bool m_addLabels = false;

 protected:
  explicit KcHierarchyOption(bool hasLabel) : m_hasLabel(hasLabel) {}

 private:
  bool m_hasLabel;
};

// The page of a hierarchy record on a dialog with the parent (7232), child
// (7236) and number (7104) fields and, with a label, the add-labels box
// (7256) and the label field (7238). A kind binds its number in
// ExchangeNumber and stores it in StoreNumber.
class KcHierarchyPpg : public KcGraphWizardKindPpg<KcHierarchyOption> {
 public:
  KcHierarchyPpg(UINT dialogId, KcHierarchyOption* option, bool hasLabel);

  BOOL OnInitDialog() override;
  // No query: refused. A new query: the record's SetColumns, the field
  // lists refilled with the columns and the record's choices shown.
  BOOL OnSetActive() override;
  bool CanNextStep() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  virtual void ExchangeNumber(CDataExchange* pDX) = 0;
  virtual void StoreNumber() = 0;
  CString m_parentField;
  CString m_childField;
  CString m_labelField;
  int m_addLabels;

 private:
  void FillFieldList(int id);
  void OnLabelEdited();
  void OnAddLabelsClicked();

  bool m_hasLabel;
};

// A node label's text and formula: a lookup of the label column, the text
// showing the column's name; with no label field the constant word
// "Label". The text is set, then the formula. (A chart of the host's layout
// labels its nodes with SetHostLabel.)
bool SetNodeLabel(KcFactoryParser& parser, KcTextNode* text, const CString& labelField);

// A connection point of the kind (23 a plain point, 24 a straight, 25 a
// right-angle connector) named by the string, placed at (x, y) and added
// to the item level; the level holds it (the pointer is no reference).
KcConnectionPointNode* AddLinkPoint(KcDrawingLevel* items, UINT kind, UINT nameId, double x, double y);
