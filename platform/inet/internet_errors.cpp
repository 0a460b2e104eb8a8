// The texts of the Internet errors.
#include "platform/inet/wininet.h"
#include "platform/kernel/errors.h"

namespace korvane {

const char* InternetErrorText(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_TIMEOUT:
      return "The operation timed out";
    case ERROR_INTERNET_INTERNAL_ERROR:
      return "An internal error occurred in the Internet client";
    case ERROR_INTERNET_INVALID_URL:
      return "The URL is invalid";
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
      return "The URL does not use a recognized protocol";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      return "The server name or address could not be resolved";
    case ERROR_INTERNET_OPERATION_CANCELLED:
      return "The operation was cancelled";
    case ERROR_INTERNET_INCORRECT_HANDLE_TYPE:
      return "The type of handle supplied is incorrect for this operation";
    case ERROR_INTERNET_CANNOT_CONNECT:
      return "A connection with the server could not be established";
    case ERROR_INTERNET_CONNECTION_ABORTED:
      return "The connection with the server was terminated abnormally";
    case ERROR_INTERNET_FORCE_RETRY:
      return "The request must be sent again";
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
      return "The date in the certificate is invalid or has expired";
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
      return "The host name in the certificate is invalid or does not match";
    case ERROR_INTERNET_INVALID_CA:
      return "The certificate authority is invalid or incorrect";
    case ERROR_INTERNET_SEC_CERT_ERRORS:
      return "The server's certificate could not be trusted";
    case ERROR_HTTP_HEADER_NOT_FOUND:
      return "The requested header could not be located";
    case ERROR_HTTP_REDIRECT_FAILED:
      return "The redirection failed";
    case ERROR_FILE_TOO_LARGE:
      return "The response is larger than the download limit";
    case ERROR_NOT_ENOUGH_MEMORY:
      return "Not enough memory is available to complete this operation";
    case ERROR_INVALID_HANDLE:
      return "The handle is invalid";
    case ERROR_INVALID_PARAMETER:
      return "The parameter is incorrect";
    default:
      return "";
  }
}

}  // namespace korvane
