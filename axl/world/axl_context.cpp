/*
 * Resolves names to values and objects and keeps the stacks and lists that decide what a name
 * means at the moment. Reading and assigning walk the identifier sets from the top of the stack
 * down; the first set that knows the name decides, and if none does, the name is taken as an
 * object followed by a property. Pushing a row or cellset also pushes a column set, so pops must
 * mirror pushes. The glyph found last is cached beside the lookup table and serves look-ups and
 * error texts alike.
 */
#include "axl/world/axl_context.h"

#include <atomic>
#include <memory>

#include "axl/world/display_mgr.h"
#include "axl/world/viewer_state.h"
#include "datapak/blob.h"
#include "datapak/column_value.h"
#include "gpk/axes/item.h"
#include "axl/world/axl_module.h"
#include "gpk/canvas/graphic_canvas.h"
#include "gpk/canvas/transforms.h"
#include "gpk/links/info_obj.h"
#include "gpk/props/field.h"
#include "gpk/props/field_variant.h"
#include "gpk/props/property_path.h"
#include "resources/sharedres/axl.h"

namespace {

// Texts in reports are cut after this many characters ...
constexpr int kLongestReportText = 64;
// ... to this many followed by "...", or, inside quotation marks, this many.
constexpr int kCutReportText = 61;
// Both cuts end at 64 characters: 61 + 3 dots, or a quote + 59 + 3 dots + a quote.
constexpr int kCutQuotedReportText = 59;

// The byte offset of the character with the index, or the length.
int ByteOffsetOfCharacter(const CString& text, int characterIndex) {
  const int length = text.GetLength();
  const LPCTSTR bytes = text.GetString();
  int characters = 0;
  for (int index = 0; index < length; ++index) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are passed over, so a cut cannot
    // split one. In "aéb" character 2 is at byte 3.
    if ((static_cast<unsigned char>(bytes[index]) & 0xC0) == 0x80) continue;
    if (characters == characterIndex) return index;
    ++characters;
  }
  return length;
}

int CharacterCount(const CString& text) {
  int characters = 0;
  for (int index = 0; index < text.GetLength(); ++index)
    if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) ++characters;
  return characters;
}

// The text up to its last "." (the object part of an identifier).
CString ObjectPart(const CString& name) {
  const int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString LoadText(UINT id) { return LoadAxlString(id); }

// A lookup table with buckets for the thousands of objects a scene may name
// (the class library's maps never grow); the buckets come with the first
// object.
constexpr UINT kManyBuckets = 2039;
// Tables of up to 12 names are kept in 17 buckets, so there is less than one name a bucket on
// average.
constexpr INT_PTR kFewNames = 12;
constexpr UINT kFewBuckets = 17;

KcGlyphHDP* NewLookupTable(UINT buckets = kManyBuckets) {
  auto* table = new KcGlyphHDP;
  table->InitHashTable(buckets, FALSE);
  return table;
}

// A copy of the table with the buckets given; the table is deleted.
KcGlyphHDP* RebucketedLookupTable(KcGlyphHDP* table, UINT buckets) {
  auto* copy = new KcGlyphHDP;
  copy->InitHashTable(buckets, FALSE);
  for (POSITION position = table->GetStartPosition(); position != nullptr;) {
    CString key;
    KcGlyph* glyph = nullptr;
    table->GetNextAssoc(position, key, glyph);
    copy->SetAt(key, glyph);
  }
  delete table;
  return copy;
}

// The table itself, or, when it holds a few names only, a copy of a few
// buckets in its place: a placed row keeps the table its method filled, and
// thousands of buckets would cost every row their memory and a walk of them
// all when the row goes.
KcGlyphHDP* FittedLookupTable(KcGlyphHDP* table) {
  // A table that already has 17 buckets or fewer is not copied again, and null passes through.
  if (table == nullptr || table->GetCount() > kFewNames || table->GetHashTableSize() <= kFewBuckets) return table;
  return RebucketedLookupTable(table, kFewBuckets);
}

bool IsViewerVariable(const CString& name) {
  return name.CompareNoCase("ViewerX") == 0 || name.CompareNoCase("ViewerY") == 0 ||
         name.CompareNoCase("ViewerZoom") == 0;
}

}  // namespace

KcAxlContext::KcAxlContext(KcGraphicCanvas* canvas, double elevation)
    : m_canvas(canvas), m_elevation(elevation) {
  if (m_canvas != nullptr) m_canvas->AddRef();
  m_lookupTable = NewLookupTable();
  m_executionObjects = new TRefPtrList<KcExecutionObj>;
  m_glyphContexts = new TRefPtrList<KcGlyph>;
  m_rowContexts = new KcRowContextDLP;
  m_cellsetContexts = new KcCellsetContextDLP;
  m_wormholes = new KcWormholeObjDLP;
  m_identifierSets = new KcIdentifierSetDLP;
}

KcAxlContext::~KcAxlContext() {
  SetExecutionObj(nullptr);
  delete m_executionObjects;
  delete m_glyphContexts;
  delete m_lookupTable;
  delete m_dataSets;
  delete m_locators;
  delete m_queries;
  delete m_rowContexts;
  delete m_cellsetContexts;
  delete m_graphs;
  delete m_graphStack;
  delete m_wormholes;
  delete m_seriesRows;
  delete m_identifierSets;
  if (m_activeLocator != nullptr) m_activeLocator->Release();
  if (m_infoObject != nullptr) m_infoObject->Release();
  delete m_connectionPoints;
  if (m_canvas != nullptr) m_canvas->Release();
  delete m_seriesCellsets;
}

// ------------------------------------------------------------------ reports

