// Names in formulas: references to named values, calls of the catalogue's
// functions and of world resources.
#include <memory>

#include "axl/functions/add_in_core.h"
#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/exec_res.h"
#include "axl/functions/function_library.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_data_functions.h"
#include "axl/functions/variant_functions.h"
#include "axl/functions/vertex_functions.h"
#include "client/korbench/formula/formula_catalogue.h"
#include "client/korbench/formula/formula_parser.h"
#include "client/korbench/formula/formula_text.h"
#include "client/korbench/props/property_bag.h"
#include "client/korbench/query/column.h"
#include "gpk/props/property_info.h"
#include "gpk/props/variable.h"
#include "resources/korbenchres/resource.h"

using korvane::studio::formula::FormatWithText;
using korvane::studio::formula::NestingGuard;

namespace formula_call_rules {

// Takes the list's elements over into a list of one family.
template <class List, class Family>
List* MoveInto(KcFunctionDLP& args) {
  // The cast is unchecked: it holds because ParseArguments was given the signature's types.
  // Removing from the head and adding at the tail keeps the argument order, and leaves args empty
  // so that the caller's DeleteAll frees nothing twice.
  auto* list = new List;
  while (!args.IsEmpty()) list->AddTail(static_cast<Family*>(args.RemoveHead()));
  return list;
}

// The next argument, as the family its signature asked for.
template <class Family>
Family* Next(KcFunctionDLP& args) {
  // Ownership passes to the caller, and an exhausted list gives null. Arguments come off in order,
  // so two calls must not stand in one argument list, where C++ leaves the order of evaluation
  // open.
  return args.IsEmpty() ? nullptr : static_cast<Family*>(args.RemoveHead());
}

// This and the three functions below must agree on each delimiter, the text being for messages and
// the token for parsing. NoDelimiter would fall through to the parenthesis, but
// ParseUserFunctionCall tests for it first.
const char* OpeningBracket(KcExecRes::KeArgDelimiter delimiter) {
  return delimiter == KcExecRes::SquareBrackets ? "[" : delimiter == KcExecRes::Braces ? "{" : "(";
}

const char* ClosingBracket(KcExecRes::KeArgDelimiter delimiter) {
  return delimiter == KcExecRes::SquareBrackets ? "]" : delimiter == KcExecRes::Braces ? "}" : ")";
}

KeFormulaToken ClosingToken(KcExecRes::KeArgDelimiter delimiter) {
  return delimiter == KcExecRes::SquareBrackets ? TokenCloseBracket
         : delimiter == KcExecRes::Braces       ? TokenCloseBrace
                                                : TokenCloseParen;
}

KeFormulaToken OpeningToken(KcExecRes::KeArgDelimiter delimiter) {
  return delimiter == KcExecRes::SquareBrackets ? TokenOpenBracket
         : delimiter == KcExecRes::Braces       ? TokenOpenBrace
                                                : TokenOpenParen;
}

}  // namespace formula_call_rules

using namespace formula_call_rules;

