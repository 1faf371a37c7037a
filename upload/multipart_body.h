// A multipart/form-data body put together in one buffer, for the services that expect their
// upload in an exact layout, and the POST that sends such a body.
#pragma once

#include <string>
#include <vector>

#include "upload/http_method.h"

class CMultipartBody {
  public:
    // The boundary the parts are separated by, unless it occurs in one of them: a random one
    // is used then.
    explicit CMultipartBody(std::string boundary);

    // Every part opens with the boundary line and a Content-Disposition header naming the
    // field; the value follows an empty line and ends with CRLF.
    void AddField(const std::string& name, const std::string& value);
    // A file part: fileName is sent as given (a bare name, never a folder), with '"', CR and
    // LF escaped; the bytes follow the Content-Type line.
    void AddFile(const std::string& name, const std::string& fileName,
                 const std::string& contentType, std::string bytes);

    // The whole body, closed with the final boundary line.
    std::string Build();
    // "multipart/form-data; boundary=" and the boundary in double quotation marks; valid after
    // Build.
    std::string ContentType() const;

  private:
    struct Part {
        std::string header;
        std::string content;
    };
    bool BoundaryOccurs() const;

    std::string m_boundary;
    std::vector<Part> m_parts;
};

// A POST of a body already built, under its Content-Type.
class CRawPostMethod : public CHttpMethod {
  public:
    CRawPostMethod(std::u16string url, std::string body, std::string contentType);
    ~CRawPostMethod();

    bool Prepare(platform::HttpRequest& request) override;

  private:
    std::string m_body;
    std::string m_contentType;
};
