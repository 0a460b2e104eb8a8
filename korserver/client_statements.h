// Statements that clients send to a world's data sources. They run only on
// worlds that the administrator opened to them (ClientStatementAllowance of
// the world's real path: "named" for named log-ins, "all" for every
// session). A client statement is one statement: a second one after ";"
// (outside quotes and comments) is refused.
#pragma once

#include "platform/afx/afx.h"
#include "platform/kernel/win_types.h"

// What the check needs to know of a world.
class KiClientStatementWorld {
 public:
  virtual ~KiClientStatementWorld() = default;
  // The world's real path, as the world manager keys it.
  virtual CString GetRealPath() const = 0;
};

// S_OK when the world lets this session send statements; E_ACCESSDENIED,
// with KorServer string 231 in strError, when it does not.
HRESULT AllowClientStatements(const KiClientStatementWorld& world, bool bNamedSession, CString& strError);

// Whether the text holds at most one statement: what follows its first ";"
// outside quotes and comments is only blanks and comments.
bool IsSingleStatement(const CString& strStatement);
