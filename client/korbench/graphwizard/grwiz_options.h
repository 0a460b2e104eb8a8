// The graph wizard's option records: what a factory that builds over a
// query asks the wizard's pages for (column names of the chosen query,
// empty while not chosen, and a few flags). Records are reference counted:
// a factory keeps its own list for as long as it lives, so the next wizard
// run of its kind starts from the values chosen last; the wizard and the
// pages hold extra references.
//
// A record with a step makes its page (CreatePage); it keeps a copy of the
// chosen query's usable column names (SetColumns), which a kind extends to
// drop choices that the new query lacks. The headless build (kvfactory)
// fills a kind's records from its options through ApplyBuildOptions, which
// each kind implements beside its record.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "datapak/ptr_list.h"
#include "client/korbench/query/column.h"
#include "datapak/string_list.h"
#include "platform/afx/cstring.h"

class KcGraphWizardPpg;

// The options of a headless build: the --values list in the order of a
// record's column fields, every other "--name value" by its name (without
// the dashes) and every "--name" given alone as a flag.
struct KsGrWizBuildOptions {
  std::vector<CString> values;
  std::map<std::string, CString> named;
  std::vector<std::string> flags;

  // The value at the index; empty past the end.
  CString Value(size_t index) const { return index < values.size() ? values[index] : CString(); }
  bool Has(const char* name) const { return named.count(name) != 0; }
  CString Named(const char* name) const {
    auto found = named.find(name);
    return found != named.end() ? found->second : CString();
  }
  bool Flag(const char* name) const {
    for (const std::string& flag : flags)
      if (flag == name) return true;
    return false;
  }
};

class KcGrWizOption {
 public:
  KcGrWizOption(const KcGrWizOption&) = delete;
  KcGrWizOption& operator=(const KcGrWizOption&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();
  // A new page bound to the record (the page holds a reference to it), or
  // null for a record without a step.
  virtual KcGraphWizardPpg* CreatePage() { return nullptr; }
  // Replaces the copy of the query's column names with the given ones; a
  // kind then drops the choices that are no longer among them.
  virtual void SetColumns(const KcStringDLP& columns);
  // The wizard page that fills a control factory's record; 0 for the rest.
  virtual UINT GetPageId() const { return 0; }
  // Fills the record from a headless build's options; nothing here.
  virtual void ApplyBuildOptions(const KsGrWizBuildOptions&) {}

  const KcStringDLP& GetColumns() const { return m_columnNames; }
  // Whether the name is one of the list's (compared case-sensitively; an
  // empty name is never found).
  static bool IsColumnOf(const KcStringDLP& columns, const CString& name);

 protected:
  KcGrWizOption() = default;
  virtual ~KcGrWizOption();

  KcStringDLP m_columnNames;

 private:
  ULONG m_refCount = 1;
};

// A list of records, each held with one reference: adding a record adds a
// reference to it, removing a given record or emptying the list releases
// it; RemoveHead and RemoveTail hand the record, with the list's reference,
// to the caller.
class KcGrWizOptionDLP : public TRefPtrList<KcGrWizOption> {
 public:
  void ReleaseAll() { RemoveAll(); }
  // Appends the record with a reference of its own (AddTail).
  void AddHeld(KcGrWizOption* option) { AddTail(option); }
  // Appends a record just made, taking over the reference it was made with.
  void AddNew(KcGrWizOption* option);
  // Each record of the other list, with a reference.
  void AppendHeld(const KcGrWizOptionDLP& other);
  // Releases this list's records and takes over the other's references,
  // leaving the other empty.
  void TakeAll(KcGrWizOptionDLP& other);
  // The first record of the type, or null.
  template <class T>
  T* Find() const {
    for (POSITION position = GetHeadPosition(); position != nullptr;)
      if (auto* option = dynamic_cast<T*>(GetNext(position))) return option;
    return nullptr;
  }
};

// Walks a record list (First, Next, IsDone, CurrentItem).
using KcGrWizOptionDLPiter = TRefPtrListIterator<KcGrWizOption>;

// The combo and list boxes bound to a query: whether each of six value
// columns gets its value list, the display column and those columns. Their
// records, pages and SetColumns live in graphwizard/control_steps.*.
class KcComboBoxOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 30058; }
  KcGraphWizardPpg* CreatePage() override;
  // A display or value column that is set and not among the names empties
  // both (the additional value columns and the flag stay).
  void SetColumns(const KcStringDLP& columns) override;
  bool m_severalValues = false;
  CString m_displayColumn;
  CString m_valueColumns[6];
};

