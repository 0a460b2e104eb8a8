// The write-only XML archive behind every object that stores itself as XML.
//
// An archive owns one output file. It writes the declaration and the namespaced
// root start tag when built and the root end tag when closed; in between, every
// Store writes one complete element and startTag/endTag wrap others. The output
// has no line breaks or indentation of its own, and the file is written in text
// mode: each line feed reaches the disk as a carriage return and a line feed.
//
// The file is all or nothing: the archive writes a temporary file beside it
// (".~kxml", the process id and a number), checks every write, and Close
// flushes it to the disk and renames it over the file. An archive destroyed
// without Close, or one whose writes failed, removes its temporary file and
// leaves the file as it was.
#pragma once

#include <cstdio>

#include "platform/afx/afx.h"

class KcXMLArchive;

// A class that stores itself as XML writes its members, one Store each.
class KcXMLizer {
 public:
  virtual void StoreXML(KcXMLArchive& archive) const = 0;

 protected:
  ~KcXMLizer() = default;
};

class KcXMLArchive {
 public:
  // Creates the temporary file and writes the declaration and the root start
  // tag; throws the file exception (naming the file) when it cannot be created.
  KcXMLArchive(const CString& fileName, const CString& nameSpace, const CString& rootName,
               const CString& prefix);
  KcXMLArchive(const KcXMLArchive&) = delete;
  KcXMLArchive& operator=(const KcXMLArchive&) = delete;
  // Without Close, the temporary file is removed: the file stays as it was.
  virtual ~KcXMLArchive();

  // Writes the root end tag (tags left open stay unclosed), flushes the file to
  // the disk and puts it in place. Throws the file exception, naming the file
  // and with the system's error, when a write, the flush, the close or the
  // rename failed; the file then stays as it was. Once only.
  void Close();

  void Store(const CString& name, const CString& text);
  void Store(const CString& name, const char* text);
  void Store(const CString& name, char value);
  void Store(const CString& name, unsigned short value);
  void Store(const CString& name, DWORD value);
  void Store(const CString& name, LONG value);
  void Store(const CString& name, float value);
  void Store(const CString& name, double value);
  void Store(const CString& name, bool value);
  void Store(const CString& name, const KcXMLizer& object);
  void Store(const CString& name, const KcXMLizer* object);

  void startTag(const CString& name);
  void endTag();
  // Comments are never written.
  void comment(const CString& text);

  // The namespace identifier written into the root start tag.
  static CString NamespaceIdentifier(const CString& nameSpace);

 private:
  CString embellish(const CString& memberName) const;
  static CString HTMLize(const CString& text);
  static CString wrapToCDATA(const CString& text);

  void WriteElement(const CString& name, const CString& value);
  void Write(const CString& text);

  std::FILE* m_stream = nullptr;
  CString m_temporary;
  // The errno of the first write that failed; nothing is written after it.
  int m_writeError = 0;
  CString m_prefix;
  CString m_namespace;
  CString m_rootName;
  CString m_fileName;
  CStringList m_openTags;
};
