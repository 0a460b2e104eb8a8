/*
 * Supplies the crosstab's own node, row, cell, insert dialog and page types to the construction
 * that KcTableFactory drives, so no building logic stands here. The New methods each answer a
 * fresh object, and CreatePage binds the new page to its record.
 */
#include "client/korbench/graphwizard/crosstab_graph.h"

#include "client/korbench/nodes/groups/crosstab_nodes.h"
#include "client/korbench/propsheet/insert_table_dlg.h"
#include "resources/korbenchres/resource.h"

KcGraphWizardPpg* KcCrosstabOption1::CreatePage() { return new KcCrosstabChartPpg1(this); }
KcGraphWizardPpg* KcCrosstabOption2::CreatePage() { return new KcCrosstabChartPpg2(this); }

KcCrosstabFactory::KcCrosstabFactory() : KcTableFactory(IDS_CROSSTAB_NODE_NAME) {}

KcTableNode* KcCrosstabFactory::NewTable() const { return new KcCrosstabNode; }
KcTableRowNode* KcCrosstabFactory::NewRow() const { return new KcCrosstabRowNode; }
KcTableCellNode* KcCrosstabFactory::NewCell() const { return new KcCrosstabCellNode; }
KcInsertTableDlg* KcCrosstabFactory::NewInsertDialog() const { return new KcInsertCrosstabDlg; }
