// The graph wizard's option records: what a factory that builds over a
// query asks the wizard's pages for (column names of the chosen query,
// empty while not chosen, and a few flags). Records are reference counted:
// a factory keeps its own list and hands them to the wizard, which fills
// them page by page.
#pragma once

#include "datapak/ptr_list.h"
#include "datapak/string_list.h"
#include "platform/afx/cstring.h"

class KcGrWizOption {
 public:
  KcGrWizOption(const KcGrWizOption&) = delete;
  KcGrWizOption& operator=(const KcGrWizOption&) = delete;

  ULONG AddRef() { return ++m_refCount; }
  ULONG Release();
  // The wizard page that fills the record; 0 for a record without a page.
  virtual UINT GetPageId() const { return 0; }

 protected:
  KcGrWizOption() = default;
  virtual ~KcGrWizOption() = default;

 private:
  ULONG m_refCount = 1;
};

// A list of records, each held with one reference.
class KcGrWizOptionDLP : public TPtrList<KcGrWizOption> {
 public:
  KcGrWizOptionDLP() = default;
  KcGrWizOptionDLP(const KcGrWizOptionDLP&) = delete;
  KcGrWizOptionDLP& operator=(const KcGrWizOptionDLP&) = delete;
  ~KcGrWizOptionDLP() { ReleaseAll(); }

  void ReleaseAll();
  // Appends the record with a reference of its own.
  void AddHeld(KcGrWizOption* option);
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

// The combo and list boxes bound to a query: whether each of six value
// columns gets its value list, the display column and those columns.
class KcComboBoxOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 30058; }
  bool m_severalValues = false;
  CString m_displayColumn;
  CString m_valueColumns[6];
};

class KcListBoxOption1 : public KcComboBoxOption1 {};

// The 3D controls' records.
class KcPie3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 333; }
  CString m_valuesColumn;
  CString m_labelColumn;
  bool m_label = false;
};

class KcChart3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 335; }
  CString m_rowsColumn;
  CString m_columnsColumn;
  CString m_valuesColumn;
};

class KcBubble3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 330; }
  CString m_xColumn;
  CString m_yColumn;
  CString m_sizeColumn;
};

class KcStock3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 331; }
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
  CString m_startColumn;
  CString m_endColumn;
  CString m_labelColumn;
};

class KcLegend3DOption1 : public KcGrWizOption {
 public:
  UINT GetPageId() const override { return 337; }
  CString m_valuesColumn;
};

// The column and bar charts: the value columns, then the category column
// with the value-label and stacked flags.
class KcColumnChartOption1 : public KcGrWizOption {
 public:
  KcColumnChartOption1() = default;
  ~KcColumnChartOption1() override;
  KcStringDLP m_valueColumns;
};

class KcBarChartOption1 : public KcColumnChartOption1 {};

class KcColumnChartOption2 : public KcGrWizOption {
 public:
  explicit KcColumnChartOption2(bool stacked = false) : m_stacked(stacked) {}
  CString m_categoryColumn;
  bool m_valueLabels = true;
  bool m_stacked;
};

class KcBarChartOption2 : public KcColumnChartOption2 {
 public:
  KcBarChartOption2() : KcColumnChartOption2(true) {}
};

// The size the host's layout asks a generated chart for.
class KcChartDimensionOption : public KcGrWizOption {
 public:
  float m_height = 2.0f;
  float m_width = 3.0f;
};
