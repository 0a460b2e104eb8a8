// KcViewerClassDlg (template 17025): the name of one viewer class of a
// project. The project's viewer-class editing opens it for a class being
// inserted (its caption then 17289) or edited. OK stays disabled while the
// name holds only blanks; a name the project's check refuses (which tells
// why) keeps the dialog open with the name selected; a built-in class's
// name cannot be edited. OK renames the class to the name and leaves it in
// m_name for the caller.
#pragma once

#include "winext/controls/dialog_base.h"

class KcProjectDoc;
class KcViewerClass;

class KcViewerClassDlg : public KcDialog {
 public:
  // Takes a reference on the class and the parent class (which may be
  // none); the name starts as the class's.
  KcViewerClassDlg(CWnd* parent, KcProjectDoc* document, KcViewerClass* viewerClass, KcViewerClass* parentClass,
                   bool insert);
  ~KcViewerClassDlg() override;
  KcViewerClassDlg(const KcViewerClassDlg&) = delete;
  KcViewerClassDlg& operator=(const KcViewerClassDlg&) = delete;

  BOOL OnInitDialog() override;
  void OnOK() override;
  // The project's name check; a refusal (its message shown) selects the
  // name and puts the focus there.
  virtual bool Validate();

  CString m_name;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  afx_msg void OnUpdateOK(CCmdUI* pCmdUI);
  DECLARE_MESSAGE_MAP()

 private:
  KcProjectDoc* m_document;
  KcViewerClass* m_class;
  KcViewerClass* m_parentClass;
  CString m_insertCaption;
  bool m_insert;
};
