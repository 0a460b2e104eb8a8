// The copies between a 3D control node's design properties and the kit's
// control made for its property pages: before the pages show, the node's
// texts go into the control; after they changed it, the control's settings
// come back into the node, each changed property stored through the value
// editor's control as an undoable edit of its own.
//
// Texts: numbers with two decimals ("%.2f") and integers ("%d") to the
// node; from the node, numbers read with "." as the decimal point, "True"
// or "T" (any case) true, enumerations by their exact names (a name the
// list lacks leaves the control's value, except the projection, where any
// text but "Perspective" is orthogonal, and the chart's legend type, where
// it is "Categories").
//
// Each copy answers false only when the control lacks the interface it
// needs (said in a message box). Each setting is copied on its own: one
// the control refuses is left out, the others are copied, and the settings
// left out are named in the Output bar.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/ole/dispatch.h"

class KcPropertyBag;
class KcPropertyValueEditorCtrl;

// The legend (node class 322): the view's rotation, elevation, zoom and
// projection (22 to 25), the mouse mode (26), then BaseDistance,
// BaseExtraSize, BaseWidth, CellHeight, CellWidth, ColCount, HasBase,
// MarkShape, MarkSize and RowCount (29 to 38).
bool CopyNodeToLegendControl(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);
bool CopyLegendControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);

// The chart (node classes 300 to 319, the properties GetChartPropId names
// for the class): the view, the mouse mode, the chart legend's mode and
// placement, and the series' legend type (from the first series; to every
// one).
bool CopyNodeToChartControl(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);
bool CopyChartControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);

// The text (320): the view and mouse mode (20 to 24), LineSpacing and
// TextExtrusion (25, 26) and the font (27: its members 0 the face name, 2
// the size in pixels on the screen, 3 bold, 4 italic).
bool CopyNodeToTextControl(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);
bool CopyTextControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);

// The clock (321): the view and mouse mode (20 to 24), BaseDepth,
// BaseDistance, BaseHeight, BaseShape, BaseWidth, ClockMode, HasBase,
// ShowStaticTime and StaticTime (25 to 33, the time as a date and time in
// the regional forms) and StaticTimeStr (34, the text as it stands).
bool CopyNodeToClockControl(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);
bool CopyClockControlToNode(KcPropertyValueEditorCtrl* editor, IDispatch* control, KcPropertyBag* node);

// The kit's control for a node class (300 to 322) as created for its pages:
// its class id and the caption of its property frame; false for another
// class.
bool Kit3DControlOfClass(UINT nodeClass, CLSID& clsid, CString& caption);
