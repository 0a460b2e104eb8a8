// KcNewSceneDlg: the name of a new scene (dialog 30063, name edit 7104);
// the caller proposes a name before the dialog runs and reads it back,
// trimmed, after OK. An empty name ("Please supply a value") or the name of
// a scene of the project (17690) keeps the dialog open with the name
// selected.
#pragma once

#include "platform/afx/dialog.h"

class KcProjectDoc;

class KcNewSceneDlg : public CDialog {
 public:
  static constexpr int kNameEdit = 7104;

  KcNewSceneDlg(KcProjectDoc* document, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CString m_name;

 private:
  // The message, then the name edit focused with its text selected.
  void Refuse(const CString& message);

  KcProjectDoc* m_document;
};
