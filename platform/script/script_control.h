// The script control: the automation component through which programs run
// script text. It answers the control's dispatch ids (the language, the
// time-out, code added, procedures run, objects added by name, its error
// object, its modules, code object and procedures) and tells its event sinks
// of script errors (event 3000) and of scripts that ran past their time
// limit (event 3001); each failing call also raises a dispatch exception
// with the error.
//
// It is a control as the control container drives one: in place it is a
// window of its own that shows nothing, it keeps its settings in a stream
// (kScriptControlStateBytes bytes: the format version 1, the time-out in
// milliseconds, AllowUI and UseSafeSubset, 32 bits each, little-endian, then
// the language's name zero-padded to 24 bytes) and it names its events'
// interface through IProvideClassInfo2, so a container's site hears them.
//
// The modules collection (Count 1, Item 0) holds one module, "Global" (Name
// 0, CodeObject 1000, Procedures 1001). The code object answers the script's
// globals by name: a method call runs the function, a property get reads and
// a put sets the global. The procedures collection (Count 1, Item 0, from 1)
// lists the functions defined at the moment it is asked for, each with its
// Name (0), NumArgs (100) and HasReturnValue (101).
//
// JScript runs on the engine of jscript_engine.h. VBScript is not
// available: asking for it raises a dispatch exception that says so.
#pragma once

#include "platform/ole/com.h"
#include "platform/ole/dispatch.h"

namespace korvane::script {

inline constexpr CLSID CLSID_ScriptControl = {
    0x0E59F1D5, 0x1FBE, 0x11D0, {0x8F, 0xF2, 0x00, 0xA0, 0xD1, 0x00, 0x38, 0xBC}};
// The control's event interface.
inline constexpr IID DIID_DScriptControlSource = {
    0x8B167D60, 0x8605, 0x11D0, {0xAB, 0xCB, 0x00, 0xA0, 0xC9, 0x0F, 0xFF, 0xC0}};

// Dispatch ids of the control.
enum ScriptControlDispId : DISPID {
  kDispLanguage = 1500,
  kDispState = 1501,
  kDispSitehWnd = 1502,
  kDispTimeout = 1503,
  kDispAllowUI = 1504,
  kDispUseSafeSubset = 1505,
  kDispModules = 1506,
  kDispError = 1507,
  kDispCodeObject = 1000,
  kDispProcedures = 1001,
  kDispAddCode = 2000,
  kDispEval = 2001,
  kDispExecuteStatement = 2002,
  kDispRun = 2003,
  kDispAddObject = 2500,
  kDispReset = 2501,
};

// Dispatch ids of the error object.
enum ScriptErrorDispId : DISPID {
  kDispErrorNumber = 201,
  kDispErrorSource = 202,
  kDispErrorDescription = 203,
  kDispErrorHelpFile = 204,
  kDispErrorHelpContext = 205,
  kDispErrorText = -517,
  kDispErrorLine = 206,
  kDispErrorColumn = -529,
  kDispErrorClear = 208,
};

// Dispatch ids of the collections and their items.
enum ScriptCollectionDispId : DISPID {
  kDispItem = 0,
  kDispCount = 1,
  kDispName = 0,
  kDispNumArgs = 100,
  kDispHasReturnValue = 101,
};

// The size of the persisted state.
inline constexpr size_t kScriptControlStateBytes = 40;

// Events.
inline constexpr DISPID kEventError = 3000;
inline constexpr DISPID kEventTimeout = 3001;

// A new control.
HRESULT CreateScriptControl(REFIID riid, void** ppv);
// Makes the control's class known to this process (once), so that
// CoCreateInstance with its class id makes one.
void RegisterScriptControlClass();

}  // namespace korvane::script
