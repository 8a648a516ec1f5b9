#pragma once

#include <QString>

// Hands one message with at most one attached file (empty path: none) to the
// system's mail client, which shows its compose dialog; returns when the
// client does, having waited in a nested event loop (timers run, input to the
// wizard waits). 0 when the client accepted the message; 1000 no mail
// library, 1001 no send function, 1010 to 1013 a character above U+00FF in
// the recipient, subject, body or attachment path; else the mail interface's
// own result code (14 for a recipient that is not one plain address).
int wzSendMail(const QString &recipient, const QString &subject, const QString &body,
               const QString &attachmentPath);
