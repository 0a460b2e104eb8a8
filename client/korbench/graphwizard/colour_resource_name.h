// The name box (IDC_COLOR_RES_NAME) that the colour map and colour sequence
// editors share.
#pragma once

#include "platform/afx/dialog.h"

class KcExecRes;
class KcProjectDoc;

// Exchanges the box's text with the name; on saving, a name the project
// refuses for the resource (it tells the user why), or no project, selects
// the box's text and fails the exchange.
void DDX_ColorResourceName(CDataExchange* pDX, CWnd* dialog, KcProjectDoc* document, KcExecRes* resource,
                            CString& name);
