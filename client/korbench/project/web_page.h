// Web page publishing (KcProjectDoc::PublishWebPage, web_page.cpp): the
// placeholders of a page template and the template the studio ships.
#pragma once

#include "platform/afx/cstring.h"

class KcPublishProfile;

// The page with every placeholder ("%%WORLDFILE%%", "%%WORLDTITLE%%",
// "%%IEDOWNLOAD%%", "%%NNDOWNLOAD%%", "%%GENDOWNLOAD%%", "%%ROOTURL%%",
// "%%WORLDNAME%%", any letter case) replaced by the profile's value; the
// values are not scanned again. Title and name are HTML-escaped, the world
// file percent-encoded where it would end an attribute.
CString ReplacePagePlaceholders(const CString& page, const KcPublishProfile& profile);
// templates/Viewer.kht beside the studio program: the page an empty
// template path takes.
CString GetDefaultPageTemplate();
