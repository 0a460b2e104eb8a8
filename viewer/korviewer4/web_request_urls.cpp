// The URLs of the viewer's "kserver" requests. The common prefix is the
// world's server folder, "kserver?ReqType=<type>&WorldName=<world>"; every
// value after it is percent-encoded once (korweb decodes the request target
// once, "+" as a blank as in a form, so a number's exponent sign goes as
// "%2B"), the Arguments and Statement values after their canonical "$hh"
// form. The session goes as korweb's token ("-1" when none).
#include <cstdio>

#include "axl/world/query_obj.h"
#include "axl/world/world_app.h"
#include "datapak/ui_utilities.h"
#include "viewer/korviewer4/web_request_mgr.h"
#include "winext/app/internet_session.h"

namespace {

CString Enc(const CString& value) { return KcInternetSession::EncodeQueryValue(value); }

// "%lg" of the C run time in the "C" locale: six significant digits.
CString Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%lg", value);
  return text;
}

}  // namespace

bool KcWebRequestMgr::Finish(CString strUrl, CString& strOut) {
  return KcInternetSession::CanonicalizeUrl(strUrl, strOut);
}

bool KcWebRequestMgr::BuildRequestUrl(const CString& strType, CString& strWorldName, CString& strUrl) {
  CString folder;
  if (!m_host->SplitWorldUrl(folder, strWorldName) || folder.IsEmpty()) return false;
  strUrl = folder + "kserver?ReqType=" + strType + "&WorldName=" + Enc(strWorldName);
  return true;
}

namespace {

// The world's identifier of a scene, query or image; the name itself when
// the world has none for it.
CString IdentifierOf(KcWorldApp* pWorld, const CString& name, KcGlobalRes::KeGidType type) {
  CString identifier;
  if (pWorld != nullptr && pWorld->GetIdentifier(name, type, &identifier) && !identifier.IsEmpty()) return identifier;
  return name;
}

}  // namespace