void KcAxlContext::ReportOutOfMemory() {
  if (m_displayMgr != nullptr) m_displayMgr->ReportOutOfMemory();
}

void KcAxlContext::ReportMissingObject(const CString& name) { ReportUnknownIdentifier(name); }

void KcAxlContext::ReportUnknownStockImage(const CString& name) {
  CString message;
  message.Format(LoadText(IDS_ERR_UNKNOWN_STOCK_IMAGE), name);
  ReportError(message);
}

void KcAxlContext::ReportCastError(const CString& text, KeFieldType type) {
  CString message;
  // FormatMessage fills numbered inserts such as %1 and %2, unlike Format's printf fields, so this
  // resource text must use them.
  message.FormatMessage(LoadText(IDS_ERR_CANNOT_CAST), text, KcField::TypeToTypeName(type));
  ReportError(message);
}

void KcAxlContext::ReportUnknownIdentifier(const CString& name) {
  CString message;
  message.Format(LoadText(IDS_ERR_UNKNOWN_IDENTIFIER), getObjectRef(), name);
  ReportError(message);
}

CString KcAxlContext::getObjectRef() const {
  CString reference;
  // A successful look-up in GetGlyph sets the name used here, so a report made after another
  // look-up names that other object.
  reference.Format("%s.%s", m_mostRecentGlyphName, m_mostRecentPropertyAction);
  return reference;
}

CString KcAxlContext::ReportText(const KcField& field) {
  CString text;
  if (!field.GetExpression(text)) field.GetValue(text);
  if (CharacterCount(text) <= kLongestReportText) return text;
  if (field.NeedsExpressionQuotes() && text.GetLength() >= 2 && text[0] == '"') {
    // Quote, the value's first characters, three dots and a closing quote.
    const CString inner = text.Mid(1);
    return "\"" + inner.Left(ByteOffsetOfCharacter(inner, kCutQuotedReportText)) + "...\"";
  }
  return text.Left(ByteOffsetOfCharacter(text, kCutReportText)) + "...";
}

CString KcAxlContext::ReportText(const KcFieldVariant& value) {
  std::unique_ptr<KcField> field(value.CreateField());
  if (field != nullptr) return ReportText(*field);
  CString text;
  value.GetString(text);
  return text;
}

// ----------------------------------------------------------- objects by name

void KcAxlContext::ClearMostRecentGlyph() {
  // GetGlyph answers from this pair without asking the table, so it must be emptied whenever the
  // table is exchanged.
  m_mostRecentGlyphName.Empty();
  m_mostRecentGlyph = nullptr;
}

KcGlyph* KcAxlContext::GetGlyph(const CString& name) {
  // The cache compares case, the table does not: after "Box", a request for "BOX" misses here and
  // is found below by its upper-case key.
  if (m_mostRecentGlyph != nullptr && name == m_mostRecentGlyphName) return m_mostRecentGlyph;
  CString key = name;
  key.MakeUpper();
  KcGlyph* glyph = nullptr;
  if (m_lookupTable->Lookup(key, glyph) && glyph != nullptr) {
    m_mostRecentGlyphName = name;
    m_mostRecentGlyph = glyph;
    return glyph;
  }
  // Only the part before the first dot is dropped: "Scene.A.B" is looked up as "A.B".
  const int dot = name.Find('.');
  if (dot < 0) return nullptr;
  // Scene.Obj and Obj name the same object.
  const CString behind = name.Mid(dot + 1);
  key = behind;
  key.MakeUpper();
  if (m_lookupTable->Lookup(key, glyph) && glyph != nullptr) {
    m_mostRecentGlyphName = behind;
    m_mostRecentGlyph = glyph;
    return glyph;
  }
  return nullptr;
}

void KcAxlContext::PutGlyph(const CString& name, KcGlyph* glyph) {
  if (glyph == nullptr) return;
  glyph->SetGlyphName(name);
  CString key = name;
  key.MakeUpper();
  // A name already present, in whatever case, gets the new glyph. Growth in numbers: 17 buckets
  // hold up to 68 names and the 69th makes a table of 139; 2039 buckets hold up to 8156 and the
  // 8157th makes one of 16315.
  m_lookupTable->SetAt(key, glyph);
  // The table's buckets are fixed: past four names a bucket (a scene of
  // many thousand objects) it is made again with two buckets a name, so
  // that a look-up stays a short chain whatever the scene's size.
  if (m_lookupTable->GetCount() > 4 * static_cast<INT_PTR>(m_lookupTable->GetHashTableSize()))
    m_lookupTable = RebucketedLookupTable(m_lookupTable, static_cast<UINT>(m_lookupTable->GetCount()) * 2 + 1);
  m_mostRecentGlyphName = name;
  m_mostRecentGlyph = glyph;
  if (auto* point = dynamic_cast<KcConnectionPointObj*>(glyph)) AddConnectionPoint(point);
}

// Takes ownership of the table and deletes the old one. Null is replaced by an empty table,
// because GetGlyph and PutGlyph use m_lookupTable without a test.
void KcAxlContext::SetLookupTable(KcGlyphHDP* table) {
  ClearMostRecentGlyph();
  if (table == m_lookupTable) return;
  delete m_lookupTable;
  m_lookupTable = table != nullptr ? table : NewLookupTable();
}

// The caller becomes the owner of the result. The new table is sized by the old one's count, 12
// names giving 17 buckets and 13 giving 2039, and that count must be read before
// FittedLookupTable, which may delete the old table.
KcGlyphHDP* KcAxlContext::ReleaseLookupTable() {
  ClearMostRecentGlyph();
  KcGlyphHDP* table = m_lookupTable;
  // A context that made a few names (a data set's, row after row) makes a
  // few again.
  m_lookupTable = NewLookupTable(table->GetCount() <= kFewNames ? kFewBuckets : kManyBuckets);
  return FittedLookupTable(table);
}

