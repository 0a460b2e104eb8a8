// DLGINIT records: the initial state a dialog resource gives its controls.
// Each record is a 16-bit control id, a 16-bit message, a 32-bit byte count
// and that many bytes, little-endian; a control id of 0 ends the list. The
// messages are the list and combo box strings (LB_ADDSTRING, CB_ADDSTRING:
// the bytes are a text with its terminating zero) and the controls'
// persisted state (WM_OCC_...: the bytes are the state the control reads).
//
// Dialogs come inside world files, so every count is checked against the
// bytes present: a record reaching past the end, a list without its end
// mark, or more than 65,536 records is refused as a whole.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/kernel/resources.h"
#include "platform/kernel/win_types.h"

// The resource type of a dialog's records (named as the dialog).
#define RT_DLGINIT MAKEINTRESOURCE(240)

// The persisted state of a control in a DLGINIT record.
#define WM_OCC_LOADFROMSTREAM 0x0376
#define WM_OCC_LOADFROMSTORAGE 0x0377
#define WM_OCC_INITNEW 0x0378
#define WM_OCC_LOADFROMSTREAM_EX 0x037A
#define WM_OCC_LOADFROMSTORAGE_EX 0x037B

namespace korvane::afx {

struct DlgInitRecord {
  WORD controlId = 0;
  WORD message = 0;
  std::vector<BYTE> data;
};

// Reads the records; false (and the reason) for damaged bytes.
bool ReadDlgInit(std::span<const BYTE> bytes, std::vector<DlgInitRecord>& records, std::string* error);

// The persisted stream in a control's state record: the data of a
// WM_OCC_LOADFROMSTREAM record as it stands; for WM_OCC_LOADFROMSTREAM_EX,
// what follows the extended header (a 32-bit byte count and that many
// bytes). False when the header reaches past the data, or for another
// message.
bool PersistedStream(const DlgInitRecord& record, std::span<const BYTE>& stream);

// A control's property bound to a field of a data source control.
struct DlgDataBinding {
  LONG dispid = 0;  // DISPID_UNKNOWN (-1): the control's default bound property
  WORD dataSourceId = 0;
  std::string field;
};

// The data bindings of an extended state record (WM_OCC_..._EX): its
// extended header (a 32-bit byte count and that many bytes) holds a 16-bit
// count and for each binding a 32-bit dispatch id, the 16-bit id of the data
// source control, a 16-bit byte count and the field's name in UTF-8; an
// empty header holds none. Other records hold none. False when the header
// is cut, reaches past the data or holds bytes after its last binding.
bool ReadDataBindings(const DlgInitRecord& record, std::vector<DlgDataBinding>& bindings);

// Sends the string records to the dialog's list and combo boxes; the
// control state records are left to the control container. FALSE when a
// string record names no control or holds no terminated text.
BOOL ExecuteDlgInitStrings(HWND hDlg, const std::vector<DlgInitRecord>& records);

}  // namespace korvane::afx
