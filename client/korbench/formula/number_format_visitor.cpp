/*
 * The same hook serves two modes: a finding visitor keeps its first format in m_format and
 * compares later ones with it, while a rewriting visitor uses m_format as the text to write and
 * leaves the found and mixed flags unset.
 */
#include "client/korbench/formula/number_format_visitor.h"

#include "axl/functions/string_functions.h"

KcNumberFormatFunctionVisitor KcNumberFormatFunctionVisitor::Rewriting(const CString& format) {
  KcNumberFormatFunctionVisitor visitor(false);
  visitor.m_rewrite = true;
  visitor.m_format = format;
  return visitor;
}

bool KcNumberFormatFunctionVisitor::VisitNumberFormatFunction(const KcFunction* node) {
  const auto* call = dynamic_cast<const KcSftnFormatNum*>(node);
  // The tree is the property value's own; the visit only sees it as const.
  auto* format = call != nullptr ? dynamic_cast<KcSftnConstant*>(const_cast<KcSftn*>(call->GetFormat())) : nullptr;
  if (format == nullptr) return true;
  if (m_rewrite) {
    if (format->GetConstantValue() != m_format) {
      format->SetConstantValue(m_format);
      m_changed = true;
    }
    return true;
  }
  if (!m_found) {
    m_found = true;
    m_format = format->GetConstantValue();
    return !m_firstOnly;
  }
  // After "0.0", a second call with "0.00" sets m_mixed and returns false, which ends the walk;
  // m_format still holds "0.0".
  if (format->GetConstantValue() != m_format) m_mixed = true;
  return !m_mixed;
}

bool KcNumberFormatFunctionVisitor::IsSimple(const KcSftn* formula) {
  const int kind = formula->GetType();
  return kind == KcSftn::Constant || kind == KcSftn::Lookup || kind == KcSftn::FormatNum;
}
