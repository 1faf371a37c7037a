// What the clients of the XML web services share: query strings whose values cannot add a
// parameter, reply documents read without network access or entities, the photo file read whole
// and the bare name it goes under.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "upload/service_result.h"

class CHttpMethod;

using QueryParams = std::vector<std::pair<std::string, std::string>>;

// "name=value" of the parameters in the order given, joined by '&', each value percent-encoded
// (PercentEncode in upload/utf8_conversion.h).
std::string QueryString(const QueryParams& params);

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, XmlDocFree>;

// The reply's document; none when it is empty or not well-formed XML, or has no root. A reply
// with a document type declaration is refused: entities are never expanded or loaded.
XmlDoc ParseXmlReply(const std::string& bytes, const std::string& address);
// Runs the request: done with the reply's bytes; no reply when no complete reply came, or its
// status is no success (a redirect is not followed, and its page is no answer of the
// service's).
ServiceResult FetchReply(CHttpMethod& request, std::string& body);
// FetchReply, then the reply's document; no reply, and no document, when either fails.
ServiceResult ExchangeXml(CHttpMethod& request, const std::string& address, XmlDoc& doc);

// The first element child of the node, or the element after it; none at the end.
xmlNode* FirstElement(xmlNode* parent);
xmlNode* NextElement(xmlNode* node);
// The element's own text (entity references are not followed); empty for none.
std::u16string ElementText(xmlNode* element);
// The attribute's value; empty when the element or the attribute is missing.
std::u16string AttributeText(xmlNode* element, const char* name);

// False when the file cannot be opened or read.
bool ReadWholeFile(const std::u16string& path, std::string& bytes);
// The path's last component: what a file goes under, without the folders it lies in.
std::u16string BareFileName(const std::u16string& path);
