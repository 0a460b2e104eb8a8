/*
 * Stores, copies, walks and converts an action that owns one property value, its tip text. The
 * copy constructor and SetTipText keep that ownership single, and Serialize reads the fields in
 * the order it writes them.
 */
#include "client/korbench/actions/display_tool_tip_action.h"

#include <memory>

#include "axl/stmts/navigation_stmts.h"
#include "client/korbench/formula/world_function_visitor.h"
#include "client/korbench/props/property_value.h"
#include "datapak/archive_bounds.h"
#include "gpk/props/multi_string.h"

KcActionDisplayToolTip::KcActionDisplayToolTip(const KcActionDisplayToolTip& other)
    : KcAction(other),
      m_objectId(other.m_objectId),
      m_tipText(other.m_tipText != nullptr ? other.m_tipText->Clone() : nullptr) {}

KcActionDisplayToolTip::~KcActionDisplayToolTip() { delete m_tipText; }

KcAction* KcActionDisplayToolTip::Clone() const {
  auto copy = std::unique_ptr<KcActionDisplayToolTip>(new KcActionDisplayToolTip(*this));
  // The copy constructor cannot report a failed text clone, so it shows here as a null text where
  // the source has one; the half-made copy is freed.
  if (m_tipText != nullptr && copy->m_tipText == nullptr) return nullptr;
  return copy.release();
}

void KcActionDisplayToolTip::SetTipText(KcPropertyValue* tipText) {
  if (tipText != m_tipText) delete m_tipText;
  m_tipText = tipText;
}

void KcActionDisplayToolTip::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    WriteVersion(ar);
    ar << m_objectId;
    WritePropertyValue(ar, m_tipText);
    return;
  }
  ReadVersion(ar);
  korvane::ReadArchiveString(ar, m_objectId);
  ReadPropertyValue(ar, m_tipText);
}

bool KcActionDisplayToolTip::Traverse(KcWorldFunctionVisitor* visitor) {
  // A visitor that refuses the action or its object id ends the walk before the text.
  if (!visitor->VisitAction(this) || !visitor->VisitObjectId(m_objectId)) return false;
  return m_tipText == nullptr || m_tipText->TraverseFunctions(visitor);
}

bool KcActionDisplayToolTip::InitFromStatement(const KcAxlStmt* statement, const CString& sourceTexts) {
  const auto* toolTip = dynamic_cast<const KcStmtDisplayToolTip*>(statement);
  if (toolTip == nullptr || toolTip->GetTipText() == nullptr) return false;
  // The statement keeps its own text. The members change only after this clone has succeeded, so a
  // false return leaves the action as it was.
  KcSftn* text = toolTip->GetTipText()->Clone();
  if (text == nullptr) return false;
  auto* value = new KcStringPropValue(text);
  const KcMultiString pieces(sourceTexts);
  if (pieces.GetSize() > 0) value->SetText(pieces.GetAt(0));
  SetTipText(value);
  m_objectId = toolTip->GetObjectId();
  return true;
}
