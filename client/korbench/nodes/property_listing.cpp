/*
 * Writes an object's properties as text lines, in the order of its property list, each one
 * identified by its path.
 */
#include "client/korbench/nodes/property_listing.h"

#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "gpk/props/property_path.h"

namespace {

std::string Str(const CString& text) { return std::string(text.GetString(), static_cast<size_t>(text.GetLength())); }

}  // namespace

std::string PropertyPathText(const KcProperty* property) {
  std::string path;
  // A path of the ids 2, 20 and 102 gives "2.20.102"; a property without a path gives its own
  // dispatch id.
  for (const KcPropertyPath* step = property->GetPath(); step != nullptr; step = step->GetNext())
    path += (path.empty() ? "" : ".") + std::to_string(step->GetDispId());
  return path.empty() ? std::to_string(property->GetDispId()) : path;
}

void ListProperties(KcPropertyBag& object, const std::string& indent, std::ostream& out) {
  for (POSITION position = object.GetProperties().GetHeadPosition(); position != nullptr;) {
    KcProperty* property = object.GetProperties().GetNext(position);
    // Without a value the text is empty, but the space after the path is still written.
    out << indent << "prop " << PropertyPathText(property) << " "
        << (property->GetValue() != nullptr ? Str(property->GetValue()->GetText()) : std::string());
    if (property->GetDefaultValue() != nullptr) out << " | " << Str(property->GetDefaultValue()->GetText());
    out << "\t" << Str(property->GetName()) << "\n";
  }
}
