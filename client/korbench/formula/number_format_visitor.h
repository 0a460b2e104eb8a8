// KcNumberFormatFunctionVisitor: finds the number format a text formula applies
// through its formatnum calls, and rewrites it. Only a format given as a
// constant text counts; a computed format is neither found nor changed.
//
// Finding keeps the first format; a later one that differs marks the
// formula as mixed, unless the visitor stops at the first (for a formula
// that is a constant, a lookup or one formatnum call). Rewriting replaces
// every constant format by the new one and notes whether any changed.
#pragma once

#include "axl/functions/function_visitor.h"
#include "platform/afx/cstring.h"

class KcSftn;

class KcNumberFormatFunctionVisitor : public KcFunctionVisitor {
 public:
  // Finds the formats; stops at the first when told.
  explicit KcNumberFormatFunctionVisitor(bool firstOnly) : m_firstOnly(firstOnly) {}
  // Rewrites every format to the one given.
  static KcNumberFormatFunctionVisitor Rewriting(const CString& format);

  bool VisitNumberFormatFunction(const KcFunction* node) override;

  // A constant text, a lookup or a formatnum call.
  static bool IsSimple(const KcSftn* formula);

  bool FoundFormat() const { return m_found; }
  bool FoundTwoFormats() const { return m_mixed; }
  const CString& GetFormat() const { return m_format; }
  bool Changed() const { return m_changed; }

 private:
  bool m_firstOnly = false;
  bool m_rewrite = false;
  bool m_found = false;
  bool m_mixed = false;
  bool m_changed = false;
  CString m_format;
};
