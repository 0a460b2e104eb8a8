#include "client/korbench/nodes/property_listing.h"

#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"

namespace {

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

}  // namespace

void ListProperties(KcPropertyBag& object, const std::string& indent, std::ostream& out) {
  for (POSITION position = object.GetProperties().GetHeadPosition(); position != nullptr;) {
    KcProperty* property = object.GetProperties().GetNext(position);
    out << indent << "prop " << Str(property->GetName()) << " "
        << (property->GetValue() != nullptr ? Str(property->GetValue()->GetText()) : std::string());
    if (property->GetDefaultValue() != nullptr) out << " | " << Str(property->GetDefaultValue()->GetText());
    out << "\n";
  }
}
