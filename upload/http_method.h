// The requests the web-service clients make: a GET, or a POST of a multipart form with fields
// and files. A client builds one, adds its fields, runs it once through a CHttpClient and reads
// the reply. The server's certificate is always checked.
#pragma once

#include <string>
#include <vector>

namespace platform {
struct HttpRequest;
}

class CHttpMethod {
  public:
    // url: complete with its query string, already escaped.
    explicit CHttpMethod(std::u16string url);
    CHttpMethod(const CHttpMethod&) = delete;
    CHttpMethod& operator=(const CHttpMethod&) = delete;

    // Fills the exchange this request makes and empties the reply of an earlier run; false
    // when it cannot be made.
    virtual bool Prepare(platform::HttpRequest& request);

    // The reply's body as text (from UTF-8, up to its first zero byte); empty when no byte came.
    std::u16string GetResponseBody() const;
    const std::u16string& GetUrl() const { return m_url; }

  protected:
    ~CHttpMethod();
    // The plain GET of the URL.
    bool PrepareHandle(platform::HttpRequest& request);
    // Forgets the reply.
    void CleanupHandle();

  private:
    friend class CHttpClient;

    std::u16string m_url;
    // The reply's bytes as received.
    std::string m_responseBody;
};

class CGetMethod : public CHttpMethod {
  public:
    using CHttpMethod::CHttpMethod;
    ~CGetMethod();
};

// A multipart/form-data POST: all fields in the order they were added, then all files in the
// order they were added, whatever the order of the calls.
class CPostMethod : public CHttpMethod {
  public:
    using CHttpMethod::CHttpMethod;
    ~CPostMethod();

    // An empty value goes as an empty field.
    void AddParameter(const std::u16string& name, const std::u16string& value);
    // The file is read when the request runs and goes under its own file name with the given
    // Content-Type; a file that cannot be read fails the request.
    void AddFile(const std::u16string& name, const std::u16string& path,
                 const std::u16string& contentType);

    bool Prepare(platform::HttpRequest& request) override;

  private:
    struct Field {
        std::u16string name;
        std::u16string value;
    };
    struct FilePart {
        std::u16string name;
        std::u16string path;
        std::u16string contentType;
    };
    std::vector<Field> m_fields;
    std::vector<FilePart> m_files;
};