KcFunctionLibrary* KcAxlContext::GetFunctionLibrary(const CString&) { return nullptr; }

// ---------------------------------------------------------------- reading

KcVariable* KcAxlContext::FindParameter(const KcParameterSet* set, const CStringArray& parts,
                                        INT_PTR* firstMember) {
  // With the scope name "global", "global.Speed.x" finds Speed with members from part 2, and
  // "Speed.x" finds it with members from part 1. If the scope matches but the parameter does not
  // exist, the first part is still tried as a parameter name.
  if (parts.GetSize() >= 2 && set->GetScopeName().CompareNoCase(parts[0]) == 0) {
    if (KcVariable* variable = set->GetParameter(parts[1])) {
      *firstMember = 2;
      return variable;
    }
  }
  *firstMember = 1;
  return parts.GetSize() >= 1 ? set->GetParameter(parts[0]) : nullptr;
}

bool KcAxlContext::FinishRead(const CString& name, KcFieldVariant* out, KeFieldType wanted) {
  if (wanted == kAnyFieldType) return true;
  // A conversion that fails leaves the value as it was, so its text for
  // the report is made only then.
  if (out->ConvertTo(wanted)) return true;
  ReportCannotCastIdentifierValue(name, ReportText(*out), wanted);
  return false;
}

// The value is built in a local variant and reaches out on success, so a failed read leaves out
// unchanged. An inner set, nearer the top of the stack, hides an outer one that knows the same
// name.
bool KcAxlContext::GetIdentifierValue(const CString& name, KeFieldType wanted,
                                      KcFieldVariant* out) {
  if (name.IsEmpty() || out == nullptr) return false;
  // The name's parts matter to parameter sets only; a column of the row,
  // met first most of the time, needs none.
  CStringArray parts;
  bool split = false;

  for (POSITION position = m_identifierSets->GetTailPosition(); position != nullptr;) {
    KcIdentifierSet* set = m_identifierSets->GetPrev(position);
    if (set == nullptr) continue;
    if (auto* parameters = set->AsParameterSet()) {
      if (!split) korvane::SplitDottedName(name, parts);
      split = true;
      INT_PTR member = 0;
      KcVariable* variable = FindParameter(parameters, parts, &member);
      if (variable == nullptr) continue;
      // The order is value, then default, also when the parameter is marked initialized but holds
      // no value.
      const KcField* value =
          variable->IsInitialized() ? variable->GetValue() : variable->GetDefaultValue();
      if (value == nullptr) value = variable->GetDefaultValue();
      if (value == nullptr) {
        CString message;
        message.Format(LoadText(IDS_ERR_PARAMETER_NOT_INITIALIZED), name);
        ReportError(message);
        return false;
      }
      std::unique_ptr<KcField> subField;
      for (; member < parts.GetSize(); ++member) {
        // Each step makes a new field and drops the one before it. CreateSubField runs before
        // reset deletes the old field, so value is still valid during the call.
        subField.reset(value->CreateSubField(parts[member]));
        if (subField == nullptr) {
          ReportUnknownIdentifier(name);
          return false;
        }
        value = subField.get();
      }
      KcFieldVariant read;
      if (!read.SetField(value)) {
        // A field the variant cannot hold is given as its text.
        CString text;
        if (!value->GetValue(text)) {
          ReportCannotCastIdentifierValue(name, CString(), wanted);
          return false;
        }
        out->SetString(text);
        return true;
      }
      if (!FinishRead(name, &read, wanted)) return false;
      out->Copy(read);
      out->SetDataLocale(read.GetDataLocale());
      return true;
    }
    if (auto* columns = set->AsColumnSet()) {
      if (KcColumnValue* value = columns->GetColumnValue(name))
        return ReadColumnValue(set, name, value, wanted, out);
    }
  }

  KcPropertyTarget* target = nullptr;
  LONG dispId = 0;
  KcFieldVariant read;
  if (!GetPropertyTargetEx(name, &target, nullptr, &dispId) || !target->GetProperty(dispId, read)) {
    ReportUnknownIdentifier(name);
    return false;
  }
  // Here the report names the object, so for "Box.Width" it says "Box".
  if (wanted != kAnyFieldType && !read.ConvertTo(wanted)) {
    ReportCannotCastIdentifierValue(ObjectPart(name), ReportText(read), wanted);
    return false;
  }
  out->Copy(read);
  return true;
}