// Decides what a name stands for, with start placed just after it. Followed by an opening
// parenthesis it is a call, first of a user function and then of the catalogue; otherwise it has
// to resolve through the site. The result is a new tree for the caller, or null on failure.
KcFunction* KcFunctionParser::ParseName(const CString& text, int& start, int& end, const CString& name,
                                        KePropertyType wanted) {
  int nextStart = start;
  int nextEnd = start;
  // Looks ahead on copies of the positions, so start and end do not move until the meaning is
  // known.
  const bool call = NextToken(text, nextStart, nextEnd, false) == TokenOpenParen;
  KcResolvedObject object;
  KeNameKind kind = NameUnresolved;
  // Without a site nothing resolves, so plain names fail but catalogue functions can still be
  // called.
  const bool resolved = m_site != nullptr && m_site->ResolveName(name, object, kind);
  if (!call) {
    if (!resolved) {
      ReportErrorId(IDS_FORMULA_NOT_VALID);
      return nullptr;
    }
    KcFunction* reference = MakeNameReference(text, start, end, name, kind, object, wanted);
    // Released only now, because MakeNameReference still reads the property or the resource.
    ReleaseResolvedObject(kind, object);
    return reference;
  }
  if (resolved && kind == NameUserFunction) {
    KcFunction* callTree = ParseUserFunctionCall(name, object.resource, text, start, end, wanted);
    ReleaseResolvedObject(kind, object);
    return callTree;
  }
  // Any other meaning is dropped when a parenthesis follows, so a column that shares its name with
  // a catalogue function does not hide the function.
  if (resolved) ReleaseResolvedObject(kind, object);

  KcFncSignature signature;
  const KcFunctionInfo* info = name.IsEmpty() ? nullptr : FindFunction(name, wanted, signature);
  if (info == nullptr) {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return nullptr;
  }
  // Arguments can hold further calls and so recurse into this method; the guard turns too deep a
  // formula into an error. It lives until the return and so covers ParseArguments.
  NestingGuard guard(m_nesting, kMaxNesting);
  if (guard.TooDeep()) {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return nullptr;
  }
  start = nextEnd;
  KcFunctionDLP args;
  if (!ParseArguments(text, start, end, signature, args, TokenCloseParen)) {
    // Frees the arguments that were parsed before the failing one.
    args.DeleteAll();
    return nullptr;
  }
  return BuildFunctionCall(info, args);
}

// Handles a name with no parenthesis after it. wanted matters only for a user function;
// properties, columns and variables get a lookup by name, whatever type was asked for.
KcFunction* KcFunctionParser::MakeNameReference(const CString& text, int& start, int& end,
                                                const CString& name, KeNameKind kind,
                                                const KcResolvedObject& object, KePropertyType wanted) {
  switch (kind) {
    case NameItem:
      ReportErrorId(IDS_FORMULA_ITEM_NAME);
      ReportErrorId(IDS_FORMULA_NOT_VALID);
      return nullptr;
    case NameProperty:
      // A property has a declared type, so the lookup is of that type. A missing property, or a
      // type that CreateLookup does not know, falls out of the switch to the error.
      if (object.property != nullptr) {
        KcFunction* lookup = CreateLookup(name, FieldTypeToPropertyType(object.property->GetFieldType()));
        if (lookup != nullptr) return lookup;
      }
      break;
    case NameColumn: case NameVariable: case NameUnresolved:
      // The type is not settled here, so -1 asks CreateLookup for the variant lookup.
      return CreateLookup(name, -1);
    case NameUserFunction:
      // Reached by user functions written with square brackets, braces or no delimiter, since a
      // name followed by a parenthesis was handled in ParseName.
      return ParseUserFunctionCall(name, object.resource, text, start, end, wanted);
  }
  ReportErrorId(IDS_FORMULA_NOT_VALID);
  return nullptr;
}

KcFunction* KcFunctionParser::CreateLookup(const CString& name, int type) {
  switch (type) {
    case PropertyNumber: return new KcNftnLookup(name);
    case PropertyText: return new KcSftnLookup(name);
    case PropertyBoolean: return new KcBftnLookup(name);
    case PropertyPoint: return new KcPftnLookup(name);
    case PropertyPointList: return new KcVftnLookup(name);
    case PropertyBinary: return new KcBlobFtnLookup(name);
    case PropertyPointSets: return new KcMftnLookup(name);
    case PropertyStringList: return new KcLftnLookup(name);
    case -1: return new KcXftnLookup(name);
    default: return nullptr;
  }
}

// ResolveName hands out a reference to one object, and kind tells which member holds it. Resetting
// object at the end drops the released pointer, so it cannot be released twice.
void KcFunctionParser::ReleaseResolvedObject(KeNameKind kind, KcResolvedObject& object) {
  switch (kind) {
    case NameItem:
      if (object.item != nullptr) object.item->Release();
      break;
    case NameProperty:
      if (object.property != nullptr) object.property->Release();
      break;
    case NameColumn:
      if (object.column != nullptr) object.column->Release();
      break;
    case NameVariable:
      if (object.variable != nullptr) object.variable->Release();
      break;
    case NameUserFunction:
      if (object.resource != nullptr) object.resource->Release();
      break;
    default:
      break;
  }
  object = KcResolvedObject();
}

