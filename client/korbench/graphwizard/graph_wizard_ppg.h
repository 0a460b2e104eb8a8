// KcGraphWizardPpg: the base of every page of the graph wizard (the kind
// and query steps and every kind's own steps). It keeps the usable column
// names of the query the page was last filled for, so a kind page refills
// its column choosers only when the chosen query changed.
//
// A kind page follows one pattern: its constructor takes a reference to its
// record and copies the record's values; OnSetActive calls SyncQueryColumns
// (refusing activation without a query; on a new query the record's
// SetColumns has run and the page refills its choosers and shows the
// record's values again), then the base OnSetActive; CanNextStep checks the
// controls and stores them into the record; the destructor releases the
// record (KcGraphWizardKindPpg does the holding).
#pragma once

#include "client/korbench/query/column.h"
#include "datapak/string_list.h"
#include "winext/controls/dyn_wizard.h"

class CComboBox;
class KcGrWizOption;
class KcGraphWizard;

class KcGraphWizardPpg : public KcDynWizardPpg {
  DECLARE_DYNAMIC(KcGraphWizardPpg)
 public:
  KcGraphWizardPpg(UINT nIDTemplate, UINT nIDCaption);
  ~KcGraphWizardPpg() override;

  // Gives the page the wizard's side picture (bitmap 21172).
  BOOL OnInitDialog() override;
  // The wizard that is the page's parent, or null.
  KcGraphWizard* GetGraphWizard() const;
  // The page's column names read afresh from the wizard's query, which
  // becomes the filled-for query; true.
  bool RefreshColumns(const CString& queryName);
  // The page's column objects made from its column names.
  void FillColumns();

  // What a kind page's OnSetActive does first.
  enum KeQuerySync { NoQuery, SameQuery, NewQuery };
  // NoQuery when the wizard has no query (the page refuses activation);
  // NewQuery when the query differs from the filled-for one: the columns
  // were refreshed and handed to the record's SetColumns (when given);
  // SameQuery otherwise.
  KeQuerySync SyncQueryColumns(KcGrWizOption* record);
  // Empties the combo box and adds every column name in query order.
  void FillColumnCombo(CComboBox& combo) const;
  // Gives the control of the id the user-interface font.
  void SetUIFont(int id);
  // The record the page edits; none for the kind and query steps.
  virtual KcGrWizOption* GetBoundRecord() const { return nullptr; }
  // The wizard's title becomes the page's caption.
  BOOL OnSetActive() override;

  const KcStringDLP& GetColumnNames() const { return m_columnNames; }
  const KcColumnDLP& GetColumns() const { return m_columns; }
  const CString& GetFilledForQuery() const { return m_filledForQuery; }

 protected:
  CString m_filledForQuery;
  KcStringDLP m_columnNames;
  KcColumnDLP m_columns;
};

// A kind page bound to its record: one reference held from construction to
// destruction. Base is KcGraphWizardPpg or a page shared by several kinds
// (KcChosenColumnsPpg), built from the template and caption ids.
template <class Record, class Base = KcGraphWizardPpg>
class KcGraphWizardKindPpg : public Base {
 public:
  KcGraphWizardKindPpg(UINT nIDTemplate, UINT nIDCaption, Record* record)
      : Base(nIDTemplate, nIDCaption), m_record(record) {
    m_record->AddRef();
  }
  ~KcGraphWizardKindPpg() override { m_record->Release(); }
  Record* GetRecord() const { return m_record; }
  KcGrWizOption* GetBoundRecord() const override { return m_record; }

 protected:
  Record* m_record;
};