// Puts the column's content into a variant of a fitting kind and leaves the conversion to
// FinishRead, which reports a failure. A blob column without a blob, raw data that cannot be had
// and an unknown kind give false with no report.
bool KcAxlContext::ReadColumnValue(const KcIdentifierSet* set, const CString& name,
                                   KcColumnValue* value, KeFieldType wanted, KcFieldVariant* out) {
  KcFieldVariant read;
  switch (value->GetType()) {
    case KcColumnValue::eNullType: {
      // A null column is not an error: it reads as a fixed text, with a warning, and goes on to
      // the conversion like any other text.
      read.SetString(LoadText(IDS_NULL_VALUE));
      // The scope name stands before the identifier unless the identifier
      // already starts with it.
      CString column = name;
      const CString& scope = set->GetScopeName();
      // With scope "Sales", "Amount" becomes "Sales.Amount" while "Sales.Amount" stays. The extra
      // character compared is the dot, so "SalesTax" is not taken as already qualified.
      if (!scope.IsEmpty() && name.Left(scope.GetLength() + 1).CompareNoCase(scope + ".") != 0)
        column.Format("%s.%s", scope, name);
      CString message;
      message.Format(LoadText(IDS_WARN_NULL_COLUMN_VALUE), column);
      ReportWarning(message);
      break;
    }
    case KcColumnValue::eStringType: {
      read.SetDataLocale(value->GetDataLocale());
      KcColumnValue::KeStringSubType subType = KcColumnValue::eText;
      CString binary;
      bool flag = false;
      int integer = 0;
      double number = 0;
      value->GetStringSubType(&subType, &binary);
      // The binary form is tried by sub-type; if it cannot be decoded, the branch fails and the
      // printable text is used instead. The range test below relies on the enum order from eSingle
      // to eTimestamp.
      if (subType == KcColumnValue::eBoolean &&
          KcColumnValue::BooleanFromBinary(subType, binary, flag)) {
        read.SetBoolean(flag);
      } else if ((subType == KcColumnValue::eShort || subType == KcColumnValue::eLong) &&
                 KcColumnValue::IntFromBinary(subType, binary, integer)) {
        read.SetInt(integer);
      } else if (subType >= KcColumnValue::eSingle && subType <= KcColumnValue::eTimestamp &&
                 KcColumnValue::DoubleFromBinary(subType, binary, number)) {
        read.SetFloat(number);
      } else if (wanted == SFPath) {
        read.SetPath(value->GetPrintableValue());
      } else {
        read.SetString(value->GetPrintableValue());
      }
      break;
    }
    case KcColumnValue::eBlobType: {
      KcBlob* blob = value->GetBlob();
      if (blob == nullptr) return false;
      // A blob is handed over as it is, without FinishRead; for a path its file name is used, and
      // for other kinds its printable text is converted.
      if (wanted == SFBlob || wanted == kAnyFieldType) {
        out->SetBlob(blob);
        return true;
      }
      if (wanted == SFPath)
        read.SetPath(blob->GetFileName());
      else
        read.SetString(value->GetPrintableValue());
      break;
    }
    case KcColumnValue::eRowType:
      read.SetString(value->GetPrintableValue());
      break;
    case KcColumnValue::eRawType: {
      // Printable text is given just when a string is asked for; other requests, kAnyFieldType
      // included, start from the raw bytes.
      if (wanted == SFString) {
        read.SetString(value->GetPrintableValue());
        break;
      }
      CString bytes;
      if (!value->GetRawData(bytes)) return false;
      read.SetString(bytes);
      break;
    }
    default:
      return false;
  }
  if (!FinishRead(name, &read, wanted)) return false;
  out->Copy(read);
  out->SetDataLocale(read.GetDataLocale());
  return true;
}

// found tells a missing name from one that is present and not null, since both return false. A
// parameter is judged as a whole: for "Speed.x" the members are not looked at.
bool KcAxlContext::IsIdentifierNull(const CString& name, bool* found) {
  bool localFound = false;
  bool& isFound = found != nullptr ? *found : localFound;
  isFound = false;
  if (name.IsEmpty()) {
    isFound = true;
    return true;
  }
  CStringArray parts;
  korvane::SplitDottedName(name, parts);
  for (POSITION position = m_identifierSets->GetTailPosition(); position != nullptr;) {
    KcIdentifierSet* set = m_identifierSets->GetPrev(position);
    if (auto* parameters = set->AsParameterSet()) {
      INT_PTR member = 0;
      if (KcVariable* variable = FindParameter(parameters, parts, &member)) {
        isFound = true;
        return !(variable->IsInitialized() || variable->GetDefaultValue() != nullptr);
      }
    } else if (auto* columns = set->AsColumnSet()) {
      if (KcColumnValue* value = columns->GetColumnValue(name)) {
        isFound = true;
        return value->IsNull();
      }
    }
  }
  // A property is null when its value reads as empty text; the name is
  // looked up once, so an unknown one is reported once.
  KcPropertyTarget* target = nullptr;
  LONG dispId = 0;
  CString propertyName;
  if (GetPropertyTargetEx(name, &target, nullptr, &dispId) &&
      target->GetPropertyName(dispId, propertyName)) {
    isFound = true;
    KcFieldVariant value;
    CString text;
    // Each step must succeed; a property that cannot be read or turned into text counts as not
    // null.
    return target->GetProperty(dispId, value) && value.ConvertTo(SFString) && value.GetString(text) &&
           text.IsEmpty();
  }
  ReportUnknownIdentifier(name);
  return false;
}

// ------------------------------------------------------------- assigning

bool KcAxlContext::SetIdentifierValue(const CString& name, KcFieldVariant* value) {
  if (name.IsEmpty() || value == nullptr) return false;
  CStringArray parts;
  korvane::SplitDottedName(name, parts);
  // The sets are searched in the order GetIdentifierValue uses, so an assignment meets the same
  // parameter or column that a read would.
  for (POSITION position = m_identifierSets->GetTailPosition(); position != nullptr;) {
    KcIdentifierSet* set = m_identifierSets->GetPrev(position);
    if (auto* parameters = set->AsParameterSet()) {
      INT_PTR member = 0;
      if (KcVariable* variable = FindParameter(parameters, parts, &member))
        return AssignParameter(parameters, variable, parts, member, value);
    } else if (auto* columns = set->AsColumnSet()) {
      // A column stops the search with an error, even if a set further down has a parameter of
      // that name.
      if (columns->GetColumnValue(name) != nullptr) {
        CString message;
        message.Format(LoadText(IDS_ERR_COLUMN_READ_ONLY), name);
        ReportError(message);
        return false;
      }
    }
  }
  KcPropertyTarget* target = nullptr;
  LONG dispId = 0;
  if (!GetPropertyTargetEx(name, &target, nullptr, &dispId)) {
    ReportUnknownIdentifier(name);
    return false;
  }
  target->SetPropertyEx(this, ObjectPart(name), dispId, *value);
  // The execution object is told which property was set, because IsPropertySetByAction asks it
  // later.
  if (m_executionObject != nullptr) m_executionObject->OnPropertySetByAction(target, dispId);
  m_canvasNeedsUpdate = true;
  return true;
}

