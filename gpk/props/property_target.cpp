#include "gpk/props/property_target.h"

#include <cmath>
#include <memory>
#include <new>

#include "gpk/canvas/gpk_module.h"
#include "gpk/props/class_info.h"
#include "gpk/props/enum_field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/field_vector.h"
#include "gpk/props/property_context.h"
#include "gpk/props/property_info.h"
#include "resources/sharedres/resource.h"

namespace {

constexpr double kShortMin = -32768.0;
constexpr double kShortMax = 32767.0;
constexpr double kLargestColor = 16777215.0;

CString Number(LPCTSTR format, double value) {
  CString text;
  text.Format(format, value);
  return text;
}

CString Limit(int value) {
  CString text;
  text.Format("%ld", value);
  return text;
}

// 12059 or 12060 with the name, the value written with "%lf" and the limit
// written with "%ld".
CString LimitMessage(UINT messageId, const CString& name, double value, int limit) {
  CString message;
  message.FormatMessage(LoadGpkString(messageId), name, Number("%lf", value), Limit(limit));
  return message;
}

void ReportErrorText(KcPropertyContext* context, const CString& message) {
  if (context != nullptr) context->ReportError(message);
}

// The value with its fraction dropped, as the 32 bits that "%x" shows; a value
// beyond the 64-bit range (or not a number) shows as 0.
unsigned TruncatedBits(double value) {
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return static_cast<unsigned>(static_cast<long long>(value));
}

}  // namespace

void KcPropertyTarget::OnPropertiesBegin(KcPropertyContext*) {}

bool KcPropertyTarget::SetPropertyEx(KcPropertyContext*, const CString&, LONG, KcFieldVariant&) {
  return false;
}

void KcPropertyTarget::OnPropertiesComplete(KcPropertyContext*) {}

bool KcPropertyTarget::GetPropertyInfo(KcPropertyInfoDLP*) { return false; }

KcPropertyTarget* KcPropertyTarget::GetPropertyInterface(LONG) { return nullptr; }

KiClassInfo* KcPropertyTarget::GetClassInfo() { return nullptr; }

void KcPropertyTarget::InitDefaultValues(KcPropertyInfoDLP* list) {
  if (list == nullptr) return;
  for (POSITION position = list->GetHeadPosition(); position != nullptr;) {
    KcPropertyInfo* info = list->GetNext(position);
    KcFieldVariant value;
    if (!GetProperty(info->GetDispId(), value) || value.GetType() == CFInterface) continue;
    const std::unique_ptr<KcField> field(value.CreateField());
    if (field != nullptr) {
      info->SetDefaultValue(field.get());
      continue;
    }
    // Enumerations travel as numbers: the description's enumeration field
    // takes the number and keeps its legal values.
    int number = 0;
    auto* enumeration = dynamic_cast<KcSFEnum*>(info->GetDefaultValue());
    if (enumeration != nullptr && value.GetInt(number)) enumeration->SetValue(number);
  }
}

bool KcPropertyTarget::ValidateColorPropValue(KcPropertyContext* context, LONG dispId,
                                              double value) {
  if (value >= 0.0 && value <= kLargestColor) return true;
  CString name;
  GetPropertyName(dispId, name);
  CString message;
  message.Format(LoadGpkString(IDS_ERR_INVALID_COLOR_VALUE), TruncatedBits(value), name);
  ReportErrorText(context, message);
  return false;
}

bool KcPropertyTarget::ValidateDoubleToLongPropValue(KcPropertyContext* context, LONG dispId,
                                                     double value) {
  if (value >= kShortMin && value <= kShortMax) return true;
  CString name;
  GetPropertyName(dispId, name);
  // A value that is not a number is below no limit: it is reported as too
  // large.
  const bool below = value < kShortMin;
  ReportErrorText(context, below ? LimitMessage(IDS_ERR_VALUE_BELOW_MINIMUM, name, value, -32768)
                                 : LimitMessage(IDS_ERR_VALUE_ABOVE_MAXIMUM, name, value, 32767));
  return false;
}

bool KcPropertyTarget::ValidateNaturalDoublePropValue(KcPropertyContext* context, LONG dispId,
                                                      double value) {
  if (value >= 0.0) return true;
  CString name;
  GetPropertyName(dispId, name);
  if (context != nullptr) {
    CString message;
    message.Format(LoadGpkString(IDS_WARN_NEGATIVE_CLIPPED), name);
    context->ReportWarning(message);
  }
  return false;
}

