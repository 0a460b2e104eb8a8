// The visitor over statements, methods and expression trees. Every operation
// answers false to stop the traversal; the defaults answer true or forward to
// a more general operation, so a visitor overrides only what it needs.
#pragma once

#include "platform/afx/afx.h"

class KcAddInCore;
class KcBftn;
class KcBlobFtn;
class KcCGMethod;
class KcComplexCGM;
class KcEventMethod;
class KcFieldVariant;
class KcFunction;
class KcInitLocatorMethod;
class KcLftn;
class KcMftn;
class KcNftn;
class KcPftn;
class KcSftn;
class KcSimpleCGM;
class KcStringDLP;
class KcVftn;
class KcWPoint;
class KcWPointArray;
class KcWPointArrayDLP;
class KcXftn;

class KcFunctionVisitor {
 public:
  virtual ~KcFunctionVisitor() = default;

  virtual bool VisitObjectId(const CString& objectId);
  virtual bool VisitConstant();
  virtual bool VisitLookup(const CString& identifier);
  virtual bool VisitFunction(const KcFunction* node);
  virtual bool VisitInitLocatorMethod(const KcInitLocatorMethod* method);
  virtual bool VisitCGMethod(const KcCGMethod* method);
  virtual bool VisitEventMethod(const KcEventMethod* method);
  virtual bool VisitAxis(const CString& name);
  virtual bool VisitDrawing(const CString& name);

  virtual bool VisitBooleanConstant(bool value);
  virtual bool VisitStringConstant(const CString& value);
  virtual bool VisitNumericConstant(double value);
  virtual bool VisitVariantConstant(const KcFieldVariant& value);
  virtual bool VisitPointConstant(const KcWPoint& value);
  virtual bool VisitVerticesConstant(const KcWPointArray& value);
  virtual bool VisitMultiPolyConstant(const KcWPointArrayDLP& value);
  virtual bool VisitStringListConstant(const KcStringDLP& value);

  virtual bool VisitBooleanLookup(const CString& identifier);
  virtual bool VisitStringLookup(const CString& identifier);
  virtual bool VisitNumericLookup(const CString& identifier);
  virtual bool VisitImageLookup(const CString& identifier);
  virtual bool VisitPointLookup(const CString& identifier);
  virtual bool VisitVerticesLookup(const CString& identifier);
  virtual bool VisitVariantLookup(const CString& identifier);
  virtual bool VisitBlobLookup(const CString& identifier);
  virtual bool VisitMultiPolyLookup(const CString& identifier);
  virtual bool VisitStringListLookup(const CString& identifier);

  virtual bool VisitBooleanFunction(const KcBftn* node);
  virtual bool VisitStringFunction(const KcSftn* node);
  virtual bool VisitNumericFunction(const KcNftn* node);
  virtual bool VisitPointFunction(const KcPftn* node);
  virtual bool VisitVerticesFunction(const KcVftn* node);
  virtual bool VisitVariantFunction(const KcXftn* node);
  virtual bool VisitBlobFunction(const KcBlobFtn* node);
  virtual bool VisitMultiPolyFunction(const KcMftn* node);

  virtual bool VisitAddInFunction(const KcFunction* node, const KcAddInCore* core);
  virtual bool VisitNumberFormatFunction(const KcFunction* node);
  virtual bool VisitStringListFunction(const KcLftn* node);
  virtual bool VisitSimpleMethod(const KcSimpleCGM* method);
  virtual bool VisitComplexMethod(const KcComplexCGM* method);
};