bool KcAxlContext::AssignParameter(const KcParameterSet* set, KcVariable* variable,
                                   const CStringArray& parts, INT_PTR firstMember,
                                   KcFieldVariant* value) {
  std::unique_ptr<KcField> field;
  // No member is named, so the whole value is replaced. A copy is converted, because the report
  // needs the caller's value as it came.
  if (firstMember >= parts.GetSize()) {
    KcFieldVariant converted(*value);
    if (!converted.ConvertTo(variable->GetDataType())) {
      ReportCannotSetValueBadType(variable->GetName(), ReportText(*value),
                                  variable->GetDataType());
      return false;
    }
    field.reset(converted.CreateField());
    if (field == nullptr) return false;
  } else {
    CString memberPath;
    for (INT_PTR i = firstMember; i < parts.GetSize(); ++i) {
      if (!memberPath.IsEmpty()) memberPath += ".";
      memberPath += parts[i];
    }
    const KcField* current =
        variable->IsInitialized() && variable->GetValue() != nullptr ? variable->GetValue()
                                                                     : variable->GetDefaultValue();
    if (current == nullptr) {
      CString message;
      message.FormatMessage(LoadText(IDS_ERR_SUBFIELD_OF_UNINITIALIZED), memberPath, parts[0]);
      ReportError(message);
      return false;
    }
    // A clone is edited, so the parameter and its default keep their values if the member cannot
    // be set, and the old value is still there to compare with.
    field.reset(current->Clone());
    if (field == nullptr) {
      ReportOutOfMemory();
      return false;
    }
    if (!field->SetSubFieldValue(memberPath, *value)) return false;
  }

  // Comparison and report text are made before SetValue, which replaces the old value and, on
  // success, takes the field over. A parameter without a value counts as changed even when the new
  // value equals its default.
  const KcField* old = variable->IsInitialized() ? variable->GetValue() : nullptr;
  const bool changed = old == nullptr || !old->Equals(field.get());
  const CString text = ReportText(*field);
  if (!variable->SetValue(field.get())) {
    ReportCannotSetValueBadType(variable->GetName(), text, variable->GetDataType());
    return false;
  }
  // The variable owns the field now; without this the pointer would delete it as well. When
  // SetValue fails, the pointer still does.
  field.release();

  // An equal value or a context without a viewer state notifies nobody. Global parameters first
  // move the viewer, then tell the display manager and the viewer state; scene parameters tell the
  // viewer state alone; other kinds tell no one.
  if (changed && m_viewerState != nullptr) {
    KcVariableDLP list;
    list.AddTail(variable);
    if (set->GetType() == KcIdentifierSet::GlobalParameters) {
      UpdateLocation(&list);
      if (m_displayMgr != nullptr) m_displayMgr->OnParametersChanged(m_viewerState, &list);
      m_viewerState->OnVariablesChanged(&list);
    } else if (set->GetType() == KcIdentifierSet::SceneParameters) {
      m_viewerState->OnVariablesChanged(&list);
    }
  }
  return true;
}

// One viewer variable in the list is enough, and then all three are read again, so a change to
// ViewerX alone passes on Y and zoom too. The result says whether such a variable was found, not
// whether a display manager was there to be told.
bool KcAxlContext::UpdateLocation(KcVariableDLP* variables) {
  bool moves = false;
  if (variables != nullptr) {
    for (POSITION position = variables->GetHeadPosition(); position != nullptr && !moves;) {
      const KcVariable* variable = variables->GetNext(position);
      moves = variable != nullptr && IsViewerVariable(variable->GetName());
    }
  }
  if (!moves) return false;
  if (m_displayMgr != nullptr && m_viewerState != nullptr) {
    double x = 0;
    double y = 0;
    double zoom = 0;
    m_viewerState->GetLocationFromParams(x, y, zoom);
    m_displayMgr->UpdateLocation(x, y, zoom);
  }
  return true;
}

// ------------------------------------------------------------------- graphs

void KcAxlContext::AddGraph(const CString& name, KcGraphObj* graph) {
  if (m_graphs == nullptr) m_graphs = new KcGraphObjHDP;
  // GetGraph builds its key the same way, so case does not matter; a second graph of the same name
  // replaces the first.
  CString key = name;
  key.MakeUpper();
  m_graphs->SetAt(key, graph);
}

void KcAxlContext::PushGraph(KcGraphObj* graph) {
  if (m_graphStack == nullptr) m_graphStack = new KcGraphObjDLP;
  m_graphStack->AddTail(graph);
}

KcGraphObj* KcAxlContext::PopGraph() {
  if (m_graphStack == nullptr || m_graphStack->IsEmpty()) return nullptr;
  return m_graphStack->RemoveTail();
}

KcGraphObj* KcAxlContext::GetGraph(const CString& name) const {
  if (m_graphs == nullptr) return nullptr;
  CString key = name;
  key.MakeUpper();
  KcGraphObj* graph = nullptr;
  return m_graphs->Lookup(key, graph) ? graph : nullptr;
}

KcGraphObj* KcAxlContext::GetActiveGraph() const {
  return m_graphStack != nullptr ? m_graphStack->GetTail() : nullptr;
}

