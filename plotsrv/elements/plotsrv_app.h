// KcPlotsrvApp, the chart server's one application object, built when the
// library loads and destroyed when it unloads. Other libraries reach it with
// GetLib, create charts by type with CreateChart and ask for the element
// class object of a type with GetClassObject.
//
// It holds the element type registry: a hash map from element type to class
// object, each held with one reference. The registry is built at its first
// use (InitLookup), from the class objects that RegisterElementClasses
// (element_classes.cpp) enters, and released by ExitInstance.
//
// The object is not the class library's application: the class library has
// one application object per process, the program's, so the chart server's
// object stands beside it and runs ExitInstance when the library unloads.
//
// Failures of CreateChart leave a message of the shared resource library in
// the error string when the pointer is not null: 1007 for a number that is
// no chart type, 1008 for a chart type without a class object, 12028 when
// creation fails; "%1" is the type number and "%2" the requested name.
#pragma once

#include "datapak/ptr_list.h"
#include "platform/afx/afx.h"
#include "platform/afx/map.h"

class KcChartCls;
class KcChartElem;
class KcElementCls;
class KcGraphicCanvas;

class KcPlotsrvApp {
 public:
  KcPlotsrvApp() = default;
  KcPlotsrvApp(const KcPlotsrvApp&) = delete;
  KcPlotsrvApp& operator=(const KcPlotsrvApp&) = delete;
  virtual ~KcPlotsrvApp();

  // The library's one object; never null.
  static KcPlotsrvApp& GetLib();

  // A new chart with one reference for the caller, or null. The chart draws
  // on the canvas and converts with it, without a reference.
  KcChartElem* CreateChart(int type, const CString& name, KcGraphicCanvas* canvas,
                           CString* error);
  // The class object of the type with a reference for the caller, or null.
  KcElementCls* GetClassObject(int type);
  // Appends every registered chart class with a reference each. True.
  bool GetChartClasses(TRefPtrList<KcChartCls>* list);
  // Enters a class object under its element type, taking over the reference
  // it carries; false (the object released) when the type is taken.
  bool RegisterClassObject(KcElementCls* cls);
  // How many class objects the registry holds.
  int GetClassObjectCount() const { return static_cast<int>(m_registry.GetCount()); }

  // Releases every class object and empties the registry. 0.
  virtual int ExitInstance();

  // String nID of the current resource module (or the resource chain) with
  // "%1" (and "%2") replaced; false, the string unchanged, when there is no
  // such string.
  static bool FormatString1(CString& output, UINT nID, LPCTSTR insert1);
  static bool FormatString2(CString& output, UINT nID, LPCTSTR insert1, LPCTSTR insert2);
  // Nothing: memory failures surface as the class library's exception.
  void FireOutOfMemory() {}

 protected:
  // Builds the registry once. True.
  bool InitLookup();

 private:
  CMap<WORD, WORD, KcElementCls*, KcElementCls*> m_registry;
  bool m_registryBuilt = false;
};

// Enters the chart server's element class objects into the registry, in the
// order of their types 201, 202, 203, 204, 205, 4, 301, 401, 501, 104, 302,
// 402, 502, 106, 303, 403, 503 (element_classes.cpp).
void RegisterElementClasses(KcPlotsrvApp& app);

// Puts message nID into the error string (when it is not null) with "%1"
// the type number and "%2" the name: the failure report of the chart
// server's create operations.
void ReportCreateError(CString* error, UINT nID, int type, const CString& name);
// Puts message 12028 "Error: Out of memory" into the error string when it is
// not null.
void ReportCreateOutOfMemory(CString* error);
