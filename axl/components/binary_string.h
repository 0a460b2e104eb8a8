// A component's whole persistent state as a binary string: a CString used as
// a byte buffer whose length is the number of data bytes. The state is a
// structured-storage document (platform/ole/storage.h) that the component
// writes through its IPersistStorage; it travels in memory, on lock bytes
// over global memory, never through a temporary file. The studio keeps such
// a string as a dispatch-data property and the run time loads it back into
// the component once the component exists.
//
// Beside them: the property pages of a component in the modal property
// frame, a few texts the studio writes the values of such pages with, and
// the probes that tell whether the 3D kit's components are registered.
#pragma once

#include "platform/afx/cstring.h"
#include "platform/ole/dispatch.h"

// Loads the state into the component: false for a string that is no
// document, a component without IPersistStorage, or a failed load.
bool DataToDispatch(const CString& data, IDispatch* dispatch);
// Saves the component's state; false (and nothing written) without
// IPersistStorage or when the save fails.
bool DispatchToData(IDispatch* dispatch, CString& data);
// Shows the component's property pages in the modal frame with the caption;
// the failures are told in a message box (30367 no pages, 30368 the pages
// cannot be listed, 30369 the frame fails) and give false.
bool DoDispatchProperties(IDispatch* dispatch, const CString& caption);
// Reads the file, others kept from writing it meanwhile; false when it
// cannot be opened or read (the error text is not written).
bool FileToBinaryString(const CString& path, CString& data, CString& error);
// Equal lengths and equal bytes.
bool AreBinaryStringsEqual(const CString& first, const CString& second);

// "%.2f", "%d", "True" or "False"; true exactly for "True" in any case.
void FloatToString(float value, CString& text);
void IntToString(int value, CString& text);
void BoolToString(bool value, CString& text);
bool StringToBool(const CString& text);

// Whether an instance of the 3D kit's chart, text, clock and legend classes
// can be made in process (COM is initialised and uninitialised around the
// probe; a thread where it cannot be gives false).
bool IsNevron3DChartInstalled();
bool IsNevron3DTextInstalled();
bool IsNevron3DClockInstalled();
bool IsNevron3DLegendInstalled();
