#include "axl/functions/function_visitor.h"

#include "axl/functions/blob_functions.h"
#include "axl/functions/boolean_functions.h"
#include "axl/functions/number_functions.h"
#include "axl/functions/point_functions.h"
#include "axl/functions/point_set_functions.h"
#include "axl/functions/string_functions.h"
#include "axl/functions/string_list_functions.h"
#include "axl/functions/variant_functions.h"
#include "axl/functions/vertex_functions.h"

bool KcFunctionVisitor::VisitObjectId(const CString&) { return true; }
bool KcFunctionVisitor::VisitConstant() { return true; }
bool KcFunctionVisitor::VisitLookup(const CString&) { return true; }
bool KcFunctionVisitor::VisitFunction(const KcFunction*) { return true; }
bool KcFunctionVisitor::VisitInitLocatorMethod(const KcInitLocatorMethod*) { return true; }
bool KcFunctionVisitor::VisitCGMethod(const KcCGMethod*) { return true; }
bool KcFunctionVisitor::VisitEventMethod(const KcEventMethod*) { return true; }
bool KcFunctionVisitor::VisitAxis(const CString& name) { return VisitObjectId(name); }
bool KcFunctionVisitor::VisitDrawing(const CString& name) { return VisitObjectId(name); }

bool KcFunctionVisitor::VisitBooleanConstant(bool) { return VisitConstant(); }
bool KcFunctionVisitor::VisitStringConstant(const CString&) { return VisitConstant(); }
bool KcFunctionVisitor::VisitNumericConstant(double) { return VisitConstant(); }
bool KcFunctionVisitor::VisitVariantConstant(const KcFieldVariant&) { return VisitConstant(); }
bool KcFunctionVisitor::VisitPointConstant(const KcWPoint&) { return VisitConstant(); }
bool KcFunctionVisitor::VisitVerticesConstant(const KcWPointArray&) { return VisitConstant(); }
bool KcFunctionVisitor::VisitMultiPolyConstant(const KcWPointArrayDLP&) { return VisitConstant(); }
bool KcFunctionVisitor::VisitStringListConstant(const KcStringDLP&) { return VisitConstant(); }

bool KcFunctionVisitor::VisitBooleanLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitStringLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitNumericLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitImageLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitPointLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitVerticesLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitVariantLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitBlobLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitMultiPolyLookup(const CString& id) { return VisitLookup(id); }
bool KcFunctionVisitor::VisitStringListLookup(const CString& id) { return VisitLookup(id); }

bool KcFunctionVisitor::VisitBooleanFunction(const KcBftn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitStringFunction(const KcSftn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitNumericFunction(const KcNftn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitPointFunction(const KcPftn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitVerticesFunction(const KcVftn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitVariantFunction(const KcXftn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitBlobFunction(const KcBlobFtn* node) { return VisitFunction(node); }
bool KcFunctionVisitor::VisitMultiPolyFunction(const KcMftn* node) { return VisitFunction(node); }

bool KcFunctionVisitor::VisitAddInFunction(const KcFunction*, const KcAddInCore*) { return true; }
bool KcFunctionVisitor::VisitNumberFormatFunction(const KcFunction*) { return true; }
bool KcFunctionVisitor::VisitStringListFunction(const KcLftn* node) { return VisitFunction(node); }
// The create methods join with their own classes; until then the simple and
// complex forms are told apart only by these two operations.
bool KcFunctionVisitor::VisitSimpleMethod(const KcSimpleCGM*) { return true; }
bool KcFunctionVisitor::VisitComplexMethod(const KcComplexCGM*) { return true; }
