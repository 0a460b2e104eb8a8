#include "client/korbench/graphwizard/grwiz_options.h"

ULONG KcGrWizOption::Release() {
  const ULONG count = --m_refCount;
  if (count == 0) delete this;
  return count;
}

void KcGrWizOptionDLP::ReleaseAll() {
  while (!IsEmpty()) RemoveHead()->Release();
}

void KcGrWizOptionDLP::AddHeld(KcGrWizOption* option) {
  option->AddRef();
  AddTail(option);
}

void KcGrWizOptionDLP::AppendHeld(const KcGrWizOptionDLP& other) {
  for (POSITION position = other.GetHeadPosition(); position != nullptr;) AddHeld(other.GetNext(position));
}

void KcGrWizOptionDLP::TakeAll(KcGrWizOptionDLP& other) {
  ReleaseAll();
  while (!other.IsEmpty()) AddTail(other.RemoveHead());
}

KcColumnChartOption1::~KcColumnChartOption1() {
  while (!m_valueColumns.IsEmpty()) delete m_valueColumns.RemoveHead();
}
