// What the studio's exchange with the host query product asks of the graph
// wizard: the chart the host laid out applied to a new world, and the
// reply that returns the finished world to the host.
#pragma once

#include "platform/afx/afx.h"

class CLayoutData;
class KcProjectDoc;

// Builds the chart of a design block of kind 1 in the world's scene Scene1
// (KcProjectDoc::ImportHostChart); true when the block was read and the
// chart handed to the insertion.
bool ApplyHostChart(KcProjectDoc* document, const BYTE* data, DWORD length);
// Puts the reply into the layout data: the world packed and published as a
// payload of kind 2 (KcProjectDoc::SendWorldToHost). 1 on success; 0 after
// the failure was reported, the world left as it was.
int PrepareHostReply(KcProjectDoc* document, CLayoutData* layout);
