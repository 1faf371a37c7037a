/*
 * Turns a URL and, for a POST, its form parts into the HttpRequest that CHttpClient runs, and
 * keeps the reply's bytes until they are read as text. Prepare comes first in each run and drops
 * the earlier reply; the client then stores the new one directly, as a friend.
 */
#include "upload/http_method.h"

#include "platform/http_fetch.h"
#include "upload/utf8_conversion.h"

CHttpMethod::CHttpMethod(std::u16string url) : m_url(std::move(url)) {}

CHttpMethod::~CHttpMethod() = default;

bool CHttpMethod::Prepare(platform::HttpRequest& request) {
    return PrepareHandle(request);
}

bool CHttpMethod::PrepareHandle(platform::HttpRequest& request) {
    CleanupHandle();
    // Replaces the whole request, so whatever a derived class adds must be set after this call.
    request = platform::WebRequest(WideToUtf8(m_url));
    return true;
}

void CHttpMethod::CleanupHandle() {
    m_responseBody.clear();
}

std::u16string CHttpMethod::GetResponseBody() const {
    return m_responseBody.empty() ? std::u16string() : Utf8ToWide(m_responseBody);
}

CGetMethod::~CGetMethod() = default;

CPostMethod::~CPostMethod() = default;

void CPostMethod::AddParameter(const std::u16string& name, const std::u16string& value) {
    m_fields.push_back({name, value});
}

void CPostMethod::AddFile(const std::u16string& name, const std::u16string& path,
                          const std::u16string& contentType) {
    m_files.push_back({name, path, contentType});
}

bool CPostMethod::Prepare(platform::HttpRequest& request) {
    if (!PrepareHandle(request)) return false;
    // The parts stay in the object and the request has just been replaced, so preparing twice
    // gives the same form, not a doubled one.
    for (const Field& field : m_fields)
        request.form.push_back({WideToUtf8(field.name), WideToUtf8(field.value), false, {}});
    for (const FilePart& file : m_files) {
        request.form.push_back(
            {WideToUtf8(file.name), WideToUtf8(file.path), true, WideToUtf8(file.contentType)});
    }
    // A form without parts still goes as a POST.
    request.post = true;
    return true;
}
