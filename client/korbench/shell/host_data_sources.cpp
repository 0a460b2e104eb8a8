/*
 * Asks the host query product's automation server for its data-source names and hands them to the
 * caller as strings. CreateHostServer picks the server; GetHostDataSourceNames initialises
 * components, makes the call and unpacks the array that comes back. MFC exceptions raised on the
 * way end here as a false result.
 */
#include "client/korbench/shell/host_data_sources.h"

#include "common/dblink/jov_database.h"
#include "common/dblink/jov_dispatch.h"
#include "common/dblink/log_writer.h"
#include "platform/afx/exceptions.h"
#include "platform/afx/ole/ole_exceptions.h"
#include "platform/kernel/debug_output.h"
#include "platform/ole/com.h"
#include "platform/ole/oleauto.h"

namespace {

// Creates the first server of the order that answers; false for none.
bool CreateHostServer(KcJovDispatch& server) {
  CString strInterface;
  GetApiInterfaceName(strInterface);
  const bool bJovFirst = strInterface == "Jov";
  const char* order[2] = {bJovFirst ? kJovWinProgId : kTessaroTransvoProgId,
                          bJovFirst ? kTessaroTransvoProgId : kJovWinProgId};
  for (const char* progId : order) {
    try {
      if (server.CreateDispatch(progId)) return true;
    } catch (CException* e) {
      // A program id that raises counts like one that answers false: the loop goes on to the next.
      e->Delete();
    }
  }
  return false;
}

}  // namespace

bool GetHostDataSourceNames(CStringArray& names) {
  // The calling thread may not be initialised for components yet.
  const bool bInitialized = SUCCEEDED(CoInitialize(nullptr));
  bool bCreated = false;
  {
    // The inner block destroys the server before CoUninitialize runs.
    KcJovDispatch server;
    try {
      bCreated = CreateHostServer(server);
      if (bCreated) {
        VARIANT list;
        VariantInit(&list);
        const short answer = server.GetDataSourceNames(&list);
        // A method that failed lists nothing: the caller must not take the
        // empty list for the host's answer.
        if (answer != 0) bCreated = false;
        if (answer == 0 && (list.vt & VT_ARRAY) != 0 && list.parray != nullptr &&
            SafeArrayGetDim(list.parray) == 1) {
          // With these starting bounds the loop runs zero times if the real ones cannot be read.
          LONG lower = 0, upper = -1;
          SafeArrayGetLBound(list.parray, 1, &lower);
          SafeArrayGetUBound(list.parray, 1, &upper);
          for (LONG n = lower; n <= upper; ++n) {
            BSTR text = nullptr;
            if (FAILED(SafeArrayGetElement(list.parray, &n, &text))) continue;
            const CString name(korvane::ole::Utf8FromBstr(text).c_str());
            // SafeArrayGetElement hands out a copy of the string, so it is freed here once
            // converted.
            SysFreeString(text);
            names.Add(name);
            OutputDebugString(name + "\r\n");
          }
        }
        VariantClear(&list);
      }
    } catch (COleDispatchException* e) {
      CString strText = e->m_strSource.IsEmpty() ? CString() : e->m_strSource + " - ";
      strText += e->m_strDescription.IsEmpty() ? CString("unknown error") : e->m_strDescription;
      OutputDebugString(strText + "\r\n");
      e->Delete();
      bCreated = false;
    } catch (CException* e) {
      e->Delete();
      bCreated = false;
    }
  }
  // S_FALSE from CoInitialize (already initialised) is a success too and needs its matching call;
  // a failed one must not get one.
  if (bInitialized) CoUninitialize();
  return bCreated;
}