KcFunction* KcFunctionParser::ParseUserFunctionCall(const CString& name, KcExecRes* resource,
                                                    const CString& text, int& start, int& end,
                                                    KePropertyType wanted) {
  if (resource == nullptr || FieldTypeToPropertyType(resource->GetReturnType()) != wanted) {
    ReportErrorId(IDS_FORMULA_WRONG_TYPE);
    return nullptr;
  }
  const KcExecRes::KeArgDelimiter delimiter = resource->GetArgDelimiter();
  // A range test on the enumeration, which relies on NoDelimiter being its lowest value and Braces
  // its highest.
  if (delimiter < KcExecRes::NoDelimiter || delimiter > KcExecRes::Braces) {
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return nullptr;
  }
  auto args = std::make_unique<KcFunctionDLP>();
  if (delimiter != KcExecRes::NoDelimiter) {
    // Fills the message's %1 with the function's name and %2 with the bracket. It returns a null
    // tree so that callers can report and leave in one statement.
    const auto noDelimiter = [&](const char* bracket) -> KcFunction* {
      CString message;
      AfxFormatString2(message, IDS_FORMULA_NO_DELIMITER, resource->GetName(), bracket);
      ReportFramed(IDS_FORMULA_NO_DELIMITER, message);
      return nullptr;
    };
    int tokenStart = start;
    int tokenEnd = start;
    if (NextToken(text, tokenStart, tokenEnd, false) != OpeningToken(delimiter))
      return noDelimiter(OpeningBracket(delimiter));
    CArray<KeFieldType, KeFieldType> types;
    bool repeat = false;
    if (!resource->GetArgTypes(&types, &repeat) || types.GetSize() == 0)
      return noDelimiter(ClosingBracket(delimiter));
    KcFncSignature signature;
    for (INT_PTR i = 0; i < types.GetSize(); ++i) signature.m_types.Add(FieldTypeToPropertyType(types[i]));
    signature.m_repeatLast = repeat;
    NestingGuard guard(m_nesting, kMaxNesting);
    if (guard.TooDeep()) {
      ReportErrorId(IDS_FORMULA_NOT_VALID);
      return nullptr;
    }
    start = tokenEnd;
    if (!ParseArguments(text, start, end, signature, *args, ClosingToken(delimiter))) {
      args->DeleteAll();
      return nullptr;
    }
  }
  // User functions yield numbers only.
  if (wanted != PropertyNumber) {
    // A text function wanted as text passes the type test at the top, has its arguments parsed and
    // is refused here; wanted as a number it already failed that test.
    args->DeleteAll();
    ReportErrorId(IDS_FORMULA_NOT_VALID);
    return nullptr;
  }
  // The node gets the name, not the resource, so it does not depend on the reference the caller is
  // about to release. For a function without a delimiter the argument list is empty.
  return new KcNftnUserFtn(new KcSftnConstant(name), args.release());
}

// The wanted type takes part in the search, so one name can stand for several entries that differ
// in their result. signature is filled only when an entry is found.
const KcFunctionInfo* KcFunctionParser::FindFunction(const CString& name, int wanted,
                                                     KcFncSignature& signature) {
  const KcFunctionInfo* info = KcFunctionLibraryMgr::GetInstance()->FindFunction(name, wanted);
  if (info == nullptr) return nullptr;
  signature.m_result = ValueTypeToPropertyType(info->m_resultType);
  signature.m_repeatLast = info->HasRepeatingArgument();
  signature.m_types.RemoveAll();
  for (int i = 0; i < info->GetFixedArgumentCount(); ++i)
    signature.m_types.Add(ValueTypeToPropertyType(info->m_argTypes[i]));
  return info;
}

// Both builders remove from args what they pass on, so DeleteAll frees just the leftovers, or all
// arguments when a builder gave up early. A new builder must keep to this, or its node would hold
// deleted arguments.
KcFunction* KcFunctionParser::BuildFunctionCall(const KcFunctionInfo* info, KcFunctionDLP& args) {
  KcFunction* call = info->IsBuiltIn() ? BuildBuiltIn(info, args) : BuildLibraryCall(info, args);
  args.DeleteAll();
  return call;
}

