// The Odbcscan module: it loads the shared resource library beside itself
// when it attaches (and refuses to load without it), so its texts come from
// there; and the sink that the importer's messages go to. An import runs on
// a thread of its own, so its failures are never shown in a message box on
// that thread: they are handed to the sink the studio sets, which shows them
// on its user-interface thread. Without a sink they go to standard error.
#pragma once

#include "platform/afx/afx.h"

class KcImportMessageSink {
 public:
  virtual ~KcImportMessageSink() = default;
  virtual void ShowImportMessage(const CString& strText) = 0;
};

// The sink for every later message of this process (null: standard error).
void SetImportMessageSink(KcImportMessageSink* pSink);
void PostImportMessage(const CString& strText);

// String nID of the shared resource library.
CString LoadOdbcscanString(UINT nID);
