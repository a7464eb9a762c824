#pragma once

#include <QString>

class ReplyVerdict;

// The one wording of a request that did not get done, for the status bar or a
// box: "No reply from the server.", "The server refused the request
// (code %1)." with the server's own code (`ReplyVerdict::code`), or "The
// server's reply could not be read."; empty for an accepted reply.
QString ReplyFailureText(const ReplyVerdict& verdict);
