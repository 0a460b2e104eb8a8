// KcImportImageDlg: the file-open dialog in which the designer picks the
// picture file of a new global image. It offers the formats the picture
// class reads, starts in the folder of the last imported picture (the
// profile value "PathToImages" of the "Settings" section; without one the
// program's folder, else the current one), keeps OK disabled while the
// file-name field is empty (a 100 ms timer), and reads the chosen file
// into a picture once; a readable picture's folder is remembered.
#pragma once

#include "platform/afx/dialogs/file_dialog.h"

class KcPicture;

class KcImportImageDlg : public CFileDialog {
 public:
  static constexpr UINT_PTR kOkTimer = 1639;

  explicit KcImportImageDlg(CWnd* parent = nullptr);
  KcImportImageDlg(const KcImportImageDlg&) = delete;
  KcImportImageDlg& operator=(const KcImportImageDlg&) = delete;
  ~KcImportImageDlg() override;

  // The picture of the chosen file (no reference for the caller: the
  // dialog keeps one until it is destroyed), or null after message 17729
  // for a file no picture can be read from.
  KcPicture* GetPicture();

 private:
  CString m_title;
  CString m_startFolder;
  KcPicture* m_picture = nullptr;
  bool m_pictureMade = false;
};
