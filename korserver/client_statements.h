// Statements that clients send to a world's data sources. They run only on
// worlds that the administrator opened to them: HKLM "...\World
// Server\Client Statements" holds a value named by the world's real path
// (letter case kept), "named" for named log-ins or "all" (any letter case)
// for every session. A client statement is one statement: a second one
// after ";" (outside quotes and comments) is refused.
#pragma once

#include "platform/afx/afx.h"
#include "platform/kernel/win_types.h"

// The machine key whose values, named by worlds' real paths, open worlds to
// client statements: "named" or "all".
inline constexpr char kClientStatementsKey[] = "SOFTWARE\\Tessaro\\Korvane\\4.0\\World Server\\Client Statements";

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
