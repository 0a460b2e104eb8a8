// KcOwnedFolder: a folder of one owner's own (a process, a publish, an
// upload) beside others of its kind, locked while its owner holds it, so
// that whoever makes the next one removes what owners that were killed left
// behind, and never a folder whose owner still lives.
//
// The folder is "<parent>/<prefix><six random characters>", mode 0700. It is
// made under a name sweepers pass over ("<prefix>new-..."), locked (an
// exclusive lock on the open folder, held until the owner lets go or dies)
// and only then given its name, so a folder of the kind's name that can be
// locked is one whose owner is gone.
#pragma once

#include "platform/afx/cstring.h"

class KcOwnedFolder {
 public:
  KcOwnedFolder() = default;
  KcOwnedFolder(const KcOwnedFolder&) = delete;
  KcOwnedFolder& operator=(const KcOwnedFolder&) = delete;
  // Removes the folder and everything in it, unless kept.
  ~KcOwnedFolder();

  // Makes and locks a new folder in the parent, after removing the
  // abandoned folders of the prefix there. False, with the errno, when no
  // folder can be made.
  bool Create(const CString& parent, const CString& prefix, int* error = nullptr);
  // The folder, ending with "/"; empty before Create.
  const CString& GetPath() const { return m_path; }
  // Removes the folder and everything in it now.
  void Remove();
  // The folder stays when this object goes (its lock goes with it).
  void Keep() { m_keep = true; }
  // Puts the folder in the place of the target folder (in the same parent
  // folder) in one step: renamed there when there is none, exchanged with it
  // when there is one (moved aside first where the file system cannot
  // exchange), the parent flushed to the disk. The old folder then lies at
  // this one's path and goes with it. False, with the errno, when nothing
  // moved.
  bool TakePlaceOf(const CString& target, int* error = nullptr);

  // Removes the folders of the prefix in the parent whose owners are gone
  // (and those a killed owner left before it could name them, once a minute
  // old); how many.
  static int RemoveAbandoned(const CString& parent, const CString& prefix);
  // Removes the folder and everything in it (links are removed, not
  // followed); false when something stayed.
  static bool RemoveTree(const CString& folder);

 private:
  CString m_path;
  int m_lock = -1;
  bool m_keep = false;
};
