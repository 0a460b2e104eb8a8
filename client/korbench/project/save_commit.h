// KcSaveCommit: the files of one project save put in place as one commit,
// so that a kill, a full disk or a power cut at any moment leaves the world
// as it was before the save or as the save made it, never a mix.
//
// Every new file (components, workspace, project file) is first written
// under its temporary name, the target's name with ".saving", and flushed
// to the disk. The commit then flushes the folder and writes the journal,
// "<project file>.commit": the renames of the temporaries over their
// targets and the files the save removes. The journal, flushed and renamed
// into place, is the commit point: before it the folder opens as the old
// world (the temporaries are leftovers), after it as the new one. The
// renames and removals follow, the folder is flushed, and the journal goes.
//
// Opening a world first finishes what a save cut short
// (FinishInterruptedSave): a journal is carried out again (each step can be
// repeated), and temporaries that no journal names are removed.
//
// The journal is text: "korvane save 1", then per line "rename TEMP TARGET"
// or "remove NAME", then "end"; names are plain file names of the project
// file's folder with "%", blanks and control bytes written as "%XX". A
// journal that names anything else (another folder, a rename that is not
// TARGET.saving to TARGET, a removal of anything but a component file) is
// damaged and carried out in no part.
#pragma once

#include <vector>

#include "platform/afx/cstring.h"

class KcSaveCommit {
 public:
  // The save of the world whose project file is at the path (absolute).
  explicit KcSaveCommit(const CString& projectPath);
  KcSaveCommit(const KcSaveCommit&) = delete;
  KcSaveCommit& operator=(const KcSaveCommit&) = delete;
  // A commit that did not happen leaves no temporary behind.
  ~KcSaveCommit();

  // The name that a new file for the target is written under.
  static CString GetTemporaryPath(const CString& target);
  // The journal beside the project file.
  static CString GetJournalPath(const CString& projectPath);

  // The file written (and flushed) at the target's temporary path takes the
  // target's place in the commit. Targets lie in the project file's folder.
  void AddWritten(const CString& target);
  // The file goes in the commit, unless a written file takes its name.
  void AddRemoved(const CString& path);

  // Puts every file in place. False, with the system's reason, when the
  // commit point could not be reached: then nothing changed and the
  // temporaries are removed. A step after the commit point that fails is
  // carried out again when the world is next opened or saved.
  bool Commit(CString& error);
  // Removes the temporaries written (a save that fails before its commit).
  void Abandon();

  // What a save cut short left beside the project file: the journal
  // carried out and removed, or the temporaries removed when there is none.
  // False, with the reason, when the journal is damaged or a step of it
  // cannot be carried out (the journal then stays).
  static bool FinishInterruptedSave(const CString& projectPath, CString& error);

  // Tests stop the process at a step: the hook is called before every
  // rename and removal of a commit or of a finishing open, with "rename" or
  // "remove" and the path that is renamed or removed.
  using KcStepHook = void (*)(const char* step, const CString& path);
  static void SetStepHook(KcStepHook hook);

 private:
  struct KsRename {
    CString temporary;
    CString target;
  };

  CString m_projectPath;
  CString m_folder;
  CString m_journal;
  std::vector<KsRename> m_renames;
  std::vector<CString> m_removals;
  bool m_committed = false;
};