class KcListBoxOption1 : public KcComboBoxOption1 {
 public:
  KcGraphWizardPpg* CreatePage() override;
};

// The 3D controls' records. SetColumns empties a record's columns together
// unless every required one is among the names; an optional column left
// empty counts as found, so that the required choices survive a new query.
class KcPie3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 333; }
  KcGraphWizardPpg* CreatePage() override;
  void SetColumns(const KcStringDLP& columns) override;
  CString m_valuesColumn;
  CString m_labelColumn;
  bool m_label = false;
};

class KcChart3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 335; }
  KcGraphWizardPpg* CreatePage() override;
  void SetColumns(const KcStringDLP& columns) override;
  CString m_rowsColumn;
  CString m_columnsColumn;
  CString m_valuesColumn;
};

class KcBubble3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 330; }
  KcGraphWizardPpg* CreatePage() override;
  void SetColumns(const KcStringDLP& columns) override;
  CString m_xColumn;
  CString m_yColumn;
  CString m_sizeColumn;
};

class KcStock3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 331; }
  KcGraphWizardPpg* CreatePage() override;
  void SetColumns(const KcStringDLP& columns) override;
  CString m_dateColumn;
  CString m_openColumn;
  CString m_highColumn;
  CString m_lowColumn;
  CString m_closeColumn;
  CString m_volumeColumn;
};

class KcFloatBar3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 332; }
  KcGraphWizardPpg* CreatePage() override;
  void SetColumns(const KcStringDLP& columns) override;
  CString m_startColumn;
  CString m_endColumn;
  CString m_labelColumn;
};

class KcLegend3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 337; }
  KcGraphWizardPpg* CreatePage() override;
  void SetColumns(const KcStringDLP& columns) override;
  CString m_valuesColumn;
};

// What a chart imported from the host query product carries beside its
// kind's records: a label text with its show flag, the imported chart's
// column names (its own list) and the columns made of them, which the
// kind's formula parser knows while it parses the formulas it builds.
class KcJovExtrasGraphOption : public KcGrWizOption {
 public:
  ~KcJovExtrasGraphOption() override;
  KcGraphWizardPpg* CreatePage() override;
  // One column per name of the record's own list (both its names set to
  // it), appended to the columns.
  void MakeColumns();
  CString m_labelText;
  bool m_showLabel = false;
  KcStringDLP m_jovColumnNames;
  KcColumnDLP m_columns;
};

// The column and bar charts: the value columns (one series each, in the
// order chosen), then the label column with the show-values and
// stack-series flags (stacked by default for bars only). Their pages and
// SetColumns live with the pages (graphwizard/bar_chart_pages.*).
class KcColumnChartOption1 : public KcGrWizOption {
 public:
  KcColumnChartOption1() = default;
  ~KcColumnChartOption1() override;
  KcGraphWizardPpg* CreatePage() override;
  // Empties the value columns as soon as one is not among the new names.
  void SetColumns(const KcStringDLP& columns) override;
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  // Copies of the list's strings in their order, in place of the current.
  void SetValueColumns(const KcStringDLP& columns);
  KcStringDLP m_valueColumns;
};

class KcBarChartOption1 : public KcColumnChartOption1 {
 public:
  KcGraphWizardPpg* CreatePage() override;
};

class KcColumnChartOption2 : public KcGrWizOption {
 public:
  explicit KcColumnChartOption2(bool stacked = false) : m_stacked(stacked) {}
  KcGraphWizardPpg* CreatePage() override;
  // Empties the label column when it is not among the new names.
  void SetColumns(const KcStringDLP& columns) override;
  // --category the label column; --no-labels clears show values; --stacked
  // sets stack series.
  void ApplyBuildOptions(const KsGrWizBuildOptions& options) override;
  CString m_categoryColumn;
  bool m_valueLabels = true;
  bool m_stacked;
};

class KcBarChartOption2 : public KcColumnChartOption2 {
 public:
  KcBarChartOption2() : KcColumnChartOption2(true) {}
  KcGraphWizardPpg* CreatePage() override;
};

// The size and title the host's layout asks a generated chart for; it
// never becomes a step.
class KcChartDimensionOption : public KcGrWizOption {
 public:
  float m_height = 2.0f;
  float m_width = 3.0f;
  // The plot radius of a pie.
  float m_radius = 1.0f;
  CString m_title;
};
