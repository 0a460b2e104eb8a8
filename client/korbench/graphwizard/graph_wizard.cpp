/*
 * Routes requests for a wizard through one process-wide maker pointer and supplies the scripted
 * wizard, which needs no window. The scripted maker installs itself on construction and puts the
 * previous maker back on destruction, so nested makers must be destroyed in reverse order.
 */
#include "client/korbench/graphwizard/graph_wizard.h"

#include "client/korbench/factories/shape_node_factory.h"
#include "client/korbench/graphwizard/grwiz_options.h"
#include "client/korbench/nodes/data/query_link_node.h"

namespace {

// Borrowed: nothing here deletes it, so a maker has to be replaced before it dies.
KcGraphWizardMaker* g_graphWizardMaker = nullptr;

}  // namespace

KiGraphWizard* KiGraphWizard::Create(CWnd* parent, KcProjectDoc* document, int a, int b, int c) {
  return g_graphWizardMaker != nullptr ? g_graphWizardMaker->MakeGraphWizard(parent, document, a, b, c) : nullptr;
}

KcGraphWizardMaker* SetGraphWizardMaker(KcGraphWizardMaker* maker) {
  KcGraphWizardMaker* previous = g_graphWizardMaker;
  g_graphWizardMaker = maker;
  return previous;
}

KcScriptedGraphWizard::KcScriptedGraphWizard(KcProjectDoc* document, const CString& queryName, Filler filler)
    : m_document(document), m_queryName(queryName), m_filler(std::move(filler)) {}

INT_PTR KcScriptedGraphWizard::DoModal() {
  if (m_queryName.IsEmpty() || m_factory == nullptr) return IDCANCEL;
  KcGrWizOptionDLP options;
  // Records that cannot be created count as Cancel, and the filler is not called. An empty filler
  // still finishes, with the records as the factory gave them.
  if (!m_factory->CreateOptions(&options)) return IDCANCEL;
  if (m_filler) m_filler(m_factory, options);
  return kFinish;
}

KcQueryLinkNode* KcScriptedGraphWizard::CreateQueryLinkNode() {
  if (m_queryName.IsEmpty()) return nullptr;
  auto* link = new KcQueryLinkNode;
  link->SetDocument(m_document);
  link->SetQueryByName(m_queryName);
  return link;
}

// m_previous is declared last and so initialised last: the maker is installed when its name and
// filler are ready.
KcScriptedGraphWizardMaker::KcScriptedGraphWizardMaker(const CString& queryName,
                                                       KcScriptedGraphWizard::Filler filler)
    : m_queryName(queryName), m_filler(std::move(filler)), m_previous(SetGraphWizardMaker(this)) {}

KcScriptedGraphWizardMaker::~KcScriptedGraphWizardMaker() { SetGraphWizardMaker(m_previous); }

KiGraphWizard* KcScriptedGraphWizardMaker::MakeGraphWizard(CWnd*, KcProjectDoc* document, int a, int b, int c) {
  m_lastArguments[0] = a;
  m_lastArguments[1] = b;
  m_lastArguments[2] = c;
  return new KcScriptedGraphWizard(document, m_queryName, m_filler);
}
