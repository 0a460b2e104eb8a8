// The set-values page of the element-action dialog: the parameters the
// event method sets when the event occurs, one row each (name and value),
// kept as the method's parameter settings. The page shows the settings it
// is given and hands copies back on apply.
#pragma once

#include "client/korbench/actions/embedded_page.h"

class KcParamSettingDLP;

class KcEventSettingsPpg : public KcEmbeddedDialogWnd {
 public:
  explicit KcEventSettingsPpg(CWnd* owner);
  ~KcEventSettingsPpg() override;

  BOOL OnInitDialog() override;

  // Shows copies of the settings (none for null) and clears the modified
  // flag.
  bool LoadSettings(const KcParamSettingDLP* settings);
  // Appends copies of the settings shown; false when a copy cannot be made.
  bool GetSettings(KcParamSettingDLP* settings) const;

  bool IsModified() const { return m_modified; }
  void SetModified(bool modified) { m_modified = modified; }

 private:
  // The list view's rows from the settings.
  void FillRows();

  bool m_initialized = false;
  bool m_modified = false;
  KcParamSettingDLP* m_settings;
};
