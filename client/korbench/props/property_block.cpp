// The property block a design object compiles to: begin-properties, one
// set-property statement per property whose value can be used, and
// end-properties. A design compile (run mode 0) shows the object as the
// designer edits it: a formula that reads data or other objects gives way to
// the property's default value, and the top-level boolean "Visible" is left
// out so that every object shows.
#include <string_view>

#include "axl/stmts/property_stmts.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/props/property_value.h"
#include "client/korbench/scene/compile_scene_context.h"
#include "gpk/props/class_info.h"
#include "resources/korbenchres/resource.h"

namespace {
namespace property_block {

// Whether the name is the description's path name ("Brush.Color"), found
// without making the path: each object compiles every description it has.
bool IsPathNameOf(const CString& name, const KcPropertyInfo* description) {
  const std::string_view text(name.GetString(), static_cast<size_t>(name.GetLength()));
  size_t end = text.size();
  for (const KcPropertyInfo* step = description; step != nullptr; step = step->GetParent()) {
    const CString& part = step->GetName();
    const size_t length = static_cast<size_t>(part.GetLength());
    if (length > end || text.compare(end - length, length, std::string_view(part.GetString(), length)) != 0)
      return false;
    end -= length;
    if (step->GetParent() == nullptr) break;
    if (end == 0 || text[end - 1] != '.') return false;
    --end;
  }
  return end == 0;
}

// Whether a description that can compile (its dispatch id and those of the
// groups above it not negative) bears the name as its path name, anywhere
// in the tree: more than the walk reaches, which is what an early end needs.
// A member's path name holds a dot, so a name without one (the object's
// name) is looked for among the top-level descriptions alone.
bool IsCompiledPathName(const CString& name, const KcPropertyInfoDLP* descriptions) {
  const std::string_view text(name.GetString(), static_cast<size_t>(name.GetLength()));
  if (text.find('.') == std::string_view::npos) {
    // A name without a dot is the path name of a description without a
    // group above it alone: the object's name is asked about per object, so
    // the length, which mostly differs, is compared first.
    for (POSITION position = descriptions->GetHeadPosition(); position != nullptr;) {
      const KcPropertyInfo* description = descriptions->GetNext(position);
      const CString& own = description->GetName();
      if (static_cast<size_t>(own.GetLength()) != text.size()) continue;
      if (description->GetDispId() < 0 || description->GetParent() != nullptr) continue;
      if (text == std::string_view(own.GetString(), text.size())) return true;
    }
    return false;
  }
  for (POSITION position = descriptions->GetHeadPosition(); position != nullptr;) {
    const KcPropertyInfo* description = descriptions->GetNext(position);
    if (description->GetDispId() < 0) continue;
    const KcPropertyInfoDLP* members = description->GetChildren();
    if (members != nullptr && IsCompiledPathName(name, members)) return true;
    if (IsPathNameOf(name, description)) return true;
  }
  return false;
}

// The property of the description. A bag's properties mostly follow its
// descriptions' order, so the search starts after the property found last
// (the cursor) and wraps round once: a block costs about one pass over the
// properties rather than one per description. A bag holds one property per
// path name, so where the search starts does not change which one is found.
const KcProperty* FindPropertyOf(const KcPropertyDLP& properties, const KcPropertyInfo* description,
                                 POSITION& cursor) {
  POSITION at = cursor != nullptr ? cursor : properties.GetHeadPosition();
  for (INT_PTR seen = 0, count = properties.GetCount(); seen < count; ++seen) {
    if (at == nullptr) at = properties.GetHeadPosition();
    const KcProperty* candidate = properties.GetNext(at);
    if (IsPathNameOf(candidate->GetName(), description)) {
      cursor = at;
      return candidate;
    }
  }
  return nullptr;
}

}  // namespace property_block
}  // namespace

bool KcPropertyBag::CompilePropertyBlock(const CString& objectName, KcCompileSceneContext* context) {
  const auto compile = [&](const KcPropertyInfoDLP* descriptions) {
    context->AddStatement(new KcStmtBeginProperties(objectName));
    CompilePropertyStatements(objectName, descriptions, context);
    context->AddStatement(new KcStmtEndProperties(objectName));
    return true;
  };
  if (m_propertyInfos == nullptr) {
    if (KiClassInfo* described = GetDescribingClass()) {
      // The class's descriptions themselves: the object's would be copies.
      KcPropertyInfoDLP shared;
      described->GetPropertySet(&shared);
      return compile(&shared);
    }
  }
  if (const KcPropertyInfoDLP* descriptions = GetPropertyInfos()) return compile(descriptions);
  // Only an object without descriptions of its own needs a list made here.
  KcPropertyInfoDLP classDescriptions;
  if (!FillPropertyInfos(&classDescriptions)) return false;
  return classDescriptions.IsEmpty() || compile(&classDescriptions);
}

bool KcPropertyBag::CompilePropertyStatements(const CString& objectName, const KcPropertyInfoDLP* descriptions,
                                              KcCompileSceneContext* context) {
  const bool designView = !context->IsRunMode();
  POSITION cursor = nullptr;
  // Most objects set a few of their class's many properties, so the walk
  // ends once every property a description can still find has been found:
  // each is found by one description at most (a class describes each path
  // name once among the descriptions that compile, which the tests check
  // for every node class). A property under a negative dispatch id (the
  // object's name and its kin) is mostly found by none and is waited for
  // only when a description that compiles bears its path name: a data
  // set's "Name" is its own description's (skipped) and its class's too.
  INT_PTR remaining = 0;
  for (POSITION position = m_properties.GetHeadPosition(); position != nullptr;) {
    const KcProperty* property = m_properties.GetNext(position);
    if (property->GetDispId() >= 0 || property_block::IsCompiledPathName(property->GetName(), descriptions))
      ++remaining;
  }
  const auto compile = [&](const auto& self, const KcPropertyInfoDLP* list) -> void {
    for (POSITION position = list->GetHeadPosition(); position != nullptr && remaining > 0;) {
      KcPropertyInfo* description = list->GetNext(position);
      // The object's name and its kin are never set by statements.
      if (description->GetDispId() < 0) continue;
      if (description->GetFieldType() == CFInterface) {
        const KcPropertyInfoDLP* members = description->GetChildren();
        if (ResolvePath(description, nullptr) == this && members != nullptr && !members->IsEmpty())
          self(self, members);
        continue;
      }
      // Both values live in the property; a description without one has none.
      const KcProperty* property = property_block::FindPropertyOf(m_properties, description, cursor);
      if (property == nullptr) continue;
      --remaining;
      const KcPropertyValue* value = property->GetValue();
      if (value != nullptr && value->GetType() == PropertyInvalid) {
        // The designer's formula did not parse: say so rather than drop the
        // property without a word.
        CString warning;
        AfxFormatString2(warning, IDS_WARN_PROPERTY_NOT_VALID, objectName, description->GetPathName());
        context->ReportWarning(warning);
        value = nullptr;
      } else if (value != nullptr && designView && value->ContainsLookupFunction()) {
        value = nullptr;
      }
      if (value == nullptr) value = property->GetDefaultValue();
      if (value == nullptr || value->GetType() == PropertyInvalid) continue;
      if (designView && description->GetParent() == nullptr && value->GetType() == PropertyBoolean &&
          description->GetName().CompareNoCase("Visible") == 0)
        continue;
      context->AddStatement(value->CreateSetStatement(objectName, description));
    }
  };
  compile(compile, descriptions);
  return true;
}
