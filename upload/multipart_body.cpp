/*
 * Collects form parts as header and content strings and joins them into one body when Build is
 * called. The boundary is settled at that moment, since it must not occur in a part added earlier.
 * CRawPostMethod then carries the finished body and its Content-Type into a request.
 */
#include "upload/multipart_body.h"

#include <random>

#include "platform/http_fetch.h"

namespace {

// The name with the characters that would end it or start a new header line escaped.
std::string EscapeQuoted(const std::string& text) {
    // A file name such as a"b.jpg goes out as a%22b.jpg, so the quotation mark cannot close the
    // header's quoted value.
    std::string out;
    for (char c : text) {
        if (c == '"')
            out += "%22";
        else if (c == '\r')
            out += "%0D";
        else if (c == '\n')
            out += "%0A";
        else
            out += c;
    }
    return out;
}

std::string RandomBoundary() {
    static const char kDigits[] = "0123456789abcdef";
    std::random_device device;
    std::string boundary = "----formBoundary";
    // 32 digits of four random bits each give 128 bits, which makes a clash with a part's content
    // very unlikely.
    for (int i = 0; i < 32; ++i) boundary += kDigits[device() % 16];
    return boundary;
}

}  // namespace

CMultipartBody::CMultipartBody(std::string boundary) : m_boundary(std::move(boundary)) {}

void CMultipartBody::AddField(const std::string& name, const std::string& value) {
    m_parts.push_back(
        {"Content-Disposition: form-data; name=\"" + EscapeQuoted(name) + "\"\r\n\r\n", value});
}

void CMultipartBody::AddFile(const std::string& name, const std::string& fileName,
                             const std::string& contentType, std::string bytes) {
    m_parts.push_back({"Content-Disposition: form-data; name=\"" + EscapeQuoted(name) +
                           "\"; filename=\"" + EscapeQuoted(fileName) +
                           "\"\r\nContent-Type: " + EscapeQuoted(contentType) + "\r\n\r\n",
                       std::move(bytes)});
}

// Headers are searched too, because field and file names come from the caller.
bool CMultipartBody::BoundaryOccurs() const {
    for (const Part& part : m_parts) {
        if (part.header.find(m_boundary) != std::string::npos ||
            part.content.find(m_boundary) != std::string::npos)
            return true;
    }
    return false;
}

// Draws new boundaries until one occurs in no part, and keeps it in m_boundary for ContentType.
std::string CMultipartBody::Build() {
    while (m_boundary.empty() || BoundaryOccurs()) m_boundary = RandomBoundary();
    std::string body;
    for (size_t i = 0; i < m_parts.size(); ++i) {
        // The CRLF ahead of a boundary line belongs to the separator, not to the content before
        // it, so a file's bytes arrive without an added line end.
        if (i > 0) body += "\r\n";
        body += "--" + m_boundary + "\r\n" + m_parts[i].header + m_parts[i].content;
    }
    body += "\r\n--" + m_boundary + "--\r\n";
    return body;
}

std::string CMultipartBody::ContentType() const {
    return "multipart/form-data; boundary=\"" + m_boundary + "\"";
}

CRawPostMethod::CRawPostMethod(std::u16string url, std::string body, std::string contentType)
    : CHttpMethod(std::move(url)), m_body(std::move(body)), m_contentType(std::move(contentType)) {}

CRawPostMethod::~CRawPostMethod() = default;

bool CRawPostMethod::Prepare(platform::HttpRequest& request) {
    // The base class sets up the request first; if that fails, no body or header is added.
    if (!PrepareHandle(request)) return false;
    request.post = true;
    request.body = m_body;
    request.headers.push_back("Content-Type: " + m_contentType);
    // The whole body goes at once, without waiting for the server to ask for it.
    request.headers.push_back("Expect:");
    return true;
}
