#ifndef HOSTMESSAGES_H
#define HOSTMESSAGES_H

namespace HostMessages {

// Installs the hosts' message handler. What the library's categories (gravik.*) let through is
// shown on the warning output: its warnings always, its developer traces where QT_LOGGING_RULES
// or `tracesVariable` turn them on. Qt's own notes and uncategorised lines are shown only when
// the environment variable `tracesVariable` is set, which also turns every gravik.* trace on
// (QT_LOGGING_RULES still has the last word). Call it before the application object is made.
void install(const char* tracesVariable);

} // namespace HostMessages

#endif
