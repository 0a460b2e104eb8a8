// KcFormulaNameResolver: what a (possibly dotted) formula name denotes in
// the project being edited, built by a parser site for one question: a
// global parameter ("global.Year"), a variable of a scene ("Scene2.Speed"),
// an output column of a query ("Orders.Amount"),
// a design object or one of its properties or a part of one
// ("Rect1.Position.x"), a column or variable of the site's own context, or
// a world resource called as a function. A name nothing knows is valid and
// unresolved: it is looked up at run time.
#pragma once

#include "client/korbench/formula/formula_parser.h"
#include "gpk/props/field_types.h"

class KcColumnDLP;
class KcProjectDoc;
class KcPropertyInterfaceDLP;
class KcVariableDLP;

class KcFormulaNameResolver {
 public:
  // Stores the five; any but the site may be null.
  KcFormulaNameResolver(KcFunctionParserSite* site, KcProjectDoc* project, const KcPropertyInterfaceDLP* items,
                        const KcColumnDLP* columns, const KcVariableDLP* variables);

  // False for an invalid name (after reporting 17750 or 17752 where they
  // apply); otherwise the kind and the object, with a reference the caller
  // releases (KcFunctionParser::ReleaseResolvedObject).
  bool Resolve(const CString& name, KcResolvedObject& object, KeNameKind& kind);

  // The variable itself (one more reference), or a new variable for the
  // sub-field the parts from `first` on name; false after 17752.
  bool ResolveVariablePart(KcVariable* variable, const CStringArray& parts, int first, KcVariable*& result);
  // The description itself, a child of an interface property, or a new
  // description of a sub-field; false when a part names nothing.
  bool ResolvePropertyPart(const CStringArray& parts, int first, KcPropertyInfo* info, KcPropertyInfo*& result);

 private:
  void ReportPlain(UINT id, const CString& first, const CString& second);

  KcFunctionParserSite* m_site;
  KcProjectDoc* m_project;
  const KcPropertyInterfaceDLP* m_items;
  const KcColumnDLP* m_columns;
  const KcVariableDLP* m_variables;
};
