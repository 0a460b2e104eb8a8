// KcQueryListCtrl: the list of a project's queries on the data-link
// dialogs (Select Data Link and the graph wizard's query step): an item per
// query, its name beside the query icon and the query as its data, shown
// as large icons or as a list. The large icons stand far enough apart that
// every name shows whole on one line (up to the list's width).
#pragma once

#include "platform/afx/controls/list_controls.h"
#include "platform/afx/image_list.h"

class KcQuery;

class KcQueryListCtrl : public CListCtrl {
 public:
  // Makes the large and small query icons the list's images.
  void UseQueryIcons();
  // The query's item inserted at the index; its index, or -1.
  int InsertQueryItem(int index, KcQuery* query);
  // Large icons or a list; the dialog's icon-view and list-view buttons
  // (IDC_DATA_LINK_ICON_VIEW, IDC_DATA_LINK_LIST_VIEW) show which, pressed.
  void ShowIcons(bool icons);

 private:
  CImageList m_largeImages;
  CImageList m_smallImages;
  int m_widestLabel = 0;
};

// Widens the icon view's cells of the list so that a label of the width
// (in pixels, as GetStringWidth measures) shows whole on one line: never
// narrower than the default cells, never wider than the list's client area.
void FitIconSpacingToLabel(CListCtrl& list, int labelWidth);
