#include "client/korbench/nodes/shapes/font_node_old.h"

#include "client/korbench/nodes/drawing_node_class.h"
#include "client/korbench/props/property.h"

namespace {

constexpr DWORD kFontReplacementClass = 40;
constexpr LONG kTextFontGroup = 0;

// The text node's paths of the old properties, and its settings for a text
// taken from an old font node.
KcDispIDArray FontTextPath(std::initializer_list<LONG> ids) {
  KcDispIDArray path;
  for (LONG id : ids) path.Add(id);
  return path;
}

// Creates the target and copies both values when the types fit.
void CarryOverFontProperty(const KcProperty* source, KcPropertyBag* text, const KcDispIDArray& path) {
  KcProperty* target = text->GetOrCreatePropertyByPath(path);
  if (source != nullptr && target != nullptr) target->CopyValuesFrom(source);
}

}  // namespace

void KcFontNodeOld::GetClass(KcDrawingNodeClass& nodeClass) const { nodeClass.m_number = 39; }

KcDrawingNode* KcFontNodeOld::CreateReplacement() {
  if (GetName().Left(4).CompareNoCase("Font") == 0) return this;
  KcDrawingNode* text = KcDrawingNodeClass(kFontReplacementClass).CreateNode();
  if (text == nullptr) return nullptr;
  text->SetName(GetName());
  text->SetBooleanProperty(8, true);
  text->SetBooleanProperty(9, true);
  text->SetBooleanPropertyByPath(FontTextPath({2, 21, 104}), false);
  text->SetNumberPropertyByPath(FontTextPath({2, 20, 102}), 5);
  const std::pair<LONG, LONG> kMoves[] = {{0, 3}, {2, 4}, {3, 5}, {10, 10}};
  for (const auto& [from, to] : kMoves)
    if (const KcProperty* source = FindPropertyById(from)) CarryOverFontProperty(source, text, FontTextPath({to}));
  for (LONG id : {4, 5, 6, 7, 8, 9, 11, 12, 13})
    if (const KcProperty* source = FindPropertyById(id)) CarryOverFontProperty(source, text, FontTextPath({kTextFontGroup, id}));
  return text;
}