KcFunction* KcFunctionParser::BuildLibraryCall(const KcFunctionInfo* info, KcFunctionDLP& args) {
  KcFunctionLibraryMgr* catalogue = KcFunctionLibraryMgr::GetInstance();
  KcFunctionLibrary* library = catalogue->GetLibrary(info->m_library);
  if (library == nullptr) return nullptr;
  const int fixed = info->GetFixedArgumentCount();
  auto* types = new KeFieldType[static_cast<size_t>(fixed > 0 ? fixed : 1)];
  for (int i = 0; i < fixed; ++i) types[i] = ValueTypeToFieldType(info->m_argTypes[i]);
  // args belongs to the caller, so the core gets a list of its own.
  auto* list = new KcFunctionDLP;
  while (!args.IsEmpty()) list->AddTail(args.RemoveHead());
  auto* core = new KcAddInCore(library, info->m_name, info->m_aggregate != 0, static_cast<uint32_t>(info->m_id),
                               types, static_cast<uint32_t>(fixed), list);
  // The core is built the same way for every result; the wrapper around it gives the tree its
  // result family.
  switch (ValueTypeToPropertyType(info->m_resultType)) {
    case PropertyNumber: return new KcNftnAddIn(core);
    case PropertyText: return new KcSftnAddIn(core);
    case PropertyBoolean: return new KcBftnAddIn(core);
    case PropertyPoint: return new KcPftnAddIn(core);
    case PropertyPointList: return new KcVftnAddIn(core);
    case PropertyBinary: return new KcBlobFtnAddIn(core);
    case PropertyPointSets: return new KcMftnAddIn(core);
    case PropertyStringList: return new KcLftnAddIn(core);
    default:
      // No wrapper took the core, so it is deleted here.
      delete core;
      return nullptr;
  }
}

