// One run of a stored query: setup statements, the select and cleanup
// statements, each with the values bound to its markers, run on a pool
// connection inside a statement block. Rows are fetched up to the row limit
// and, when a packet client streams them, written a packet at a time into
// "~kpkt" temporary files (mode 0600) in the server's temporary folder and
// handed to the client one by one, each after the consumer asked for the
// next; without streaming all rows become one packet at the end.
#pragma once

#include <mutex>
#include <vector>

#include "korserver/com_object.h"
#include "korserver/connection_pool.h"
#include "korserver/data_source_model.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

class KcRequestFile;
class KcRowDLP;
class KcDbConnection;

// Where packet files go: the world server's "Temp File Download
// Directory", else the system's temporary folder, settled once; a settings
// reload makes the next packet settle it again.
void ResetPacketFolder();

class KcSelectRequest final : public korserver::KcComObject<ISelectRequest, IID_ISelectRequest>,
                              public korserver::KiUnservedRequest {
 public:
  // The object map's creation function; an outer unknown may hold the
  // object (only IUnknown is then answered, the inner unknown).
  static HRESULT CreateInstance(IUnknown* pUnkOuter, REFIID riid, void** ppv);
  // A new request with one reference; null when memory runs out.
  static KcSelectRequest* Create();

  HRESULT WaitUntilComplete() override;
  HRESULT SignalComplete(long success) override;
  void FailUnserved(const CString& strError) override;
  HRESULT ProcessRequest(IConnection* connection) override;
  HRESULT GetErrorMessage(BSTR* errMsg) override;
  HRESULT SetQueryGroup(LPCWSTR group) override;
  HRESULT GetQueryGroup(BSTR* group) override;

  HRESULT SetSelectStatement(LPCWSTR stmt) override;
  HRESULT GetSelectStatement(BSTR* stmt) override;
  HRESULT SetResultStorage(tagRESULT_STORAGE* storage) override;
  HRESULT SetPacketStreaming(long streamResults, IPacketClient* packetClient) override;
  HRESULT SetSupportDirtyRead(long support) override;
  HRESULT SetAllowLocalFormatting(long support) override;
  HRESULT SetRowLimit(unsigned long rowLimit) override;
  HRESULT GetResultFile(IRequestFile** requestFile) override;
  HRESULT AddSetupStatement(LPCWSTR stmt) override;
  HRESULT AddCleanupStatement(LPCWSTR stmt) override;
  HRESULT RequestNextPacket() override;
  // The time-out answer is the success code 0x00040200.
  HRESULT WaitForPacket(unsigned long waitLimitMillis = 0xFFFFFFFF) override;

  // The statements with their bound values, as a stored query makes them.
  HRESULT SetBoundSelectStatement(const KcBoundStatement& statement);
  KcBoundStatement GetBoundSelectStatement();
  HRESULT AddBoundSetupStatement(const KcBoundStatement& statement);
  HRESULT AddBoundCleanupStatement(const KcBoundStatement& statement);
  // Seconds the stream waits for the consumer to ask for the next packet (a
  // value not above 0 means 120).
  void SetNextPacketWait(long nSeconds);

 protected:
  void* FindInterface(REFIID riid) override {
    return IsEqualIID(riid, IID_IRequest) ? static_cast<IRequest*>(this) : nullptr;
  }

 private:
  friend class korserver::KcComObject<ISelectRequest, IID_ISelectRequest>;
  KcSelectRequest();
  ~KcSelectRequest() override;
  bool IsCancelled();
  void RecordConnectionError(IConnection* pConnection);
  HRESULT RunStatement(IConnection* pConnection, const KcBoundStatement& statement);
  HRESULT FetchRows(IConnection* pConnection, IRowset* pRowset);
  HRESULT WritePacket(KcRowDLP& rows, long nFirstRow, long nCount, bool bLast, KcRequestFile** ppFile);
  HRESULT WaitForNextPacketRequest();
  // Keeps the file as the result file (releasing one never taken).
  void SetResultFile(KcRequestFile* pFile);

  std::mutex m_lock;
  HANDLE m_hComplete;
  HANDLE m_hPacketAvailable;
  HANDLE m_hNextPacket;
  bool m_bSucceeded = false;
  bool m_bCompleted = false;
  bool m_bStarted = false;
  bool m_bCancelled = false;
  bool m_bDirtyReads = false;
  bool m_bAllowLocalFormatting = false;
  std::vector<KcBoundStatement> m_setup;
  KcBoundStatement m_select;
  std::vector<KcBoundStatement> m_cleanup;
  unsigned long m_nRowLimit = 0x7FFFFFFF;
  tagRESULT_STORAGE m_storage{sizeof(tagRESULT_STORAGE), 0, 0, 0, 0, 0};
  long m_nNextPacketWait = -1;
  CString m_strQueryGroup;
  bool m_bStreaming = false;
  IPacketClient* m_pClient = nullptr;
  bool m_bStreamEnded = false;
  HRESULT m_hrCompletion = S_OK;
  bool m_bSignalDeferral = false;
  bool m_bSignalDeferred = false;
  long m_nDeferredSignal = 0;
  CString m_strError;
  KcRequestFile* m_pResultFile = nullptr;
};
