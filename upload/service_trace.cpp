/*
 * Shortens a request's address to what may be logged and writes it with the failure as one line to
 * the debug dump.
 */
#include "upload/service_trace.h"

#include <algorithm>

#include "app/debug_dump_file.h"
#include "upload/utf8_conversion.h"

std::string ServiceTraceAddress(const std::string& url) {
    std::string address = url.substr(0, url.find_first_of("?#"));
    const size_t scheme = address.find("://");
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t hostEnd = std::min(address.find('/', hostStart), address.size());
    // Searching back from the end of the host leaves an '@' in the path alone: u:p@host/x@y
    // becomes host/x@y.
    const size_t user = address.rfind('@', hostEnd);
    if (user != std::string::npos && user >= hostStart)
        address.erase(hostStart, user + 1 - hostStart);
    return address;
}

void ServiceTrace(const std::string& url, const std::string& what) {
    const std::u16string line =
        Utf8ToWide("Web service " + ServiceTraceAddress(url) + ": " + what + "\n");
    CDebugDumpFile::Instance().WriteLine(line.c_str());
}
