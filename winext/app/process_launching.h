// Starting the programs that launch actions name. KcDesktopExecInfo reads the
// text of an action: the path of a shortcut (a desktop launcher file,
// ".desktop") or a command line. For a shortcut it reads the target,
// arguments, working folder, show command and description through the shell
// link object; for a command line it expands %NAME% references from the
// environment (once: values are inserted as they are) and makes the program,
// the first word, an absolute path when it is a relative one.
// KcSimpleProcessExecuter starts the process from that, never through a
// shell, and can wait until it ends.
#pragma once

#include <string>

#include "platform/afx/cstring.h"
#include "platform/kernel/process.h"

class KcDesktopExecInfo {
 public:
  // The record, when given, is cleared and its size set.
  explicit KcDesktopExecInfo(const CString& strShortcutFileName,
                             STARTUPINFO* pStartupInfo = nullptr);
  KcDesktopExecInfo(const KcDesktopExecInfo& other);
  KcDesktopExecInfo& operator=(const KcDesktopExecInfo& other);
  virtual ~KcDesktopExecInfo();

  const CString& GetShortcutFileName() const { return m_strShortcutFileName; }
  STARTUPINFO* GetStartupInfoA() const { return m_pStartupInfo; }

  // The shortcut's target; empty for a command line.
  const CString& GetCmd();
  bool IsShortcut() { return !GetCmd().IsEmpty(); }
  const CString& GetArguments();
  const CString& GetDescription();
  // The shortcut's working folder, or the current folder when it has none.
  const CString& GetWorkingDirectory();
  // The shortcut's show command (1 when it has none); -1 for a command line.
  int GetShowWindowCmd() const;
  // The file name of the text without folder and extension.
  CString GetLinkName() const;

  CString GetExpandedCmd();
  CString GetExpandedArguments();
  CString GetExpandedWorkingDirectory();
  // The command line to start: the program, then the arguments.
  CString GetCompleteCommand();
  // For a shortcut: its show command and, when the record has no title, the
  // link name as title. False without a record or for a command line.
  bool UpdateStartupInfo();

 protected:
  void ExpandString(CString& strText) const;
  void GetExpandedArguments(CString& strArguments);
  void GetExpandedWorkingDirectory(CString& strFolder);
  // The text with every %NAME% replaced by the environment's value (empty
  // for an unknown name); a "%" without a closing one, and everything after
  // it, stays as it is.
  CString ExpandEnvMacros(const CString& strText) const;

 private:
  // Reads the shortcut into the cached fields once; false for no shortcut.
  bool ReadShortcut() const;

  CString m_strShortcutFileName;
  mutable CString m_strTarget;
  mutable CString m_strArguments;
  mutable CString m_strWorkingDirectory;
  mutable CString m_strDescription;
  mutable int m_nShowCmd = -1;
  mutable bool m_bRead = false;
  STARTUPINFO* m_pStartupInfo;
  std::string m_strTitle;  // the title put into the record
};

class KcSimpleProcessExecuter {
 public:
  KcSimpleProcessExecuter(const CString& strCommand, bool bWait);
  virtual ~KcSimpleProcessExecuter();
  // The exec info and its record belong to one executer.
  KcSimpleProcessExecuter(const KcSimpleProcessExecuter&) = delete;
  KcSimpleProcessExecuter& operator=(const KcSimpleProcessExecuter&) = delete;

  // Starts the process with the startup flags given (STARTF_FORCEONFEEDBACK
  // for launch feedback); with wait set, returns once it has ended. False
  // when it cannot be started.
  virtual bool Launch(DWORD dwStartupFlags);
  // The shortcut's target, or the text given when it is no shortcut.
  virtual CString GetCmd() const;

 private:
  KcDesktopExecInfo* m_pExecInfo;
  bool m_bWait;
  STARTUPINFO m_startupInfo;
};