// ----------------------------------------------------------------- locators

KcLocator* KcAxlContext::GetLocator(const CString& name) {
  if (m_locators == nullptr) return nullptr;
  for (POSITION position = m_locators->GetHeadPosition(); position != nullptr;) {
    KcLocator* locator = m_locators->GetNext(position);
    // The comparison ignores case, and with equal names the one added first is found.
    if (locator != nullptr && locator->GetName().CompareNoCase(name) == 0) return locator;
  }
  return nullptr;
}

void KcAxlContext::AddLocator(KcLocator* locator) {
  if (m_locators == nullptr) m_locators = new KcLocatorDLP;
  m_locators->AddTail(locator);
}

void KcAxlContext::RemoveLocator(KcLocator* locator) {
  if (m_locators != nullptr) m_locators->Remove(locator);
}

void KcAxlContext::SetActiveLocator(KcLocator* locator) {
  // The new reference is taken before the old one is given up, so setting the same object again
  // cannot destroy it. SetInfoObj and SetExecutionObj keep the same order.
  if (locator != nullptr) locator->AddRef();
  if (m_activeLocator != nullptr) m_activeLocator->Release();
  m_activeLocator = locator;
}

KcLocatorDLP* KcAxlContext::ReleaseLocators() {
  KcLocatorDLP* locators = m_locators;
  // Ownership goes to the caller; with the member null the destructor leaves the list alone and
  // the next AddLocator starts a new one.
  m_locators = nullptr;
  return locators;
}

void KcAxlContext::SetInfoObj(KcInfoObj* infoObject) {
  if (infoObject != nullptr) infoObject->AddRef();
  if (m_infoObject != nullptr) m_infoObject->Release();
  m_infoObject = infoObject;
}

KcInfoObj* KcAxlContext::GetInfoObj(const CString& name) const {
  if (m_infoObject != nullptr && m_infoObject->GetName().CompareNoCase(name) == 0)
    return m_infoObject;
  return nullptr;
}

// ------------------------------------------------------ queries, data sets

bool KcAxlContext::GetQuery(const CString& name, KcQueryObj** query) {
  if (query == nullptr) return false;
  *query = nullptr;
  if (m_queries == nullptr) return false;
  for (POSITION position = m_queries->GetHeadPosition(); position != nullptr;) {
    KcQueryObj* candidate = m_queries->GetNext(position);
    if (candidate != nullptr && candidate->GetName().CompareNoCase(name) == 0) {
      // The caller gets a reference of its own and must release it, unlike GetLocator and
      // GetDataSet, which take none for the caller.
      candidate->AddRef();
      *query = candidate;
      return true;
    }
  }
  return false;
}

void KcAxlContext::AddQuery(KcQueryObj* query) {
  if (m_queries == nullptr) m_queries = new KcQueryObjDLP;
  m_queries->AddTail(query);
}

void KcAxlContext::RemoveQuery(KcQueryObj* query) {
  if (m_queries != nullptr) m_queries->Remove(query);
}

KcDataObj* KcAxlContext::GetDataSet(const CString& name) {
  if (m_dataSets == nullptr) return nullptr;
  for (POSITION position = m_dataSets->GetHeadPosition(); position != nullptr;) {
    KcDataObj* dataSet = m_dataSets->GetNext(position);
    if (dataSet != nullptr && dataSet->GetName().CompareNoCase(name) == 0) return dataSet;
  }
  return nullptr;
}

void KcAxlContext::AddDataSet(KcDataObj* dataSet) {
  if (m_dataSets == nullptr) m_dataSets = new KcDataObjDLP;
  m_dataSets->AddTail(dataSet);
}

KcDataObjDLP* KcAxlContext::ReleaseDataSets() {
  KcDataObjDLP* dataSets = m_dataSets;
  m_dataSets = nullptr;
  return dataSets;
}

KcDataRequestMgr* KcAxlContext::GetDataRequestMgr() const {
  return m_displayMgr != nullptr ? m_displayMgr->GetDataRequestMgr() : nullptr;
}

// -------------------------------------------------------- connection points

void KcAxlContext::AddConnectionPoint(KcConnectionPointObj* point) {
  if (m_connectionPoints == nullptr) m_connectionPoints = new KcConnectionPointObjDLP;
  m_connectionPoints->AddTail(point);
}

void KcAxlContext::ClearConnectionPoints() {
  if (m_connectionPoints != nullptr) m_connectionPoints->RemoveAll();
}

// ---------------------------------------------------------------- accessors

void KcAxlContext::SetLevelOfDetail(int level) {
  m_levelOfDetail = level;
  if (m_executionObject != nullptr) m_executionObject->SetLevelOfDetail(level);
}

// The viewer's variables become a parameter set on top of the stack as it is now; sets pushed
// later are searched before it. Each call with a state pushes another set, and null pushes none.
void KcAxlContext::SetViewerState(KcViewerState* viewerState) {
  m_viewerState = viewerState;
  if (viewerState == nullptr) return;
  KcVariableDLP variables;
  viewerState->GetVariableList(&variables);
  KcParameterSet* global =
      new KcParameterSet("global", KcIdentifierSet::GlobalParameters, &variables);
  PushIdentifierSet(global);
  global->Release();
}

// ------------------------------------------------------------------- stacks

void KcAxlContext::SetExecutionObj(KcExecutionObj* executionObject) {
  if (executionObject != nullptr) executionObject->AddRef();
  if (m_executionObject != nullptr) m_executionObject->Release();
  m_executionObject = executionObject;
}

void KcAxlContext::PushExecutionObj() { m_executionObjects->AddTail(m_executionObject); }

