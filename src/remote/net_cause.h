#pragma once
// The Korean causes a player reads for a request that failed, the same in the file step and in the Modrinth and
// Fabric texts; the address and the client's own text go to the log only.

#include <string>

#include "remote/httpx.h"

namespace tavoro {

/// "서버에 파일이 없습니다 (HTTP 404)" for 404, "응답을 읽지 못했습니다" for a redirect not followed, else
/// "서버 오류 (HTTP %d)".
std::string statusCause(int status);

/// "응답이 없습니다" for a stall or the time limit, "응답을 읽지 못했습니다" for an answer that could not be read
/// (or was refused as too large), else "연결이 끊겼습니다".
std::string failureCause(NetFailure failure);

/// The cause of an answer: failureCause when it failed below HTTP, else statusCause of its status.
std::string answerCause(NetFailure failure, int status);

}  // namespace tavoro
