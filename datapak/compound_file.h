// KcCompoundFile: one file that holds many. A published world is such a file:
// a short header, then named entries, each the complete bytes of one inner
// file (the world access file, globals, scenes, images, libraries, queries and
// their XML exports). The container knows nothing of what its entries hold.
//
// Layout (little-endian; texts in the archive's string form):
//
//   "REZUVU"          6 bytes, no terminator
//   format version    2 bytes, 0x0200, the only one read
//   header            text ("RIRIRAVI" for a published world)
//   content version   2 bytes, as given to WriteHeader
//   entry count       4 bytes, signed
//   entries           name (text), byte count (4 bytes, signed), the bytes
//
// Writing collects the entries in memory and writes the whole file at Close,
// or, opened for streaming, writes each entry through as it comes and the
// entry count at Close (the bytes are the same); reading takes the whole
// file into memory. Open failures set the last error;
// format errors, damaged entries and write errors give false with an empty
// last error, and the caller names the damage in its own words.
#pragma once

#include <memory>

#include "datapak/containers.h"
#include "platform/afx/afx.h"

class KcCompoundFile {
 public:
  // One entry: its name and its bytes (the string's length is the byte count).
  struct KsStream {
    CString m_name;
    CString m_data;
  };

  static constexpr WORD kFormatVersion = 0x0200;

  explicit KcCompoundFile(LPCTSTR lpszPath);
  KcCompoundFile(const KcCompoundFile&) = delete;
  KcCompoundFile& operator=(const KcCompoundFile&) = delete;
  // Closes a file still open for writing (which writes it), then deletes the
  // entries.
  virtual ~KcCompoundFile();

  // Creates or truncates the file, unshared; nothing is written until Close.
  bool OpenForWrite();
  // Creates or truncates the file, unshared; the header and each entry are
  // written when given, so that no more than one entry is held in memory.
  bool OpenForStreaming();
  // Once per OpenForWrite or OpenForStreaming, before the first entry.
  bool WriteHeader(LPCTSTR lpszHeader, WORD wVersion);
  // Appends a copy of the entry, or writes it through when streaming; false
  // when not open for writing or when writing failed.
  bool WriteStream(LPCTSTR lpszName, const CString& bytes);
  // The same for bytes the caller holds (nSize of them at lpData): written
  // through from there when streaming, without a copy.
  bool WriteStream(LPCTSTR lpszName, const void* lpData, UINT nSize);
  // Writes the whole file (when streaming: the entry count), flushes it to the
  // disk and closes it; false when not open for writing or when writing failed
  // (the partial file is the caller's to delete, GetLastError the file and the
  // system's reason).
  bool Close();

  // Reads the whole file, others allowed to read but not to write while this
  // object lives. The entries read are appended to those held, all of them or,
  // when the file is damaged, none.
  bool ReadFile();
  // Whether the file begins as a compound file; true while open for writing.
  bool IsCompoundFile();

  // The bytes of the first entry whose name equals lpszName ignoring case.
  bool GetStream(LPCTSTR lpszName, CString& bytes) const;

  CString GetHeader() const { return m_header; }
  WORD GetVersion() const { return m_wContentVersion; }
  int GetStreamCount() const { return static_cast<int>(m_streams.GetCount()); }
  // The entries in file order.
  const TPtrList<KsStream>& GetStreamList() const { return m_streams; }
  bool IsOpen() const { return m_bOpen; }
  CString GetLastError() const { return m_lastError; }

  // Writes the held entries with the header into an archive that the caller
  // opened for storing; false for a loading archive or when writing failed.
  bool ReadArchive(CArchive& ar);

 protected:
  bool CommitWrite();
  bool CommitStreaming();
  // Storing writes the file; loading reads one (raising the user exception
  // for a file of another format and archive exceptions for damaged ones).
  void Serialize(CArchive& ar);

 private:
  bool OpenForRead();
  void SetOpenError(CFileException& error, UINT nFallbackID);
  // The exception's message (the file and the system's reason) becomes the
  // last error; the exception is deleted.
  void SetWriteError(CException* e);
  void DeleteStreams();
  void Store(CArchive& ar);
  void StoreHead(CArchive& ar);
  // Appends a copy of the entry to those held.
  bool HoldStream(LPCTSTR lpszName, const CString& bytes);
  static void StoreEntry(CArchive& ar, const CString& name, const void* lpData, UINT nSize);
  void Load(CArchive& ar);

  CString m_header;
  bool m_bOpen = false;
  bool m_bHeaderWritten = false;
  WORD m_wContentVersion = 0;
  WORD m_wFormatVersion = 0;
  TPtrList<KsStream> m_streams;
  CString m_path;
  CFile m_file;
  std::unique_ptr<CArchive> m_pWriteArchive;
  CString m_lastError;
  bool m_bOpenForRead = false;
  // Streaming: entries written so far, and where the count goes.
  bool m_bStreaming = false;
  bool m_bStreamFailed = false;
  int m_nStreamed = 0;
  ULONGLONG m_countOffset = 0;
};
