/*
 * Runs a web-service request and turns its reply into bytes or an XML document, with small helpers
 * for reading that document and the file to upload. ExchangeXml builds on FetchReply and
 * ParseXmlReply, and a failure in either ends as a status other than done. The element helpers
 * accept null, so lookups can be chained without a check between them.
 */
#include "upload/service_exchange.h"

#include <libxml/parser.h>

#include <fstream>
#include <iterator>

#include "upload/http_client.h"
#include "upload/http_method.h"
#include "upload/service_trace.h"
#include "upload/utf8_conversion.h"

std::string QueryString(const QueryParams& params) {
    std::string query;
    for (const auto& [name, value] : params) {
        if (!query.empty()) query += '&';
        // Only the value is encoded; names go in as they are and must already be fit for a URL.
        query += name + '=' + PercentEncode(value);
    }
    return query;
}

XmlDoc ParseXmlReply(const std::string& bytes, const std::string& address) {
    if (bytes.empty()) return nullptr;
    XmlDoc doc(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), address.c_str(), nullptr,
                             XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // Even an empty document type declaration creates an internal subset, so its presence alone is
    // enough to refuse the reply. The rejected document is freed as doc goes out of scope.
    if (!doc || doc->intSubset || doc->extSubset || !xmlDocGetRootElement(doc.get()))
        return nullptr;
    return doc;
}

ServiceResult FetchReply(CHttpMethod& request, std::string& body) {
    CHttpClient client;
    const ServiceResult result = client.Execute(request);
    if (!result.Done()) return result;
    if (result.httpStatus < 200 || result.httpStatus > 299) {
        ServiceTrace(WideToUtf8(request.GetUrl()),
                     "answered with HTTP status " + std::to_string(result.httpStatus));
        return result.As(ServiceStatus::kNoReply);
    }
    // The caller's body is written only for a 2xx reply; on failure it keeps what it held.
    body = WideToUtf8(request.GetResponseBody());
    return result;
}

ServiceResult ExchangeXml(CHttpMethod& request, const std::string& address, XmlDoc& doc) {
    // Cleared first, so a failed exchange cannot leave the caller with the document of an earlier
    // one.
    doc.reset();
    std::string body;
    const ServiceResult result = FetchReply(request, body);
    if (!result.Done()) return result;
    doc = ParseXmlReply(body, address);
    if (doc) return result;
    ServiceTrace(address, "the reply is no XML document the service would send");
    return result.As(ServiceStatus::kNoReply);
}

// Skips text and comment nodes, such as the line breaks between tags. Continue with NextElement
// until it returns null.
xmlNode* FirstElement(xmlNode* parent) {
    for (xmlNode* node = parent ? parent->children : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE) return node;
    return nullptr;
}

xmlNode* NextElement(xmlNode* node) {
    for (node = node ? node->next : nullptr; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE) return node;
    return nullptr;
}

std::u16string ElementText(xmlNode* element) {
    std::string text;
    // The parser may split text into several nodes, so the pieces are joined: a<![CDATA[b]]>c
    // reads "abc". Text inside child elements is not included.
    for (xmlNode* node = element ? element->children : nullptr; node; node = node->next) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && node->content)
            text += reinterpret_cast<const char*>(node->content);
    }
    return Utf8ToWide(text);
}

std::u16string AttributeText(xmlNode* element, const char* name) {
    if (!element) return u"";
    // libxml2 returns an allocated copy, which must go back through xmlFree once it is converted.
    xmlChar* value = xmlGetProp(element, reinterpret_cast<const xmlChar*>(name));
    if (!value) return u"";
    std::u16string text = Utf8ToWide(reinterpret_cast<const char*>(value));
    xmlFree(value);
    return text;
}

bool ReadWholeFile(const std::u16string& path, std::string& bytes) {
    std::ifstream file(WideToUtf8(path), std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return !file.bad();
}

std::u16string BareFileName(const std::u16string& path) {
    // A path without a slash is returned whole, and one that ends in a slash gives an empty name.
    const size_t slash = path.find_last_of(u'/');
    return slash == std::u16string::npos ? path : path.substr(slash + 1);
}