bool KcWebRequestMgr::BuildSceneUrl(const CString& strSceneName, CString& strUrl) {
  CString world, url;
  if (!BuildRequestUrl("Scene", world, url)) return false;
  url += "&SceneName=" + Enc(IdentifierOf(m_host->GetWorldApp(), strSceneName, KcGlobalRes::scene));
  url += "&SessionId=" + Enc(GetSessionId()) + "&Version=" + Enc(m_host->GetVersion());
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildImageUrl(const CString& strImageName, CString& strUrl) {
  CString world, url;
  if (!BuildRequestUrl("Image", world, url)) return false;
  // korweb splits an image's name at its last "." for the image's type.
  CString image = IdentifierOf(m_host->GetWorldApp(), strImageName, KcGlobalRes::image);
  if (image.ReverseFind('.') < 0) image += ".img";
  url += "&ImageName=" + Enc(image) + "&SessionId=" + Enc(GetSessionId());
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildLibraryUrl(const CString& strLibraryName, CString& strUrl) {
  CString world, url;
  if (!BuildRequestUrl("Library", world, url)) return false;
  url += "&LibraryName=" + Enc(strLibraryName) + "&Protocol=200&SessionId=" + Enc(GetSessionId());
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildArguments(const TPtrList<KcQueryParamValue>& values, CString& strArguments) {
  CString plain;
  for (POSITION position = values.GetHeadPosition(); position != nullptr;) {
    const KcQueryParamValue* pValue = values.GetNext(position);
    plain += pValue->GetName() + "=" + pValue->GetValue();
    plain += CString('\0', 1);
  }
  plain += CString('\0', 1);
  return KcUtils::CanonicalizeString(plain, strArguments);
}

bool KcWebRequestMgr::BuildQueryUrl(const CString& strQueryName, const TPtrList<KcQueryParamValue>& values,
                                    CString& strUrl) {
  CString world, url, arguments;
  if (!BuildRequestUrl("Query", world, url)) return false;
  url += "&QueryName=" + Enc(IdentifierOf(m_host->GetWorldApp(), strQueryName, KcGlobalRes::query));
  if (!values.IsEmpty()) {
    if (!BuildArguments(values, arguments)) return false;
    url += "&Arguments=" + Enc(arguments);
  }
  url += "&SessionId=" + Enc(GetSessionId()) + "&Encoding=utf8u";
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildSpatialQueryUrl(const CString& strQueryName, const TPtrList<KcQueryParamValue>& values,
                                           const KcWBox& box, const CString& strIndexColumn, CString& strUrl) {
  CString world, url, arguments;
  if (!BuildRequestUrl("SpatialQuery", world, url)) return false;
  url += "&QueryName=" + Enc(IdentifierOf(m_host->GetWorldApp(), strQueryName, KcGlobalRes::query));
  url += "&Left=" + Enc(Number(box.left())) + "&Top=" + Enc(Number(box.top())) +
         "&Right=" + Enc(Number(box.right())) + "&Bottom=" + Enc(Number(box.bottom())) +
         "&IndexColumn=" + Enc(strIndexColumn);
  if (!values.IsEmpty()) {
    if (!BuildArguments(values, arguments)) return false;
    url += "&Arguments=" + Enc(arguments);
  }
  url += "&SessionId=" + Enc(GetSessionId());
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildNextPacketUrl(int nRequestId, const CString& strSessionId, CString& strUrl) {
  CString world, url;
  if (!BuildRequestUrl("NextPacket", world, url)) return false;
  CString id;
  id.Format("%d", nRequestId);
  url += "&RequestId=" + id + "&SessionId=" + Enc(strSessionId);
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildStopQueryUrl(int nRequestId, const CString& strSessionId, CString& strUrl) {
  CString world, url;
  if (!BuildRequestUrl("StopQuery", world, url)) return false;
  CString id;
  id.Format("%d", nRequestId);
  url += "&RequestId=" + id + "&SessionId=" + Enc(strSessionId);
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::BuildExecuteSqlUrl(const CString& strConnection, const CString& strStatement,
                                         CString& strUrl) {
  CString world, url, statement;
  if (!BuildRequestUrl("ExecuteSQL", world, url) || !KcUtils::CanonicalizeString(strStatement, statement))
    return false;
  url += "&ConnName=" + Enc(strConnection) + "&Statement=" + Enc(statement) + "&SessionId=" + Enc(GetSessionId());
  return Finish(url, strUrl);
}

bool KcWebRequestMgr::LocationFolder(CString& strFolder) {
  const CString location = m_host->GetLocation();
  const int slash = std::max(location.ReverseFind('/'), location.ReverseFind('\\'));
  if (slash < 0) return false;
  strFolder = location.Left(slash + 1);
  return true;
}

bool KcWebRequestMgr::BuildKeepAliveUrl(CString& strUrl) {
  CString folder;
  return LocationFolder(folder) && Finish(folder + "kserver?ReqType=KeepAlive&SessionId=" + Enc(GetSessionId()), strUrl);
}

bool KcWebRequestMgr::BuildClientActivityUrl(CString& strUrl) {
  CString folder;
  return LocationFolder(folder) &&
         Finish(folder + "kserver?ReqType=ClientActivity&SessionId=" + Enc(GetSessionId()), strUrl);
}

bool KcWebRequestMgr::BuildLogoffUrl(CString& strUrl) { return BuildLogoffUrl(GetSessionId(), strUrl); }

bool KcWebRequestMgr::BuildLogoffUrl(const CString& strSessionId, CString& strUrl) {
  CString folder;
  return LocationFolder(folder) && Finish(folder + "kserver?ReqType=Logoff&SessionId=" + Enc(strSessionId), strUrl);
}

CString KcWebRequestMgr::SessionIdOfUrl(const CString& strUrl) {
  static constexpr char kParameter[] = "SessionId=";
  for (int at = strUrl.Find(kParameter); at >= 0; at = strUrl.Find(kParameter, at + 1)) {
    if (at > 0 && strUrl[at - 1] != '?' && strUrl[at - 1] != '&') continue;
    const int start = at + static_cast<int>(sizeof kParameter) - 1;
    const int end = strUrl.Find('&', start);
    return KcInternetSession::DecodeUrlPart(end < 0 ? strUrl.Mid(start) : strUrl.Mid(start, end - start));
  }
  return "-1";
}
