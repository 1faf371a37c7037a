/*
 * Looks up members of a JSON object and converts values with fixed defaults. Find and Array return
 * pointers into the argument tree, so they are good only as long as that tree; the static
 * converters accept the null that Find gives for an absent member.
 */
#include "app/cmd_arg_reader.h"

const quvoJsonValue_C* cmdArgReader_C::Find(const char16_t* name) const {
    const quvoJsonObjectMap* members = m_value ? m_value->GetObjectMap() : nullptr;
    if (!members || !name) return nullptr;
    const auto found = members->find(name);
    return found == members->end() ? nullptr : found->second.get();
}

std::vector<const quvoJsonValue_C*> cmdArgReader_C::Array(const char16_t* name) const {
    std::vector<const quvoJsonValue_C*> items;
    const quvoJsonValue_C* member = Find(name);
    if (const quvoJsonArray* array = member ? member->GetArray() : nullptr) {
        items.reserve(array->size());
        for (const auto& item : *array) items.push_back(item.get());
    }
    return items;
}

std::u16string cmdArgReader_C::StringOf(const quvoJsonValue_C* value) {
    return value ? value->ToString(u"", false) : std::u16string();
}

int64_t cmdArgReader_C::IntegerOf(const quvoJsonValue_C* value) {
    return value ? value->GetInt64(0) : 0;
}

double cmdArgReader_C::NumberOf(const quvoJsonValue_C* value) {
    return value ? value->GetDouble(0) : 0;
}

bool cmdArgReader_C::BooleanOf(const quvoJsonValue_C* value) {
    // Comparing the text covers the literal and the string alike; the number 1 reads as \"1\" and
    // so as false.
    return StringOf(value) == u"true";
}