bool KcPropertyTarget::GetPropertyName(LONG dispId, CString& name) {
  if (KiClassInfo* info = GetClassInfo(); info != nullptr)
    return info->GetPropertyName(dispId, name);
  KcPropertyInfoDLP list;
  if (!GetPropertyInfo(&list)) return false;
  const KcPropertyInfo* found = list.FindInfo(dispId);
  if (found == nullptr) return false;
  name = found->GetName();
  return true;
}

bool KcPropertyTarget::GetPropertyDispId(const CString& name, LONG* dispId) {
  if (KiClassInfo* info = GetClassInfo(); info != nullptr)
    return info->GetPropertyDispId(name, dispId);
  KcPropertyInfoDLP list;
  if (!GetPropertyInfo(&list)) return false;
  const KcPropertyInfo* found = list.FindInfo(name);
  if (found == nullptr) return false;
  if (dispId != nullptr) *dispId = found->GetDispId();
  return true;
}

bool KcPropertyTarget::LoadPropertyData(std::span<const tagPROPINITDATA> table,
                                        const KcFieldVector& defaults, KcPropertyInfoDLP* list) {
  if (list == nullptr || static_cast<size_t>(defaults.GetSize()) > table.size()) return false;
  try {
    for (INT_PTR index = 0; index < defaults.GetSize(); ++index) {
      const tagPROPINITDATA& row = table[static_cast<size_t>(index)];
      const CString name = LoadGpkString(row.nameStringId);
      const KcField* field = defaults[index];
      KcPropertyInfo* info = field != nullptr
                                 ? new KcPropertyInfo(name, row.dispId, *field, row.varType)
                                 : new KcPropertyInfo(name, row.dispId, row.fieldType, row.varType);
      list->AddTail(info);
      info->Release();
    }
  } catch (CMemoryException* e) {
    e->Delete();
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

CString KcPropertyTarget::GetFullPropName(const CString& identifier, LONG dispId) {
  CString name;
  if (!GetPropertyName(dispId, name)) return identifier;
  return identifier + "." + name;
}

bool KcPropertyTarget::GetClippedDouble(KcPropertyContext* context, const CString& identifier,
                                        LONG dispId, double value, double low, double high,
                                        double* result) {
  if (low <= value && value <= high) {
    if (result != nullptr) *result = value;
    return true;
  }
  const double clipped = value >= low ? high : low;
  CString message;
  message.FormatMessage(LoadGpkString(IDS_WARN_VALUE_CLIPPED), GetFullPropName(identifier, dispId),
                        Number("%lg", value), Number("%lg", clipped), Number("%lg", low),
                        Number("%lg", high));
  ReportErrorText(context, message);
  if (result != nullptr) *result = clipped;
  return true;
}

bool KcPropertyTarget::GetClippedDouble(KcPropertyContext* context, const CString& identifier,
                                        LONG dispId, double value, UINT flags, double* result) {
  if ((flags & ClipRefuseZero) != 0 && (value == 0.0 || std::isnan(value))) {
    CString message;
    message.Format(LoadGpkString(IDS_ERR_VALUE_ZERO), GetFullPropName(identifier, dispId));
    ReportErrorText(context, message);
    return false;
  }
  if ((flags & ClipNegativeToZero) != 0 && !(value >= 0.0 && std::isfinite(value))) {
    // NaN and the infinities are no amounts either; the warning says which.
    CString message;
    message.Format(LoadGpkString(value < 0.0 && std::isfinite(value) ? IDS_WARN_NEGATIVE_CLIPPED
                                                                      : IDS_WARN_NONFINITE_CLIPPED),
                   GetFullPropName(identifier, dispId));
    ReportErrorText(context, message);
    value = 0.0;
  }
  if ((flags & ClipToShort) != 0) {
    if (value < kShortMin) {
      ReportErrorText(context, LimitMessage(IDS_ERR_VALUE_BELOW_MINIMUM,
                                            GetFullPropName(identifier, dispId), value, -32768));
      value = kShortMin;
    } else if (value > kShortMax) {
      ReportErrorText(context, LimitMessage(IDS_ERR_VALUE_ABOVE_MAXIMUM,
                                            GetFullPropName(identifier, dispId), value, 32767));
      value = kShortMax;
    }
  }
  if (result != nullptr) *result = value;
  return true;
}
