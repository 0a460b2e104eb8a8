// The publish wizard: the choices of a publish gathered into a copy of the
// project's first publish profile. Its pages are built while it runs: when
// a page is left forwards, the wizard rebuilds the pages after it from the
// answers so far (PrepareNextPage), so that going back and answering
// otherwise replaces every later page. Finish puts the copy back into the
// workspace's list.
//
// Page order:
//   tier -> two-tier name  [-> access -> login per connection (anonymous)
//                              -> connection limit -> row limit]
//                           [-> test in the stand-alone viewer] -> summary
//   tier -> three-tier name [-> server data source per ODBC connection (a
//                               web server)]
//                           [-> access -> login per connection (anonymous)
//                               -> pooling -> row limit]
//                           [-> web pages (a web server)] -> summary
//   (welcome -> component storage [-> component database] -> three-tier
//    name: only after StartWithRepositoryPages)
#pragma once

#include <memory>

#include "client/korbench/project/publish_profile.h"
#include "platform/afx/lists.h"
#include "winext/controls/dyn_wizard.h"

class KcProjectDoc;
class KcPublishWizardDlg;

// The base of every page: loads its controls from the profile the first
// time it is shown, and checks them (Validate) before the wizard moves on.
class KcPublishWizardPpg : public KcDynWizardPpg {
 public:
  KcPublishWizardPpg(KcPublishWizardDlg* wizard, UINT pageId, UINT captionId);

  // Called when the user leaves the page forwards; false keeps the page.
  virtual bool Validate() { return true; }
  UINT GetPageId() const { return m_pageId; }
  UINT GetCaptionId() const { return m_captionId; }

  bool CanNextStep() override { return true; }
  BOOL OnSetActive() override;
  LRESULT OnWizardNext() override;
  BOOL OnWizardFinish() override;

 protected:
  // The controls from the profile, the first time the page is shown.
  virtual void Load() {}
  // Every time the page is shown, after Load.
  virtual void Shown() {}

  KcPublishProfile& Profile() const;
  KcProjectDoc* Project() const;
  CString GetText(int id) const;
  void SetText(int id, const CString& text);
  bool IsChecked(int id) const;
  void Check(int id, bool checked);
  void Enable(int id, bool enabled);
  // A message box with the application's title; its answer.
  int Ask(const CString& text, UINT style) const;
  // The field selected and focused after a refusal.
  void SelectField(int id);

  KcPublishWizardDlg* m_wizard;

 private:
  UINT m_pageId;
  UINT m_captionId;
  bool m_initialised = false;
};

class KcPublishWizardDlg : public KcDynWizardDlg {
 public:
  // A copy of the project's first profile (a new one named by 17364 without
  // one), made ready for the project; the tier and summary pages.
  explicit KcPublishWizardDlg(KcProjectDoc* project, CWnd* parent = nullptr);
  ~KcPublishWizardDlg() override;

  // Before DoModal: the way through the repository pages in place of the
  // tier page: welcome -> where the components go [-> the database that
  // keeps them] -> the three-tier name page and on. The studio's command
  // leaves these pages out; stored worlds come from `korproj publish
  // --repository`, which prepares the database as the database page does.
  void StartWithRepositoryPages();
  // ID_WIZFINISH after Finish, with the profile put back; else 0.
  INT_PTR DoModal() override;
  bool PrepareNextPage(KcDynWizardPpg* page) override;

  // Nothing when the page after `page` is of the type; else every page
  // after it goes and one of the type follows, then the summary page.
  void ReplaceFollowingPages(KcDynWizardPpg* page, UINT type);
  // The studio has a web session and the server address begins with
  // "http:" or "https:".
  bool IsWebServerTarget() const;
  // The data-source names the world web server reports take the place of
  // the list kept, when the studio has a session and a server address.
  void FetchServerDataSources();
  const CStringList& GetServerDataSources() const { return m_serverDataSources; }

  KcPublishProfile* GetProfile() const { return m_profile.get(); }
  KcProjectDoc* GetProject() const { return m_project; }
  bool m_threeTierChosen = true;

 private:
  // A new page of the type; the login pages for the connection's index.
  KcPublishWizardPpg* CreatePage(UINT type, int connection = 0);
  void RemoveFollowingPages(KcDynWizardPpg* page);
  void AppendPage(KcPublishWizardPpg* page);
  UINT NextPageType(KcDynWizardPpg* page) const;

  KcProjectDoc* m_project;
  std::unique_ptr<KcPublishProfile> m_profile;
  CStringList m_serverDataSources;
};

// The summary lines of the Finish page and its instruction line, which
// for a three-tier world written into a folder says what Finish writes
// there: the world file and beside it the world's folder, as a world web
// server serving that folder wants them.
CString BuildPublishSummary(const KcPublishProfile& profile);
CString BuildPublishInstructions(const KcPublishProfile& profile);
