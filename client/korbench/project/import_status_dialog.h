// The status of a catalogue import (dialog 2045): which step runs, which
// owner, table and column (or function, or procedure) is being read, and a
// bar over the step's items. It is modeless and lives on a user-interface
// thread of its own; the importing thread talks to it with WM_USER+1
// (progress: a code and its data) and WM_USER+2 (the end), and reads the
// two flags of the shared control record that its buttons set. Once its
// window exists it signals the named event "TK_IMPORTDLG_RUNNING".
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/afx/dialog.h"

class KcWorkbookImport;

// The flags the import and its status dialog share; single bytes.
struct KsImportControl {
  volatile uint8_t goOn = 1;  // cleared by Stop
  volatile uint8_t skip = 0;  // set by Skip
};

// The records that come with the progress codes.
struct KsImportStep {  // codes 2 and 4
  int32_t reserved;
  int32_t kind;        // 1 tables and columns ... 15 remote synonyms
  int32_t count;       // code 4: the items of the step
};
struct KsImportItem {  // codes 6, 8, 9 and 10
  const char* owner;
  const char* table;
  const char* column;
  uint8_t counts;      // one item of the step is done
};

class KcImportStatusDialog : public CDialog {
 public:
  static constexpr UINT kProgressMessage = WM_USER + 1;
  static constexpr UINT kEndMessage = WM_USER + 2;

  explicit KcImportStatusDialog(CWnd* parent);
  ~KcImportStatusDialog() override;
  // The modeless dialog 2045 under the parent given; whether it was made.
  BOOL Create();
  void SetControl(KsImportControl* control) { m_control = control; }
  // A catalogue importer to answer: its buttons then read Cancel (2074,
  // the import ends with nothing kept) and Stop (2072, what was read is
  // kept). Called from the importing thread; the importer's flags are
  // atomic.
  void SetImporter(KcWorkbookImport* importer);

  int GetRange() const { return m_range; }
  int GetDone() const { return m_done; }
  bool IsStopped() const { return m_stopped; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnProgress(int code, LPARAM data);
  // Dispatches the thread's waiting messages while the stop flag stays clear.
  bool PumpWaiting();
  void SetItem(int id, CString& shown, const char* text);
  void Step();

  CWnd* m_parent;
  CString m_owner, m_table, m_column;
  int m_range = 0;
  int m_done = 0;
  int m_kind = 0;
  bool m_stopped = false;
  KsImportControl* m_control = nullptr;
  std::atomic<KcWorkbookImport*> m_importer{nullptr};
};
