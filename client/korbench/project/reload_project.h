// KcReloadProject: the question a world's outside change raises. The file
// monitor marks a world whose file another program wrote; the project's
// idle work acknowledges the change and posts this object to the main
// frame, which runs it on the user-interface thread. Running it asks
// whether to reload the world (the default answer is No when the world
// holds changes of its own, which a reload would lose); on Yes the world
// closes without saving and opens again from its file, its frames as the
// file's workspace keeps them. A world closed, renamed or moved in the
// meantime is left alone.
#pragma once

#include "platform/afx/cstring.h"
#include "winext/app/registry_settings.h"

class KcProjectDoc;

class KcReloadProject : public KcUpdateUISyncObject {
 public:
  explicit KcReloadProject(KcProjectDoc* document);
  void Execute() override;

  // Whether the project or one of its component documents holds changes.
  static bool HoldsChanges(KcProjectDoc* document);

 private:
  KcProjectDoc* m_document;  // compared only, until found still open
  CString m_path;
};
