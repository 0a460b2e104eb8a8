// Registrar scripts: the text form in which an in-process server describes
// the registry keys of its classes, run to register or to unregister them.
//
//   HKCR
//   {
//     NoRemove CLSID
//     {
//       ForceRemove {guid} = s 'Thing Class'
//       {
//         InprocServer32 = s '%MODULE%'
//         {
//           val ThreadingModel = s 'Free'
//         }
//       }
//     }
//   }
//
// A script names root keys (HKCR, HKLM, HKCU or their long names), each with
// a block of keys. A key is a name (bare, or quoted with ' and '' for a
// quote), optionally "= s 'text'" or "= d number" for its default value, and
// optionally a block of its own keys and of named values ("val name = s
// 'text'"). Flags before a key's name: NoRemove (never removed when
// unregistering), ForceRemove (removed with all below it before it is
// written again, and removed whole when unregistering) and Delete (removed
// when registering). "%NAME%" in names and texts is replaced by the
// replacement of that name; "%%" is a "%".
//
// Unregistering removes the named values, then each key that is neither
// NoRemove nor left with sub-keys of its own, deepest first.
//
// The whole script is read before the registry is touched: a script that
// does not read, or names a replacement it was not given, changes nothing
// and answers E_INVALIDARG.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/ole/com.h"

namespace korvane::ole {

using RegistrarReplacements = std::map<std::string, std::string>;

// S_OK, E_INVALIDARG for a script that does not read (with the reason in
// *error when given), or SELFREG_E_CLASS when a key or value cannot be
// written.
HRESULT RunRegistrarScript(std::string_view script, const RegistrarReplacements& replacements, bool bRegister,
                           std::string* error = nullptr);

}  // namespace korvane::ole
