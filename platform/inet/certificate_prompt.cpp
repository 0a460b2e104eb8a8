// InternetErrorDlg: the prompt that shows a server's certificate after its
// check failed and asks the user whether to trust it.
#include <string>

#include "platform/inet/http_request.h"
#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"
#include "platform/user/message_box.h"

namespace {

constexpr char kCaption[] = "Security Alert";

std::string CertificateProblem(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
      return "The security certificate has expired or is not yet valid.";
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
      return "The name on the security certificate does not match the name of the server.";
    default:
      return "The security certificate was issued by a company you have not chosen to trust.";
  }
}

}  // namespace

DWORD InternetErrorDlg(HWND hWnd, HINTERNET hRequest, DWORD dwError, DWORD dwFlags, LPVOID*) {
  const bool certificateError = dwError == ERROR_INTERNET_SEC_CERT_DATE_INVALID ||
                                dwError == ERROR_INTERNET_SEC_CERT_CN_INVALID ||
                                dwError == ERROR_INTERNET_INVALID_CA;
  auto request = korvane::LookupHandleAs<korvane::HttpRequest>(hRequest);
  if (request == nullptr) return ERROR_INVALID_HANDLE;
  if ((dwFlags & FLAGS_ERROR_UI_FLAGS_NO_UI) != 0) return ERROR_CANCELLED;
  if (!certificateError || !request->HasCertificate()) {
    if ((dwFlags & FLAGS_ERROR_UI_FILTER_FOR_ERRORS) != 0 && !certificateError)
      return ERROR_SUCCESS;  // nothing to ask about
    MessageBoxA(hWnd, korvane::InternetErrorText(dwError), kCaption, MB_OK | MB_ICONWARNING);
    return ERROR_CANCELLED;
  }
  const korvane::ServerCertificate certificate = request->Certificate();
  const std::string text =
      "The server " + request->ServerKey() + " gave a certificate that could not be checked.\n" +
      CertificateProblem(dwError) + "\n\nSubject: " + certificate.subject +
      "\nIssuer: " + certificate.issuer + "\nValid from: " + certificate.validFrom +
      "\nValid to: " + certificate.validTo + "\nSHA-256 fingerprint: " + certificate.fingerprint +
      "\n\nDo you want to trust this certificate for this server while the program runs?";
  // No is the default, so that an unanswered prompt trusts nothing.
  if (MessageBoxA(hWnd, text.c_str(), kCaption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) !=
      IDYES)
    return ERROR_CANCELLED;
  request->AcceptCertificate();
  return ERROR_SUCCESS;
}
