// The studio's clipboard readers and the small clipboard helpers every
// studio copy and paste shares. The clipboard is opened only through the
// application (KcApplication::OpenClipboard), which holds the lock that
// studio processes share.
#pragma once

#include "client/korbench/scene/drawing_clipboard.h"
#include "platform/kernel/win_types.h"

class COleDataObject;
class CString;

// What a paste or a drop into a scene view would bring: the kind of the
// private format (1043 shapes; a drop also takes 1106 global images), or
// a standard format, in order of preference: enhanced metafile (14),
// metafile picture (3), device-independent bitmap (8), bitmap (2),
// Unicode text (13). 0 for nothing usable.
class KcAppClipboard {
 public:
  virtual ~KcAppClipboard() = default;
  // With a handle asked for, a copy of the data that the caller frees.
  virtual UINT GetDataObjectContents(COleDataObject* dataObject, HGLOBAL* handle) = 0;
  // With a handle asked for, a copy of the data (made while the clipboard
  // is open) that the caller frees with FreeClipboardCopy; a bitmap's or
  // an enhanced metafile's handle comes as the block.
  virtual UINT GetClipboardContents(HGLOBAL* handle) = 0;
  bool HasClipboardContents() { return GetClipboardContents(nullptr) != 0; }
  bool HasDataObjectContents(COleDataObject* dataObject) { return GetDataObjectContents(dataObject, nullptr) != 0; }
};

class KcDrawingClipboard : public KcAppClipboard {
 public:
  UINT GetDataObjectContents(COleDataObject* dataObject, HGLOBAL* handle) override;
  UINT GetClipboardContents(HGLOBAL* handle) override;
};

// Puts any handle on the clipboard, which the caller has opened; the
// clipboard owns it then. False (the handle still the caller's) when it is
// refused.
bool SetClipboardHandle(UINT format, HANDLE handle);
// The clipboard's data in the format, copied while the clipboard is open
// (its own handles last only until the next opening): a bitmap or an
// enhanced metafile as a handle of that kind, any other format as a global
// block; the caller frees it with FreeClipboardCopy. Null after
// ReportClipboardOpenFailure when the clipboard cannot be opened, after
// ReportClipboardDataMissing when it has no such data.
HANDLE GetClipboardHandle(UINT format);
// The block read as UTF-16 text up to its first zero or its end, whichever
// comes first, in UTF-8; false without a block.
bool GetTextFromGlobal(HGLOBAL block, CString& text);
// A shareable block of the text as zero-terminated UTF-16; null on failure.
HGLOBAL MakeUnicodeTextBlock(const CString& text);
// Opens the clipboard through the application, empties it and puts the
// block there in the format. When the clipboard cannot be opened (reported)
// or refuses the block, the block is freed and the answer is false; a null
// block is false at once.
bool PutBlockOnClipboard(UINT format, HGLOBAL block);
// Puts the text on the clipboard as Unicode text; false (after the report)
// when the clipboard cannot be opened.
bool PutUnicodeTextOnClipboard(const CString& text);
// Pictures taken from the clipboard or a drop, each copied so that the
// copy outlives the clipboard's next opening; the target's old handle is
// deleted first. False (the target null) when the source is no sound one.
// A bitmap of the source's size made for the display and drawn from it:
bool CopyBitmapHandle(HBITMAP source, HBITMAP* target);
// A device-independent bitmap block as a bitmap for the display:
bool BitmapFromDibHandle(HGLOBAL dib, HBITMAP* target);
// A new 16-byte block of the metafile picture: its mapping mode, the two
// extents and a copy of its metafile:
bool CopyMetafilePictHandle(HGLOBAL picture, HGLOBAL* target);
bool CopyEnhMetafileHandle(HENHMETAFILE source, HENHMETAFILE* target);
// Frees what GetClipboardContents or GetDataObjectContents gave for the
// kind: a bitmap, an enhanced metafile, else a global block.
void FreeClipboardCopy(UINT kind, HGLOBAL handle);

// Closes the clipboard through the application and writes 12047 ("Failed
// to open Clipboard!") to the output window as a warning; the other
// writes 17175 ("Failed to get Clipboard data!") for data that cannot be read.
void ReportClipboardOpenFailure();
void ReportClipboardDataMissing();
