// A world's stored query: it holds the stored query (read from its file,
// or given by the world that read it from a world file) and the file it was
// served from, and turns the stored query and a caller's arguments into a
// select request. Parameter values are bound to the statements' markers by
// the data-source model; none is written into a statement.
//
// The argument string is the canonical form of a sequence of NAME=VALUE
// entries in UTF-8, each ended by a zero byte, the sequence by an empty
// entry; names are compared without regard to case and the first value of a
// name wins.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "korserver/com_object.h"
#include "korserver/file_cache.h"
#include "korserver/korserver_interfaces.h"
#include "platform/afx/afx.h"

class KcQueryRes;

// The arguments decoded into upper-cased names and their values; false for
// a bad escape, an entry without "=" or with an empty name.
bool DecodeQueryArguments(const CString& strArguments, std::map<std::string, CString>& values);

class KcQuery final : public korserver::KcComObject<IQuery, IID_IQuery> {
 public:
  // A new query of that name with one reference; null when memory runs out.
  static KcQuery* Create(const CString& strName);

  // The file cache: the file the stored query was served from.
  HRESULT GetFile(tagFILEFORMAT* format, IRequestFile** file) override;
  // Loads the stored query from a binary Win32 file without compression;
  // then caches the file.
  HRESULT SetFile(IRequestFile* file) override;
  HRESULT IsCached(long* cached) override;

  HRESULT GetQueryName(BSTR* name) override;
  HRESULT GetConnectionName(BSTR* connName) override;
  // The model must be the server's own (it binds the values).
  HRESULT CreateSelectRequest(IDataSourceModel* model, LPCWSTR arguments, long allowLocalFormatting,
                              ISelectRequest** request, BSTR* errMsg) override;
  HRESULT get_SupportDirtyRead(long* pVal) override;
  HRESULT get_DefaultRowLimit(long* pVal) override;

  // Gives the query its stored query (one reference taken); E_UNEXPECTED
  // when it has one.
  HRESULT SetQueryRes(KcQueryRes* pQueryRes);
  // The world's maker of the queries it reads from a world file.
  static HRESULT MakeForWorld(const CString& strQueryName, KcQueryRes* pQueryRes, IQuery** ppQuery);

 protected:
  void* FindInterface(REFIID riid) override {
    return IsEqualIID(riid, IID_IFileCache) ? static_cast<IFileCache*>(this) : nullptr;
  }

 private:
  explicit KcQuery(const CString& strName);
  ~KcQuery() override;

  std::mutex m_lock;
  korserver::KcFileCachePart m_cache;
  CString m_strName;
  KcQueryRes* m_pQueryRes = nullptr;
};
