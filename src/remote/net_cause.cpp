#include "remote/net_cause.h"

#include "base/textfmt.h"

namespace tavoro {

std::string statusCause(int status) {
  // A redirect that ends here was one not to follow (to another scheme, or from https to http).
  if (status >= 300 && status < 400) return "응답을 읽지 못했습니다";
  if (status == 404) return "서버에 파일이 없습니다 (HTTP 404)";
  return format("서버 오류 (HTTP %d)", status);
}

std::string failureCause(NetFailure failure) {
  switch (failure) {
    case NetFailure::stall:
    case NetFailure::timeLimit: return "응답이 없습니다";
    case NetFailure::unreadable:
    case NetFailure::sink: return "응답을 읽지 못했습니다";
    default: return "연결이 끊겼습니다";
  }
}

std::string answerCause(NetFailure failure, int status) {
  return failure == NetFailure::none ? statusCause(status) : failureCause(failure);
}

}  // namespace tavoro
