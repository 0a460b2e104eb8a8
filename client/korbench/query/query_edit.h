// The SQL text model that every query owns: the editor kit's text model
// with the query's text as the SQL page shows it, the editor language
// "SQLEditor", the font face and the modified flag. The SQL view edits it
// through its controller (client/korbench/query/sql_view.h).
#pragma once

#include "platform/afx/editor/syntax_edit.h"

class KcQueryEdit : public CSyntaxEdit {
 public:
  KcQueryEdit() = default;

  // Empties the model, inserts the text at the start (the caret there) and
  // sets the modified flag.
  void SetText(const CString& strText);
};
