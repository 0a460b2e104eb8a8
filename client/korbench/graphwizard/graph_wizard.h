// KiGraphWizard: how a palette factory or the scene editor reaches the graph
// wizard. The caller makes a wizard over the document, selects a factory in
// it (unless the designer picks the kind in step 1), runs it, and on Finish
// asks it for a query link to the chosen query; the factory the wizard
// ends with builds the node from the option records the wizard filled.
//
// A wizard comes from the maker installed with SetGraphWizardMaker: the
// studio installs the dialog's (KcGraphWizard, graph_wizard_dlg.h). Without
// one no wizard can run and the factories build nothing.
// KcScriptedGraphWizard answers in place of the user (tests, kvfactory and
// korproj): a fixed query and a filler of the records.
#pragma once

#include <functional>

#include "platform/afx/cstring.h"

class CWnd;
class KcGrWizOptionDLP;
class KcProjectDoc;
class KcQueryLinkNode;
class KcShapeNodeFactory;

class KiGraphWizard {
 public:
  // DoModal's answer when the user pressed Finish.
  static constexpr INT_PTR kFinish = 12325;

  virtual ~KiGraphWizard() = default;

  // Selects the kind of the factory and adds the pages of its records.
  virtual void SetFactory(KcShapeNodeFactory* factory) = 0;
  // The factory the wizard ended with.
  virtual KcShapeNodeFactory* GetFactory() const = 0;
  virtual INT_PTR DoModal() = 0;
  // A new query link to the chosen query (a reference for the caller), or
  // null when none was chosen.
  virtual KcQueryLinkNode* CreateQueryLinkNode() = 0;

  // A wizard of the installed maker, owned by the caller; null without a
  // maker. The first page is step 1 for 0, step 2 for 1; b and c are the
  // control factories' own and only recorded by the scripted maker.
  static KiGraphWizard* Create(CWnd* parent, KcProjectDoc* document, int a, int b, int c);
};

// Makes the wizards; installed once by the studio (or a tool or a test).
class KcGraphWizardMaker {
 public:
  virtual ~KcGraphWizardMaker() = default;
  virtual KiGraphWizard* MakeGraphWizard(CWnd* parent, KcProjectDoc* document, int a, int b, int c) = 0;
};

// Installs the maker (none for null); answers the one before.
KcGraphWizardMaker* SetGraphWizardMaker(KcGraphWizardMaker* maker);

// A wizard that answers at once: Finish with the query of the name (Cancel
// when the name is empty), the records filled by the filler.
class KcScriptedGraphWizard : public KiGraphWizard {
 public:
  using Filler = std::function<void(KcShapeNodeFactory* factory, KcGrWizOptionDLP& options)>;

  KcScriptedGraphWizard(KcProjectDoc* document, const CString& queryName, Filler filler);

  void SetFactory(KcShapeNodeFactory* factory) override { m_factory = factory; }
  KcShapeNodeFactory* GetFactory() const override { return m_factory; }
  // Cancel without a query name; else the factory's records are filled
  // and the answer is Finish.
  INT_PTR DoModal() override;
  KcQueryLinkNode* CreateQueryLinkNode() override;

 private:
  KcProjectDoc* m_document;
  CString m_queryName;
  Filler m_filler;
  KcShapeNodeFactory* m_factory = nullptr;
};

// The maker of scripted wizards, installed while it lives.
class KcScriptedGraphWizardMaker : public KcGraphWizardMaker {
 public:
  KcScriptedGraphWizardMaker(const CString& queryName, KcScriptedGraphWizard::Filler filler);
  ~KcScriptedGraphWizardMaker() override;
  KcScriptedGraphWizardMaker(const KcScriptedGraphWizardMaker&) = delete;
  KcScriptedGraphWizardMaker& operator=(const KcScriptedGraphWizardMaker&) = delete;

  KiGraphWizard* MakeGraphWizard(CWnd* parent, KcProjectDoc* document, int a, int b, int c) override;
  // The arguments of the last wizard made.
  int m_lastArguments[3] = {0, 0, 0};

 private:
  CString m_queryName;
  KcScriptedGraphWizard::Filler m_filler;
  KcGraphWizardMaker* m_previous;
};
