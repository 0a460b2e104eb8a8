// The record of a list that holds one reference on each item: a version
// word, a 32-bit count, then per item a 16-bit class tag 0 and the item's
// record. Reading appends new items (the list alone holds each); another
// version or tag shows 15226 and raises the user exception, a count is
// checked against the bytes left, and writing fewer items than counted
// raises the generic archive exception.
#pragma once

#include "axl/functions/owned_list.h"
#include "client/korbench/scene/scene_format_error.h"
#include "datapak/archive_bounds.h"

template <class Item, class List>
void SerializeTaggedRefList(CArchive& ar, List& list, WORD version, ULONGLONG minItemBytes) {
  if (ar.IsStoring()) {
    const DWORD count = static_cast<DWORD>(list.GetCount());
    ar << version << count;
    DWORD written = 0;
    for (POSITION position = list.GetHeadPosition(); position != nullptr; ++written) {
      ar << static_cast<WORD>(0);
      list.GetNext(position)->Serialize(ar);
    }
    if (written != count) AfxThrowArchiveException(CArchiveException::genericException);
    return;
  }
  SerializeSceneVersion(ar, version);
  DWORD count = 0;
  ar >> count;
  korvane::RequireArchiveBytes(ar, count * minItemBytes);
  for (DWORD i = 0; i < count; ++i) {
    if (korvane::ReadArchiveWord(ar) != 0) ThrowSceneFormatError();
    auto* item = new Item;
    try {
      item->Serialize(ar);
    } catch (...) {
      item->Release();
      throw;
    }
    list.AddTail(item);
    item->Release();
  }
}