KcFunction* KcFunctionParser::BuildBuiltIn(const KcFunctionInfo* info, KcFunctionDLP& args) {
  // The query name of field and fieldvalue must be a constant.
  if (info->m_id == 28 || info->m_id == 29) {
    // Looks at the head without removing it, so on refusal the caller still frees the argument.
    const KcFunction* query = args.IsEmpty() ? nullptr : args.GetHead();
    if (query != nullptr && !query->IsConstant()) {
      CString argument;
      query->Write(argument);
      const CString message = FormatWithText(IDS_FORMULA_ARGUMENT_NOT_CONSTANT, argument);
      ReportPlainError(IDS_FORMULA_ARGUMENT_NOT_CONSTANT, message);
      return nullptr;
    }
  }
  // The ids are those of the catalogue entries. Each case must take its operands in the order and
  // types that the entry declares, since Next and MoveInto cast without checking.
  switch (info->m_id) {
    case 1: return new KcBftnIsViewer(Next<KcSftn>(args));
    case 2: return new KcSftnStockImage(Next<KcSftn>(args));
    case 4: return new KcNftnMin(MoveInto<KcNftnDLP, KcNftn>(args));
    case 5: return new KcNftnMax(MoveInto<KcNftnDLP, KcNftn>(args));
    case 6: return new KcSftnNumToStr(Next<KcNftn>(args));
    case 7: return new KcSftnBoolToStr(Next<KcBftn>(args));
    case 8: return new KcSftnPntToStr(Next<KcPftn>(args));
    case 9: return new KcSftnPntsToStr(Next<KcVftn>(args));
    case 10: return new KcNftnBoolToNum(Next<KcBftn>(args));
    case 11: {
      // Taken in a statement of its own, so that the format is removed before the number. The
      // cases with several operands below follow the same pattern.
      KcSftn* format = Next<KcSftn>(args);
      return new KcSftnFormatNum(format, Next<KcNftn>(args));
    }
    case 12: return new KcBftnNumToBool(Next<KcNftn>(args));
    case 13: return new KcSftnPolySetToStr(Next<KcMftn>(args));
    case 14: return new KcNftnStrToNum(Next<KcSftn>(args));
    case 15: {
      KcNftn* x = Next<KcNftn>(args);
      return new KcPftnPoint(x, Next<KcNftn>(args));
    }
    case 16: return new KcPftnSPoint(Next<KcSftn>(args));
    case 17: return new KcVftnPointList(MoveInto<KcPftnDLP, KcPftn>(args));
    case 18: return new KcVftnSPoly(Next<KcSftn>(args));
    case 19: return new KcMftnPolySet(MoveInto<KcVftnDLP, KcVftn>(args));
    case 20: return new KcMftnSPolySet(Next<KcSftn>(args));
    case 21: return new KcVftnWinding(Next<KcVftn>(args));
    case 28: {
      KcSftn* query = Next<KcSftn>(args);
      return new KcLftnField(query, Next<KcSftn>(args));
    }
    case 29: {
      KcSftn* query = Next<KcSftn>(args);
      KcSftn* column = Next<KcSftn>(args);
      return new KcXftnFieldValue(query, column, Next<KcNftn>(args));
    }
    case 30: case 31: case 32: case 33: case 34: case 35: case 36: case 37: {
      // All eight ids take a condition and two branches, and differ only in the family of the
      // branches. These are therefore removed as plain functions and cast once the id is known;
      // the default stands for 37.
      KcBftn* condition = Next<KcBftn>(args);
      KcFunction* whenTrue = Next<KcFunction>(args);
      KcFunction* whenFalse = Next<KcFunction>(args);
      switch (info->m_id) {
        case 30: return new KcNftnConditional(condition, static_cast<KcNftn*>(whenTrue), static_cast<KcNftn*>(whenFalse));
        case 31: return new KcBftnConditional(condition, static_cast<KcBftn*>(whenTrue), static_cast<KcBftn*>(whenFalse));
        case 32: return new KcSftnConditional(condition, static_cast<KcSftn*>(whenTrue), static_cast<KcSftn*>(whenFalse));
        case 33: return new KcPftnConditional(condition, static_cast<KcPftn*>(whenTrue), static_cast<KcPftn*>(whenFalse));
        case 34: return new KcVftnConditional(condition, static_cast<KcVftn*>(whenTrue), static_cast<KcVftn*>(whenFalse));
        case 35: return new KcBlobFtnConditional(condition, static_cast<KcBlobFtn*>(whenTrue), static_cast<KcBlobFtn*>(whenFalse));
        case 36: return new KcMftnConditional(condition, static_cast<KcMftn*>(whenTrue), static_cast<KcMftn*>(whenFalse));
        default: return new KcLftnConditional(condition, static_cast<KcLftn*>(whenTrue), static_cast<KcLftn*>(whenFalse));
      }
    }
    case 38: return new KcBftnTreeOp(KcBftnTreeOp::HasParent);
    case 39: return new KcBftnTreeOp(KcBftnTreeOp::HasChildren);
    case 40: return new KcBftnTreeOp(KcBftnTreeOp::HasSiblings);
    case 41: return new KcNftnTreeOp1(KcNftnTreeOp1::ChildDepth);
    case 42: return new KcNftnTreeOp1(KcNftnTreeOp1::SiblingNumber);
    case 43: return new KcNftnTreeOp1(KcNftnTreeOp1::SiblingCount);
    case 44: return new KcNftnTreeOp2(Next<KcBftn>(args));
    case 45: return new KcNftnSequenceOp(KcNftnSequenceOp::PointNumber);
    case 46: return new KcNftnSequenceOp(KcNftnSequenceOp::PointCount);
    case 47: {
      // isnull names a column or parameter rather than giving its value.
      std::unique_ptr<KcSftn> argument(Next<KcSftn>(args));
      // For isnull(price), where price is a variant lookup turned into text, the conversion is
      // stripped, the lookup gives the identifier price, and the constant "price" replaces the
      // tree. An argument that is no lookup stays as it is.
      CString name;
      const KcFunction* lookup = argument.get();
      if (const auto* toText = dynamic_cast<const KcSftnVariantToStr*>(argument.get()))
        lookup = toText->GetVariant();
      // lookup points into the tree that reset destroys and must not be used after this line; name
      // is filled before that.
      if (lookup != nullptr && lookup->GetLookupIdentifier(&name)) argument.reset(new KcSftnConstant(name));
      return new KcBftnIsNull(argument.release());
    }
    case 59: return new KcLftnTextSet(MoveInto<KcSftnDLP, KcSftn>(args));
    default: return nullptr;
  }
}
