// A binary large object of a query result: a reference-counted handle on the
// file that holds its bytes, usually a temporary file that the blob deletes
// when its last reference goes. The static helpers turn byte strings into
// temporary blob files and back.
//
// A process-wide blob lock makes taking a temporary blob name and writing its
// file one step; it is always taken before the temporary-file service's lock.
#pragma once

#include "datapak/ref_counted.h"
#include "platform/afx/afx.h"

class KcBlob : public KcRefCounted {
 public:
  KcBlob(const CString& fileName, bool ownsFile);

  // The name to show and the name of the file: both the file name here.
  virtual bool GetDisplayName(CString& name) const;
  virtual bool GetFileName(CString& name) const;

  const CString& GetFileName() const { return m_fileName; }
  // Whether the file is a temporary file made for this blob by this process:
  // nobody else writes it, so it is read without the share-mode locks.
  bool HasPrivateFile() const { return m_privateFile; }
  // The file's bytes (FileToBinaryString).
  bool GetFileContents(CString& bytes, CString* error) const;
  // Hands the blob's own temporary file over to the path by a rename, with
  // the given permission bits, where the path is on the same file system and
  // names no file or a plain file of this user with one link (which it
  // replaces): the blob then names the path and owns no file. False, with
  // errno set and the blob and both files as they were, when it cannot
  // (EXDEV on another file system; EPERM when the blob owns no private file
  // or the path names something a rename would not write over as a writer
  // would).
  bool MoveFileTo(const CString& path, unsigned permissions);

  // Writes the bytes into a new file of that name (made or emptied) and returns
  // a new blob on it, or null; a failed write leaves no file behind. The flag
  // has no effect.
  static KcBlob* CreateBlob(const CString& fileName, const CString& bytes, bool flag, bool ownsFile);
  // The same for a new temporary file, which the blob owns.
  static KcBlob* CreateTempBlob(const CString& bytes, bool flag);
  // A new blob owning a temporary file that this process has just made and
  // written (exclusively, mode 0600, as korvane::TempBlobFile makes them).
  static KcBlob* AdoptTempFile(const CString& fileName);
  // A new temporary name with the prefix "~kblob"; its file exists, empty.
  // False when no temporary file can be made.
  static bool CreateTempFileName(CString& name);
  // The file's whole contents; false with an error text (when asked for) when
  // it cannot be opened or read.
  static bool FileToBinaryString(const CString& fileName, CString& bytes, CString* error);
  // Writes the bytes into a new temporary file and gives its name, which the
  // caller then owns; false, with no file left, on failure.
  static bool BinaryStrToFile(const CString& bytes, CString& fileName);

 protected:
  explicit KcBlob(bool ownsFile);
  // Deletes the file when the blob owns it.
  ~KcBlob() override;

  CString m_fileName;
  bool m_ownsFile;
  bool m_privateFile = false;
};
