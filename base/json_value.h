// The in-memory JSON value: a tree of strings, literals, numbers, arrays and objects, and the
// writer that turns it into the text that command scripts, map pages and web requests carry.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class quvoJsonValue_C;

// Type codes. kJsonString2 has the content and handling of kJsonString; no operation makes it.
enum quvoJsonType : int32_t {
    kJsonNone = 0,
    kJsonString = 1,
    kJsonString2 = 2,
    kJsonLiteral = 3,
    kJsonDouble = 4,
    kJsonInteger = 5,
    kJsonArray = 6,
    kJsonObject = 7,
};

// Literal codes of a kJsonLiteral value.
enum quvoJsonLiteral : int32_t {
    kJsonTrue = 0,
    kJsonFalse = 1,
    kJsonNull = 2,
};

// Items in insertion order; members ordered by the UTF-16 code units of their names.
using quvoJsonArray = std::vector<std::unique_ptr<quvoJsonValue_C>>;
using quvoJsonObjectMap = std::map<std::u16string, std::unique_ptr<quvoJsonValue_C>>;

// The text between double quotes with backslash, double quote, LF and CR escaped, and the other
// control units but TAB as \u00XX; nothing else.
std::u16string quvoJsonQuote(std::u16string_view text);

class quvoJsonValue_C {
  public:
    quvoJsonValue_C() = default;
    explicit quvoJsonValue_C(const char16_t* text);
    explicit quvoJsonValue_C(const char* text);
    explicit quvoJsonValue_C(const std::u16string& text);
    explicit quvoJsonValue_C(int32_t value);
    explicit quvoJsonValue_C(float value);
    explicit quvoJsonValue_C(double value);
    // kJsonLiteral gives null, kJsonDouble 0.0, kJsonInteger 0, kJsonArray and kJsonObject empty
    // containers, either string code the empty string; any other code type 0.
    explicit quvoJsonValue_C(quvoJsonType type);
    ~quvoJsonValue_C();

    // Trees are copied on purpose only, through CopyFrom.
    quvoJsonValue_C(const quvoJsonValue_C&) = delete;
    quvoJsonValue_C& operator=(const quvoJsonValue_C&) = delete;

    // Releases the content, children included; type 0 afterwards.
    void Free();
    // Keeps the type and empties the content; false for type 0.
    bool Reset();

    void SetString(const char16_t* text);
    void SetString(const char* text);
    void SetString(const std::u16string& text);
    void SetInt64(int64_t value);
    void SetInt64(int32_t value);
    void SetDouble(double value);
    void SetLiteral(int32_t code);
    // 1 true, 0 false, any other byte null.
    void SetBool(uint8_t value);
    void SetArray();
    void SetObject();
    // Sets a line feed after every separator this container writes.
    void SetPretty(bool pretty) { fPretty = pretty; }

    quvoJsonValue_C& operator=(int32_t value);
    quvoJsonValue_C& operator=(int64_t value);
    quvoJsonValue_C& operator=(float value);
    quvoJsonValue_C& operator=(double value);
    quvoJsonValue_C& operator=(const char* text);
    quvoJsonValue_C& operator=(const char16_t* text);
    quvoJsonValue_C& operator=(const std::u16string& text);

    // Deep copy of other; false (this unchanged) when other is null or of type 0.
    bool CopyFrom(const quvoJsonValue_C* other);

    // Arrays only. ArrayAppend takes ownership of value when it gives true.
    bool ArrayAppend(quvoJsonValue_C* value);
    bool ArrayAppendCopy(const quvoJsonValue_C* value);

    // Objects only. A name that exists already gives false and the value stays with the caller;
    // otherwise the object takes ownership of value.
    bool ObjectAdd(const char16_t* name, quvoJsonValue_C* value);
    bool ObjectAddPair(const std::u16string& name, quvoJsonValue_C* value);
    // Objects only; stores a deep copy of value unless the name exists.
    bool ObjectAddCopy(const char16_t* name, const quvoJsonValue_C* value);
    bool ObjectAddCopy(const std::u16string& name, const quvoJsonValue_C* value);
    // Objects only (null otherwise): the member's value; a missing member is added with type 0.
    quvoJsonValue_C* ObjectGet(const char16_t* name);
    quvoJsonValue_C* ObjectGet(const char* name);
    // Objects only; false when the member is missing.
    bool ObjectRemove(const char16_t* name);

    int32_t GetType() const { return fType; }
    quvoJsonArray* GetArray() const { return fType == kJsonArray ? fContent.array : nullptr; }
    quvoJsonObjectMap* GetObjectMap() const {
        return fType == kJsonObject ? fContent.object : nullptr;
    }
    std::u16string* GetStringPtr() const { return fType == kJsonString ? fContent.text : nullptr; }
    // true 1, false and null 0, a double truncated toward zero, an integer as it is; else def.
    int64_t GetInt64(int64_t def) const;
    // A double as it is, an integer converted; else def.
    double GetDouble(double def) const;

    // The text of the value; defaultText (null counts as empty) stands for type 0 and unknown
    // literals. With quoteStrings unset, string values are written bare (member names never).
    std::u16string ToString(const char16_t* defaultText, bool quoteStrings) const;

  private:
    union Content {
        void* any;
        std::u16string* text;
        int32_t* literal;
        double* number;
        int64_t* integer;
        quvoJsonArray* array;
        quvoJsonObjectMap* object;
    };

    void AppendText(std::u16string& out, const char16_t* defaultText, bool quoteStrings) const;
    bool StoreMember(const std::u16string& name, std::unique_ptr<quvoJsonValue_C> value);
    quvoJsonValue_C* FindOrAddMember(std::u16string name);

    int32_t fType = kJsonNone;
    Content fContent{nullptr};
    bool fPretty = false;
};