void KcAxlContext::PopExecutionObj() {
  if (m_executionObjects->IsEmpty()) return;
  KcExecutionObj* saved = m_executionObjects->GetTail();
  SetExecutionObj(saved);
  m_executionObjects->Remove(saved);
}

void KcAxlContext::PushGlyphContext(KcGlyph* glyph) { m_glyphContexts->AddTail(glyph); }

void KcAxlContext::PopGlyphContext() {
  if (m_glyphContexts->IsEmpty()) return;
  // The qualified call uses the plain pointer list's RemoveTail, which leaves the entry's
  // reference to be released by hand. The other pops that name TPtrList follow the same pattern.
  KcGlyph* glyph = m_glyphContexts->TPtrList<KcGlyph>::RemoveTail();
  if (glyph != nullptr) glyph->Release();
}

KcGlyph* KcAxlContext::GetGlyphContext() const { return m_glyphContexts->GetTail(); }

void KcAxlContext::PushIdentifierSet(KcIdentifierSet* set) { m_identifierSets->AddTail(set); }

void KcAxlContext::PopIdentifierSet() {
  if (m_identifierSets->IsEmpty()) return;
  KcIdentifierSet* set = m_identifierSets->TPtrList<KcIdentifierSet>::RemoveTail();
  if (set != nullptr) set->Release();
}

// Takes the global set from SetViewerState away too; after that names resolve as object properties
// until a set is pushed.
void KcAxlContext::ClearIdentifierSetStack() { m_identifierSets->RemoveAll(); }

void KcAxlContext::PushWormholeObj(KcWormholeObj* wormhole) { m_wormholes->AddTail(wormhole); }

void KcAxlContext::PopWormholeObj() {
  if (m_wormholes->IsEmpty()) return;
  KcWormholeObj* wormhole = m_wormholes->TPtrList<KcWormholeObj>::RemoveTail();
  if (wormhole != nullptr) wormhole->Release();
}

void KcAxlContext::PushRowContext(KcRowContext* row, bool transform) {
  // Nothing is pushed for null, so such a call must not be matched by a pop, which would take off
  // another row.
  if (row == nullptr) return;
  CString scope;
  // The query's name becomes the scope, which lets the null warning name the column in full;
  // without a query the scope stays empty.
  if (row->GetDataObj() != nullptr && row->GetDataObj()->GetQueryObj() != nullptr)
    scope = row->GetDataObj()->GetQueryObj()->GetName();
  KcColumnSet* columns = new KcColumnSet(scope, row);
  PushIdentifierSet(columns);
  columns->Release();
  m_rowContexts->AddTail(row);
  if (transform && row->GetItem() != nullptr && row->GetItem()->GetTransform() != nullptr)
    PushTransform(row->GetItem()->GetTransform());
}

// transform must have the value given to PushRowContext, and the item must still have or lack its
// transform as then; otherwise the transforms go out of step. Sets pushed above the row must be
// gone already, as PopIdentifierSet takes the topmost one.
void KcAxlContext::PopRowContext(bool transform) {
  if (m_rowContexts->IsEmpty()) return;
  KcRowContext* row = m_rowContexts->TPtrList<KcRowContext>::RemoveTail();
  if (transform && row->GetItem() != nullptr && row->GetItem()->GetTransform() != nullptr)
    PopTransform();
  row->Release();
  PopIdentifierSet();
}

void KcAxlContext::PushCellsetContext(KcCellsetContext* position, bool transform) {
  if (position == nullptr) return;
  KcColumnSet* columns = new KcColumnSet(CString(), position);
  PushIdentifierSet(columns);
  columns->Release();
  m_cellsetContexts->AddTail(position);
  if (transform && position->GetItem() != nullptr && position->GetItem()->GetTransform() != nullptr)
    PushTransform(position->GetItem()->GetTransform());
}

void KcAxlContext::PopCellsetContext(bool transform) {
  if (m_cellsetContexts->IsEmpty()) return;
  KcCellsetContext* position = m_cellsetContexts->TPtrList<KcCellsetContext>::RemoveTail();
  if (transform && position->GetItem() != nullptr && position->GetItem()->GetTransform() != nullptr)
    PopTransform();
  position->Release();
  PopIdentifierSet();
}

namespace {
// One counter for all contexts, atomic so that contexts on several threads can add to it.
std::atomic<long long> g_seriesRowsCopied{0};
}  // namespace

long long KcAxlContext::SeriesRowsCopied() { return g_seriesRowsCopied.load(); }

KcRowContextDLP* KcAxlContext::GetSeriesRowList() const {
  // Rows are copied at the first request, not when SetSeriesRowList is called. With no sources
  // waiting the list is current and is returned as it is, which may be null.
  if (m_seriesRows == nullptr || m_seriesRowSources.empty()) return m_seriesRows;
  try {
    for (const auto& [rows, count] : m_seriesRowSources) {
      // The count was taken when the source was set, so rows added since are left out: 5 noted and
      // 8 present copies 5. If just 3 are there, left ends at 2 and the counter grows by 3.
      INT_PTR left = count;
      for (POSITION position = rows->GetHeadPosition(); position != nullptr && left > 0; --left)
        m_seriesRows->AddTail(rows->GetNext(position));
      g_seriesRowsCopied += count - left;
    }
  } catch (CMemoryException* e) {
    e->Delete();
    const_cast<KcAxlContext*>(this)->ReportOutOfMemory();
  }
  // Also reached after a memory failure: the rows copied so far stay and the sources are not tried
  // again.
  m_seriesRowSources.clear();
  return m_seriesRows;
}

