// The trace lines of failed web-service requests: which request failed and how, so that a
// message shown for several causes can be told apart afterwards. A request's address goes into
// the trace without its query and fragment, and without a user name, which may hold keys,
// tokens and signatures.
#pragma once

#include <string>

// The address as the trace shows it: scheme, host, port and path.
std::string ServiceTraceAddress(const std::string& url);
// Writes "Web service <address>: <what>" to the program's trace.
void ServiceTrace(const std::string& url, const std::string& what);