void KcAxlContext::SetSeriesRowList(const KcRowContextDLP* rows, bool append) {
  if (rows == nullptr || !append) m_seriesRowSources.clear();
  if (rows == nullptr) {
    if (m_seriesRows != nullptr) m_seriesRows->RemoveAll();
    return;
  }
  try {
    if (m_seriesRows == nullptr) m_seriesRows = new KcRowContextDLP;
    if (!append) m_seriesRows->RemoveAll();
    // Just the pointer and the present count are kept, so the source list must stay alive until
    // GetSeriesRowList has copied it or the sources are cleared. Growing the vector throws
    // std::bad_alloc, the MFC list a CMemoryException pointer, hence two handlers.
    m_seriesRowSources.emplace_back(rows, rows->GetCount());
  } catch (CMemoryException* e) {
    e->Delete();
    ReportOutOfMemory();
  } catch (const std::bad_alloc&) {
    ReportOutOfMemory();
  }
}

void KcAxlContext::ClearSeriesRowList() {
  m_seriesRowSources.clear();
  if (m_seriesRows != nullptr) m_seriesRows->RemoveAll();
}

void KcAxlContext::SetSeriesCellsetList(const KcCellsetContextDLP* positions, bool append) {
  SetSeriesList(m_seriesCellsets, positions, append);
}

void KcAxlContext::ClearSeriesCellsetList() {
  if (m_seriesCellsets != nullptr) m_seriesCellsets->RemoveAll();
}

// The cellset list is copied at once, unlike the row list. series is a reference to the member, so
// a list made here stays with the context. Null entries empty it whatever append says.
template <class List>
void KcAxlContext::SetSeriesList(List*& series, const List* entries, bool append) {
  if (entries == nullptr) {
    if (series != nullptr) series->RemoveAll();
    return;
  }
  try {
    if (series == nullptr) series = new List;
    if (!append) series->RemoveAll();
    for (POSITION position = entries->GetHeadPosition(); position != nullptr;)
      series->AddTail(entries->GetNext(position));
  } catch (CMemoryException* e) {
    e->Delete();
    ReportOutOfMemory();
  }
}

// --------------------------------------------------------- property targets

bool KcAxlContext::IsPropertySetByAction(KcPropertyTarget* target, LONG dispId) const {
  return m_executionObject != nullptr && m_executionObject->IsPropertySetByAction(target, dispId);
}

KcPropertyTarget* KcAxlContext::GetPropertyTarget(const CString& name) {
  // A glyph hides a locator of the same name, and a locator hides the info object.
  if (KcGlyph* glyph = GetGlyph(name)) return glyph;
  if (KcLocator* locator = GetLocator(name)) return locator->GetPropertyTarget();
  return GetInfoObj(name);
}

// The path is followed by property numbers. All nodes but the last are stepped into; the last
// gives dispId. From "Box" with the path Material, Color the target is the Material object,
// fullName "Box.Material" and dispId that of Color. With a null path the object itself is returned
// and dispId and setByAction stay unwritten.
KcPropertyTarget* KcAxlContext::GetPropertyTarget(const CString& name, const KcPropertyPath* path,
                                                  CString& fullName, LONG* dispId,
                                                  bool* setByAction) {
  fullName = name;
  KcPropertyTarget* target = GetPropertyTarget(name);
  if (target == nullptr || path == nullptr) return target;
  const KcPropertyPath* node = path;
  while (node->GetNext() != nullptr) {
    CString propertyName;
    if (target->GetPropertyName(node->GetDispId(), propertyName)) fullName += "." + propertyName;
    target = target->GetPropertyInterface(node->GetDispId());
    if (target == nullptr) return nullptr;
    node = node->GetNext();
  }
  if (dispId != nullptr) *dispId = node->GetDispId();
  if (setByAction != nullptr) *setByAction = IsPropertySetByAction(target, node->GetDispId());
  return target;
}

// Splits the name into object, children and properties, for instance "Group.Box.Width". The
// outputs are written on success alone, and failures are not reported here, since the callers in
// this class do that.
bool KcAxlContext::GetPropertyTargetEx(const CString& name, KcPropertyTarget** target,
                                       CString* objectName, LONG* dispId) {
  if (name.IsEmpty()) return false;
  CStringArray parts;
  korvane::SplitDottedName(name, parts);
  if (parts.GetSize() < 2) return false;

  KcPropertyTarget* current = nullptr;
  INT_PTR next = 1;
  if (KcGlyph* glyph = GetGlyph(parts[0])) {
    // Following parts that name children descend into them.
    KcGlyph* walk = glyph;
    // The last part must be a property, so it is not tried as a child. The first part that is not
    // a child ends the descent, and the rest are read as properties: "Box.Material.Color" stays at
    // Box here.
    while (next < parts.GetSize() - 1) {
      KcGlyph* child = nullptr;
      if (!walk->GetChildGlyph(parts[next], &child) || child == nullptr) break;
      // The parent holds the child, so the reference can go at once.
      child->Release();
      walk = child;
      ++next;
    }
    current = walk;
  } else if (KcLocator* locator = GetLocator(parts[0])) {
    current = locator->GetPropertyTarget();
  } else {
    current = GetInfoObj(parts[0]);
  }
  if (current == nullptr) return false;

  LONG id = 0;
  for (; next < parts.GetSize(); ++next) {
    if (!current->GetPropertyDispId(parts[next], &id)) return false;
    // Stops before stepping into the last property, so current is its owner and id its number.
    if (next == parts.GetSize() - 1) break;
    current = current->GetPropertyInterface(id);
    if (current == nullptr) return false;
  }
  if (target != nullptr) *target = current;
  if (dispId != nullptr) *dispId = id;
  if (objectName != nullptr) *objectName = ObjectPart(name);
  return true;
}
